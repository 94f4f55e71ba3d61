// The arguments of the server's own orders, with their defaults.
#pragma once

#include <string>

#include "records/objectData.h"

namespace drelkan {

class Players;

struct ObjectToCreate {
    Item object;
    Location location;
};

namespace dataTableBuilder {

// The order as it is stored: a target pid gives the target's account name and displaces a target object.
AiPackage BuildAIData(const Players& players, AiPackage order);
Item BuildObjectData(std::string refId, std::int64_t count = 1, int charge = -1, double enchantmentCharge = -1,
                     std::string soul = "");

}  // namespace dataTableBuilder
}  // namespace drelkan
