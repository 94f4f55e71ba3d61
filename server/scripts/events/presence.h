// What everybody hears of a client that comes, goes or is turned away.
#pragma once

#include <string_view>

#include "host/ids.h"

namespace drelkan {

class BasePlayer;
struct Game;

// Once for each connection.
void announcePlayerJoined(Game& game, BasePlayer& player);
// Only of a player whose arrival was announced and who has not been kicked.
void announcePlayerLeft(Game& game, const BasePlayer& player);

// These kick the client, and answer true, when it may not have the name. A blank name, or one with a control
// character, is disallowed whatever the settings say.
bool refuseDisallowedName(Game& game, Pid pid, std::string_view name);
bool refuseTakenName(Game& game, Pid pid, std::string_view name);

}  // namespace drelkan
