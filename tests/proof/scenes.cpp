// What takes several steps in the right order, which chance alone would rarely find. Hostile words and kicks strike
// here as anywhere.
#include "player/base.h"
#include "simulation.h"

namespace drelkan::simulation {
namespace {

// A fellow is a second member of staff, or a player where none is on. A lesser one is staff below the owner, or the
// lead where none is on.
enum Role { Lead, Partner, Staff, Fellow, Lesser };

// A step is one of these:
//   "OnPlayerDeath"   a packet, with the answers that are given
//   "=0"              an answer to the open dialog
//   "..."             a long walk through the dialogs that follow
//   "~"               some time
//   "->"              a journey to the lead's cell
//   "~>"              a journey anywhere
//   "x"               a departure
//   "+Name"           an arrival under that name; "+?Name" leaves the character uncreated
//   anything else     a chat line
struct Step {
    Role role;
    std::string_view phrase;
    int times = 1;
    Table given;
};

// clang-format off
const std::vector<std::vector<Step>> scenes = {
    // A group shares experience and raises its fallen.
    {{Lead, "/group create {text}"}, {Partner, "/group leave"}, {Lead, "/group invite {partnerName}", 2},
     {Partner, "/group {accept|accept|accept|decline}"}, {Partner, "->"}, {Lead, "/group {journal|topics}"},
     {Lead, "OnActorDeath"}, {Lead, "OnPlayerJournal"}, {Lead, "OnPlayerLevel"}, {Partner, "OnActorAI"},
     {Lead, "OnPlayerDeath"}, {Partner, "@@DKN_REVIVE@@{TOUCH|ALLY_POTION}\t{leadName}\t{item}"},
     {Lead, "/group {state|state|leave|disband|kick {partnerName}|leader {partnerName}}"}},
    // An invitation that nobody answers is asked again, before its deadline or after.
    {{Lead, "/group create {text}"}, {Lead, "/group invite {partnerName}"}, {Lead, "~", 3},
     {Lead, "/group invite {partnerName}"}},
    {{Lead, "OnPlayerInventory", 1, {{"GetInventoryChangesAction", 1}, {"GetInventoryItemRefId", "p_restore_health_s"}}},
     {Lead, "OnPlayerDeath"}, {Lead, "~"}, {Lead, "@@DKN_REVIVE@@SELF_POTION\t{p_restore_health_s|{item}}"}},
    {{Lead, "/invite {partner}"}, {Partner, "/join {lead}"}, {Lead, "OnObjectHit"}, {Partner, "/leave {{lead}|{pid}}"}},
    {{Lead, "/profile {delete|delete|returns}"}, {Lead, "=0"}, {Lead, "={secret|1|{text}}"}},
    {{Lead, "OnObjectState", 7, {{"GetObjectRefNum", 11}, {"GetObjectMpNum", 0}, {"GetObjectState", false}}}},
    {{Staff, "/storeconsole {lead} tgm"}, {Staff, "/runconsole {lead} {small} 500"}, {Lead, "~"},
     {Lead, "OnConsoleCommand", 1, {{"GetObjectListConsoleCommand", "tgm"}}}},
    {{Staff, "/{addmoderator|addadmin} {lead}"}, {Lead, "/{addmoderator|addadmin|removeadmin} {partner}"},
     {Staff, "/{removeadmin|removemoderator} {lead}"}, {Lead, "/{addmoderator|removemoderator} {{lead}|{partner}}"}},
    // Staff answer a box after what it showed has changed: the target's inventory, or the cell where they stand.
    {{Staff, "/confiscate {lead}"}, {Lead, "OnPlayerInventory", 1, {{"GetInventoryChangesAction", 2},
                                                                      {"GetInventoryItemRefId", phrase("{owned}")}}},
     {Staff, "={small}"}},
    {{Staff, "/savecell"}, {Staff, "~>"}, {Staff, "={0|1}"}},
    {{Staff, "->"}, {Staff, "/savecell"}, {Staff, "={0|0|1}"}, {Lead, "OnObjectPlace"}, {Lead, "OnActorCellChange"},
     {Staff, "/{resetthis|clear|clean|resetall}"}, {Staff, "~", 3}},
    {{Staff, "/storerecord enchantment add effect {small}, 0, 10"}, {Staff, "/createrecord enchantment"},
     {Staff, "/storerecord weapon baseId arrow"}, {Staff, "/storerecord weapon enchantmentId {generated}"},
     {Staff, "/createrecord weapon"}, {Staff, "/placeat {lead} {generated}"}},
    {{Staff, "/quest list"}, {Staff, "={small}"}, {Staff, "..."}},
    {{Staff, "/quest legacy"}, {Staff, "..."}},
    {{Staff, "/quest start {quest} {lead}"}, {Staff, "/quest advance {quest} {stage} {lead}", 2}, {Lead, "/quests"}},
    // A staff member of any rank reaches for the owner, an admin or a fellow, and for the menu's spawn button.
    {{Staff, "/ban {0|1|2|3|name {Alice|Bob|Carol}|ip {{ip}|{fellowIp}}}"}, {Staff, "/banlist {names|ips}"}},
    {{Staff, "/{setattr {staff} Luck {number}|setskill {staff} Axe {number}|setrace {staff} rat|kick {staff}}", 3}},
    // The address that a fellow has just left from shelters them if they are out of reach.
    {{Fellow, "x"}, {Staff, "/ban ip {fellowIp}"}, {Staff, "/banlist ips"}},
    {{Fellow, "x"}, {Lesser, "/ban ip {{fellowIp}|{fellowIp}|{lastIp}}", 2}, {Staff, "/ban ip {fellowIp}"},
     {Fellow, "+{usual}"}},
    // Staff give names that hide a line, which the replies repeat.
    {{Staff, "/{ban|unban} name {hiddenWord}"}, {Staff, "/setauthority {pid} \"{cell}{forgedLine}\"", 2},
     {Staff, "/storerecord {weapon|armor|npc} model {forgedLine}"}},
    // Staff reach above their rank, kick their equals, and close the address of one whom no kick reaches.
    {{Lesser, "/{setrace {superior} rat|setattr {superior} Luck {number}|confiscate {superior}|tp {superior}}", 3},
     {Staff, "/{kick|kick|ban} {level}"}, {Lesser, "/{kick|ban} {level}", 2}, {Staff, "/ban ip {{peerIp}|{lastIp}}"}},
    {{Staff, "/advex"}, {Staff, "=2"}, {Staff, "=0"}},
    // Whoever did not kill it answers for a corpse, and the killer leaves without answering.
    {{Partner, "->"}, {Lead, "OnActorDeath", 1, {{"GetActorRefId", "rat"}, {"GetActorRefNum", 9}, {"GetActorMpNum", 0}}},
     {Partner, "OnContainer", 1, {{"GetObjectListAction", 0}, {"GetObjectListContainerSubAction", 4},
                                  {"GetObjectRefId", "rat"}, {"GetObjectRefNum", 9}, {"GetObjectMpNum", 0}}},
     {Lead, "x"}, {Partner, "OnContainer", 1, {{"GetObjectListAction", 2}, {"GetObjectRefNum", 9}}}},
    {{Lead, "OnActorDeath", 1, {{"GetActorRefId", ""}}}, {Lead, "OnWorldKillCount", 1, {{"GetKillNumber", -3}}}},
    // An item that no store holds is taken and dropped.
    {{Lead, "OnPlayerInventory", 1, {{"GetInventoryChangesAction", 1}, {"GetInventoryItemRefId", "$drelk_potion_900123"}}},
     {Lead, "OnPlayerInventory", 1, {{"GetInventoryChangesAction", 2}, {"GetInventoryItemRefId", "$drelk_potion_900123"}}}},
    {{Lead, "@@DKN_TRAIN@@USE\t{trainer}", 8}, {Lead, "OnPlayerLevel", 4}, {Lead, "@@DKN_TRAIN@@QUERY\t{trainer}", 3}},
    // A name is given up, with lessons, an invitation and a group, and then registered anew.
    {{Lead, "+?Kim"}, {Lead, "@@DKN_TRAIN@@USE\tsmith"}, {Lead, "/invite {partner}"}, {Lead, "/group create {text}"},
     {Lead, "x"}, {Lead, "+Kim"}, {Lead, "@@DKN_TRAIN@@QUERY\tsmith"}, {Partner, "/join {lead}"}},
    {{Lead, "@@DKN_TRAIN@@USE\tsmith"}, {Lead, "/invite {partner}"}, {Lead, "/profile delete"}, {Lead, "=0"},
     {Lead, "=secret"}, {Lead, "+{usual}"}, {Lead, "@@DKN_TRAIN@@QUERY\tsmith"}, {Partner, "/join {lead}"}},
    // A fellow of a group names another as the killer, the hitter, the target or the summoner, from a cell where the
    // other may not be; the other then claims a kill's reward, or tries to free itself.
    {{Lead, "/group create {text}"}, {Lead, "/group invite {partnerName}"}, {Partner, "/group accept"},
     {Partner, "OnActorDeath", 3, {{"DoesActorHavePlayerKiller", 1}, {"GetActorKillerPid", phrase("{lead}")}}},
     {Lead, "OnPlayerLevel", 1, {{"GetXpRewardKey", phrase("dkn-xp|v1|kill|{30|55}|rat")}}}},
    {{Partner, "OnObjectHit", 1, {{"DoesObjectHavePlayerHitting", 1}, {"GetObjectHittingPid", phrase("{lead}")}}},
     {Lead, "/fix"}},
    {{Partner, "OnObjectHit", 1, {{"IsObjectPlayer", 1}, {"GetObjectPid", phrase("{lead}")}}}, {Lead, "/{fix|fixme}"}},
    {{Partner, "OnActorAI", 1, {{"GetActorAIAction", 2}, {"DoesActorHavePlayerAITarget", 1},
                                {"GetActorAITargetPid", phrase("{lead}")}}}, {Lead, "/fix"}},
    {{Partner, "OnObjectSpawn", 1, {{"DoesObjectHavePlayerSummoner", 1}, {"GetObjectSummonerPid", phrase("{lead}")}}},
     {Lead, "OnObjectHit", 1, {{"GetObjectRefId", "scamp"}, {"DoesObjectHavePlayerHitting", 1},
                               {"GetObjectHittingPid", phrase("{lead}")}}}},
    {{Lead, "OnPlayerCellChange", 1, {{"GetRegion", phrase("{Ashlands|Bitter Coast}")}, {"IsChangingRegion", 1}}},
     {Partner, "OnWorldWeather", 1, {{"GetWeatherRegion", phrase("{Ashlands|Bitter Coast}")}}}},
    // Numbers that are none, in what a client keeps and where it puts things.
    {{Lead, "OnClientScriptLocal", 1, {{"GetClientLocalVariableType", 2}, {"GetClientLocalFloatValue", phrase("{nan|inf|-inf}")},
                                       {"IsObjectPlayer", phrase("{flag}")}}},
     {Lead, "OnObjectMove", 1, {{"GetObjectPosX", phrase("{-100000|100000|{x}}")}, {"GetObjectPosY", phrase("{nan|{y}|-100000}")}}}},
    // The chat's boxes are asked for again before they are answered.
    {{Lead, "/{color|chatcolor menu|chathelp|?}", 3}, {Lead, "~"}, {Lead, "/{color|chathelp}", 2}, {Lead, "=0"}},
};
// clang-format on

}  // namespace

void Simulation::playScene() {
    lead = seat;
    partner = &seats[words.below(seats.size())];
    turnToStaff();
    fellow = seat;
    // A second member of staff, where there is one.
    for (int tries = 0; tries < 3 && (tries == 0 || seat == fellow); ++tries) {
        seat = lead;
        turnToStaff();
    }
    Seat* lesser = lead;
    std::vector<Seat*> lesserStaff;
    for (Seat& candidate : seats) {
        const BasePlayer* player = playerAt(candidate);
        const Rank rank = player ? player->data.settings.staffRank : Rank::Player;
        if (rank == Rank::Moderator || rank == Rank::Admin) lesserStaff.push_back(&candidate);
    }
    if (!lesserStaff.empty()) lesser = words.pick(lesserStaff);
    Seat* const actors[] = {lead, partner, seat, fellow, lesser};

    for (const Step& step : words.pick(scenes)) {
        seat = actors[step.role];
        for (int count = 0; count < step.times; ++count) takeStep(step.phrase, step.given);
    }
}

void Simulation::takeStep(std::string_view phrase, const Table& given) {
    if (phrase.starts_with("On")) {
        sendPacket(phrase, given);
    } else if (phrase.starts_with('=')) {
        if (seat->dialog) answer(seat->dialog->id, words.fill(phrase.substr(1)));
    } else if (phrase == "...") {
        answerDialogs(40);
    } else if (phrase == "~") {
        letTimePass();
    } else if (phrase == "->") {
        travelTo(lead->cell);
    } else if (phrase == "~>") {
        travel();
    } else if (phrase == "x") {
        leave();
    } else if (phrase.starts_with('+')) {
        if (seat->client.isConnected()) leave();
        const bool createsCharacter = !phrase.starts_with("+?");
        enterAs(words.fill(phrase.substr(createsCharacter ? 1 : 2)), createsCharacter);
    } else {
        say(phrase);
    }
}

}  // namespace drelkan::simulation
