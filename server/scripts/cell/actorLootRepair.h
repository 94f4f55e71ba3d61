// Clients can report an actor's worn items twice, which would let its corpse be looted twice. This removes the spare
// copies and never touches other loot, or a container that is not an actor.
#pragma once

#include "host/ids.h"

namespace drelkan {

class BaseCell;
struct Core;

namespace actorLootRepair {

// Answers how many stacks it removed. Saves and sends nothing.
int Repair(const Core& core, BaseCell& cell, UniqueIndex uniqueIndex);

}  // namespace actorLootRepair
}  // namespace drelkan
