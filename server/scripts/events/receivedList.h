// The first steps of a handler of a received object list: opening the list, and the cells that its origin may reach.
#pragma once

#include <string>

#include "host/enumerations.h"
#include "host/ids.h"
#include "logic/cellGate.h"

namespace drelkan {

class BasePlayer;
struct Config;
struct Game;
struct ObjectPacket;

// Makes the received list readable, or kicks a sender who is not logged in.
BasePlayer* openList(Game& game, Pid pid);
// Each object that a list names is read, checked and answered, so a list beyond its bound is refused whole.
bool admitsListSize(Game& game, const BasePlayer& sender);
// The client names the origin itself, so an origin never reaches further than the sender's own hands: only a console
// that the sender may use (the console guard has seen to that) reaches a cell that it has not loaded.
Hands handsOf(PacketOrigin origin);
// The clients report the locals of the scripts that the server synchronizes wherever those scripts set them, and a
// script may set the locals of an object in a cell that its client has not loaded. So locals of those scripts alone,
// and from a script, reach further; every other change to a cell's objects stays in the cells that the sender has.
Hands handsOfLocals(const Config& config, PacketOrigin origin, const ObjectPacket& packet);

}  // namespace drelkan
