/*
 * Measures two kinds of inventory packet: one of 100 generated items, judged by how often it
 * writes each file, and one that removes many stacks of the same item, judged by how its time
 * grows. `generatedItems` keeps one server and alternates gain and loss, so the inventory swings
 * between two states. `dropChargedStacks` builds a fresh server for every timed packet, because
 * each filling can be dropped only once.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <vector>

#include "host/enumerations.h"
#include "ratio.h"
#include "standin/play.h"
#include "standin/sandbox.h"

namespace drelkan {
namespace {

// The player gains and loses the potions in turn, and each of them changes both the account and the record store.
void generatedItems(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.files.waitsForDisk = false;
    sandbox.setRecording(false);
    sandbox.setSetting("generatedRecordIdPrefix", "$made");
    Table store;
    std::vector<Table> potions;
    for (int number = 1; number <= 100; ++number) {
        const std::string id = fmt::format("$made_potion_{}", number);
        store.subtable("generatedRecords").set(id, Table{{"name", "Brew"}});
        // Bob is linked to every record from the start, so Alice is never the only player that a
        // record names.
        store.subtable("recordLinks").set(id, Table{{"players", Table::array({"Bob"})}});
        potions.push_back({{"GetInventoryItemRefId", id},
                           {"GetInventoryItemCount", 1},
                           {"GetInventoryItemCharge", -1},
                           {"GetInventoryItemEnchantmentCharge", -1}});
    }
    // The store is in place before the server starts, so the records exist when Alice's first
    // packet names them.
    sandbox.writeJson("recordstore/potion.json", store);
    sandbox.startServer();
    const Client alice = sandbox.client("Alice");
    signUp(alice);
    // Drops the counts of the writes made so far, so that only those of the loop are compared with
    // its iterations.
    sandbox.files.forget();

    Table packet = listOf("GetInventoryChangesSize", potions);
    bool isGain = false;
    for (auto _ : state) {
        // The first packet is a gain, so each loss finds the potions there.
        isGain = !isGain;
        packet.set("GetInventoryChangesAction", int(isGain ? InventoryAction::ADD : InventoryAction::REMOVE));
        alice.send("OnPlayerInventory", {}, packet);
    }
    const auto [fewest, most] = std::minmax({sandbox.files.writes("player/"), sandbox.files.writes("recordstore/")});
    // Together with the limit of 1 below, this check holds each file to exactly one write per
    // packet on average.
    if (fewest < state.iterations()) state.SkipWithError("A packet left one of its files unwritten");
    state.counters["writesPerFile"] = static_cast<double>(most) / static_cast<double>(state.iterations());
}
BENCHMARK(generatedItems)->UseRealTime();
const Limit oneWrite("Writes of each file for an inventory packet of 100 generated items",
                     "generatedItems:writesPerFile", 1);

// A character drops everything that it carries: as many stacks of one item, told apart by their charge alone, as the
// packet has entries, so that a search through the stacks of that item for every entry would grow with the square.
void dropChargedStacks(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<Table> stacks;
    for (int charge = 1; charge <= count; ++charge) {
        stacks.push_back({{"GetInventoryItemRefId", "iron dagger"},
                          {"GetInventoryItemCount", 1},
                          {"GetInventoryItemCharge", charge},
                          {"GetInventoryItemEnchantmentCharge", -1}});
    }
    Table packet = listOf("GetInventoryChangesSize", stacks);
    for (auto _ : state) {
        state.PauseTiming();
        // On the heap, so that `reset` can end the server while the timer stands still.
        auto sandbox = std::make_unique<Sandbox>();
        sandbox->files.waitsForDisk = false;
        sandbox->setRecording(false);
        sandbox->startServer();
        const Client alice = sandbox->client("Alice");
        signUp(alice);
        packet.set("GetInventoryChangesAction", int(InventoryAction::ADD));
        alice.send("OnPlayerInventory", {}, packet);
        packet.set("GetInventoryChangesAction", int(InventoryAction::REMOVE));
        state.ResumeTiming();

        alice.send("OnPlayerInventory", {}, packet);

        state.PauseTiming();
        sandbox.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(dropChargedStacks)->Arg(500)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);
// Growth in step with the stacks gives about 4, a search for every entry about 16.
const Ratio dropGrowth("Dropping four times the stacks of one item", "dropChargedStacks/2000", "dropChargedStacks/500",
                       6);

}  // namespace
}  // namespace drelkan
