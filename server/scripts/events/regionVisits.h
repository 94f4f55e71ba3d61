// Keeps each region's visitors in step with where the clients say they are.
#pragma once

#include <string>
#include <string_view>

#include "host/ids.h"

namespace drelkan {

class BasePlayer;
struct Game;

// For a cell change that the host reports as a change of region.
void changeRegion(Game& game, BasePlayer& player, const std::string& previousCell);
// Goes by the regions' own lists of visitors, because a return point erases the name from the player's record.
void leaveRegions(Game& game, Pid pid, std::string_view keptRegion = {});

}  // namespace drelkan
