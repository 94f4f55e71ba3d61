// One packet of quest item pickups: each is a claim in the taker's account, which is written once for the packet.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/enumerations.h"
#include "instancing/questIndexStore.h"
#include "ratio.h"
#include "standin/play.h"
#include "standin/sandbox.h"

namespace drelkan {
namespace {

// Only the send is timed. Each iteration gets a server and an account of its own, so no claim from
// an earlier iteration is already there when the packet arrives.
void pickUpQuestItems(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Table pickups{{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                  {"GetObjectListSize", count},
                  {"GetObjectRefId", "amulet"},
                  {"GetObjectMpNum", 0}};
    // Entries are keyed from 1 and the numbers start at 1000: with 500 pickups, entries 1 to 500
    // hold 1000 to 1499, so no two name the same object.
    for (int index = 0; index < count; ++index) pickups.subtable("GetObjectRefNum").set(index + 1, 1000 + index);

    for (auto _ : state) {
        state.PauseTiming();
        auto sandbox = std::make_unique<Sandbox>();
        sandbox->files.waitsForDisk = false;
        sandbox->setRecording(false);
        // Written before the server starts, so that it finds the index in place. The hash is taken
        // from the single entry listed below it, and the two must change together.
        sandbox->writeJson("custom/questIndex.json", Table{{"contentKey", "0123456789abcdef"},
                                                           {"indexHash", QuestIndexStore::Hash("amulet")},
                                                           {"entries", Table::array({"amulet"})}});
        sandbox->startServer();
        const Client alice = sandbox->client("Alice");
        signUp(alice);
        enter(alice, "Hall");
        state.ResumeTiming();

        alice.send("OnObjectDelete", {"Hall"}, pickups);

        state.PauseTiming();
        // Destroyed here while the timer is paused. Left to the end of the loop body, the teardown
        // would run after ResumeTiming and be counted.
        sandbox.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(pickUpQuestItems)->Arg(500)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);
// Cost that grows linearly with the items gives a ratio near 4, quadratic cost one near 16, so 6
// leaves room for noise and still catches the latter.
const Ratio pickupGrowth("A pickup of four times the quest items", "pickUpQuestItems/2000", "pickUpQuestItems/500", 6);

}  // namespace
}  // namespace drelkan
