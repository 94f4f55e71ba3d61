// Plays the idle and hit animations that players ask for, by the game's name of the group or by an alias. One group
// looks different on a woman or a beast, so the aliases depend on the character. Letter case counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/ids.h"

namespace drelkan {

struct Game;

class AnimHelper {
public:
    explicit AnimHelper(Game& game) : game(game) {}

    // The animation group; nothing for a name that is invalid for this character.
    std::optional<std::string_view> GetAnimation(Pid pid, std::string_view name) const;
    // The character's aliases. The names of the groups are accepted too, but not listed.
    std::string GetValidList(Pid pid) const;
    // False, and nothing plays, for an invalid name.
    bool PlayAnimation(Pid pid, std::string_view name);

private:
    Game& game;
};

}  // namespace drelkan
