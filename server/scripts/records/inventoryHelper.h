// Finds, adds and removes stacks. Of a wanted item only the fields that it has are compared, so `{.refId = id}` stands
// for any stack of that id. Counts never overflow.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/item.h"

namespace drelkan::inventoryHelper {

bool matches(const Item& stack, const Item& wanted);
bool containsItem(const Inventory& inventory, const Item& wanted);
// The first stack that matches.
std::optional<std::size_t> getItemIndex(const Inventory& inventory, const Item& wanted);
Item* findItem(Inventory& inventory, const Item& wanted);
std::vector<std::size_t> getItemIndexes(const Inventory& inventory, std::string_view refId);

// Adds the item's count to the first stack that matches, or starts a new one, up to `largestItemCount`. Answers that
// stack.
Item& addItem(Inventory& inventory, const Item& item);
// The stacks of an inventory by id, so that a packet of many items searches the inventory once, not once for each
// item. Each add does what addItem does, and each removal what removeClosestItem does. The inventory changes only
// through it while it is in use, and the stacks that removals emptied leave it only when it goes out of use, in one
// pass that keeps the order of the others.
class Stacks {
public:
    explicit Stacks(Inventory& inventory);
    Stacks(const Stacks&) = delete;
    Stacks& operator=(const Stacks&) = delete;
    ~Stacks();

    Item& add(const Item& item);
    // The first stack that matches, as getItemIndex finds it.
    Item* find(const Item& item);
    void removeClosest(const Item& item);
    // Forgets a stack of the inventory, which leaves it with those that ran out.
    void erase(const Item& stack);
    // Whether any stack of the id is left.
    bool holds(const std::string& refId) const;

private:
    struct Index;
    Inventory& inventory;
    std::unique_ptr<Index> index;
};
// How many of the item's units addItem would keep, so that a client is told of no more.
std::int64_t roomFor(const Inventory& inventory, const Item& item);
// May fill in absent fields of the two stacks.
bool compareClosenessToItem(const Item& idealItem, Item& comparedItem, Item& otherItem);
// Takes the item's count from the stacks of its id, closest first. What is not there is not missed.
void removeClosestItem(Inventory& inventory, const Item& item);
// Takes the item's count from the first stack that matches, and from no other.
void removeExactItem(Inventory& inventory, const Item& item);
inline constexpr auto removeItem = &removeClosestItem;

}  // namespace drelkan::inventoryHelper
