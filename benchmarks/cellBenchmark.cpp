// What one change costs in a crowded cell, and what a full server keeps in memory.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cell/base.h"
#include "droppedItems.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "quietServer.h"
#include "ratio.h"
#include "serverCore.h"
#include "standin/play.h"

namespace drelkan {
namespace {

// A quiet server with a shortcut to cells that are already full. Each player's name doubles as the
// name of its cell, which is how `cellOf` finds the cell again.
class CrowdedWorld : public QuietServer {
public:
    // A new player, alone in a cell of its own name that holds the objects 1 to `objectCount`.
    Client settle(const std::string& name, std::int64_t objectCount) {
        Client player = client(name);
        signUp(player);
        enter(player, name);
        // In packets of the most objects that one may name.
        for (std::int64_t first = 1; first <= objectCount; first += 3000) {
            // 20,000 objects go out as six packets of 3,000 and a last one of 2,000.
            player.send("OnObjectPlace", {name},
                        droppedItems(first, std::min<std::int64_t>(3000, objectCount - first + 1)));
        }
        // A packet turned down would leave the cell smaller than the benchmark claims, so the
        // count is checked before any timing.
        if (std::ssize(cellOf(player).data.packets.place) != objectCount) throw BadStep("The objects were refused");
        return player;
    }

    BaseCell& cellOf(const Client& player) { return *server().game().loadedCells.find(player.name); }
};

constexpr int crowd = 2000;

void placeObject(benchmark::State& state) {
    CrowdedWorld world;
    const Client player = world.settle("Alice", crowd);
    const Table packet = droppedItems(crowd + 1, 1);
    for (auto _ : state) {
        player.send("OnObjectPlace", {player.name}, packet);
        // Takes number 2,001 out again, so that every iteration places the same object among the
        // same 2,000.
        world.cellOf(player).DeleteObjectData({0, crowd + 1});
    }
}
BENCHMARK(placeObject)->UseRealTime();

void writeCellBytes(benchmark::State& state) {
    CrowdedWorld world;
    world.settle("Alice", crowd);
    const std::string bytes = world.readText("cell/Alice.json");
    const std::string path = world.dataPath("cell/Alice.json");
    for (auto _ : state) {
        // The new bytes go to a file beside the old one. The stream is a temporary, so it is
        // closed at the end of this statement, before the rename.
        std::ofstream(path + ".new", std::ios::binary) << bytes;
        std::filesystem::rename(path + ".new", path);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(writeCellBytes)->UseRealTime();
const Ratio placing("Placing an object among 2,000, against a bare write of the file", "placeObject", "writeCellBytes",
                    6);

// Each object is put back, at the end of its list, so the cell keeps its size.
void deleteObject(benchmark::State& state) {
    CrowdedWorld world;
    const Client player = world.settle("Alice", state.range(0));
    BaseCell& cell = world.cellOf(player);
    // A copy, because object 1 is itself deleted when its turn comes.
    const ObjectData item = *cell.findEntry({0, 1});
    std::int64_t turn = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 2,000 or 20,000, so the turns visit every number from 1 up
        // once before one comes again. Among 2,000 the first are 1,920 and 1,839.
        const std::int64_t mpNum = ++turn * 7919 % state.range(0) + 1;
        player.send("OnObjectDelete", {player.name},
                    objects({{{"GetObjectRefId", *item.refId}, {"GetObjectMpNum", mpNum}}}));
        // The key is free only if the packet removed the object, so a failed insertion shows a
        // refused deletion.
        if (!cell.data.objectData.try_emplace({0, mpNum}, item).second) throw BadStep("The deletion was refused");
        cell.data.packets.place.push_back({0, mpNum});
    }
}
BENCHMARK(deleteObject)->Arg(2000)->Arg(20000);
const Ratio deleting("Deleting one of ten times the objects", "deleteObject/20000", "deleteObject/2000", 2);

double residentMegabytes() {
    double totalPages = 0;
    double residentPages = 0;
    // The first two numbers count pages, not bytes; the total is read only to get at the second.
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

void holdHundredPlayers(benchmark::State& state) {
    // What earlier benchmarks have freed is not the server's.
    malloc_trim(0);
    CrowdedWorld world;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) world.settle(fmt::format("Player{}", i), 1000);
    }
    // Read while `world` still holds its players and cells.
    state.counters["residentMB"] = residentMegabytes();
}
BENCHMARK(holdHundredPlayers)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
const Limit resident("Megabytes resident with 100 players in 100 cells of 1,000 objects",
                     "holdHundredPlayers:residentMB", 150);

}  // namespace
}  // namespace drelkan
