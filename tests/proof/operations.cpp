// What the host and the operator do: time, settings, restarts, and the calls that come from no client.
#include <fmt/format.h>

#include "core/banList.h"
#include "core/config.h"
#include "lib/files.h"
#include "lib/json.h"
#include "logic/game.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "player/base.h"
#include "quests/serverQuestSystem.h"
#include "serverCore.h"
#include "simulation.h"
#include "storedData.h"
#include "world/base.h"

namespace drelkan::simulation {
namespace {

constexpr std::int64_t second = 1000;
constexpr std::int64_t hour = 3600 * second;

struct Setting {
    // One of them is changed.
    std::string_view keys;
    // JSON.
    std::string_view value;
};

constexpr Setting settings[] = {
    {"shareJournal shareTopics shareFactionRanks shareFactionExpulsion shareFactionReputation shareBounty "
     "shareReputation shareMapExploration shareVideos",
     "{true|true|false}"},
    {"allowConsole passTimeWhenEmpty useInstancedSpawn playersRespawn bountyDeathPenalty bountyResetOnDeath "
     "stableCellAuthority rememberActorHomes allowOnContainerForUnloadedCells enforceScriptAuthority",
     "{true|false}"},
    {"questIndexRequireQuorum questIndexVerifyOnLogin positionSafety.enabled objectGrabPermissions.enabled "
     "actorLootRepair.requireEquipmentMatch privateCellInstances.caiusHouse.enabled serverQuests.moderatorsCanPublish",
     "{true|false}"},
    {"deathTime deathPenaltyJailDays actorHomeReturnInterval actorHomeReturnDelay "
     "fixmeInterval profileLoginGuardSeconds",
     "{0|1|5}"},
    {"friendlyFireMode", "\"{group|enabled|disabled}\""},
    {"serverLanguage", "\"{AUTO|EN|RU}\""},
    {"forbiddenCells bannedEquipmentItems disallowedCreateRefIds disallowedDeleteRefIds", "[{|\"Cellar\"|\"arrow\"}]"},
    {"maximumObjectScale maxAttributeValue maxSkillValue", "{2|60|200}"},
    // Never back: what the database has taken over, the files no longer follow.
    {"databaseType", "\"{sqlite3|sqlite3}\""},
};

struct HostEventKind {
    const char* name;
    // Separated by tabs.
    std::string_view args;
};

// Most are timers, which here fire late, twice or for somebody who has left.
constexpr HostEventKind hostEvents[] = {
    {"OnLauncherGlobalChat", "{name}\t{number}\t{small}\t{16711680|#FF0000}\t{text}"},
    {"OnLoginTimeExpiration", "{pid}\t{name}"},
    {"OnDeathTimeExpiration", "{pid}\t{name}"},
    {"OnDeathXpDecayTick", "{pid}\t{name}"},
    {"Drelkan_PositionGuardTimer", "{pid}\t{name}"},
    {"OnObjectLoopTimeExpiration", "{small}"},
    {"OnPlayerResurrect", "{pid}"},
    {"OnRequestPluginList", ""},
    {"GroupHelper_SummonTick", ""},
    {"GlobalCellResetTimerUpdate", ""},
    {"PeriodicUnownedHouseCleanup", ""},
};

}  // namespace

void Simulation::start() {
    server.reset();
    sandbox.host.reset();
    for (Seat& each : seats) each = {each.client};
    server = std::make_unique<Server>(sandbox.host.vantor(), Environment{.clock = clock,
                                                                         .chance = dice,
                                                                         .files = sandbox.files,
                                                                         .settingsFolder = sandbox.settingsFolder(),
                                                                         .modules = sandbox.modules});
    sandbox.host.start(std::bind_front(&Simulation::callServer, this));
    loadEverything(game(), cast, damagedQuest.empty() ? "" : questFile(damagedQuest));
    invariants.onStart(game());
    if (!repairedQuest.empty() && !game().serverQuestSystem.definitions.find(std::exchange(repairedQuest, ""))) {
        throw std::runtime_error("a quest file that was mended does not load");
    }
    // The first lives are short, so that even a short run sees each way of ending one.
    nextRestart = tally.events + 500 + words.below(restartsInTurn < 4 ? 500 : 3000);
}

void Simulation::restart(std::optional<RestartWay> chosen) {
    // In turn: on schedule, on request, after a crash, and without any warning.
    // A restart that a move chooses leaves the turn where it was, so that each way still comes round.
    const auto way = chosen ? static_cast<std::int64_t>(*chosen) : restartsInTurn++ % 4;
    ++tally.restarts;
    if (way == 0 && !sandbox.host.exitCode()) {
        send({"DrelkanEmbeddedRestartBegin"});
        wait(saturate<std::int64_t>(game().config.embeddedRestart.countdownSeconds + 5) * second);
    }
    if (way == 2) send({"OnServerScriptCrash", {"a fault of the host"}});
    if (way < 2) sandbox.host.stop();

    server.reset();
    sandbox.host.reset();
    checkToldObjects();
    sandbox.host.wait(words.oneIn(2) ? second : words.below(100) * hour);
    // Or the crowd would dwindle.
    if (words.oneIn(2)) sandbox.removeFile("banlist.json");
    if (words.oneIn(4)) sandbox.removeFile("custom/questIndex.json");
    damageQuest();
    damageStores();
    // Nor does it put off the next restart in turn.
    const std::int64_t scheduled = nextRestart;
    start();
    if (chosen) nextRestart = scheduled;
    checkDepartures();
    checkHoldings();
}

// A quest file is cut short for one start, as by a full disk or a careless hand, and then mended.
void Simulation::damageQuest() {
    if (!damagedQuest.empty()) {
        sandbox.writeText(questFile(damagedQuest), std::exchange(questText, ""));
        repairedQuest = std::exchange(damagedQuest, "");
        invariants.excused.clear();
        return;
    }
    // Only a file that is there: a hostile id names none, and a path through a missing folder still "exists".
    const std::string id = words.fill("{quest}");
    const StoreRead<Strings> stored = StandardFiles().list(sandbox.dataPath("custom/quests"));
    if (!words.oneIn(3) || !stored.hasContent() || std::ranges::find(*stored, id + ".json") == stored->end()) return;
    questText = sandbox.readText(questFile(id));
    sandbox.writeText(questFile(id), questText.substr(0, questText.size() / 2));
    damagedQuest = id;
    invariants.excused = {questFile(id), fmt::format("quest {}:", id)};
}

std::string Simulation::questFile(std::string_view id) {
    return fmt::format("custom/quests/{}.json", id);
}

void Simulation::wait(std::int64_t milliseconds) {
    isWaiting = true;
    for (; milliseconds > 0 && !sandbox.host.exitCode(); milliseconds -= second) {
        sandbox.host.wait(std::min(milliseconds, second));
    }
    isWaiting = false;
}

void Simulation::letTimePass() {
    wait(words.below(words.oneIn(30) ? 70 * second : 3 * second));
}

void Simulation::setClock() {
    clock.offset += words.pick(std::array{-hour, -20 * second, 200 * second, hour, 30 * hour, 1000 * hour});
}

void Simulation::changeSetting() {
    const Setting& setting = words.pick(settings);
    const std::string key = words.pick(split(setting.keys, " "));
    sandbox.setSetting(key, parseJson("[" + words.fill(setting.value) + "]")[1]);
}

void Simulation::reloadSettings() {
    constexpr std::int64_t untilNoticed = 3 * second;
    ++tally.reloads;
    if (words.oneIn(5)) {
        const std::string sound = sandbox.settingsText();
        sandbox.setSettingsText(words.fill("{loginTime = [|difficulty = \"high\"}\n") + sound);
        wait(untilNoticed);
        sandbox.setSettingsText(sound);
    }
    changeSetting();
    changeSetting();
    wait(untilNoticed);
}

void Simulation::sendHostEvent() {
    const HostEventKind& kind = hostEvents[hostEventsSent++ % std::size(hostEvents)];
    const Strings args = splitFields(words.fill(kind.args), '\t');
    send({kind.name, {args.begin(), args.end()}});
}

}  // namespace drelkan::simulation

