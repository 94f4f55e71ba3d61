/*
 * Removes surplus stacks from an actor's inventory by comparing them with its equipment. Worn
 * items and stacks are grouped by lower-case refId. A group keeps one stack for each worn copy, or
 * one if none is worn; the rest are collected by address and left out when the inventory is
 * rebuilt. The groups point into the actor's equipment and inventory, so neither may change before
 * that.
 */
#include "cell/actorLootRepair.h"

#include <algorithm>
#include <map>
#include <set>

#include "cell/base.h"
#include "core/config.h"
#include "core/core.h"
#include "core/log.h"

namespace drelkan::actorLootRepair {
namespace {

// Keyed by lower-case refId.
using Groups = std::map<std::string, std::vector<const Item*>>;

// A missing charge becomes -1, so two items that both lack one compare as equal.
int chargeOf(const Item& item) {
    return item.charge.value_or(-1);
}

double enchantmentChargeOf(const Item& item) {
    return item.enchantmentCharge.value_or(-1);
}

// Negative for an item that tells nothing of its condition.
double conditionOf(const Item& item) {
    // The plain charge goes first: 0 with an enchantment charge of 50 gives 0, and a missing one
    // gives 50.
    return chargeOf(item) >= 0 ? chargeOf(item) : enchantmentChargeOf(item);
}

bool isActor(const BaseCell& cell, UniqueIndex uniqueIndex, const ObjectData& object) {
    return object.equipment || object.stats || object.deathState || object.cellChangeFrom ||
           cell.data.packets.actorList.contains(uniqueIndex);
}

Groups wornItems(const ObjectData& actor) {
    Groups worn;
    if (!actor.equipment) return worn;
    for (const auto& [slot, item] : *actor.equipment) {
        // The same refId in two slots makes two entries, which later allow two stacks.
        if (!item.refId.empty()) worn[toLower(item.refId)].push_back(&item);
    }
    return worn;
}

// The stacks that could be copies of a worn item. When nothing is known to be worn, any item could be.
Groups candidatesIn(const Inventory& inventory, const Groups& worn) {
    Groups candidates;
    for (const Item& stack : inventory) {
        // The negated comparison also passes over a NaN condition.
        if (stack.refId.empty() || !(conditionOf(stack) >= 0)) continue;
        const std::string id = toLower(stack.refId);
        if (worn.empty() || worn.contains(id)) candidates[id].push_back(&stack);
    }
    return candidates;
}

// Takes the stacks to keep out of `spare`: those that equal a worn copy, and then the most worn ones.
std::vector<const Item*> takeSurvivors(std::vector<const Item*>& spare, const std::vector<const Item*>& wornCopies,
                                       std::size_t slots) {
    std::vector<const Item*> survivors;
    const auto keep = [&](auto position) {
        survivors.push_back(*position);
        spare.erase(position);
    };
    for (const Item* worn : wornCopies) {
        const auto twin = std::ranges::find_if(spare, [&](const Item* stack) {
            return chargeOf(*stack) == chargeOf(*worn) && enchantmentChargeOf(*stack) == enchantmentChargeOf(*worn);
        });
        // A twin leaves `spare` at once, so two identical worn copies need two stacks.
        if (twin != spare.end()) keep(twin);
    }
    // Repair passes more stacks than slots, so `spare` cannot run out here. With conditions 300
    // and 120, one slot and no twin, the 120 stays.
    while (survivors.size() < slots) {
        keep(std::ranges::min_element(spare, {}, [](const Item* stack) { return conditionOf(*stack); }));
    }
    return survivors;
}

}  // namespace

int Repair(const Core& core, BaseCell& cell, UniqueIndex uniqueIndex) {
    const Config::ActorLootRepair& settings = core.config.actorLootRepair;
    ObjectData* actor = cell.findEntry(uniqueIndex);
    if (!settings.enabled || !actor || !actor->inventory || !isActor(cell, uniqueIndex, *actor)) return 0;

    Groups worn = wornItems(*actor);
    if (worn.empty() && settings.requireEquipmentMatch) return 0;

    std::set<const Item*> duplicates;
    for (auto& [id, stacks] : candidatesIn(*actor->inventory, worn)) {
        const std::size_t found = stacks.size();
        // The lookup may add an empty group to `worn`. That changes nothing, as the candidates
        // were picked before the loop began.
        const std::size_t slots = std::max<std::size_t>(worn[id].size(), 1);
        if (found <= slots) continue;

        const std::vector<const Item*> survivors = takeSurvivors(stacks, worn[id], slots);
        // takeSurvivors erased what it kept, so `stacks` now holds the surplus alone: 3 found with
        // 2 slots leaves 1.
        duplicates.insert(stacks.begin(), stacks.end());
        core.log.warn(
            "Repaired duplicated actor loot in {} {}: kept {} legitimate equipped copy/copies of {} from {} charged "
            "entries (expected slots {})",
            cell.description, uniqueIndex, survivors.size(), survivors.front()->refId, found, slots);
    }
    if (duplicates.empty()) return 0;

    // A second list is built because erasing in place would shift the stacks and make the
    // collected addresses point at others.
    Inventory kept;
    for (Item& stack : *actor->inventory) {
        if (!duplicates.contains(&stack)) kept.push_back(std::move(stack));
    }
    actor->inventory = std::move(kept);
    return static_cast<int>(duplicates.size());
}

}  // namespace drelkan::actorLootRepair
