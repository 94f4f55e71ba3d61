// Keeps the client's console to those who may use it.
#pragma once

#include <optional>

#include "host/enumerations.h"
#include "host/ids.h"

namespace drelkan {

struct Game;

// False when the packet came from a console that the sender may not use; the sender has then been kicked, and everyone
// told why.
bool admitOrigin(Game& game, Pid sender, PacketOrigin origin);
// Reads and logs the origin of the received object list. Nothing when it is not admitted.
std::optional<PacketOrigin> readAllowedOrigin(Game& game, Pid sender);

}  // namespace drelkan
