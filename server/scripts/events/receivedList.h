// The first steps of a handler of a received object list: opening the list, and the cells that its origin may reach.
#pragma once

#include <string>

#include "host/enumerations.h"
#include "host/ids.h"
#include "logic/cellGate.h"

namespace drelkan {

class BasePlayer;
struct Game;

// Makes the received list readable, or kicks a sender who is not logged in.
BasePlayer* openList(Game& game, Pid pid);
// Each object that a list names is read, checked and answered, so a list beyond its bound is refused whole.
bool admitsListSize(Game& game, const BasePlayer& sender);
// Scripts and the console reach into any cell; a character's own hands only into one that it has loaded.
Hands handsOf(PacketOrigin origin);

}  // namespace drelkan
