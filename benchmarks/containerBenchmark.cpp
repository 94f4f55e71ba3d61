// One container packet: every stack that it names is looked for among those of the container, once.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/enumerations.h"
#include "quietServer.h"
#include "ratio.h"
#include "standin/play.h"

namespace drelkan {
namespace {

Table chestChange(ContainerAction action, const std::vector<Table>& items) {
    const Table chest{{"GetObjectRefId", "chest"}, {"GetObjectRefNum", 9}, {"GetObjectMpNum", 0}};
    return objects({listOf("GetContainerChangesSize", items, chest)},
                   {{"GetObjectListAction", static_cast<int>(action)}});
}

// A player puts into a chest as many stacks of one item as the packet names, told apart by their charge alone, and
// takes them all out again, so that a search through the chest for every stack would grow with the square.
void fillAndEmptyChest(benchmark::State& state) {
    std::vector<Table> items;
    for (std::int64_t charge = 1; charge <= state.range(0); ++charge) {
        items.push_back({{"GetContainerItemRefId", "iron dagger"},
                         {"GetContainerItemCount", 1},
                         {"GetContainerItemActionCount", 1},
                         {"GetContainerItemCharge", charge},
                         {"GetContainerItemEnchantmentCharge", -1}});
    }
    const Table added = chestChange(ContainerAction::ADD, items);
    const Table removed = chestChange(ContainerAction::REMOVE, items);

    QuietServer server;
    const Client alice = server.client("Alice");
    signUp(alice);
    enter(alice, "Hall");
    reportEmptyCell(alice, "Hall");
    for (auto _ : state) {
        alice.send("OnContainer", {"Hall"}, added);
        alice.send("OnContainer", {"Hall"}, removed);
    }
}
BENCHMARK(fillAndEmptyChest)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
const Ratio chestGrowth("Filling and emptying a chest with ten times the stacks", "fillAndEmptyChest/5000",
                        "fillAndEmptyChest/500", 12);

}  // namespace
}  // namespace drelkan
