// Where a character is, and putting it somewhere, in its record or on its client.
#pragma once

#include "core/config.h"
#include "host/ids.h"
#include "records/playerRecord.h"

namespace drelkan {

class Vantor;

// Takes the position and the rotation, and leaves the cell.
void storeTransform(PlayerLocation& location, const Place& transform);
// Moves the character within the cell that it is in.
void sendTransform(Vantor& vantor, Pid pid, const Place& transform);
// Moves the character to a place of the settings, if that names a cell.
void sendToPlace(Vantor& vantor, Pid pid, const Config::Place& place);
// Whether two players are in one cell and at most that far apart.
bool areWithin(Vantor& vantor, Pid first, Pid second, double distance);

}  // namespace drelkan
