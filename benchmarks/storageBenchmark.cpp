#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "database/database.h"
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

// Each packet changes the account while another program holds the database's lock: the first waits for the lock,
// and the others find that it is still held.
void packetsUnderAHeldLock(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.setSetting("databaseType", "sqlite3");
    sandbox.setRecording(false);
    sandbox.startServer();
    const Client client = sandbox.client("Alice");
    signUp(client);
    Database other(sandbox.server().game());
    other.Connect(sandbox.dataPath("database.db"));

    int bounty = 0;
    for (auto _ : state) {
        other.Execute("BEGIN IMMEDIATE");
        const auto start = std::chrono::steady_clock::now();
        for (int packet = 0; packet < state.range(0); ++packet)
            client.report("OnPlayerBounty", {{"GetBounty", ++bounty}});
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        other.Execute("COMMIT");
        // What waited is written, and the next iteration starts with a database that is free.
        sandbox.wait(10'000);
    }
}
BENCHMARK(packetsUnderAHeldLock)->Arg(1)->Arg(40)->UseManualTime()->Iterations(3);
const Ratio heldLock("40 packets against one while another program holds the database's lock",
                     "packetsUnderAHeldLock/40", "packetsUnderAHeldLock/1", 4);

}  // namespace
}  // namespace drelkan
