// What stays behind in the server when players come and go.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "quietServer.h"
#include "ratio.h"
#include "serverCore.h"
#include "standin/play.h"

namespace drelkan {
namespace {

constexpr int regularCount = 20;
constexpr int tavernCount = 100;

double heapKilobytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e3;
}

// Regulars, newcomers and clients who never log in take turns, each from an address of its own.
void visit(Sandbox& sandbox, const Client& resident, int number) {
    const bool isRegular = number % 3 == 0;
    const std::string name =
        isRegular ? fmt::format("Regular{}", number % regularCount) : fmt::format("Guest{}", number);
    const std::string account = "player/" + name + ".json";
    const Table address{{"GetIP", fmt::format("10.1.{}.{}", number / 250, number % 250)}};
    const Client visitor(sandbox, static_cast<Pid>(1 + number % 50), name);
    if (number % 3 == 2) {
        visitor.connect(address);
        return visitor.disconnect();
    }

    sandbox.hasFile(account) ? logIn(visitor, address) : signUp(visitor, address);
    const std::string cell = fmt::format("Tavern {}", number % tavernCount);
    enter(visitor, cell);
    visitor.send("OnPlayerPosition");
    visitor.say("Good evening.");
    visitor.say("/help");
    resident.say("/group invite " + name);
    sandbox.wait(1000);
    if (!visitor.isConnected()) throw BadStep(name + " was turned away");
    visitor.disconnect();
    sandbox.send("OnCellDeletion", {cell});

    // Only memory is measured here, and a full folder would make the run long.
    if (!isRegular) sandbox.removeFile(account);
}

// The server's share of the heap is what its end sets free. The rest is the host's, which keeps every timer that was
// ever created, since it cannot know that one will not be started again.
void comeAndGo(benchmark::State& state) {
    QuietServer sandbox;
    const Client resident = sandbox.client("Resident");
    signUp(resident);
    resident.say("/group create Hosts");
    for (auto _ : state) {
        for (int number = 0; number < state.range(0); ++number) visit(sandbox, resident, number);
    }
    const double withServer = heapKilobytes();
    sandbox.stopServer();
    state.counters["serverKB"] = withServer - heapKilobytes();
}
BENCHMARK(comeAndGo)->Arg(1000)->Arg(10000)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
const Ratio flatMemory("The server's memory after 10,000 connections, against 1,000", "comeAndGo/10000:serverKB",
                       "comeAndGo/1000:serverKB", 1.05);

constexpr int denCount = 20;

void spawnSummon(const Client& summoner, const std::string& cell, int mpNum) {
    summoner.send("OnObjectSpawn", {cell},
                  objects({{{"GetObjectRefId", "wolf"},
                            {"GetObjectMpNum", mpNum},
                            {"GetObjectSummonState", true},
                            {"GetObjectSummonDuration", 6000},
                            {"DoesObjectHavePlayerSummoner", true},
                            {"GetObjectSummonerPid", valueOf(summoner.pid)}}}));
}

// Eve keeps so many summons in each of 20 cells.
void keepSummons(const Client& eve, int summons) {
    signUp(eve);
    for (int den = 0; den < denCount; ++den) {
        const std::string cell = fmt::format("Den {}", den);
        enter(eve, cell);
        std::vector<Table> wolves;
        for (int number = 0; number < summons; ++number) {
            wolves.push_back({{"GetObjectRefId", "wolf"},
                              {"GetObjectMpNum", 1 + den * summons + number},
                              {"GetObjectSummonState", true},
                              {"GetObjectSummonDuration", 6000},
                              {"DoesObjectHavePlayerSummoner", true},
                              {"GetObjectSummonerPid", valueOf(eve.pid)}});
        }
        eve.send("OnObjectSpawn", {cell}, objects(wolves));
    }
}

bool keepsAll(QuietServer& sandbox, const Client& eve, int summons) {
    return sandbox.server().game().players.find(eve.pid)->summons.size() ==
           static_cast<std::size_t>(denCount * summons);
}

// Bob, in a cell of his own, logs in, calls a summon of his own and leaves again; only his leaving is timed.
void disconnectBesideSummons(benchmark::State& state) {
    QuietServer sandbox;
    const Client eve = sandbox.client("Eve");
    const int summons = static_cast<int>(state.range(0));
    keepSummons(eve, summons);
    const Client bob = sandbox.client("Bob");
    signUp(bob);
    bob.disconnect();
    // The same summon each time, so that the hall does not fill up.
    const int mpNum = 1 + denCount * summons;
    for (auto _ : state) {
        state.PauseTiming();
        logIn(bob);
        enter(bob, "Hall");
        spawnSummon(bob, "Hall", mpNum);
        state.ResumeTiming();
        bob.disconnect();
    }
    if (!keepsAll(sandbox, eve, summons)) state.SkipWithError("Eve's summons were not all kept");
}
BENCHMARK(disconnectBesideSummons)->Arg(1)->Arg(3000)->Iterations(1000)->Unit(benchmark::kMillisecond);
const Ratio summonsAtDisconnect("Another player's disconnect after one client keeps 3,000 summons in each of 20 cells",
                                "disconnectBesideSummons/3000", "disconnectBesideSummons/1", 2);

// Bob, in a cell of his own, calls the same summon again and again.
void summonBesideSummons(benchmark::State& state) {
    QuietServer sandbox;
    const Client eve = sandbox.client("Eve");
    const int summons = static_cast<int>(state.range(0));
    keepSummons(eve, summons);
    const Client bob = sandbox.client("Bob");
    signUp(bob);
    enter(bob, "Hall");
    for (auto _ : state) spawnSummon(bob, "Hall", 1 + denCount * summons);
    if (!keepsAll(sandbox, eve, summons)) state.SkipWithError("Eve's summons were not all kept");
}
BENCHMARK(summonBesideSummons)->Arg(1)->Arg(3000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
const Ratio summonsAtSpawn("Another player's summon after one client keeps 3,000 summons in each of 20 cells",
                           "summonBesideSummons/3000", "summonBesideSummons/1", 2);

}  // namespace
}  // namespace drelkan
