// Whether all that a server has stored can be read again.
#pragma once

#include "lib/utils.h"

namespace drelkan {

struct Game;

// For a server that has just started, and so has read the world and the record stores. Parses every JSON file of the
// data folder but the one spared, and loads every cell, every account file and those of the named accounts that exist.
// Throws at the first that fails, and at an account file whose name is blank or holds a control character.
void loadEverything(Game& game, Strings accountNames, std::string_view spared = "");

}  // namespace drelkan
