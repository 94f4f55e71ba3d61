// Whether all that a server has stored can be read again.
#pragma once

#include "lib/utils.h"

namespace drelkan {

struct Game;

// For a server that has just started, and so has read the world and the record stores. Parses every JSON file of the
// data folder and loads every cell, every account file and those of the named accounts that exist. Throws at the first
// that fails.
void loadEverything(Game& game, Strings accountNames);

}  // namespace drelkan
