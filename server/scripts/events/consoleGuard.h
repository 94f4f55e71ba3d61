// Keeps the client's console to those who may use it.
#pragma once

#include <optional>

#include "host/enumerations.h"
#include "host/ids.h"

namespace drelkan {

struct Game;

// Reads and logs the origin of the received object list. Nothing when it came from a console that the sender may not
// use; the sender has then been kicked, and everyone told why.
std::optional<PacketOrigin> readAllowedOrigin(Game& game, Pid sender);

}  // namespace drelkan
