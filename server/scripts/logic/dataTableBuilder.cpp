/*
 * Builds the values for the server's own orders: an AI package whose target is put into its stored
 * form, and an item made from plain arguments. Neither function keeps state; both return a new
 * value and leave the caller's objects as they were, except for what the caller moves in.
 */
#include "logic/dataTableBuilder.h"

#include "logic/players.h"

namespace drelkan::dataTableBuilder {

// The order is taken by value, so the changes below touch only this copy.
AiPackage BuildAIData(const Players& players, AiPackage order) {
    // Without a target pid the order passes through unchanged, and a target object in it is kept.
    if (order.targetPid) {
        // The name has to be looked up before the pid is reset two lines down, since the pid is
        // the only key to it. What is stored is thus the account name, not the pid.
        order.targetPlayer = players.accountNameOf(*order.targetPid);
        order.targetUniqueIndex.reset();
        order.targetPid.reset();
    }
    return order;
}

Item BuildObjectData(std::string refId, std::int64_t count, int charge, double enchantmentCharge, std::string soul) {
    // `refId` and `soul` are taken by value and moved on, so a caller that passes temporaries pays
    // for no extra string copy. Fields of `Item` not named here keep their own defaults.
    return {.refId = std::move(refId),
            .count = count,
            .charge = charge,
            .enchantmentCharge = enchantmentCharge,
            .soul = std::move(soul)};
}

}  // namespace drelkan::dataTableBuilder
