#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/table.h"

namespace drelkan {

// One stack of one item, in an inventory, an equipment slot, a container or a list of changes.
struct Item {
    std::string refId;
    std::int64_t count = 1;
    // For both charges, -1 stands for full and absent matches any.
    std::optional<int> charge;
    std::optional<double> enchantmentCharge;
    // Absent in equipment.
    std::optional<std::string> soul;
    std::optional<std::string> poisonId;
    std::optional<int> poisonCharges;

    // In containers only: how much of the stack each character may take for itself.
    std::optional<bool> questPhaseEligible;
    std::optional<bool> questPhaseExplicitShared;
    std::optional<std::int64_t> questPhaseCount;

    Table unknown;

    bool operator==(const Item&) const = default;
};
BOOST_DESCRIBE_STRUCT(Item, (),
                      (refId, count, charge, enchantmentCharge, soul, poisonId, poisonCharges, questPhaseEligible,
                       questPhaseCount, questPhaseExplicitShared))

// The most that a client's stack holds. No count is stored or sent above it, however items are added up.
inline constexpr std::int64_t largestItemCount = 2147483647;

using Inventory = std::vector<Item>;
// By slot number, from 0.
using Equipment = std::map<int, Item>;

}  // namespace drelkan
