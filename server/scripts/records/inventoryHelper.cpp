#include "records/inventoryHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lib/utils.h"

namespace drelkan::inventoryHelper {

namespace {

constexpr int fullCharge = -1;
// What the full value of an item is assumed to reach at least, since only the client knows it.
constexpr double usualCharge = 400;
constexpr double usualEnchantmentCharge = 200;

std::int64_t addCounts(std::int64_t count, std::int64_t added) {
    using Limits = std::numeric_limits<std::int64_t>;
    if (added > 0) return std::min(std::min(count, Limits::max() - added) + added, largestItemCount);
    return std::max(count, Limits::min() - added) + added;
}

// Answers how many of the units the stack could supply. A stack that runs out is left with a count of 0.
std::int64_t takeUnits(Item& stack, std::int64_t count) {
    const std::int64_t held = std::max<std::int64_t>(stack.count, 0);
    const std::int64_t taken = std::min(count, held);
    stack.count = held - taken;
    return taken;
}

void eraseStack(Inventory& inventory, std::size_t index) {
    inventory.erase(inventory.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string_view poisonOf(const Item& stack) {
    return stack.poisonId ? std::string_view(*stack.poisonId) : "";
}

template <typename Charge>
bool chargeMatches(const std::optional<Charge>& held, const std::optional<Charge>& wanted) {
    return !held || !wanted || std::floor(*held) == std::floor(*wanted);
}

// Decides in favour of the stack that alone has the wanted value.
template <typename T, typename Equal = std::equal_to<>>
std::optional<bool> preferWanted(const T& wanted, const T& compared, const T& other, Equal equal = {}) {
    const bool comparedHasIt = equal(wanted, compared);
    if (comparedHasIt == equal(wanted, other)) return std::nullopt;
    return comparedHasIt;
}

std::optional<bool> compareIdentity(const Item& ideal, Item& compared, Item& other) {
    auto verdict = preferWanted(ideal.refId, compared.refId, other.refId, ciEqual);
    if (!verdict && ideal.soul) {
        if (!compared.soul) compared.soul = "";
        if (!other.soul) other.soul = "";
        verdict = preferWanted(*ideal.soul, *compared.soul, *other.soul, ciEqual);
    }
    if (!verdict && ideal.poisonId) verdict = preferWanted(poisonOf(ideal), poisonOf(compared), poisonOf(other));
    if (!verdict && ideal.poisonCharges) {
        verdict =
            preferWanted(*ideal.poisonCharges, compared.poisonCharges.value_or(0), other.poisonCharges.value_or(0));
    }
    return verdict;
}

struct Distances {
    double compared = 0;
    double other = 0;
};

// A full charge counts as a value well above every charge in the comparison.
template <typename Charge>
Distances chargeDistances(const std::optional<Charge>& wanted, std::optional<Charge>& compared,
                          std::optional<Charge>& other, double usualValue) {
    if (!wanted || compared == other) return {};
    compared = compared.value_or(fullCharge);
    other = other.value_or(fullCharge);

    double largest = std::max({*wanted, *compared, *other});
    if (largest < usualValue) largest += usualValue;
    const auto valueOf = [&](double charge) { return charge == fullCharge ? 1.5 * largest : charge; };
    return {std::abs(valueOf(*wanted) - valueOf(*compared)), std::abs(valueOf(*wanted) - valueOf(*other))};
}

// Closeness depends on the pair that is compared, so it is no order that a sorting algorithm could rely on.
std::vector<std::size_t> rankByCloseness(Inventory& inventory, const Item& wanted) {
    std::vector<std::size_t> ranking;
    for (const std::size_t candidate : getItemIndexes(inventory, wanted.refId)) {
        const auto place = std::ranges::find_if(ranking, [&](std::size_t ranked) {
            return compareClosenessToItem(wanted, inventory[candidate], inventory[ranked]);
        });
        ranking.insert(place, candidate);
    }
    return ranking;
}

Item& addTo(Item& stack, const Item& item) {
    stack.count = addCounts(stack.count, item.count);
    return stack;
}

Item& startStack(Inventory& inventory, const Item& item) {
    // What a container noted about the item does not travel with it.
    return inventory.emplace_back(Item{.refId = item.refId,
                                       .count = std::min(item.count, largestItemCount),
                                       .charge = item.charge,
                                       .enchantmentCharge = item.enchantmentCharge,
                                       .soul = item.soul,
                                       .poisonId = item.poisonId.value_or(""),
                                       .poisonCharges = item.poisonCharges.value_or(0)});
}

}  // namespace

bool matches(const Item& stack, const Item& wanted) {
    return stack.refId == wanted.refId && (!wanted.soul || stack.soul == wanted.soul) &&
           chargeMatches(stack.charge, wanted.charge) &&
           chargeMatches(stack.enchantmentCharge, wanted.enchantmentCharge) &&
           (!wanted.poisonId || poisonOf(stack) == *wanted.poisonId) &&
           (!wanted.poisonCharges || stack.poisonCharges.value_or(0) == *wanted.poisonCharges);
}

bool containsItem(const Inventory& inventory, const Item& wanted) {
    return getItemIndex(inventory, wanted).has_value();
}

std::optional<std::size_t> getItemIndex(const Inventory& inventory, const Item& wanted) {
    for (std::size_t index = 0; index < inventory.size(); ++index) {
        if (matches(inventory[index], wanted)) return index;
    }
    return std::nullopt;
}

Item* findItem(Inventory& inventory, const Item& wanted) {
    const auto index = getItemIndex(inventory, wanted);
    return index ? &inventory[*index] : nullptr;
}

std::vector<std::size_t> getItemIndexes(const Inventory& inventory, std::string_view refId) {
    std::vector<std::size_t> indexes;
    for (std::size_t index = 0; index < inventory.size(); ++index) {
        if (inventory[index].refId == refId) indexes.push_back(index);
    }
    return indexes;
}

Item& addItem(Inventory& inventory, const Item& item) {
    if (Item* stack = findItem(inventory, item)) return addTo(*stack, item);
    return startStack(inventory, item);
}

Stacks::Stacks(Inventory& inventory) : inventory(inventory) {
    for (std::size_t index = 0; index < inventory.size(); ++index) byRefId[inventory[index].refId].push_back(index);
}

Item& Stacks::add(const Item& item) {
    std::vector<std::size_t>& indexes = byRefId[item.refId];
    for (const std::size_t index : indexes) {
        if (matches(inventory[index], item)) return addTo(inventory[index], item);
    }
    indexes.push_back(inventory.size());
    return startStack(inventory, item);
}

std::int64_t roomFor(const Inventory& inventory, const Item& item) {
    const auto index = getItemIndex(inventory, item);
    const std::int64_t held = index ? std::max<std::int64_t>(inventory[*index].count, 0) : 0;
    return std::clamp<std::int64_t>(item.count, 0, largestItemCount - std::min(held, largestItemCount));
}

bool compareClosenessToItem(const Item& idealItem, Item& comparedItem, Item& otherItem) {
    if (&comparedItem == &otherItem) return false;
    if (const auto verdict = compareIdentity(idealItem, comparedItem, otherItem)) return *verdict;

    const Distances charge = chargeDistances(idealItem.charge, comparedItem.charge, otherItem.charge, usualCharge);
    const Distances enchantment = chargeDistances(idealItem.enchantmentCharge, comparedItem.enchantmentCharge,
                                                  otherItem.enchantmentCharge, usualEnchantmentCharge);
    return charge.compared + enchantment.compared < charge.other + enchantment.other;
}

void removeClosestItem(Inventory& inventory, const Item& item) {
    std::int64_t remaining = item.count;
    std::vector<std::size_t> emptied;
    for (const std::size_t index : rankByCloseness(inventory, item)) {
        if (remaining <= 0) break;
        remaining -= takeUnits(inventory[index], remaining);
        if (inventory[index].count == 0) emptied.push_back(index);
    }
    std::ranges::sort(emptied, std::greater{});
    for (const std::size_t index : emptied) eraseStack(inventory, index);
}

void removeExactItem(Inventory& inventory, const Item& item) {
    const auto index = getItemIndex(inventory, item);
    if (!index || item.count <= 0) return;
    takeUnits(inventory[*index], item.count);
    if (inventory[*index].count == 0) eraseStack(inventory, *index);
}

}  // namespace drelkan::inventoryHelper
