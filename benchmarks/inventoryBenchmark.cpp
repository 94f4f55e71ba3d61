#include <benchmark/benchmark.h>
#include <fmt/format.h>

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
        store.subtable("recordLinks").set(id, Table{{"players", Table::array({"Bob"})}});
        potions.push_back({{"GetInventoryItemRefId", id},
                           {"GetInventoryItemCount", 1},
                           {"GetInventoryItemCharge", -1},
                           {"GetInventoryItemEnchantmentCharge", -1}});
    }
    sandbox.writeJson("recordstore/potion.json", store);
    sandbox.startServer();
    const Client alice = sandbox.client("Alice");
    signUp(alice);
    sandbox.files.forget();

    Table packet = listOf("GetInventoryChangesSize", potions);
    bool isGain = false;
    for (auto _ : state) {
        isGain = !isGain;
        packet.set("GetInventoryChangesAction", int(isGain ? InventoryAction::ADD : InventoryAction::REMOVE));
        alice.send("OnPlayerInventory", {}, packet);
    }
    const auto [fewest, most] = std::minmax({sandbox.files.writes("player/"), sandbox.files.writes("recordstore/")});
    if (fewest < state.iterations()) state.SkipWithError("A packet left one of its files unwritten");
    state.counters["writesPerFile"] = static_cast<double>(most) / static_cast<double>(state.iterations());
}
BENCHMARK(generatedItems)->UseRealTime();
const Limit oneWrite("Writes of each file for an inventory packet of 100 generated items",
                     "generatedItems:writesPerFile", 1);

}  // namespace
}  // namespace drelkan
