#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "ratio.h"
#include "serverCore.h"
#include "standin/play.h"
#include "standin/sandbox.h"

namespace drelkan {
namespace {

// Between two saves the player moves, uses up the first of its stacks and picks up another.
void accountQuicksave(benchmark::State& state, const char* databaseType) {
    Sandbox sandbox;
    sandbox.setSetting("databaseType", databaseType);
    sandbox.setRecording(false);
    sandbox.startServer();
    const Client client = sandbox.client("Alice");
    signUp(client);

    BasePlayer& player = *sandbox.server().game().players.find(client.pid);
    Inventory& inventory = player.data.inventory;
    inventory.clear();
    for (int i = 0; i < 200; ++i) inventory.push_back({fmt::format("misc_item_{}", i), 1 + i % 5, -1, -1, "", "", 0});

    for (auto _ : state) {
        player.data.location.posX += 0.25;
        std::ranges::rotate(inventory, inventory.begin() + 1);
        ++inventory.back().count;
        if (!player.quicksaveNow()) state.SkipWithError("The save failed");
    }
}
BENCHMARK_CAPTURE(accountQuicksave, json, "json")->UseRealTime();
BENCHMARK_CAPTURE(accountQuicksave, sqlite, "sqlite3")->UseRealTime();
const Ratio database("An account's quicksave with 200 items, SQLite against JSON", "accountQuicksave/sqlite",
                     "accountQuicksave/json", 3);

}  // namespace
}  // namespace drelkan
