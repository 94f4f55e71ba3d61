// An evening on a full server: 200 players in parties of five walk, talk, loot, fight and travel, always by the same
// dice. Every event is timed from the host's call to its return, with its files written and its full saves synced.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>
#include <random>

#include "host/enumerations.h"
#include "quietServer.h"
#include "standin/play.h"

namespace drelkan {
namespace {

constexpr int playerCount = 200;
constexpr int partySize = 5;
// The 40 parties start in the first 40 caves; the others are explored only when somebody travels
// there.
constexpr int cellCount = 80;
constexpr int actorsPerCell = 15;
constexpr int chestsPerCell = 20;
constexpr int stacksPerChest = 5;
constexpr int stacksPerPlayer = 60;
// In a round every player does one thing.
constexpr int rounds = 150;
// Passed to `wait` after each round, so 150 rounds make 30 seconds for the timers.
constexpr int millisecondsPerRound = 200;

using Microseconds = std::vector<double>;

std::string lootId(int number) {
    return fmt::format("ingredient_{}", number);
}

Table chest(int number, const std::vector<int>& loot, int count) {
    std::vector<Table> stacks;
    for (const int item : loot) {
        stacks.push_back({{"GetContainerItemRefId", lootId(item)},
                          {"GetContainerItemCount", count},
                          {"GetContainerItemActionCount", count},
                          {"GetContainerItemCharge", -1},
                          {"GetContainerItemEnchantmentCharge", -1}});
    }
    // Chests take the reference numbers 100 to 119, clear of the actors' 1 to 15.
    return listOf("GetContainerChangesSize", stacks, {{"GetObjectRefId", "chest"}, {"GetObjectRefNum", 100 + number}});
}

Table gainOf(const std::vector<int>& loot) {
    std::vector<Table> stacks;
    for (const int item : loot) {
        stacks.push_back({{"GetInventoryItemRefId", lootId(item)},
                          {"GetInventoryItemCount", 1},
                          {"GetInventoryItemCharge", -1},
                          {"GetInventoryItemEnchantmentCharge", -1}});
    }
    return listOf("GetInventoryChangesSize", stacks, {{"GetInventoryChangesAction", int(InventoryAction::ADD)}});
}

std::vector<int> numbersBelow(int count) {
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

// A server with its 200 players, and the times of all that they do. The constructor fills it,
// `playRound` advances it, and every event of a round passes through `timed`, which files its
// duration under an activity in `times`.
class Evening : public QuietServer {
public:
    Evening() {
        for (int number = 0; number < playerCount; ++number) admit(number);
        // Gives what the arrivals set going 10 seconds to settle before the records are cleared.
        wait(10'000);
        // Admission goes through the same timed calls, so its figures are thrown away here.
        times.clear();
        files.forget();
        // Switched on last, so that only the evening itself pays for waiting on the disk.
        files.waitsForDisk = true;
    }

    void playRound() {
        for (Player& player : players) act(player);
        timed("timers", [&] { wait(millisecondsPerRound); });
    }

    // Of every event, by what it belongs to.
    std::map<std::string, Microseconds> times;

private:
    struct Player {
        Client client;
        std::string cell;
    };

    void admit(int number) {
        // The reference stays good to the end of the method, since nothing below adds another
        // player.
        Player& player = players.emplace_back(client(fmt::format("Player{}", number)));
        signUp(player.client, {{"GetLanguage", number % 3 == 0 ? "RU" : "EN"}});
        player.client.send("OnPlayerInventory", {}, gainOf(numbersBelow(stacksPerPlayer)));
        if (number % partySize == 0) {
            player.client.say(fmt::format("/group create Party{}", number));
        } else {
            // Player 7 is invited by player 5, the founder of its party, and can accept only after
            // that.
            players[number - number % partySize].client.say("/group invite " + player.client.name);
            player.client.say("/group accept");
        }
        arrive(player, number / partySize);
    }

    void act(Player& player) {
        // A roll of 69 walks, 84 fights, 93 loots and 97 talks; only 98 and 99 travel, which makes
        // about 600 journeys in 30,000 turns.
        const int percent = roll(100);
        if (percent < 70) return walk(player);
        if (percent < 85) return fight(player);
        if (percent < 94) return loot(player);
        if (percent < 98) return talk(player);
        // Has to come before `arrive`, which overwrites the cell that is being left.
        leave(player);
        arrive(player, roll(cellCount));
    }

    void walk(const Player& player) {
        player.client.set({{"GetPosX", coordinate()}, {"GetPosY", coordinate()}, {"GetPosZ", coordinate()}});
        send("movement", player, "OnPlayerPosition");
    }

    void talk(const Player& player) {
        const std::string line = fmt::format("Will anyone give {} gold for a *slightly* used lockpick?", roll(1000));
        send("chat", player, "OnPlayerSendMessage", roll(4) == 0 ? "/// " + line : line);
    }

    void loot(const Player& player) {
        const int item = roll(stacksPerChest);
        send("loot", player, "OnContainer", player.cell,
             objects({chest(roll(chestsPerCell), {item}, 1)}, {{"GetObjectListAction", int(ContainerAction::REMOVE)}}));
        // The items looted, 0 to 4, are among the 60 that each player is given at the start, so
        // the gain names a stack that is already there.
        send("loot", player, "OnPlayerInventory", {}, gainOf({item}));
    }

    void fight(const Player& player) {
        const int victim = 1 + roll(actorsPerCell);
        const Value pid = valueOf(player.client.pid);
        send("combat", player, "OnObjectHit", player.cell,
             objects({{{"GetObjectRefId", "rat"},
                       {"GetObjectRefNum", victim},
                       {"DoesObjectHavePlayerHitting", true},
                       {"GetObjectHittingPid", pid},
                       {"GetObjectHitSuccess", true},
                       {"GetObjectHitDamage", 7}}}));
        // Nine hits in ten end here; the tenth also kills.
        if (roll(10) > 0) return;
        send("combat", player, "OnActorDeath", player.cell,
             actors({{{"GetActorRefId", "rat"},
                      {"GetActorRefNum", victim},
                      {"GetActorDeathState", 1},
                      {"DoesActorHavePlayerKiller", true},
                      {"GetActorKillerPid", pid}}}));
    }

    void leave(const Player& player) {
        send("travel", player, "OnCellUnload", player.cell);
        // `Sandbox::` is spelled out because the `send` below hides the inherited one. The count
        // stays in the map at zero, which marks the cell as explored.
        if (--visitors[player.cell] == 0) timed("travel", [&] { Sandbox::send("OnCellDeletion", {player.cell}); });
    }

    void arrive(Player& player, int cellNumber) {
        player.cell = fmt::format("Cave {}", cellNumber);
        // Must be asked before the next line, where `[]` creates the entry.
        const bool isUnexplored = !visitors.contains(player.cell);
        ++visitors[player.cell];
        // The new cell is set before the events are sent, so that a handler that asks for it does
        // not get the old one.
        player.client.set({{"GetCell", player.cell}});
        send("travel", player, "OnCellLoad", player.cell);
        send("travel", player, "OnPlayerCellChange");
        if (isUnexplored) reportContents(player);
    }

    void reportContents(const Player& player) {
        std::vector<Table> chests;
        for (int number = 0; number < chestsPerCell; ++number) {
            chests.push_back(chest(number, numbersBelow(stacksPerChest), 1000));
        }
        send("travel", player, "OnContainer", player.cell,
             objects(chests, {{"GetObjectListContainerSubAction", int(ContainerSubAction::REPLY_TO_REQUEST)}}));
        std::vector<Table> rats;
        for (int number = 1; number <= actorsPerCell; ++number) {
            rats.push_back({{"GetActorRefId", "rat"}, {"GetActorRefNum", number}});
        }
        send("travel", player, "OnActorList", player.cell, actors(rats));
    }

    // Builds and checks the event outside the timed part. A nil argument is left out, so
    // `OnPlayerPosition` gets the pid alone, while `OnCellLoad` gets the pid and the cell.
    void send(const char* activity, const Player& player, const char* name, Value argument = {}, Table packet = {}) {
        HostEvent event{name, {valueOf(player.client.pid)}, std::move(packet), {}};
        if (!argument.isNil()) event.args.push_back(std::move(argument));
        checkGetters(event.packet);
        timed(activity, [&] { host.send(event); });
        // A kick ends the benchmark, since the later events of that player would no longer measure
        // play.
        if (!player.client.isConnected()) throw BadStep(fmt::format("{} was kicked for {}", player.client.name, name));
    }

    void timed(const char* activity, const std::function<void()>& event) {
        const auto start = std::chrono::steady_clock::now();
        event();
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        times[activity].push_back(elapsed.count());
    }

    int roll(int sides) { return static_cast<int>(random() % sides); }
    double coordinate() { return static_cast<float>(roll(100'000)) * 0.037F; }

    std::vector<Player> players;
    std::map<std::string, int> visitors;
    // The fixed seed gives every `Evening` the same sequence of rolls, as long as the calls to
    // `roll` keep their order.
    std::mt19937 random{1};
};

// Reorders `times`, which must not be empty. Of 200 times the 99th percentile is at index 198, the
// second largest.
double percentile(Microseconds& times, std::size_t percent) {
    const auto place = times.begin() + static_cast<std::ptrdiff_t>(times.size() * percent / 100);
    std::ranges::nth_element(times, place);
    return *place;
}

double totalSeconds(const Microseconds& times) {
    return std::reduce(times.begin(), times.end()) / 1e6;
}

std::string summaryOf(std::string_view activity, Microseconds& times) {
    // The rate divides by the time spent in the events themselves: 3,000 events that took 0.5 s in
    // all count as 6,000 a second.
    return fmt::format("\n    {:8} {:7} events {:9.0f} a second   median {:7.1f} us   99th percentile {:7.1f} us",
                       activity, times.size(), static_cast<double>(times.size()) / totalSeconds(times),
                       percentile(times, 50), percentile(times, 99));
}

void mixedLoad(benchmark::State& state) {
    for (auto _ : state) {
        Evening evening;
        for (int round = 0; round < rounds; ++round) evening.playRound();

        Microseconds all;
        std::string summaries;
        for (auto& [activity, times] : evening.times) {
            all.insert(all.end(), times.begin(), times.end());
            summaries += summaryOf(activity, times);
        }
        // The sum of the events stands for the iteration, so admission and the rolling of dice do
        // not count.
        state.SetIterationTime(totalSeconds(all));
        state.SetLabel(summaries + summaryOf("all", all));
        state.counters["writes"] = evening.files.writes();
        state.counters["syncs"] = evening.files.syncedWrites();
    }
}
BENCHMARK(mixedLoad)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drelkan
