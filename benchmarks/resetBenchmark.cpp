/*
 * Measures the command that resets all cells, against the number of stored cells. Each iteration
 * writes its data folder, starts a server on it, makes Alice a moderator and times only her
 * command. The writes are then counted, so a run that skipped cells or wrote a file repeatedly
 * ends in an error instead of giving a figure.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "ratio.h"
#include "serverCore.h"
#include "standin/play.h"
#include "standin/sandbox.h"

namespace drelkan {
namespace {

// Each cell has a timer and a generated potion of its own.
void storeCells(Sandbox& sandbox, std::int64_t count) {
    Table timers;
    Table potions;
    for (std::int64_t number = 1; number <= count; ++number) {
        const std::string cell = fmt::format("Cave {}", number);
        const std::string potion = fmt::format("$drelk_potion_{}", number);
        // An hour after the sandbox's start time.
        timers.set(cell, Sandbox::startTime + 3600);
        potions.subtable("generatedRecords").set(potion, Table{{"name", "Brew"}});
        // The link is stored from both ends: here the potion names its cell, and below the cell's
        // recordLinks names the object that uses the potion. Both must agree on the cell and the
        // potion.
        potions.subtable("recordLinks").set(potion, Table{{"cells", Table::array({cell})}});

        Table record;
        record.subtable("objectData").subtable("0-1").set("refId", potion);
        record.subtable("packets").subtable("place").append("0-1");
        record.subtable("recordLinks").subtable("potion").subtable(potion).append("0-1");
        sandbox.writeJson("cell/" + cell + ".json", record);
    }
    sandbox.writeJson("custom/cellResetTimers.json", timers);
    sandbox.writeJson("recordstore/potion.json", potions);
}

// A reset uses up the stored cells, so the whole sandbox is rebuilt each time. Manual timing keeps
// that setup, the check and the teardown out of the figure.
void resetAllCells(benchmark::State& state) {
    for (auto _ : state) {
        Sandbox sandbox;
        sandbox.files.waitsForDisk = false;
        storeCells(sandbox, state.range(0));
        sandbox.startServer();
        const Client moderator = sandbox.client("Alice");
        signUp(moderator);
        sandbox.server().game().players.find(moderator.pid)->data.settings.staffRank = Rank::Moderator;
        // Drops the writes made by the setup and the sign-up, which would otherwise be added to
        // the counts checked below.
        sandbox.forget();
        sandbox.setRecording(false);

        const auto start = std::chrono::steady_clock::now();
        moderator.say("/resetall");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // With 100 cells this expects 100 writes under cell/ and one under recordstore/: the
        // potions share a store, so it must be saved once after all of them, not once per cell.
        if (sandbox.files.writes("cell/") != state.range(0) || sandbox.files.writes("recordstore/") != 1) {
            throw BadStep("Each cell and the one changed record store should have been written once");
        }
    }
}
// As many cells in a repetition of either, since the best of several short runs would be the luckier one.
BENCHMARK(resetAllCells)->Arg(100)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(resetAllCells)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
const Ratio resetGrowth("Resetting ten times the cells", "resetAllCells/1000", "resetAllCells/100", 12);

}  // namespace
}  // namespace drelkan
