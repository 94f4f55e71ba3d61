// What another player pays after the worst that one client can do within every bound: Eve sends the longest texts
// that she may and fills what she can, in the cell where Bob plays and in the world that every player shares. Each
// benchmark runs once before her (0), in the largest honest case, and once after (1).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "cell/base.h"
#include "droppedItems.h"
#include "host/enumerations.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "ratio.h"
#include "serverCore.h"
#include "standin/play.h"
#include "standin/sandbox.h"

namespace drelkan {
namespace {

// The longest record id that a client may send, unique by its number.
std::string longestId(int number) {
    std::string id = fmt::format("eve_{}_", number);
    id.resize(256, 'x');
    return id;
}

// A furnished house: three thousand objects of the game, as a player leaves them on shelves and floors.
Table furniture(std::int64_t firstMpNum, std::int64_t count, bool isLongest) {
    return droppedItems(firstMpNum, count, [&](std::int64_t mpNum) {
        return isLongest ? longestId(static_cast<int>(mpNum)) : std::string("misc_com_bottle_04");
    });
}

constexpr std::int64_t houseObjects = 3000;

// The world of a long game whose players share their journal and topics, and a furnished house in it.
class SharedWorld : public Sandbox {
public:
    SharedWorld() {
        files.waitsForDisk = false;
        setRecording(false);
        setSetting("shareJournal", true);
        setSetting("shareTopics", true);
        startServer();
        signUp(bob);
        signUp(eve);
        enter(bob, "House");
        reportEmptyCell(bob, "House");
        enter(eve, "House");
        for (std::int64_t first = 1; first <= houseObjects; first += 3000) {
            bob.send("OnObjectPlace", {"House"}, furniture(first, 3000, false));
        }
        // The creatures of the game and its larger additions.
        std::vector<Table> kinds;
        for (int kind = 0; kind < 700; ++kind) kinds.push_back({{"GetKillRefId", fmt::format("creature_{}", kind)}});
        bob.send("OnWorldKillCount", {}, kills(kinds));
        std::vector<Table> journal;
        std::vector<Table> topics;
        for (int entry = 0; entry < 4000; ++entry) {
            journal.push_back({{"GetJournalItemType", 0},
                               {"GetJournalItemQuest", fmt::format("ms_fargothring_{}", entry / 10)},
                               {"GetJournalItemIndex", entry % 10 * 10},
                               {"GetJournalItemActorRefId", "fargoth"}});
        }
        for (int topic = 0; topic < 2000; ++topic)
            topics.push_back({{"GetTopicId", fmt::format("little secret {}", topic)}});
        bob.send("OnPlayerJournal", {}, listOf("GetJournalChangesSize", journal));
        bob.send("OnPlayerTopic", {}, listOf("GetTopicChangesSize", topics));
    }

    static Table kills(std::vector<Table> kinds) {
        for (Table& kind : kinds) kind.set("GetKillNumber", 1);
        return listOf("GetKillChangesSize", kinds);
    }

    // Objects with the longest ids in the cell until its budget or its bound refuses them, and kinds of creature
    // with the longest ids until the world's.
    void worstOfEve() {
        // In small packets, since the budget admits a packet by the most that it could add.
        for (std::int64_t first = 100'000; first < 100'000 + 400 * 300; first += 300) {
            eve.send("OnObjectPlace", {"House"}, furniture(first, 300, true));
        }
        // Then stacks with the longest ids in the objects that the cell holds already, as if each were a chest: they
        // grow its file without one more object.
        for (std::int64_t first = 100'000; first < 100'000 + 10 * 4; first += 4) {
            std::vector<Table> chests;
            for (std::int64_t mpNum = first; mpNum < first + 4; ++mpNum) {
                std::vector<Table> stacks;
                for (int stack = 0; stack < 4999; ++stack) {
                    stacks.push_back({{"GetContainerItemRefId", longestId(static_cast<int>(mpNum) * 5000 + stack)},
                                      {"GetContainerItemCount", 1},
                                      {"GetContainerItemCharge", -1},
                                      {"GetContainerItemEnchantmentCharge", -1}});
                }
                chests.push_back(
                    listOf("GetContainerChangesSize", stacks,
                           {{"GetObjectRefId", longestId(static_cast<int>(mpNum))}, {"GetObjectMpNum", mpNum}}));
            }
            eve.send("OnContainer", {"House"},
                     objects(chests, {{"GetObjectListAction", static_cast<int>(ContainerAction::ADD)}}));
        }
        for (int first = 0; first < 40'000; first += 1000) {
            std::vector<Table> kinds;
            for (int kind = first; kind < first + 1000; ++kind) kinds.push_back({{"GetKillRefId", longestId(kind)}});
            eve.send("OnWorldKillCount", {}, kills(kinds));
        }
    }

    BaseCell& house() { return *server().game().loadedCells.find("House"); }

    Client bob = client("Bob");
    Client eve = client("Eve");
};

void dropAfterWorst(benchmark::State& state) {
    SharedWorld world;
    if (state.range(0) == 1) world.worstOfEve();
    const Table bottle = furniture(90'000, 1, false);
    for (auto _ : state) {
        world.bob.send("OnObjectPlace", {"House"}, bottle);
        world.house().DeleteObjectData({0, 90'000});
    }
    state.counters["cellBytes"] = static_cast<double>(world.readText("cell/House.json").size());
}
BENCHMARK(dropAfterWorst)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
const Ratio worstDrop("Bob's drop in a house that Eve filled, against one before", "dropAfterWorst/1",
                      "dropAfterWorst/0", 10);

void killReportAfterWorst(benchmark::State& state) {
    SharedWorld world;
    if (state.range(0) == 1) world.worstOfEve();
    const Table rat = SharedWorld::kills({{{"GetKillRefId", "creature_1"}}});
    for (auto _ : state) world.bob.send("OnWorldKillCount", {}, rat);
    state.counters["worldBytes"] = static_cast<double>(world.readText("world/world.json").size());
}
BENCHMARK(killReportAfterWorst)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
const Ratio worstKill("Bob's kill report in a world that Eve filled, against one before", "killReportAfterWorst/1",
                      "killReportAfterWorst/0", 10);

void loginAfterWorst(benchmark::State& state) {
    SharedWorld world;
    if (state.range(0) == 1) world.worstOfEve();
    world.bob.disconnect();
    for (auto _ : state) {
        logIn(world.bob);
        world.bob.disconnect();
    }
}
BENCHMARK(loginAfterWorst)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
const Ratio worstLogin("Bob's login in a world that Eve filled, against one before", "loginAfterWorst/1",
                       "loginAfterWorst/0", 10);

}  // namespace
}  // namespace drelkan
