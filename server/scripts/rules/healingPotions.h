// Which potions restore health, and paying for a recovery with them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lib/searchPattern.h"

namespace drelkan {

class BasePlayer;
struct Game;

// What brings a downed character back.
enum class Remedy { Potion, UnverifiablePotion, Touch };

class HealingPotions {
public:
    explicit HealingPotions(Game& game);

    // Takes what the patient's level calls for from the giver: the chosen potion first, then others that are known to
    // heal. Takes and answers nothing when they are too few or the chosen one is known not to heal.
    std::optional<Remedy> take(BasePlayer& giver, const std::string& chosenRefId, const BasePlayer& patient) const;

private:
    // Nothing for an item that does not heal.
    std::optional<Remedy> recognise(const std::string& refId) const;
    std::int64_t neededFor(const BasePlayer& patient) const;

    Game& game;
    PatternCache patternCache;
};

}  // namespace drelkan
