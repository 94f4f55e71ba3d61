// What a client may fill. The crowd sends the longest texts that it may and texts just past their bounds, and fills
// holders to their bounds and past them: the objects of a cell, the stacks of a container, the spells that work on an
// actor or a character and their effects, reward keys and the books that they name, the script locals of a character
// and of an object, the cells that list a generated record. What is judged is what the crowd sent, what the clients
// were told and what the files hold after each event, with the bounds that the simulation set; never what the server
// keeps in memory or its own table of bounds.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cell/base.h"
#include "core/config.h"
#include "database/database.h"
#include "host/enumerations.h"
#include "lib/codec.h"
#include "lib/fileHelper.h"
#include "lib/json.h"
#include "lib/patterns.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "player/base.h"
#include "records/cellRecord.h"
#include "records/playerRecord.h"
#include "records/storeRecord.h"
#include "simulation.h"
#include "standin/watchedFiles.h"

namespace drelkan::simulation {
namespace {

constexpr int cellWidth = 8192;
// A budget weighs what a packet brings; what the server books of its own beside it (that a cell's actors or containers
// are known, where an actor of the cell has gone, who visited) is a few hundred bytes at most.
constexpr std::size_t bookkeepingBytes = 1024;

template <typename... Args>
void require(bool holds, fmt::format_string<Args...> otherwise, Args&&... args) {
    if (!holds) throw std::runtime_error(fmt::format(otherwise, std::forward<Args>(args)...));
}
constexpr std::string_view bookPrefix = "book:";

// The kinds of stored file, each with its budget.
struct FileKind {
    std::string_view folder;
    std::string_view name;
    int budget;
};
constexpr FileKind fileKinds[] = {
    {"/cell/", "cell", mostCellFileBytes},
    {"/player/", "account", mostAccountFileBytes},
    {"/world/world.json", "world", mostWorldFileBytes},
    {"/recordstore/", "record store", mostRecordStoreBytes},
};

// Events that a client's packet does not make, or whose changes the server makes by its own rules.
constexpr std::string_view serverMadeEvents[] = {"OnPlayerSendMessage",   "OnGUIAction",
                                                 "OnLauncherGlobalChat",  "OnPlayerConnect",
                                                 "OnPlayerDisconnect",    "OnPlayerEndCharGen",
                                                 "OnPlayerResurrect",     "OnLoginTimeExpiration",
                                                 "OnDeathTimeExpiration", "OnObjectLoopTimeExpiration"};

const FileKind* kindOf(const std::string& path) {
    if (contains(path, "/backup/") || !path.ends_with(".json")) return nullptr;
    for (const FileKind& kind : fileKinds) {
        if (contains(path, kind.folder)) return &kind;
    }
    return nullptr;
}

// Each holder is named by its kind, then what it is of; the kind's bound is the simulation's.
struct HolderKind {
    std::string_view name;
    int most;
};
constexpr HolderKind holderKinds[] = {
    {"objects", mostObjectsInCell},
    {"stacks", mostContainerStacks},
    {"spells", mostActiveSpells},
    {"effects", mostEffectsPerSpell},
    {"object locals", mostScriptLocalsPerObject},
    {"character locals", mostClientScriptLocals},
    {"reward keys", mostRewardKeys},
    {"books", mostProgressEntries},
    {"cells", mostCellsPerGeneratedRecord},
};

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::optional<Value> readRecord(const std::filesystem::path& path) {
    const std::optional<std::string> text = readFile(path);
    if (!text) return std::nullopt;
    try {
        return parseJson(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// As a budget counts it: the record in its compact form, whatever layout its last write had.
std::string compactForm(const Value& record) {
    JsonWriter writer(JsonLayout::Compact);
    writer.value(record);
    return writer.finish();
}

// The file of that name in the folder, in any letter case.
std::optional<std::filesystem::path> findFile(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (ciEqual(entry.path().filename().string(), name)) return entry.path();
    }
    return std::nullopt;
}

std::size_t localsOf(const ScriptVariables& variables) {
    std::size_t count = 0;
    for (const auto& [type, values] : variables) count += values.size();
    return count;
}

std::size_t mostEffectsOf(const SpellsActive& spells) {
    std::size_t most = 0;
    for (const auto& [spellId, instances] : spells) {
        for (const SpellInstance& instance : instances) most = std::max(most, instance.effects.size());
    }
    return most;
}

std::set<std::string> booksOf(const PlayerRecord& account) {
    std::set<std::string> books(account.books.begin(), account.books.end());
    for (const std::string& key : account.stats.xpRewardKeys) {
        if (key.starts_with(bookPrefix) && key.size() > bookPrefix.size()) books.insert(key.substr(bookPrefix.size()));
    }
    return books;
}

using Holders = std::map<std::string, std::size_t>;

// What each holder of a stored record holds.
Holders holdersOf(std::string_view kind, const Value& stored) {
    Holders holders;
    if (kind == "cell") {
        const auto cell = codec::decode<CellRecord>(stored);
        holders["objects"] = cell.objectData.size();
        for (const auto& [uniqueIndex, object] : cell.objectData) {
            const std::string of = fmt::format(" of {}", uniqueIndex);
            if (object.inventory) holders["stacks" + of] = object.inventory->size();
            if (object.spellsActive) {
                holders["spells" + of] = instanceCount(*object.spellsActive);
                holders["effects" + of] = mostEffectsOf(*object.spellsActive);
            }
            if (object.variables) holders["object locals" + of] = localsOf(*object.variables);
        }
    } else if (kind == "account") {
        const auto account = codec::decode<PlayerRecord>(stored);
        holders["reward keys"] = account.stats.xpRewardKeys.size();
        holders["books"] = account.books.size();
        holders["books, read or named by keys"] = booksOf(account).size();
        holders["spells"] = instanceCount(account.spellsActive);
        holders["effects"] = mostEffectsOf(account.spellsActive);
        std::size_t locals = 0;
        for (const auto& [scriptId, script] : account.clientVariables.locals) locals += localsOf(script.variables);
        holders["character locals"] = locals;
    } else if (kind == "record store") {
        for (const auto& [recordId, links] : codec::decode<StoreRecord>(stored).recordLinks) {
            if (links.cells) holders["cells of " + recordId] = links.cells->size();
        }
    }
    return holders;
}

// An account as its store holds it: a file, or the rows of a database.
std::optional<Value> storedAccount(Game& game, const std::string& accountName) {
    if (Database* database = game.storage.database()) {
        const StoreRead<DbPid> found = database->findAccount(accountName);
        if (!found.hasContent()) return std::nullopt;
        return database->LoadPlayer(*found);
    }
    const auto path = findFile(std::filesystem::path(game.config.dataPath) / "player", accountName + ".json");
    return path ? readRecord(*path) : std::nullopt;
}

std::optional<CellRecord> storedCell(Game& game, const std::string& description) {
    const auto path =
        findFile(std::filesystem::path(game.config.dataPath) / "cell", fileHelper::fixFilename(description) + ".json");
    const std::optional<Value> stored = path ? readRecord(*path) : std::nullopt;
    return stored ? std::optional(codec::decode<CellRecord>(*stored)) : std::nullopt;
}

// A text of exactly that many bytes that names itself by the marker, in one- and two-byte characters.
std::string textOf(std::size_t bytes, const std::string& marker, bool isWide) {
    std::string text = marker;
    while (isWide && text.size() + 2 <= bytes) text += "Ё";
    text.resize(std::max(bytes, text.size()), 'x');
    return text.substr(0, std::max(bytes, marker.size()));
}

}  // namespace

void Simulation::fillPastBounds() {
    // A host that was asked to stop takes no more events.
    if (sandbox.host.exitCode()) return;
    if (!playerAt(*seat)) return sendAnyPacket();
    cell = seat->cell;
    void (Simulation::*const fills[])() = {
        &Simulation::sendLongestTexts, &Simulation::fillCell,         &Simulation::fillCell,
        &Simulation::fillContainer,    &Simulation::fillContainer,    &Simulation::fillActiveSpells,
        &Simulation::fillActiveSpells, &Simulation::spreadRecord,     &Simulation::fillRewardKeys,
        &Simulation::fillRewardKeys,   &Simulation::fillScriptLocals, &Simulation::fillScriptLocals,
        &Simulation::spreadRecord,     &Simulation::spreadRecord,     &Simulation::fillFiles,
    };
    (this->*words.pick(fills))();
    // The word was on a packet that went out, or that a host which stops never took.
    invariants.forgetRefusal();
}

// How many to add to what holds `held`: up to the bound, one past it, or far past it.
int Simulation::aimAt(std::size_t held, int most) {
    const int room = most - static_cast<int>(held);
    const int count = words.oneIn(2) ? room : words.oneIn(2) ? room + 1 : room + 1 + words.below(most);
    return std::max(count, 1);
}

// A text of each kind at its bound, or one byte past it, which nothing may keep or pass on.
void Simulation::sendLongestTexts() {
    struct LongText {
        const char* event;
        const char* getter;
        int most;
        // What the packet holds besides, so that an honest text of this length is kept.
        Table given;
    };
    const Value gameplay = static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY);
    const std::vector<LongText> texts = {
        {"OnObjectPlace",
         "GetObjectRefId",
         mostRecordIdBytes,
         {{"GetObjectListOrigin", gameplay},
          {"GetObjectListSize", 1},
          {"GetObjectRefNum", 0},
          {"GetObjectPosX", phrase("{x}")},
          {"GetObjectPosY", phrase("{y}")}}},
        {"OnObjectSound", "GetObjectSoundId", mostRecordIdBytes, {{"GetObjectListSize", 1}}},
        {"OnPlayerInventory",
         "GetInventoryItemRefId",
         mostRecordIdBytes,
         {{"GetInventoryChangesSize", 1}, {"GetInventoryChangesAction", 1}}},
        {"OnWorldKillCount", "GetKillRefId", mostRecordIdBytes, {{"GetKillChangesSize", 1}, {"GetKillNumber", 1}}},
        {"OnPlayerTopic", "GetTopicId", mostRecordIdBytes, {{"GetTopicChangesSize", 1}}},
        {"OnActorDeath",
         "GetActorKillerName",
         mostNameBytes,
         {{"GetActorListSize", 1}, {"DoesActorHavePlayerKiller", 0}}},
        {"OnPlayerDeath", "GetPlayerKillerName", mostNameBytes, {{"DoesPlayerHavePlayerKiller", 0}}},
        {"OnPlayerSpellsActive",
         "GetSpellsActiveDisplayName",
         mostNameBytes,
         {{"GetSpellsActiveChangesAction", 1}, {"GetSpellsActiveChangesSize", 1}}},
        {"OnRecordDynamic", "GetRecordName", mostNameBytes, {{"GetRecordCount", 1}, {"GetRecordType", 2}}},
        {"OnVideoPlay", "GetVideoFilename", mostFilePathBytes, {{"GetObjectListSize", 1}}},
        {"OnRecordDynamic", "GetRecordText", mostLongTextBytes, {{"GetRecordCount", 1}, {"GetRecordType", 4}}},
        {"OnPlayerSendMessage", "", mostLineBytes, {}},
    };
    const LongText& chosen = words.pick(texts);
    const bool isPast = words.oneIn(2);
    const std::string marker = fmt::format("overlong{}-", tally.events);
    const std::string text = textOf(chosen.most + (isPast ? 1 : 0), marker, words.oneIn(3));
    if (isPast) {
        invariants.expectRefusal(
            chosen.event,
            fmt::format("{} of {} bytes, past {}", *chosen.getter ? chosen.getter : "a line", text.size(), chosen.most),
            marker);
    }
    if (!*chosen.getter) return send({chosen.event, {valueOf(seat->client.pid), text}});
    Table given = chosen.given;
    given.set(chosen.getter, text);
    sendPacket(chosen.event, given);
}

// Fresh objects into the sender's cell, packet after packet up to the most that it may hold, and then past it. Long
// texts in each reach the budget of its file first. A budget counts what a packet gives before it is kept, so a packet
// that the budget refuses is tried again at half its length.
void Simulation::fillCell() {
    const std::size_t textBytes = words.oneIn(2) ? mostRecordIdBytes : 4 + words.below(12);
    int most = mostObjectsPerPacket + (words.oneIn(8) ? 1 : 0);
    std::optional<std::size_t> before;
    for (int tries = 0; tries < 12 && most > 0 && playerAt(*seat) && !sandbox.host.exitCode(); ++tries) {
        const std::optional<CellRecord> stored = storedCell(game(), cell);
        const std::size_t held = stored ? stored->objectData.size() : 0;
        if (before && held <= *before) most /= 2;
        before = held;
        const int count = std::min(aimAt(held, mostObjectsInCell), std::max(most, 1));
        // What the cell holds the crowd reads from its file, which a reset or a deletion may leave behind what the
        // cell holds, so only a packet past the bound of one packet is sure to be refused.
        const bool isPast = count > mostObjectsPerPacket;
        const std::string marker = fmt::format("cup{}-", tally.events);
        Table refIds;
        Table mpNums;
        for (int index = 0; index < count; ++index) {
            refIds.append(textOf(textBytes, fmt::format("{}{}-", marker, index), false));
            mpNums.append(sandbox.host.nextMpNum());
        }
        if (isPast) {
            invariants.expectRefusal("OnObjectPlace",
                                     fmt::format("{} objects into {}, which holds {}", count, cell, held), marker);
        }
        sendPacket("OnObjectPlace", {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                                     {"GetObjectListSize", count},
                                     {"GetObjectRefId", refIds},
                                     {"GetObjectRefNum", 0},
                                     {"GetObjectMpNum", mpNums},
                                     {"GetObjectPosX", phrase("{x}")},
                                     {"GetObjectPosY", phrase("{y}")},
                                     {"GetObjectCount", 1},
                                     {"GetObjectCharge", -1},
                                     {"GetObjectEnchantmentCharge", -1},
                                     {"GetObjectSoul", textOf(textBytes, marker, true)},
                                     {"GetObjectPoisonId", textOf(textBytes, marker, false)},
                                     {"DoesObjectHaveContainer", 0}});
        invariants.forgetRefusal();
        if (isPast) return;
    }
}

// Stacks that no container holds yet, into the chest of the sender's cell.
void Simulation::fillContainer() {
    const UniqueIndex chest{101, 0};
    const std::optional<CellRecord> stored = storedCell(game(), cell);
    std::size_t held = 0;
    if (stored) {
        const auto found = stored->objectData.find(chest);
        if (found != stored->objectData.end() && found->second.inventory) held = found->second.inventory->size();
    }
    const int count = std::min(aimAt(held, mostContainerStacks), mostContainerStacksPerPacket + 1);
    const std::string marker = fmt::format("gem{}-", tally.events);
    Table refIds;
    for (int index = 0; index < count; ++index) refIds.append(fmt::format("{}{}", marker, index));
    if (count > mostContainerStacksPerPacket) {
        invariants.expectRefusal(
            "OnContainer", fmt::format("{} stacks into the chest of {}, which holds {}", count, cell, held), marker);
    }
    sendPacket("OnContainer", {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                               {"GetObjectListAction", static_cast<int>(ContainerAction::ADD)},
                               {"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::NONE)},
                               {"GetObjectListSize", 1},
                               {"GetObjectRefId", "chest"},
                               {"GetObjectRefNum", chest.refNum},
                               {"GetObjectMpNum", chest.mpNum},
                               {"GetContainerChangesSize", Table{{1, count}}},
                               {"GetContainerItemRefId", Table{{1, refIds}}},
                               {"GetContainerItemCount", 1},
                               {"GetContainerItemCharge", -1},
                               {"GetContainerItemEnchantmentCharge", -1},
                               {"GetContainerItemSoul", ""},
                               {"GetContainerItemPoisonId", ""},
                               {"GetContainerItemPoisonCharges", 0}});
}

// Spells of their own on an actor of the cell or on the sender's character, many at once or with many effects. One
// packet that holds more than either bound can never be kept, whatever worked before.
void Simulation::fillActiveSpells() {
    const bool isActor = words.oneIn(2);
    // Too many effects in as many spells as may be, or spells up to their bound and past it.
    const bool isOfEffects = words.oneIn(2);
    const int count = isOfEffects ? 1 + words.below(mostActiveSpells) : aimAt(0, mostActiveSpells);
    const int effects = isOfEffects ? mostEffectsPerSpell + 1 : 1 + words.below(mostEffectsPerSpell);
    const std::string marker = fmt::format("hex{}-", tally.events);
    Table spellIds;
    for (int index = 0; index < count; ++index) spellIds.append(fmt::format("{}{}", marker, index));
    if (count > mostActiveSpells || effects > mostEffectsPerSpell) {
        invariants.expectRefusal(
            isActor ? "OnActorSpellsActive" : "OnPlayerSpellsActive",
            fmt::format("{} spells of {} effects on {}", count, effects, isActor ? "an actor" : "a character"), marker);
    }
    const std::string stem = isActor ? "ActorSpellsActive" : "SpellsActive";
    Table given{{"Get" + stem + "ChangesAction", static_cast<int>(SpellbookAction::ADD)},
                {"Get" + stem + "ChangesSize", count},
                // An actor's spells are listed by actor first.
                {"Get" + stem + "Id", isActor ? Value(Table{{1, spellIds}}) : Value(spellIds)},
                {"Get" + stem + "DisplayName", "Hex"},
                {"Get" + stem + "EffectCount", effects},
                {"Get" + stem + "EffectDuration", 100000},
                {"Get" + stem + "EffectTimeLeft", 100000},
                {"Does" + stem + "HavePlayerCaster", 0}};
    if (isActor) {
        given.set("GetActorListSize", 1);
        given.set("GetActorRefId", "guard");
        given.set("GetActorRefNum", 8);
        given.set("GetActorMpNum", 0);
    }
    sendPacket(isActor ? "OnActorSpellsActive" : "OnPlayerSpellsActive", given);
}

// A level packet lists every reward key of the character, the last ones whole, so only the books that the character
// has read count besides those that the keys name. Books are read first where there are too few to pass the bound.
void Simulation::fillRewardKeys() {
    const std::string accountName = playerAt(*seat)->accountName;
    const auto booksRead = [&]() -> std::optional<std::size_t> {
        const std::optional<Value> stored = storedAccount(game(), accountName);
        if (!stored || !playerAt(*seat)) return std::nullopt;
        return codec::decode<PlayerRecord>(*stored).books.size();
    };
    std::optional<std::size_t> read = booksRead();
    if (!read) return sendPacket("OnPlayerLevel");
    const bool isOfBooks = words.oneIn(2);
    if (isOfBooks && *read < 3) {
        Table bookIds;
        for (int index = 0; index < 3; ++index) bookIds.append(fmt::format("primer{}-{}", tally.events, index));
        sendPacket("OnPlayerBook", {{"GetBookChangesSize", 3}, {"GetBookId", bookIds}});
        read = booksRead();
        if (!read) return;
    }
    const int count =
        isOfBooks ? std::min(aimAt(*read, mostProgressEntries), mostRewardKeys) : aimAt(0, mostRewardKeys);
    const int newBooks = isOfBooks ? count : 0;
    const std::string marker = fmt::format("key{}-", tally.events);
    Table keys;
    for (int index = 0; index < count; ++index) {
        keys.append(isOfBooks ? fmt::format("book:{}{}", marker, index) : fmt::format("{}{}", marker, index));
    }
    if (count > mostRewardKeys || *read + newBooks > mostProgressEntries) {
        invariants.expectRefusal("OnPlayerLevel",
                                 fmt::format("{} reward keys, {} of them new books, for an account that has read {}",
                                             count, newBooks, *read),
                                 marker);
    }
    sendPacket("OnPlayerLevel", {{"GetXpRewardKeyCount", count}, {"GetXpRewardKey", keys}});
}

// One packet with the locals of a script on the sender's character and of the lever of the cell, where one half or
// the other passes its bound: past it, neither half may be kept. The object's half is the cell's only where the sender
// is its authority. A half that fits may set again locals that its holder has, and adds none then; every local of the
// packet holds a value of its own, by which a kept one is known.
void Simulation::fillScriptLocals() {
    constexpr UniqueIndex lever{13, 0};
    const BasePlayer* self = playerAt(*seat);
    const BaseCell* loaded = game().loadedCells.find(cell);
    // A private copy, which the crowd's cells name as such, takes nothing from a visitor whose copy it is not, and the
    // character's half is kept on its own then.
    const bool isAuthority = loaded && loaded->authority == seat->client.pid && loaded->hasVisitor(seat->client.pid) &&
                             !contains(toLower(cell), "instance for");
    const std::optional<Value> account = storedAccount(game(), self->accountName);
    if (!account) return sendPacket("OnClientScriptLocal");
    std::size_t ownHeld = 0;
    std::string ownScript = "bell";
    Table ownHeldIndexes;
    for (const auto& [scriptId, script] : codec::decode<PlayerRecord>(*account).clientVariables.locals) {
        ownHeld += localsOf(script.variables);
        ownScript = script.scriptId.value_or(scriptId);
        ownHeldIndexes = {};
        if (const auto floats = script.variables.find(VariableType::FLOAT); floats != script.variables.end()) {
            for (const auto& [index, value] : floats->second) ownHeldIndexes.append(index);
        }
    }
    std::size_t leverHeld = 0;
    if (const std::optional<CellRecord> stored = storedCell(game(), cell)) {
        const auto found = stored->objectData.find(lever);
        if (found != stored->objectData.end() && found->second.variables &&
            ciEqual(found->second.clientScriptId.value_or("lever"), "lever")) {
            leverHeld = localsOf(*found->second.variables);
        }
    }
    const auto fresh = [&](int count) {
        Table indexes;
        for (int index = 0; index < count; ++index)
            indexes.append(1000 + static_cast<int>(tally.events % 50000) * 32 + index);
        return indexes;
    };
    const bool isOwnPast = words.oneIn(2);
    const Table own = isOwnPast                 ? fresh(aimAt(ownHeld, mostClientScriptLocals))
                      : !ownHeldIndexes.empty() ? ownHeldIndexes
                                                : fresh(1);
    const Table object = fresh(isOwnPast ? 1 : aimAt(leverHeld, mostScriptLocalsPerObject));
    const bool passesOwn = ownHeld + (isOwnPast || ownHeldIndexes.empty() ? own.size() : 0) > mostClientScriptLocals;
    // What the lever holds the crowd reads from the cell's file, which a reset of the cell may have left behind, so
    // only a half that passes the bound alone is sure to be refused.
    const bool passesObject = isAuthority && object.size() > mostScriptLocalsPerObject;
    const double value = 9000000.25 + static_cast<double>(tally.events);
    if (passesOwn || passesObject) {
        invariants.expectRefusal(
            "OnClientScriptLocal",
            fmt::format("{} locals of the character, which holds {}, and {} of the lever, which holds {}", own.size(),
                        ownHeld, object.size(), leverHeld),
            formatNumber(value));
    }
    sendPacket("OnClientScriptLocal",
               {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                {"GetObjectListSize", 2},
                {"IsObjectPlayer", Table{{1, 1}, {2, 0}}},
                {"GetObjectPid", valueOf(seat->client.pid)},
                {"GetObjectRefId", Table{{1, ""}, {2, "lever"}}},
                {"GetObjectRefNum", Table{{1, 0}, {2, lever.refNum}}},
                {"GetObjectMpNum", Table{{1, 0}, {2, lever.mpNum}}},
                {"GetObjectClientScriptId", Table{{1, ownScript}, {2, "lever"}}},
                {"GetClientLocalsSize", Table{{1, static_cast<int>(own.size())}, {2, static_cast<int>(object.size())}}},
                {"GetClientLocalVariableType", static_cast<int>(VariableType::FLOAT)},
                {"GetClientLocalInternalIndex", Table{{1, own}, {2, object}}},
                {"GetClientLocalFloatValue", value}});
}

// Texts as long as they may be, in what an account, the world and a record store keep, until each file reaches its
// budget: stacks of items, kinds of creature with a kill count, books that a client writes.
void Simulation::fillFiles() {
    const std::string marker = fmt::format("long{}-", tally.events);
    const auto longIds = [&](int count) {
        Table ids;
        for (int index = 0; index < count; ++index) {
            ids.append(textOf(mostRecordIdBytes, fmt::format("{}{}-", marker, index), words.oneIn(4)));
        }
        return ids;
    };
    switch (words.below(3)) {
        case 0: {
            const int count = 1 + words.below(mostObjectsPerPacket);
            return sendPacket("OnPlayerInventory", {{"GetInventoryChangesSize", count},
                                                    {"GetInventoryChangesAction", 1},
                                                    {"GetInventoryItemRefId", longIds(count)},
                                                    {"GetInventoryItemCount", 1}});
        }
        case 1: {
            const int count = 1 + words.below(mostKillKinds);
            return sendPacket("OnWorldKillCount",
                              {{"GetKillChangesSize", count}, {"GetKillRefId", longIds(count)}, {"GetKillNumber", 1}});
        }
        default: {
            const int count = 1 + words.below(mostRecordsPerPacket);
            return sendPacket("OnRecordDynamic", {{"GetRecordType", static_cast<int>(RecordType::BOOK)},
                                                  {"GetRecordCount", count},
                                                  {"GetRecordName", textOf(mostNameBytes, marker, false)},
                                                  {"GetRecordText", textOf(mostLongTextBytes, marker, true)}});
        }
    }
}

// A record that a client made, dropped in one exterior cell after another, until more cells list it than may.
void Simulation::spreadRecord() {
    const std::string record = lookUp("generated");
    const std::string destination = fmt::format("{}, {}", words.below(40), 50 + words.below(40));
    travelTo(destination);
    if (!playerAt(*seat)) return;
    const auto grid = patterns::exteriorCell(destination);
    sendPacket("OnObjectPlace", {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                                 {"GetObjectListSize", 1},
                                 {"GetObjectRefId", record},
                                 {"GetObjectRefNum", 0},
                                 {"GetObjectMpNum", sandbox.host.nextMpNum()},
                                 {"GetObjectPosX", grid->x * cellWidth + 100},
                                 {"GetObjectPosY", grid->y * cellWidth + 100},
                                 {"GetObjectCount", 1},
                                 {"DoesObjectHaveContainer", 0}});
}

void Invariants::openBounds(const BasePlayer* sender) {
    // A packet that the crowd writes may need a fresh number from the host first, which is an event of its own.
    judged.reset();
    if (overreach && overreach->event == event.name) judged = std::exchange(overreach, std::nullopt);
    isNested = false;
    containersBeforePacket.reset();
    boundSender = sender ? sender->accountName : "";
}

void Invariants::followBounds(const HostCall& call) {
    if (!judged || call.isLog()) return;
    for (const Value& argument : call.args) {
        const std::string* text = argument.text();
        if (text && contains(*text, judged->marker)) {
            breach = breach.value_or(fmt::format("{} passed on {}", call.name, judged->why));
        }
    }
}

// Every file that the event wrote, and an account or the world where a database keeps them, within its budget and
// each of its holders within its bound, unless it held more before; and of a packet that passes a bound, nothing kept
// and nothing passed on.
void Invariants::checkBounds(Game& current) {
    const bool isAnswer = isAnswerAboutContainers(event);
    const bool isRefused = judged && !isNested;
    // A budget bounds what a file keeps from clients' packets; what the server adds of its own, at a command, a login,
    // a tick or a start, is not weighed against it.
    const bool isFromClient = event.pid() && std::ranges::none_of(serverMadeEvents, [&](std::string_view name) {
                                  return event.name == name;
                              });
    const auto judge = [&](const std::string& what, std::string_view kind, const Value& stored, Held& held) {
        std::string compact = compactForm(stored);
        if (isRefused) {
            require(!contains(compact, judged->marker), "one {} with {} was refused, yet {} keeps it", event.name,
                    judged->why, what);
        }
        const FileKind& file = *std::ranges::find(fileKinds, kind, &FileKind::name);
        std::size_t& largest = largestFiles[std::string(kind)];
        largest = std::max(largest, compact.size());
        require(!isFromClient || compact.size() <= static_cast<std::size_t>(file.budget) + bookkeepingBytes ||
                    compact.size() <= held.bytes,
                "one {} took {} to {} bytes, past its budget of {}", event.name, what, compact.size(), file.budget);
        const Holders holders = holdersOf(kind, stored);
        for (const auto& [holder, count] : holders) {
            const HolderKind& bound = *std::ranges::find_if(
                holderKinds, [&](const HolderKind& each) { return holder.starts_with(each.name); });
            std::size_t& most = largestHolders[std::string(bound.name)];
            most = std::max(most, count);
            // The cell's own containers of an answer that the server asked for hold whatever they held. A book that
            // a key names becomes a read book at the next login, as far as the bound lets it, so only a level packet
            // is judged by what its keys name: a book read since then counts against the books read alone.
            if (holder == "objects" && isAnswer) continue;
            if (holder.starts_with("books, read or named") && event.name != "OnPlayerLevel") continue;
            const auto before = held.holders.find(holder);
            const bool grew = before == held.holders.end() || count > before->second;
            require(!grew || count <= static_cast<std::size_t>(bound.most),
                    "one {} took the {} in {} to {}, past its bound of {}", event.name, holder, what, count,
                    bound.most);
        }
        held = {compact.size(), holders};
    };

    for (const auto& [path, count] : files->writesByPath()) {
        const auto before = cellWrites.find(path);
        if (before != cellWrites.end() && before->second == count) continue;
        const FileKind* kind = kindOf(path);
        const std::optional<Value> stored = kind ? readRecord(path) : std::nullopt;
        if (stored) judge(path, kind->name, *stored, heldByFile[path]);
    }
    // Under a database, an account and the world have no file of their own.
    if (Database* database = current.storage.database(); database && event.pid()) {
        if (!boundSender.empty() && event.name != "OnPlayerDisconnect") {
            if (const std::optional<Value> stored = storedAccount(current, boundSender)) {
                judge("the account " + boundSender, "account", *stored, heldByAccount[toLower(boundSender)]);
            }
        }
        judge("the world", "world", database->LoadWorld(), heldWorld);
    }
    if (isRefused) ++refusalsChecked;
}

}  // namespace drelkan::simulation
