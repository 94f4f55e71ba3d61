// Writes the roster's cards for one viewer, in the viewer's language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chat/guiHelper.h"
#include "core/roster.h"

namespace drelkan {

class BasePlayer;
struct Character;

class PlayerCards {
public:
    // An administrator sees where ghosts are.
    PlayerCards(Game& game, Pid viewer, bool isAdmin);

    PlayerListEntry describe(BasePlayer& player) const;

private:
    std::string raceOf(const Character& character) const;
    std::string pingAndTimes(const BasePlayer& player) const;
    std::string duration(std::int64_t minutes) const;
    std::string text(std::string_view key) const;

    Game& game;
    Language language;
    bool isAdmin;
};

}  // namespace drelkan
