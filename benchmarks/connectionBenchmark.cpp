// What stays behind in the server when players come and go.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include "quietServer.h"
#include "ratio.h"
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

}  // namespace
}  // namespace drelkan
