/*
 * Measures what one player's position packet costs as the number of players online grows. The
 * packets are built and the players signed up before the timed loop, which then only sends.
 * Afterwards it checks that no file was written, and sends one more packet with recording on to
 * count its log lines.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "quietServer.h"
#include "ratio.h"
#include "standin/play.h"

namespace drelkan {
namespace {

// The players take turns. The clock stands still, so no autosave falls due.
void positionPacket(benchmark::State& state) {
    QuietServer sandbox;

    std::vector<HostEvent> packets;
    for (int number = 0; number < state.range(0); ++number) {
        const Client player = sandbox.client(fmt::format("Walker{}", number));
        signUp(player);
        enter(player, "0, 0", {{"GetPosX", number}, {"GetPosY", 200}, {"GetPosZ", 300}});
        packets.push_back({"OnPlayerPosition", {valueOf(player.pid)}, {}, {}});
    }
    // Signing up and entering may write files; forgetting those writes makes the count after the
    // loop cover the position packets alone.
    sandbox.files.forget();

    std::size_t turn = 0;
    for (auto _ : state) sandbox.host.send(packets[turn++ % packets.size()]);
    if (sandbox.files.writes() > 0) state.SkipWithError("A position packet wrote a file before the autosave");

    // Recording starts only now, so it adds nothing to the measured time and the count holds the
    // lines of this one packet.
    sandbox.setRecording(true);
    sandbox.host.send(packets.front());
    state.counters["logLines"] = static_cast<double>(sandbox.logLines().size());
}
BENCHMARK(positionPacket)->Arg(2)->Arg(200);
// A hundred times the players may cost at most half as much again, so work done for each player
// online would show.
const Ratio crowd("A position packet with 200 players online", "positionPacket/200", "positionPacket/2", 1.5);
const Limit silence("Log lines for a position packet", "positionPacket/200:logLines", 0);

}  // namespace
}  // namespace drelkan
