// The chance and the vocabulary of a simulation. The same seed gives the same words on every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace drelkan::simulation {

class Words {
public:
    // Answers for the kinds of word that depend on the state of the game, such as "pid".
    using Glossary = std::function<std::string(std::string_view kind)>;

    Words(std::uint64_t seed, Glossary glossary) : generator(seed), glossary(std::move(glossary)) {}

    int below(std::size_t limit) { return static_cast<int>(generator() % limit); }
    bool oneIn(int chances) { return below(chances) == 0; }
    const auto& pick(const auto& choices) { return *std::next(std::begin(choices), below(std::size(choices))); }
    // Each row as often as its `weight` says.
    const auto& pickWeighted(const auto& rows) {
        while (true) {
            if (const auto& row = pick(rows); below(heaviest) < row.weight) return row;
        }
    }

    // Fills the slots of a phrase: "{item}" is a word of that kind, and "{on|off|{item}}" one of the alternatives.
    std::string fill(std::string_view phrase);
    std::string hostileWord();

    // While set, some slots get a hostile word in place of a fitting one.
    bool isHostile = false;

private:
    static constexpr int heaviest = 100;

    std::string fillSlot(std::string_view slot);

    std::mt19937_64 generator;
    Glossary glossary;
};

}  // namespace drelkan::simulation
