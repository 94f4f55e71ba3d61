/*
 * Times how a chat line reaches 200 readers and how long one line takes to format. `broadcast`
 * signs the readers up in one language, optionally puts two thirds of them in other modes, and
 * then times only the sending of the lines. `formatUnclosedLine` calls the formatter directly,
 * without a server. The ratios compare languages and line lengths within one run, so the speed of
 * the machine largely cancels out.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "chat/chatText.h"
#include "core/color.h"
#include "quietServer.h"
#include "ratio.h"
#include "standin/play.h"

namespace drelkan {
namespace {

constexpr int readerCount = 200;

// Two lines take turns, so that neither finds its translation remembered. In a mixed crowd, every third reader is in
// role-play mode and every third in pop-up mode.
void broadcast(benchmark::State& state, const char* language, bool isMixed) {
    QuietServer sandbox;
    for (int number = 0; number < readerCount; ++number) {
        const Client reader = sandbox.client(fmt::format("Reader{}", number));
        signUp(reader, {{"GetLanguage", language}});
        // Readers 0, 3, 6 and so on keep the mode they start in.
        if (isMixed && number % 3 != 0) reader.say(number % 3 == 1 ? "/rp" : "/popup");
    }

    const HostEvent lines[] = {
        {"OnPlayerSendMessage", {0, "/// Does anyone have a *spare* lockpick? (((I am by the bridge.)))"}, {}, {}},
        {"OnPlayerSendMessage", {0, "/// Never mind, the door was *open* all along. (((Come on in.)))"}, {}, {}},
    };
    std::size_t turn = 0;
    for (auto _ : state) sandbox.host.send(lines[++turn % 2]);
}
BENCHMARK_CAPTURE(broadcast, english, "EN", false);
BENCHMARK_CAPTURE(broadcast, russian, "RU", false);
BENCHMARK_CAPTURE(broadcast, mixedEnglish, "EN", true);
BENCHMARK_CAPTURE(broadcast, mixedRussian, "RU", true);
const Ratio russianReaders("A chat line for 200 Russian readers", "broadcast/russian", "broadcast/english", 3);
const Ratio mixedReaders("A chat line for 200 Russian readers in mixed modes", "broadcast/mixedRussian",
                         "broadcast/mixedEnglish", 3);

void formatUnclosedLine(benchmark::State& state) {
    const std::string line(state.range(0), '(');
    for (auto _ : state) benchmark::DoNotOptimize(formatMessage(line, color::White));
}
BENCHMARK(formatUnclosedLine)->Arg(400)->Arg(4000);
// Growth in step with the length gives about 10, growth with its square about 100, so 15 tells
// them apart.
const Ratio unclosedGrowth("Formatting ten times the unclosed parentheses", "formatUnclosedLine/4000",
                           "formatUnclosedLine/400", 15);

}  // namespace
}  // namespace drelkan
