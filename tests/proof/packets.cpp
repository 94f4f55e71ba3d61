// What the packets of each client event hold.
#include <fmt/format.h>

#include <charconv>

#include "cell/base.h"
#include "host/enumerations.h"
#include "lib/patterns.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "simulation.h"
#include "standin/hostFunctions.h"

namespace drelkan::simulation {
namespace {

// Each getter gets its own filling of the phrase. Those of a group joined by "+" share one, cut at its tabs.
struct Field {
    // Groups are separated by spaces. "GetRotX GetRotZ" is filled twice, once for each getter,
    // while "GetObjectRefId+GetObjectRefNum+GetObjectMpNum" is filled once, so that the three
    // answers name the same object.
    std::string getters;
    // None for the length of a list, which a host never gets wrong.
    std::string_view phrase;
};

using Fields = std::vector<Field>;

// The left side is taken by value, so joining fields leaves shared constants such as `actors`
// unchanged. Order counts, because a later answer for a getter replaces an earlier one.
// OnObjectPlace relies on this: stack("GetObject") and objects() both fill GetObjectRefId, and the
// second must win for the id to belong to its numbers.
Fields operator+(Fields fields, const Fields& more) {
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// The phrase has to yield three parts divided by tabs, in the order of the getters, as
// "{item}\t0\t{fresh}" does. A part that is left out becomes 0.
Field thing(std::string_view stem, std::string_view phrase) {
    return {fmt::format("{0}RefId+{0}RefNum+{0}MpNum", stem), phrase};
}

// Shortens a run of getters that share a stem and a phrase but not a filling. With the stem
// "GetObjectRot" and the endings "X Y Z" it names GetObjectRotX, GetObjectRotY and GetObjectRotZ,
// each of which draws its own value.
Field each(std::string_view stem, std::string_view endings, std::string_view phrase) {
    Field field{"", phrase};
    for (const std::string& ending : split(endings, " ")) field.getters += fmt::format("{}{} ", stem, ending);
    return field;
}

Fields position(const std::string& stem) {
    return {{stem + "X", "{x}"}, {stem + "Y", "{y}"}, {stem + "Z", "{number}"}};
}

// The poison's id and its charges are joined, so that they fit each other: five of the six
// alternatives pair an empty id with 0 charges, and the last pairs a generated id with a small
// number. The two other charges are drawn apart.
Fields stack(const std::string& stem) {
    return {{stem + "RefId", "{item}"},
            {stem + "Count", "{small}"},
            each(stem, "Charge EnchantmentCharge", "{charge}"),
            {stem + "PoisonId+" + stem + "PoisonCharges", "{\t0|\t0|\t0|\t0|\t0|{generated}\t{small}}"}};
}

// Serves players and actors alike, as only the stem differs: "SpellsActive" gives
// GetSpellsActiveChangesAction, "ActorSpellsActive" gives GetActorSpellsActiveChangesAction. The
// caster is described both by pid and as an actor, so there is an answer whichever way the flag
// falls.
Fields activeSpells(const std::string& stem) {
    return {{"Get" + stem + "ChangesAction", "{0|1|1|2}"},
            each("Get" + stem, "ChangesSize EffectCount", ""),
            each("Get" + stem, "Id DisplayName", "{spell}"),
            {"Get" + stem + "StackingState Does" + stem + "HavePlayerCaster", "{flag}"},
            {"Get" + stem + "CasterPid", "{pid}"},
            thing("Get" + stem + "Caster", "{actor}"),
            each("Get" + stem + "Effect", "Id Magnitude Duration TimeLeft", "{number}")};
}

// Callers replace the phrase where the event concerns a particular kind of object. Six of the
// seven outer alternatives for the origin are 0, and the last leads to a nested choice that also
// holds 1 to 5.
Fields objects(std::string_view phrase = "{object}") {
    return {{"GetObjectListSize"},
            {"GetObjectListOrigin", "{0|0|0|0|0|0|{0|2|3|3|4|{1|5|5}}}"},
            thing("GetObject", phrase)};
}

// The agent is a player or an actor.
Fields agent(const std::string& role, const std::string& isPlayer) {
    // The pid and the actor's identity are both filled, whatever the flag says, so the two can be
    // read in either case. Two of the three alternatives for the pid are {self}.
    return {{isPlayer, "{mostly}"}, {role + "Pid", "{{self}|{self}|{pid}}"}, thing(role, "{actor}")};
}

// The constants from here to the two tables are built at start-up in the order they are written.
// One that uses another, as actorSamples uses actors and actorPlace, must therefore stay below it.
const Fields objectPlace = position("GetObjectPos") + Fields{each("GetObjectRot", "X Y Z", "{small}")};
const Fields maybePlayers = {{"IsObjectPlayer", "{rarely}"}, {"GetObjectPid", "{{self}|{pid}}"}};
const Fields actors = {{"GetActorListSize"}, thing("GetActor", "{actor}")};
const Fields actorPlace = position("GetActorPos") + Fields{each("GetActorRot", "X Y Z", "{small}")};
// The three health numbers are drawn apart, so the current health can lie above the base.
const Fields actorSamples = actors + actorPlace +
                            Fields{{"DoesActorHavePosition DoesActorHaveStatsDynamic", "{mostly}"},
                                   each("GetActorHealth", "Base Current Modified", "{number}")};
const Fields playerPlace = position("GetPos") + Fields{{"GetRotX GetRotZ", "{small}"}};

// One kind of event with the getters that are filled for it. The table an entry stands in matters
// as well: an event from cellPackets is sent with a cell as its second argument, one from
// playerPackets with the pid alone.
struct PacketKind {
    const char* event;
    // Counts only against the other kinds of the same table. The 100 of OnContainer stands against
    // 247 for the remaining cell packets together.
    int weight;
    Fields fields;
};

// clang-format off
const std::vector<PacketKind> cellPackets = {
    {"OnCellLoad", 4, actorSamples},
    {"OnCellUnload", 4, actorSamples},
    {"OnContainer", 100, objects("{{chest}|{chest}|{chest}|{actor}|{present}}") + stack("GetContainerItem") + Fields{
        {"GetObjectListAction+GetObjectListContainerSubAction", "{0\t4|1\t2|1\t2|1\t5|2\t1|2\t1|2\t3|2\t0|{small}\t{small}}"},
        {"GetContainerChangesSize"}, {"GetContainerItemActionCount", "{small}"}}},
    {"OnObjectActivate", 20, objects() + maybePlayers + agent("GetObjectActivating", "DoesObjectHavePlayerActivating")},
    {"OnObjectHit", 20, objects() + maybePlayers + agent("GetObjectHitting", "DoesObjectHavePlayerHitting") + Fields{
        {"GetObjectHitSuccess", "{mostly}"}, {"GetObjectHitDamage", "{number}"}}},
    {"OnObjectPlace", 10, stack("GetObject") + objects("{item}\t0\t{fresh}") + objectPlace + Fields{
        {"DoesObjectHaveContainer", "{rarely}"}, {"IsObjectDroppedByPlayer GetObjectGoldValue", "{mostly}"}}},
    {"OnObjectSpawn", 8, objects("{scamp|{generated}}\t0\t{fresh}") + objectPlace +
        agent("GetObjectSummoner", "DoesObjectHavePlayerSummoner") + Fields{
        {"GetObjectSummonState", "{mostly}"}, {"GetObjectSummonSpellId", "{spell}"},
        each("GetObjectSummon", "EffectId Duration", "{number}")}},
    {"OnObjectDelete", 30, objects() + Fields{{"GetObjectCount", "{small}"}, {"GetObjectQuestItem", "{rarely}"}}},
    {"OnObjectMove", 8, objects() + objectPlace},
    {"OnObjectRotate", 8, objects() + objectPlace},
    {"OnObjectLock", 6, objects() + Fields{{"GetObjectLockLevel", "{number}"}}},
    {"OnObjectDialogueChoice", 10, objects("{actor}") + Fields{
        {"GetObjectDialogueChoiceType", "{0|0|3|8}"},
        {"GetObjectDialogueChoiceTopic", "{rumors|@DrelkQuest:{quest}:ring|@DrelkQuestChoice:{quest}:ring:{choice}}"}}},
    {"OnObjectMiscellaneous", 4, objects() + Fields{
        each("GetObject", "GoldPool LastGoldRestockDay LastGoldRestockHour", "{number}")}},
    {"OnObjectRestock", 4, objects()},
    {"OnObjectTrap", 4, objects()},
    {"OnObjectScale", 4, objects() + Fields{{"GetObjectScale", "{small}"}}},
    {"OnObjectSound", 4, objects() + maybePlayers + Fields{{"GetObjectSoundId", "{text}"}}},
    {"OnObjectState", 8, objects() + Fields{{"GetObjectState", "{flag}"}}},
    {"OnDoorState", 4, objects() + Fields{{"GetObjectDoorState", "{1|2}"}}},
    {"OnConsoleCommand", 3, objects() + maybePlayers + Fields{{"GetObjectListConsoleCommand", "{tgm|stopcombat}"}}},
    {"OnClientScriptLocal", 10, objects() + maybePlayers + Fields{
        {"GetObjectClientScriptId", "{bell|lever}"}, {"GetClientLocalsSize"}, {"GetClientLocalVariableType", "{0|1|2}"},
        each("GetClientLocal", "InternalIndex IntValue FloatValue", "{small}")}},
    {"OnActorList", 8, actors},
    {"OnActorEquipment", 8, actors + Fields{
        {"GetActorEquipmentItemRefId", "{||||||arrow|{item}}"}, {"GetActorEquipmentItemCount", "1"}}},
    {"OnActorSpellsActive", 8, actors + activeSpells("ActorSpellsActive")},
    {"OnActorAI", 15, actors + position("GetActorAICoordinate") + Fields{
        {"GetActorAIAction", "{0|1|2|3|4|4|5|6}"}, each("GetActorAI", "Distance Duration", "{number}"),
        {"DoesActorHaveAITarget DoesActorHavePlayerAITarget", "{mostly}"}, {"GetActorAITargetPid", "{pid}"},
        {"GetActorAITargetRefNum", "{7|8}"}}},
    {"OnActorDeath", 10, actors + agent("GetActorKiller", "DoesActorHavePlayerKiller") + Fields{
        {"GetActorDeathState", "{small}"}, {"GetActorKillerName", "{|Guard}"}}},
    {"OnActorCellChange", 25, actors + actorPlace + Fields{{"GetActorCell", "{cell}"}}},
};

// Events about a player or the whole world. An entry may have no fields, as OnPlayerEndCharGen has
// none: the event itself is then the whole message.
const std::vector<PacketKind> playerPackets = {
    {"OnPlayerPosition", 20, playerPlace},
    {"OnPlayerCellChange", 5, playerPlace + position("GetPreviousCellPos") + Fields{
        {"GetCell", "{here}"}, {"GetRegion", "{region}"}, {"IsChangingRegion", "{flag}"},
        {"GetHealthBase GetHealthCurrent GetMagickaCurrent GetFatigueBase", "{number}"}}},
    {"OnPlayerDeath", 10, {
        {"DoesPlayerHavePlayerKiller", "{flag}"}, {"GetPlayerKillerPid", "{pid}"}, {"GetPlayerKillerName", "{|Rat}"}}},
    {"OnPlayerAttribute", 4, {each("GetAttribute", "Base Damage Modifier", "{number}")}},
    {"OnPlayerSkill", 3, {each("GetSkill", "Base Progress Modifier", "{number}")}},
    {"OnPlayerLevel", 15, {
        {"GetLevel GetLevelProgress GetExperience GetSkillPoints", "{number}"},
        {"GetXpRewardKeyCount"}, {"GetXpRewardKey", "{xpKey}"}}},
    {"OnPlayerShapeshift", 3, {{"GetScale", "{small}"}, {"IsWerewolf", "{rarely}"}}},
    {"OnPlayerEquipment", 5, stack("GetEquipmentItem") + Fields{
        {"GetEquipmentChangesSize"}, {"GetEquipmentChangesSlot", "{0|1|16|18}"}}},
    {"OnPlayerInventory", 30, stack("GetInventoryItem") + Fields{
        {"GetInventoryChangesAction", "{0|1|1|1|1|2|2}"}, {"GetInventoryChangesSize"},
        {"GetInventoryItemSoul", "{|||rat}"}}},
    {"OnPlayerSpellbook", 6, {
        {"GetSpellbookChangesAction", "{0|1|2}"}, {"GetSpellbookChangesSize"}, {"GetSpellId", "{spell}"}}},
    {"OnPlayerSpellsActive", 8, activeSpells("SpellsActive")},
    {"OnPlayerCooldowns", 3, {
        {"GetCooldownChangesSize"}, {"GetCooldownSpellId", "{spell}"}, each("GetCooldownStart", "Day Hour", "{small}")}},
    {"OnPlayerQuickKeys", 3, {
        {"GetQuickKeyChangesSize"}, each("GetQuickKey", "Slot Type", "{small}"), {"GetQuickKeyItemId", "{item}"}}},
    {"OnPlayerJournal", 10, {
        {"GetJournalChangesSize"}, {"GetJournalItemType", "{flag}"}, {"GetJournalItemIndex", "{stage}"},
        {"GetJournalItemQuest", "{a1_1|A1_1|mv_rats|a2_3_corpruscure}"}, {"GetJournalItemActorRefId", "{guard|}"}}},
    {"OnPlayerFaction", 5, {
        {"GetFactionChangesAction", "{0|1|2}"}, {"GetFactionChangesSize"}, {"GetFactionId", "{temple|blades|{text}}"},
        each("GetFaction", "Rank Reputation ExpulsionState", "{small}")}},
    {"OnPlayerTopic", 5, {{"GetTopicChangesSize"}, {"GetTopicId", "{text}"}}},
    {"OnPlayerBook", 3, {{"GetBookChangesSize"}, {"GetBookId", "{item}"}}},
    {"OnPlayerBounty", 3, {{"GetBounty", "{0|40|5000}"}}},
    {"OnPlayerReputation", 3, {{"GetReputation", "{number}"}}},
    {"OnPlayerItemUse", 3, {{"GetUsedItemRefId", "{item}"}}},
    {"OnPlayerMiscellaneous", 4, position("GetMarkPos") + Fields{
        {"GetMiscellaneousChangeType", "{flag}"}, {"GetMarkCell", "{cell}"}, {"GetSelectedSpellId", "{spell}"}}},
    {"OnPlayerEndCharGen", 3, {}},
    {"OnPlayerQuestIndex", 3, {
        {"GetQuestIndexStage", "{1|2|3}"}, each("GetQuestIndex", "ContentKey Hash", "0123456789abcde{f|f|f|0}"),
        {"GetQuestIndexEntryCount", "{mostly}"}, {"GetQuestIndexChunkSize"}, {"GetQuestIndexChunkEntry", "{item}"}}},
    {"OnRecordDynamic", 10, {
        {"GetRecordType", "{2|4|6|10|10|17|17|22|24}"}, {"GetRecordCount"}, {"GetRecordEffectCount"},
        {"GetRecordName", "{Elixir|Elixir|{text}}"}, {"GetRecordBaseId", "{item}"},
        each("GetRecord", "Id EnchantmentId", "$dynamic{flag}"), each("GetRecord", "Weight Quantity Cost", "{small}"),
        each("GetRecordEffect", "Id MagnitudeMax", "{75|75|14}")}},
    {"OnVideoPlay", 3, {{"GetObjectListSize"}, {"GetVideoFilename", "{intro.bik|outro.bik}"}}},
    {"OnWorldKillCount", 3, {
        {"GetKillChangesSize"}, {"GetKillRefId", "{rat|guard|rat|}"}, {"GetKillNumber", "{{number}|{number}|-3}"}}},
    {"OnWorldMap", 3, {{"GetMapChangesSize"}, each("GetMapTileCell", "X Y", "{flag}")}},
    {"OnWorldWeather", 5, {
        {"GetWeatherRegion", "{region}"}, each("GetWeather", "Current Next Queued TransitionFactor", "{small}")}},
    {"OnClientScriptGlobal", 6, {
        {"GetClientGlobalsSize"}, {"GetClientGlobalId", "{gamehour|stronghold|ratskilled|pcvampire|bell}"},
        {"GetClientGlobalVariableType", "{0|1|2}"}, each("GetClientGlobal", "IntValue FloatValue", "{number}")}},
};
// clang-format on

const PacketKind* find(const std::vector<PacketKind>& kinds, std::string_view event) {
    // The pointer leads into a constant table and so stays valid. Null is an ordinary result:
    // sendPacket takes it to mean that the event is not about a cell.
    const auto found = std::ranges::find(kinds, event, &PacketKind::event);
    return found == kinds.end() ? nullptr : &*found;
}

// A number where the word is one, "nan" and "inf" included.
Value answerOf(const std::string& word) {
    // The whole word has to be used up for it to count as a number. "30" and "-inf" become
    // numbers, while "1, 0", "7 rats" and the empty word stay text, as does a number too large for
    // a double.
    double number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    return error == std::errc() && end == word.data() + word.size() ? Value(number) : Value(word);
}

// Fills one event with random answers. Each writer draws its list lengths once, so the sizes a
// packet tells agree with the lists it holds, across all its fields. It keeps references to the
// words and the event, which must outlive it.
class PacketWriter {
public:
    PacketWriter(Words& words, HostEvent& event) : words(words), event(event) {
        // One time in thirty a list is empty. Otherwise it has one entry half of the time, and one
        // to three the other half.
        for (int& length : lengths) length = words.oneIn(30) ? 0 : words.oneIn(2) ? 1 : 1 + words.below(3);
    }

    // The first getter of a group stands for the rest: its parameters decide how deeply the
    // answers are nested. Getters joined by "+" must therefore take the same indexes.
    void write(const Field& field) {
        for (const std::string& group : split(field.getters, " ")) {
            const Strings getters = split(group, "+");
            const HostFunction& first = hostFunctionNamed(getters.front());
            // The pid says whose answer it is and is no place in a list, so it adds no level of
            // nesting.
            const auto indexes = std::span(first.parameters).subspan(first.takesPid ? 1 : 0);
            // A size that takes no index tells the length of the outermost lists, one that takes a
            // single index the length of the lists inside them. With lengths of 2, 3 and 1,
            // GetObjectListSize answers 2, and a size asked for each object answers 3. More than
            // three levels would make at() throw.
            Values answers = field.phrase.empty() ? Values{lengths.at(indexes.size())}
                                                  : fill(field.phrase, getters.size(), indexes, 0);
            for (std::size_t i = 0; i < getters.size(); ++i) set(getters[i], std::move(answers[i]));
        }
    }

    // The host keeps what a client says of its own character.
    void set(const std::string& getter, Value answer) {
        (hostFunctionNamed(getter).takesPid ? event.player : event.packet).set(getter, std::move(answer));
    }

private:
    // One answer for each of `count` getters, with a level of array for each index from `depth` on.
    Values fill(std::string_view phrase, std::size_t count, std::span<const std::string> indexes, std::size_t depth) {
        // Builds the arrays of all getters side by side, so that the parts of one filling land at
        // the same place in each. If a group of three is filled with "rat\t7\t0" and then
        // "cup\t0\t50001", the answers are {rat, cup}, {7, 0} and {0, 50001}.
        Values answers;
        if (depth == indexes.size()) {
            const std::string filled = words.fill(phrase);
            // A lone getter keeps its filling whole, even if there is a tab in it. Only a group is
            // cut.
            for (const std::string& word : count == 1 ? Strings{filled} : splitFields(filled, '\t')) {
                answers.push_back(answerOf(word));
            }
            // Callers read exactly `count` answers. A filling with too few parts is padded with 0,
            // and surplus parts are dropped.
            answers.resize(count, 0);
            return answers;
        }
        // The tables are made before the loop, so a length of 0 still leaves each getter with an
        // empty list.
        answers.resize(count, Table());
        for (int left = lengthOf(indexes[depth], depth); left > 0; --left) {
            Values elements = fill(phrase, count, indexes, depth + 1);
            for (std::size_t i = 0; i < count; ++i) answers[i].table()->append(std::move(elements[i]));
        }
        return answers;
    }

    // Three indexes run over a fixed range and ignore the lengths drawn: 8 attributes, 27 skills
    // and 19 slots. Any other index is a place in a list, whose length must be the one that
    // write() tells for that depth.
    int lengthOf(std::string_view index, std::size_t depth) const {
        return index == "attributeId" ? 8 : index == "skillId" ? 27 : index == "slot" ? 19 : lengths.at(depth);
    }

    Words& words;
    HostEvent& event;
    // One length for each depth of nesting, the outermost first.
    std::array<int, 3> lengths{};
};

}  // namespace

// Speaks for the current seat, and about the current cell if the event has one. About one packet
// in three comes from the player table, and the weights then decide within the table.
void Simulation::sendAnyPacket() {
    sendPacket(words.pickWeighted(words.oneIn(3) ? playerPackets : cellPackets).event);
}

// A chest is restocked, and everybody nearby reaches for the same stack.
void Simulation::scrambleForLoot() {
    // What makes the stack the same for everybody is fixed here. Whatever is not listed, such as
    // the count, is drawn anew each time the packet is sent.
    Table packet{{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                 {"GetObjectListAction", static_cast<int>(ContainerAction::SET)},
                 {"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::RESTOCK_RESULT)},
                 {"GetObjectRefId", "chest"},
                 {"GetObjectRefNum", 101},
                 {"GetObjectMpNum", 0},
                 {"GetContainerItemRefId", words.oneIn(3) ? questItem : "arrow"},
                 {"GetContainerItemPoisonId", ""},
                 {"GetContainerItemPoisonCharges", 0}};
    // The restock and its result both come from the seat that began, before anyone takes from the
    // chest.
    sendPacket("OnObjectRestock", packet);
    sendPacket("OnContainer", packet);

    // Only the action changes. The chest and the item stay as they were, which is what makes the
    // rivals compete.
    packet.set("GetObjectListAction", static_cast<int>(ContainerAction::REMOVE));
    packet.set("GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::DRAG));
    // sendPacket speaks for `seat`, so the seat moves along with the loop. Afterwards it rests on
    // the last of all the seats, whether or not that one took part.
    for (Seat& rival : seats) {
        seat = &rival;
        // Only players who are in the game and in this cell reach for the loot, the one who
        // restocked it included.
        if (rival.cell == cell && playerAt(rival)) sendPacket("OnContainer", packet);
    }
}

// Builds an event in layers, each of which overrides the one before: random answers for every
// field of its kind, then the given answers, then now and then a hostile argument. The name must
// stand in one of the two tables, as the fields are taken from the entry found there.
void Simulation::sendPacket(std::string_view name, const Table& given) {
    HostEvent event{std::string(name), {valueOf(seat->client.pid)}};
    const PacketKind* aboutCell = find(cellPackets, name);
    // The cell is a member that the moves set beforehand. It need not be the one where the seat
    // stands.
    if (aboutCell) event.args.emplace_back(cell);

    PacketWriter writer(words, event);
    for (const Field& field : (aboutCell ? aboutCell : find(playerPackets, name))->fields) writer.write(field);
    // An answer that holds a text under "phrase" is filled at this point, so each sending gets its
    // own draw and a word like "nan" arrives as a number. Anything else, a nested table included,
    // is set as it stands.
    for (const auto& [getter, answer] : given) {
        const std::string* text = answer["phrase"].text();
        writer.set(getter.toString(), text ? answerOf(words.fill(*text)) : answer);
    }
    // The last argument is the cell for a cell packet and the pid for the others, so a hostile
    // word can take the place of either.
    if (words.isHostile && words.oneIn(40)) event.args.back() = answerOf(words.hostileWord());
    // Without a valid pid there is nobody to whom the answers about a character could belong.
    if (!event.pid()) event.player = {};
    send(event);
}

// A client names another who stands elsewhere: as the killer, the hitter, the target or the summoner of what it
// reports, or as the one whose region's weather it tells. The other then claims a kill's reward, or tries to free
// itself.
void Simulation::speakForAnother() {
    // `seat` changes below when the named player takes over, so the speaker is remembered.
    Seat* const speaker = seat;
    std::vector<Seat*> away;
    for (Seat& other : seats) {
        // Whoever has the speaker's cell loaded may rightly be named in it. Only players in the
        // game who do not have it loaded are candidates.
        if (&other != speaker && playerAt(other) && !other.loadedCells.contains(speaker->cell)) away.push_back(&other);
    }
    // With everybody close by or gone, the move still sends something.
    if (away.empty()) return sendAnyPacket();
    Seat* const named = words.pick(away);
    const Value pid = valueOf(named->client.pid);
    // An earlier move may have left another cell here, and the report has to be about the place
    // where the speaker stands.
    cell = speaker->cell;
    // Eight equal chances: the attack has two of them, 3 and 7, and the weather two, 5 and the
    // default, which stands for 6.
    switch (words.below(8)) {
        case 0:
            // A rat, which the reward's key names.
            sendPacket("OnActorDeath",
                       {{"DoesActorHavePlayerKiller", 1}, {"GetActorKillerPid", pid}, {"GetActorRefId", "rat"}});
            // The named player speaks now and claims the reward for the death just reported, so
            // the death has to be sent first.
            seat = named;
            return sendPacket("OnPlayerLevel",
                              {{"GetXpRewardKeyCount", 1}, {"GetXpRewardKey", "dkn-xp|v1|kill|30|rat"}});
        // Each names one player, so that only the rule for that name decides.
        case 1:
            sendPacket("OnObjectHit",
                       {{"DoesObjectHavePlayerHitting", 1}, {"GetObjectHittingPid", pid}, {"IsObjectPlayer", 0}});
            break;
        case 2:
            sendPacket("OnObjectHit",
                       {{"IsObjectPlayer", 1}, {"GetObjectPid", pid}, {"DoesObjectHavePlayerHitting", 0}});
            break;
        // An attack has the most to get past: a number that is none refuses it too.
        case 3:
        case 7:
            sendPacket("OnActorAI", {{"GetActorAIAction", 2},
                                     {"DoesActorHaveAITarget", 1},
                                     {"DoesActorHavePlayerAITarget", 1},
                                     {"GetActorAITargetPid", pid},
                                     {"GetActorAICoordinateZ", 0}});
            break;
        case 4:
            return sendPacket("OnObjectSpawn", {{"DoesObjectHavePlayerSummoner", 1}, {"GetObjectSummonerPid", pid}});
        case 5: return sendPacket("OnWorldWeather");
        default: return sendPacket("OnWorldWeather", {{"GetWeatherTransitionFactor", phrase("{nan|inf|0.5}")}});
    }
    // Only the two hits and the attack get here, as the other cases have returned. The player who
    // was named then asks for help by command.
    seat = named;
    say("/{fix|fixme}");
}

// Numbers that are none, in what a client keeps for its scripts and its character. Mostly the locals come from the
// authority of a cell, whose word on its objects' scripts counts.
void Simulation::sendNoNumbers() {
    // "nan", "inf" and "-inf" are read as numbers when the phrase is filled, so they arrive as
    // floating-point values and not as text. The variable type 2 goes with the float value in both
    // halves of this move.
    if (words.oneIn(2)) {
        // A kill count, which everyone shares, so that it would go on to the others.
        return sendPacket("OnClientScriptGlobal", {{"GetClientGlobalsSize", 1},
                                                   {"GetClientGlobalId", phrase("{ratskilled|vampkills}")},
                                                   {"GetClientGlobalVariableType", 2},
                                                   {"GetClientGlobalFloatValue", phrase("{nan|inf|-inf}")}});
    }
    // Pairs of a seat and the cell it has authority over. They are picked together, because the
    // authority counts in that cell only.
    std::vector<std::pair<Seat*, std::string>> authorities;
    for (const BaseCell* loaded : game().loadedCells.all()) {
        const std::optional<Pid> authority = loaded->GetAuthority();
        // Seats are indexed by pid. A cell without an authority, or whose authority is not in the
        // game, is passed over.
        if (authority && playerAt(seats.at(static_cast<int>(*authority)))) {
            authorities.emplace_back(&seats.at(static_cast<int>(*authority)), loaded->description);
        }
    }
    // Two times in three the authority speaks, if there is one. Otherwise the seat and the cell
    // stay as they were, and the word comes from whoever is at hand.
    if (!authorities.empty() && !words.oneIn(3)) std::tie(seat, cell) = words.pick(authorities);
    sendPacket("OnClientScriptLocal", {{"GetClientLocalVariableType", 2},
                                       {"GetClientLocalFloatValue", phrase("{nan|inf|-inf}")},
                                       {"IsObjectPlayer", phrase("{flag}")}});
}

// A visitor of an exterior cell moves something that was dropped there out of the cell's square, or nearly. Where
// nothing lies about, the seat drops something in an exterior cell first.
void Simulation::moveDropped() {
    // Two of the three alternatives for X lie far out, and Y may be far out or no number at all.
    // As both can also be drawn from the ordinary range, some moves stay inside. The list size of
    // 1 keeps the packet to this single object.
    const auto moveOut = [&](UniqueIndex uniqueIndex, const std::string& refId) {
        sendPacket("OnObjectMove", {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                                    {"GetObjectListSize", 1},
                                    {"GetObjectRefId", refId},
                                    {"GetObjectRefNum", uniqueIndex.refNum},
                                    {"GetObjectMpNum", uniqueIndex.mpNum},
                                    {"GetObjectPosX", phrase("{-100000|100000|{x}}")},
                                    {"GetObjectPosY", phrase("{{y}|-100000|100000|nan}")}});
    };
    // The first object that fits is taken, but each is skipped half of the time. The first thus
    // has one chance in two, the second one in four, and so on, and the search may well end with
    // none.
    for (const BaseCell* loaded : game().loadedCells.all()) {
        if (!patterns::exteriorCell(loaded->description) || loaded->visitors.empty()) continue;
        const PacketLists& lists = loaded->data.packets;
        for (const auto& [uniqueIndex, object] : loaded->data.objectData) {
            // What the cell keeps by its place, which a move must not take out of the square.
            const bool isKeptByPlace = lists.place.contains(uniqueIndex) || lists.spawn.contains(uniqueIndex);
            if (!isDropped(uniqueIndex, object) || !isKeptByPlace || words.oneIn(2)) continue;
            // The sender has to be a visitor of the cell that holds the object, and the cell has
            // to be that cell, so both are set before the packet goes out.
            seat = &seats.at(static_cast<int>(words.pick(loaded->visitors)));
            cell = loaded->description;
            return moveOut(uniqueIndex, *object.refId);
        }
    }
    // Reached when nothing was picked above. A seat that is not in the game cannot drop anything,
    // so an arbitrary move is sent instead, as it is one time in three for the others.
    if (!playerAt(*seat) || words.oneIn(3)) return sendPacket("OnObjectMove");
    if (!patterns::exteriorCell(seat->cell)) travelTo(words.fill("{0, 0|1, 0|-3, -2}"));
    // Read only now, since the journey may have changed where the seat stands.
    cell = seat->cell;
    // The number is drawn here and not left to sendPacket, because the drop and the move after it
    // must name the same object. If it cannot be parsed, it is 0.
    const UniqueIndex dropped{0, parseInteger(words.fill("{fresh}")).value_or(0)};
    // One arrow, on the ground and in no container, so that the move that follows has exactly this
    // object to act on.
    sendPacket("OnObjectPlace", {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                                 {"GetObjectListSize", 1},
                                 {"GetObjectRefId", "arrow"},
                                 {"GetObjectRefNum", dropped.refNum},
                                 {"GetObjectMpNum", dropped.mpNum},
                                 {"GetObjectCount", 1},
                                 {"DoesObjectHaveContainer", 0}});
    moveOut(dropped, "arrow");
}

// Sends a single packet with a very long list, or travels to a cell with a very long name. The
// length runs from 1 to three times the sum of both limits: were they 10 and 20, from 1 to 90. It
// thus falls on either side of each limit.
void Simulation::flood() {
    const int length = 1 + words.below(3 * mostRecordsPerPacket + 3 * mostMapTilesPerPacket);
    Table packet;
    const auto list = [&](const std::string& getter, const std::function<Value(int)>& element) {
        Table& entries = packet.subtable(getter);
        // Entries are numbered from 1, while `element` counts from 0.
        for (int index = 0; index < length; ++index) entries.set(index + 1, element(index));
    };
    switch (words.below(7)) {
        case 0: {
            packet = {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                      {"GetObjectListSize", length},
                      {"GetObjectRefId", questItem},
                      {"GetObjectMpNum", 0}};
            // Consecutive numbers make each entry a different object: a start of 1003 and a length
            // of 50 give 1003 to 1052. As the starts lie within 20 of one another, long floods
            // overlap and name the same objects again.
            const int first = 1000 + words.below(20);
            list("GetObjectRefNum", [&](int index) { return Value(first + index); });
            return sendPacket("OnObjectDelete", packet);
        }
        case 1: {
            // Around where the sender stands, and now and then far off.
            const auto grid = patterns::exteriorCell(seat->cell);
            // Near the edges of the grid, what lies beyond them is the edge.
            const double x = grid ? grid->x : 0;
            const double y = grid ? grid->y : 0;
            packet.set("GetMapChangesSize", length);
            const auto onGrid = [](double coordinate) { return Value(saturate<int>(coordinate)); };
            // From a grid x of 3 come the tiles 1 to 5, or 51 to 55 one time in eight. Each tile
            // is drawn on its own, so a long list repeats some.
            list("GetMapTileCellX", [&](int) { return onGrid(x - 2 + words.below(5) + (words.oneIn(8) ? 50 : 0)); });
            list("GetMapTileCellY", [&](int) { return onGrid(y - 2 + words.below(5)); });
            return sendPacket("OnWorldMap", packet);
        }
        case 2:
            packet = {{"GetRecordCount", length}, {"GetRecordName", "Elixir"}};
            return sendPacket("OnRecordDynamic", packet);
        case 3:
            packet = {{"GetKillChangesSize", length}, {"GetKillNumber", 1}};
            // There are only twelve names, beast0 to beast11, so a list of more than twelve must
            // name some of them twice.
            list("GetKillRefId", [&](int) { return Value(fmt::format("beast{}", words.below(12))); });
            return sendPacket("OnWorldKillCount", packet);
        case 5: {
            // Stacks told apart by their charge, into a chest of the sender's cell.
            packet = {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                      {"GetObjectListAction", static_cast<int>(ContainerAction::ADD)},
                      {"GetObjectListSize", 1},
                      {"GetObjectRefId", "chest"},
                      {"GetObjectRefNum", 101},
                      {"GetObjectMpNum", 0},
                      {"GetContainerChangesSize", Table{{1, length}}},
                      {"GetContainerItemRefId", "arrow"},
                      {"GetContainerItemCount", 1},
                      {"GetContainerItemPoisonId", ""}};
            // The charges rise from 0, so that no two stacks have the same one: 0, 1 and 2 for a
            // length of 3.
            Table charges;
            for (int index = 0; index < length; ++index) charges.set(index + 1, index);
            // The outer table is indexed by container, and there is one; the inner table is
            // indexed by item. The size of the changes above is nested in the same way.
            packet.set("GetContainerItemCharge", Table{{1, charges}});
            return sendPacket("OnContainer", packet);
        }
        case 6: {
            packet = {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                      {"GetObjectListSize", length},
                      {"GetObjectRefId", "cup"},
                      {"GetObjectRefNum", 0}};
            // All the cups have a refNum of 0 and differ in their mpNum alone, which counts up
            // from a start between 50000 and 50999.
            const int first = 50000 + words.below(1000);
            list("GetObjectMpNum", [&](int index) { return Value(first + index); });
            return sendPacket("OnObjectPlace", packet);
        }
        // Case 4 comes here. Half of the names are 246 letters long, the others 247 to 546. The
        // parentheses matter: with braces, the string would hold two characters instead of a run
        // of x.
        default: return travelTo(std::string(words.oneIn(2) ? 246 : 247 + words.below(300), 'x'));
    }
}

}  // namespace drelkan::simulation
