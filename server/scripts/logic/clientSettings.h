// The settings that the server lays down for a client.
#pragma once

#include "host/ids.h"

namespace drelkan {

struct Core;

// Adds the game and VR settings to what the host has been told of this player's own, and sends them all.
void sendGameSettings(Core& core, Pid pid);
// Tells the host the server-wide values, for its next `SendSettings`.
void setServerSettings(Core& core, Pid pid);
// Sends the server-wide values, whatever the player's account says.
void sendServerSettings(Core& core, Pid pid);

}  // namespace drelkan
