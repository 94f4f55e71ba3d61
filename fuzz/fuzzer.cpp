// The entry points that libFuzzer calls. `--target=NAME` chooses the target; fuzz/run.sh gives the rest.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>

#include "fuzz/stage.h"
#include "fuzz/targets.h"
#include "lib/ascii.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using namespace drelkan;

// A new server for each input would take most of the time, so a finding may depend on the inputs just before it.
constexpr int inputsPerStage = 100;

constexpr std::string_view awkwardValues[] = {
    "0",
    "-1",
    "0.5",
    "2147483647",
    "-2147483648",
    "4294967296",
    "9223372036854775807",
    "-9223372036854775808",
    "1e308",
    "-1e308",
    "1e-320",
    "nan",
    "inf",
    "null",
    "true",
    "false",
    "\"\"",
    "\"x\"",
    "[]",
    "{}",
    "[null]",
    "[[1]]",
    "[{}]",
    "{\"1\":1}",
};

// libFuzzer's entry points have no parameter that could carry these.
const fuzz::Target* target = nullptr;
std::unique_ptr<fuzz::Stage> stage;
int inputsFed = 0;

// The word, number, quoted text or bracketed whole that begins at `start`.
std::size_t lengthOfValue(std::string_view text, std::size_t start) {
    int depth = 0;
    bool isQuoted = false;
    std::size_t end = start;
    for (; end < text.size(); ++end) {
        const char character = text[end];
        if (character == '"') isQuoted = !isQuoted;
        if (isQuoted) continue;
        if (character == '[' || character == '{') ++depth;
        if ((character == ']' || character == '}') && --depth < 0) break;
        if (depth == 0 && (isSpace(character) || character == ',')) break;
    }
    return end - start;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
    for (const std::string_view argument : std::span(*arguments, static_cast<std::size_t>(*count))) {
        for (const fuzz::Target& candidate : fuzz::targets()) {
            if (argument == "--target=" + std::string(candidate.name)) target = &candidate;
        }
    }
    if (target) return 0;
    std::cerr << "Give --target= and the name of a folder of fuzz/cases\n";
    std::exit(EXIT_FAILURE);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (inputsFed++ % inputsPerStage == 0) stage = std::make_unique<fuzz::Stage>();
    target->feed(*stage, {reinterpret_cast<const char*>(data), size});
    return 0;
}

// Changing bytes mostly breaks the syntax, so every other mutation swaps one whole value for an awkward one.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    std::minstd_rand random(seed);
    std::string text(data, data + size);
    const std::size_t blank = text.find_first_of(" \t", random() % (size + 1));
    if (blank == text.npos || random() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);

    text.replace(blank + 1, lengthOfValue(text, blank + 1), awkwardValues[random() % std::size(awkwardValues)]);
    text.resize(std::min(text.size(), maxSize));
    std::ranges::copy(text, data);
    return text.size();
}
