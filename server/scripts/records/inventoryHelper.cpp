#include "records/inventoryHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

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

// Beyond this a full enchantment charge, which counts as half as much again as the largest, would be infinitely far.
constexpr double largestWeighedCharge = 1e300;

// Whether an item has every field that closeness weighs, so that a stack equal in all of them is closest: it is at
// no distance, and none can be nearer. Its soul is compared as closeness compares it, by folded case.
bool isFullyDescribed(const Item& item) {
    return item.charge && item.enchantmentCharge && std::isfinite(*item.enchantmentCharge) &&
           std::abs(*item.enchantmentCharge) <= largestWeighedCharge && item.soul;
}

void appendBytes(std::string& key, const auto& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendText(std::string& key, std::string_view text) {
    appendBytes(key, text.size());
    key.append(text);
}

std::string closenessKey(const Item& item) {
    std::string key;
    appendBytes(key, *item.charge);
    appendBytes(key, *item.enchantmentCharge + 0.0);  // -0 is 0
    appendBytes(key, item.poisonCharges.value_or(0));
    appendText(key, toLower(*item.soul));
    appendText(key, poisonOf(item));
    return key;
}

// A stack's charges as matching sees them: rounded down, or any.
std::optional<std::string> matchKey(const Item& stack, bool isAnyCharge, bool isAnyEnchantment) {
    if (!stack.soul) return std::nullopt;
    std::string key;
    appendBytes(key, isAnyCharge);
    appendBytes(key, isAnyEnchantment);
    if (!isAnyCharge) appendBytes(key, *stack.charge);
    if (!isAnyEnchantment) {
        if (std::isnan(*stack.enchantmentCharge)) return std::nullopt;
        appendBytes(key, std::floor(*stack.enchantmentCharge) + 0.0);
    }
    appendBytes(key, stack.poisonCharges.value_or(0));
    appendText(key, *stack.soul);
    appendText(key, poisonOf(stack));
    return key;
}

std::optional<std::string> matchKey(const Item& stack) {
    return matchKey(stack, !stack.charge, !stack.enchantmentCharge);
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

struct Stacks::Index {
    struct Closest {
        std::vector<std::size_t> stacks;
        std::size_t next = 0;
    };
    // The stacks of one id.
    struct Kind {
        // In the inventory's order. It may still name stacks that are gone, until a search passes over them all.
        std::vector<std::size_t> stacks;
        std::size_t held = 0;
        // Of those that are held, the stacks that lack a field that closeness weighs.
        std::size_t undescribed = 0;
        // Built when first needed: the stacks equal in all that closeness weighs, and those that each set of wanted
        // fields matches, in the inventory's order.
        std::optional<std::unordered_map<std::string, Closest>> closest;
        std::optional<std::unordered_map<std::string, Closest>> firstMatch;
    };

    std::unordered_map<std::string, Kind> kinds;
    std::vector<bool> isGone;
    bool isAnyGone = false;

    // The stack that a ranking of them all would put first.
    std::size_t closestOf(Inventory& inventory, Kind& kind, const Item& wanted);
};

std::size_t Stacks::Index::closestOf(Inventory& inventory, Kind& kind, const Item& wanted) {
    if (kind.undescribed == 0 && isFullyDescribed(wanted) && wanted.poisonId && wanted.poisonCharges) {
        if (!kind.closest) {
            kind.closest.emplace();
            for (const std::size_t position : kind.stacks) {
                if (!isGone[position]) (*kind.closest)[closenessKey(inventory[position])].stacks.push_back(position);
            }
        }
        if (const auto equal = kind.closest->find(closenessKey(wanted)); equal != kind.closest->end()) {
            Closest& closest = equal->second;
            while (closest.next < closest.stacks.size() && isGone[closest.stacks[closest.next]]) ++closest.next;
            if (closest.next < closest.stacks.size()) return closest.stacks[closest.next];
        }
    }

    // Closeness depends on the pair that is compared, so it is no order that a sort could rely on. The first of a
    // ranking is the last stack that was closer than the first of those before it, and the rest rank as if it was
    // never there.
    std::erase_if(kind.stacks, [&](std::size_t position) { return isGone[position]; });
    std::size_t closest = kind.stacks.front();
    for (const std::size_t position : kind.stacks) {
        if (compareClosenessToItem(wanted, inventory[position], inventory[closest])) closest = position;
    }
    // Closeness may have filled in fields that were absent.
    const auto undescribed = static_cast<std::size_t>(std::ranges::count_if(
        kind.stacks, [&](std::size_t position) { return !isFullyDescribed(inventory[position]); }));
    if (undescribed != kind.undescribed) kind.closest.reset();
    kind.undescribed = undescribed;
    return closest;
}

Stacks::Stacks(Inventory& inventory) : inventory(inventory), index(std::make_unique<Index>()) {
    index->isGone.assign(inventory.size(), false);
    for (std::size_t position = 0; position < inventory.size(); ++position) {
        Index::Kind& kind = index->kinds[inventory[position].refId];
        kind.stacks.push_back(position);
        ++kind.held;
        if (!isFullyDescribed(inventory[position])) ++kind.undescribed;
    }
}

Stacks::~Stacks() {
    if (!index->isAnyGone) return;
    std::size_t kept = 0;
    for (std::size_t position = 0; position < inventory.size(); ++position) {
        if (index->isGone[position]) continue;
        if (kept != position) inventory[kept] = std::move(inventory[position]);
        ++kept;
    }
    inventory.resize(kept);
}

Item* Stacks::find(const Item& item) {
    const auto found = index->kinds.find(item.refId);
    if (found == index->kinds.end()) return nullptr;
    Index::Kind& kind = found->second;
    std::optional<std::size_t> match;
    // A wanted item without some field matches stacks that no one key finds.
    if (item.soul && item.charge && item.enchantmentCharge && !std::isnan(*item.enchantmentCharge) && item.poisonId &&
        item.poisonCharges) {
        if (!kind.firstMatch) {
            kind.firstMatch.emplace();
            for (const std::size_t position : kind.stacks) {
                if (index->isGone[position]) continue;
                if (auto key = matchKey(inventory[position]))
                    (*kind.firstMatch)[std::move(*key)].stacks.push_back(position);
            }
        }
        for (const bool isAnyCharge : {false, true}) {
            for (const bool isAnyEnchantment : {false, true}) {
                const auto equal = kind.firstMatch->find(*matchKey(item, isAnyCharge, isAnyEnchantment));
                if (equal == kind.firstMatch->end()) continue;
                Index::Closest& matching = equal->second;
                while (matching.next < matching.stacks.size() && index->isGone[matching.stacks[matching.next]]) {
                    ++matching.next;
                }
                if (matching.next == matching.stacks.size()) continue;
                if (!match || matching.stacks[matching.next] < *match) match = matching.stacks[matching.next];
            }
        }
    } else {
        for (const std::size_t position : kind.stacks) {
            if (index->isGone[position] || !matches(inventory[position], item)) continue;
            match = position;
            break;
        }
    }
    return match ? &inventory[*match] : nullptr;
}

Item& Stacks::add(const Item& item) {
    if (Item* match = find(item)) return addTo(*match, item);

    Index::Kind& kind = index->kinds[item.refId];
    const std::size_t position = inventory.size();
    Item& stack = startStack(inventory, item);
    index->isGone.push_back(false);
    kind.stacks.push_back(position);
    ++kind.held;
    if (!isFullyDescribed(stack)) {
        ++kind.undescribed;
        kind.closest.reset();
    } else if (kind.closest) {
        (*kind.closest)[closenessKey(stack)].stacks.push_back(position);
    }
    if (kind.firstMatch) {
        if (auto key = matchKey(stack)) (*kind.firstMatch)[std::move(*key)].stacks.push_back(position);
    }
    return stack;
}

void Stacks::erase(const Item& stack) {
    const auto position = static_cast<std::size_t>(&stack - inventory.data());
    if (index->isGone[position]) return;
    index->isGone[position] = true;
    index->isAnyGone = true;
    Index::Kind& kind = index->kinds[stack.refId];
    --kind.held;
    if (!isFullyDescribed(stack)) --kind.undescribed;
}

void Stacks::removeClosest(const Item& item) {
    const auto found = index->kinds.find(item.refId);
    if (found == index->kinds.end()) return;
    Index::Kind& kind = found->second;
    // A stack that goes, or gains a field, would leave the matches wrong.
    kind.firstMatch.reset();

    // Each stack that runs out gives way to the closest of the rest, as if all were ranked once.
    std::int64_t remaining = item.count;
    while (kind.held > 0) {
        const std::size_t position = index->closestOf(inventory, kind, item);
        if (remaining <= 0) return;
        Item& stack = inventory[position];
        remaining -= takeUnits(stack, remaining);
        if (stack.count > 0) return;
        index->isGone[position] = true;
        index->isAnyGone = true;
        --kind.held;
        if (!isFullyDescribed(stack)) --kind.undescribed;
        if (remaining <= 0) return;
    }
}

bool Stacks::holds(const std::string& refId) const {
    const auto found = index->kinds.find(refId);
    return found != index->kinds.end() && found->second.held > 0;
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
    Stacks(inventory).removeClosest(item);
}

void removeExactItem(Inventory& inventory, const Item& item) {
    const auto index = getItemIndex(inventory, item);
    if (!index || item.count <= 0) return;
    takeUnits(inventory[*index], item.count);
    if (inventory[*index].count == 0) eraseStack(inventory, *index);
}

}  // namespace drelkan::inventoryHelper
