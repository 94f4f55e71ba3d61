/*
 * Measures what the hit validators cost as a cell fills with grouped players and their summons.
 * The setup goes through the host's events and chat commands, while the timed loop calls the
 * validators directly with two prepared packets. Both verdicts are checked in each iteration, so a
 * fast but wrong answer ends the benchmark with an error.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "core/customEventHooks.h"
#include "logic/game.h"
#include "quietServer.h"
#include "ratio.h"
#include "records/cellPackets.h"
#include "serverCore.h"
#include "standin/play.h"

namespace drelkan {
namespace {

constexpr int groupSize = 5;

// Every player has a summon. The last to come hits a stray creature and then the summon of a group member.
void hitValidator(benchmark::State& state) {
    QuietServer sandbox;

    const std::string cell = "Hall";
    const int count = static_cast<int>(state.range(0));
    std::vector<Client> players;
    for (int number = 0; number < count; ++number) {
        // The reference holds only until the next `emplace_back`, which may move the clients.
        const Client& player = players.emplace_back(sandbox.client(fmt::format("Fighter{}", number)));
        signUp(player);
        enter(player, cell);
        if (number % groupSize == 0) {
            player.say("/group create Band");
        } else {
            // Player 7 is invited by player 5, who founded the group two turns earlier.
            players[number - number % groupSize].say("/group invite " + player.name);
            player.say("/group accept");
        }
        player.send("OnObjectSpawn", {cell},
                    objects({{{"GetObjectRefId", "wolf"},
                              {"GetObjectMpNum", number + 1},
                              {"GetObjectSummonState", true},
                              {"GetObjectSummonDuration", 600},
                              {"DoesObjectHavePlayerSummoner", true},
                              {"GetObjectSummonerPid", valueOf(player.pid)}}}));
    }

    const auto& event = sandbox.server().game().customEventHooks.OnObjectHit;
    ObjectPacket onStray{.objects = {{{.refNum = 1}, {}}}};
    // Summons are numbered from 1, so `count - 1` is that of the last player but one: 199 of 200
    // belongs to Fighter198, in the group of Fighter199.
    ObjectPacket onSummon{.objects = {{{.mpNum = count - 1}, {}}}};
    for (auto _ : state) {
        if (!event.triggerValidators(players.back().pid, cell, onStray).validDefaultHandler ||
            event.triggerValidators(players.back().pid, cell, onSummon).validDefaultHandler) {
            state.SkipWithError("The validator judged a hit wrongly");
            break;
        }
    }
}
BENCHMARK(hitValidator)->Arg(2)->Arg(200)->Iterations(500'000);
const Ratio crowd("The hit validator with 200 players in 40 groups", "hitValidator/200", "hitValidator/2", 1.5);

}  // namespace
}  // namespace drelkan
