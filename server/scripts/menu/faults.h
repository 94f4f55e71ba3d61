// What can be told to be wrong with a menu before anybody opens it.
#pragma once

#include "menu/definition.h"

namespace drelkan {

class Vantor;
struct MenuNames;

namespace menu {

// One sentence for each fault.
Strings findFaults(const Menu& definition, const MenuNames& names, Vantor& vantor);

}  // namespace menu
}  // namespace drelkan