namespace drelkan::simulation {
namespace {

// What no failed read may change: who is stored, who owns the server, how far the numbers have gone, which quests and
// bans there are, and the ranks of whoever is online throughout.
struct Holdings {
    std::set<std::string> accounts;
    std::optional<std::string> owner;
    std::int64_t counter = 0;
    std::set<std::string> quests;
    std::set<std::string> bans;
    std::map<std::string, Rank> ranks;
};

Holdings holdingsOf(Game& game) {
    Holdings held{.owner = game.worldInstance.ownerName(), .counter = game.worldInstance.GetCurrentMpNum()};
    const StoreRead<Strings> accounts = game.storage.accountNames();
    if (!accounts.hasContent()) throw std::runtime_error("the accounts cannot be listed without a fault");
    for (const std::string& name : *accounts) held.accounts.insert(toLower(name));
    for (const quests::Quest* quest : game.serverQuestSystem.definitions.all()) held.quests.insert(quest->id);
    held.bans.insert(game.banList.playerNames.begin(), game.banList.playerNames.end());
    held.bans.insert(game.banList.ipAddresses.begin(), game.banList.ipAddresses.end());
    for (const BasePlayer* player : game.players.allLoggedIn()) {
        held.ranks[player->accountName] = player->data.settings.staffRank;
    }
    return held;
}

}  // namespace

void Simulation::failReads() {
    static const Strings pieces = {"player/", "cell/", "custom/", "world/", "banlist", "recordstore/", ""};
    const std::string piece = words.pick(pieces);
    const bool isListing = words.oneIn(2);
    const Holdings before = holdingsOf(game());
    ++tally.failedReads;

    isListing ? sandbox.files.failLists(piece) : sandbox.files.failReads(piece);
    invariants.isDiskFailing = true;
    // Moves that need a store, and none that a command of staff could explain.
    using S = Simulation;
    static constexpr void (S::*moves[])() = {&S::arrive, &S::sendAnyPacket, &S::travel, &S::leave};
    if (playerAt(*seat)) {
        (this->*words.pick(moves))();
    } else {
        arrive();
    }
    sandbox.files.stopFailing();
    invariants.isDiskFailing = false;

    // A server that stopped over it is checked by its next start, which loads everything.
    if (sandbox.host.exitCode()) return;
    const Holdings after = holdingsOf(game());
    const auto breach = [&](std::string_view what) {
        throw std::runtime_error(
            fmt::format("a failed {} of \"{}\" changed {}", isListing ? "listing" : "read", piece, what));
    };
    // An account that a listing shows to be absent may be registered even while its files cannot be read.
    const bool areAccountsHidden = isListing && (piece.empty() || piece == "player/");
    if (areAccountsHidden && game().config.databaseType != "sqlite3" && after.accounts != before.accounts) {
        breach("the accounts");
    }
    if (!std::ranges::includes(after.accounts, before.accounts)) breach("the accounts");
    if (before.owner && after.owner != before.owner) breach("the owner");
    if (after.counter < before.counter) breach("the object counter");
    if (!std::ranges::includes(after.quests, before.quests)) breach("the quests");
    if (!std::ranges::includes(after.bans, before.bans)) breach("the bans");
    for (const auto& [name, rank] : before.ranks) {
        const auto stillThere = after.ranks.find(name);
        if (stillThere != after.ranks.end() && stillThere->second != rank) breach("the rank of " + name);
    }
}

}  // namespace drelkan::simulation
