#include <benchmark/benchmark.h>

#include "cell/base.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "ratio.h"
#include "serverCore.h"
#include "standin/play.h"
#include "standin/sandbox.h"

namespace drelkan {
namespace {

// Dropped items, of which every tenth is also scaled and every hundredth is a filled container.
void fill(CellRecord& record, std::int64_t objects) {
    for (std::int64_t number = 1; number <= objects; ++number) {
        const UniqueIndex uniqueIndex{0, number};
        ObjectData& object = record.objectData[uniqueIndex];
        object.refId = "misc_com_bottle_01";
        object.location = Location{static_cast<double>(number), 193.25, -40, 0, 0, 1.5};
        record.packets.place.push_back(uniqueIndex);
        if (number % 10 == 0) {
            object.scale = 1.5;
            record.packets.scale.push_back(uniqueIndex);
        }
        if (number % 100 == 0) {
            object.inventory = Inventory(5, {.refId = "arrow", .count = 20});
            record.packets.container.push_back(uniqueIndex);
        }
    }
}

void replayCell(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.startServer();
    const Client visitor = sandbox.client("Alice");
    signUp(visitor);
    visitor.loadCell("Hall");
    sandbox.setRecording(false);

    BaseCell& cell = *sandbox.server().game().loadedCells.find("Hall");
    fill(cell.data, state.range(0));
    for (auto _ : state) cell.LoadInitialCellData(visitor.pid);
}
BENCHMARK(replayCell)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
const Ratio replayGrowth("Replaying ten times the objects", "replayCell/20000", "replayCell/2000", 12);

}  // namespace
}  // namespace drelkan
