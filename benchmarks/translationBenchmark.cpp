/*
 * Measures the automatic translation of a line on three paths: a hostile line that nearly matches
 * a rule, a chat line that is new each time, and the same chat line asked for again. The first is
 * bounded by its growth with length, the last by its cost against a fresh translation.
 */
#include <benchmark/benchmark.h>

#include "locales/automaticTranslation.h"
#include "locales/russian/topics.h"
#include "ratio.h"

namespace drelkan {
namespace {

// Adds whole pieces only, so the text may fall short of size: 400 gives 7 pieces of 51 characters
// and an ending of 12, 369 in all. An empty piece would never end the loop, and an ending longer
// than size is returned whole.
std::string repeatedTo(std::int64_t size, std::string_view piece, std::string_view ending) {
    std::string text;
    while (std::ssize(text) + std::ssize(piece) + std::ssize(ending) <= size) text += piece;
    return text.append(ending);
}

// Two texts take turns, so that neither is the remembered one.
void translateAnew(benchmark::State& state, const std::string& text) {
    AutomaticTranslation translation(russian::automaticTables());
    const std::string texts[] = {"a" + text, "b" + text};
    std::size_t turn = 0;
    for (auto _ : state) benchmark::DoNotOptimize(translation.translate(texts[++turn % 2]).data());
}

// It holds every literal of a rule with three open captures many times over, and lacks only the number.
void translateHostileLine(benchmark::State& state) {
    translateAnew(state,
                  repeatedTo(state.range(0), " has invited you to become their ally. Write /join ", " to accept.\n"));
}
BENCHMARK(translateHostileLine)->Arg(400)->Arg(4000);
// The real lengths grow about 10.8 times, from 369 to 3990, so linear cost stays under 15 while
// quadratic cost would exceed 100.
const Ratio hostileGrowth("Translating a hostile line of ten times the length", "translateHostileLine/4000",
                          "translateHostileLine/400", 15);

const std::string chatLine = "#87CEEBAlice: #FFFFFFDoes anyone have a spare lockpick? I am waiting by the bridge.\n";

void translateChatLine(benchmark::State& state) {
    translateAnew(state, chatLine);
}
BENCHMARK(translateChatLine);

// The text stays the same, so after the first iteration the remembered translation can answer.
void translateChatLineAgain(benchmark::State& state) {
    AutomaticTranslation translation(russian::automaticTables());
    for (auto _ : state) benchmark::DoNotOptimize(translation.translate(chatLine).data());
}
BENCHMARK(translateChatLineAgain);
const Ratio furtherReader("Translating a broadcast for a further reader", "translateChatLineAgain", "translateChatLine",
                          0.1);

}  // namespace
}  // namespace drelkan
