#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <vector>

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

// A visitor is sent each of a number of cells with the same number of objects.
void replayCells(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.startServer();
    const Client visitor = sandbox.client("Alice");
    signUp(visitor);
    std::vector<BaseCell*> cells;
    for (std::int64_t number = 1; number <= state.range(0); ++number) {
        const std::string description = fmt::format("Hall {}", number);
        visitor.loadCell(description);
        cells.push_back(sandbox.server().game().loadedCells.find(description));
        fill(cells.back()->data, state.range(1));
    }
    sandbox.setRecording(false);

    for (auto _ : state) {
        for (BaseCell* cell : cells) cell->LoadInitialCellData(visitor.pid);
    }
}
BENCHMARK(replayCells)->Args({1, 2000})->Args({1, 20000})->Args({10, 2000})->Unit(benchmark::kMicrosecond);
// Ten small cells hold as much as the large one, so the processor's caches serve both alike, and the ratio shows how
// the replay grows with the size of a cell: a search of the objects costs 1.3 times as much in the large one. Against
// one small cell it also shows where a cell outgrows the caches.
const Ratio replayGrowth("Replaying one cell of 20,000 objects, against ten of 2,000", "replayCells/1/20000",
                         "replayCells/10/2000", 1.3);

}  // namespace
}  // namespace drelkan
