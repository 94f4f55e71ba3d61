/*
 * Tests the inventory functions on plain lists of stacks, without a server. Two notions of
 * sameness are at work: `containsItem` and `addItem` match a stack or do not, while
 * `compareClosenessToItem` ranks stacks that differ, and `removeClosestItem` empties them in that
 * order. Counts are held within `largestItemCount`, and a stack that runs out leaves the list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/inventoryHelper.h"

namespace drelkan::inventoryHelper {
namespace {

using testing::ElementsAre;

// Keeps the order of the stacks, so a missing or lowered number tells which stack was taken from.
std::vector<std::int64_t> countsOf(const Inventory& inventory) {
    std::vector<std::int64_t> counts;
    for (const Item& stack : inventory) counts.push_back(stack.count);
    return counts;
}

// Absent fields are not treated alike. An absent charge on either side matches any, an absent soul
// in the stack does not match a wish for the empty one, and absent poison equals the empty id with
// 0 doses. Enchantment charges are compared after rounding down: 12.1 and 12.9 are both 12, but 13
// is not.
TEST(InventoryHelper, MatchesOnlyWhatIsAskedFor) {
    const struct {
        const char* why;
        Item stack;
        Item wanted;
        bool isMatch;
    } cases[] = {
        {"ids keep their case", {.refId = "Gem"}, {.refId = "gem"}, false},
        {"no wish, any stack", {.charge = 3, .soul = "rat", .poisonId = "venom"}, {}, true},
        {"charges are rounded down", {.enchantmentCharge = 12.1}, {.enchantmentCharge = 12.9}, true},
        {"and not to the nearest", {.enchantmentCharge = 13}, {.enchantmentCharge = 12.9}, false},
        {"another charge", {.charge = 13}, {.charge = 12}, false},
        {"an absent charge is any", {}, {.charge = 12, .enchantmentCharge = 5}, true},
        {"an absent soul is not the empty one", {}, {.soul = ""}, false},
        {"souls keep their case", {.soul = "Rat"}, {.soul = "rat"}, false},
        {"absent poison is none", {}, {.poisonId = "", .poisonCharges = 0}, true},
        {"another poison", {}, {.poisonId = "venom"}, false},
        {"other doses", {.poisonCharges = 2}, {.poisonCharges = 3}, false},
    };
    for (const auto& [why, stack, wanted, isMatch] : cases) EXPECT_EQ(containsItem({stack}, wanted), isMatch) << why;
}

TEST(InventoryHelper, AddsToTheFirstMatchOrStartsAStack) {
    Inventory inventory;
    addItem(inventory, {.refId = "dart", .count = 2, .enchantmentCharge = 99.2, .questPhaseCount = 1});
    addItem(inventory, {.refId = "dart", .count = 4, .poisonId = "venom"});
    // Both 99.2 and 99.6 round down to 99, so this joins the first stack, making 2 + 3 = 5, and
    // the stack keeps its 99.2. The venom in between differs in poison and had to start its own.
    addItem(inventory, {.refId = "dart", .count = 3, .enchantmentCharge = 99.6});

    EXPECT_THAT(
        inventory,
        ElementsAre(Item{.refId = "dart", .count = 5, .enchantmentCharge = 99.2, .poisonId = "", .poisonCharges = 0},
                    Item{.refId = "dart", .count = 4, .poisonId = "venom", .poisonCharges = 0}));
}

TEST(InventoryHelper, CountsNeverOverflow) {
    Inventory inventory = {{"gold", INT64_MAX - 1}, {"debt", INT64_MIN}};
    addItem(inventory, {"gold", 5});
    // Subtracting from the smallest number would overflow. The stack is dropped instead, which
    // leaves gold and arrow.
    removeClosestItem(inventory, {"debt", INT64_MAX});
    addItem(inventory, {"arrow", INT64_MAX});
    EXPECT_THAT(countsOf(inventory), ElementsAre(largestItemCount, largestItemCount));
    EXPECT_EQ(roomFor(inventory, {"gold", 5}), 0);
    EXPECT_EQ(roomFor(inventory, {"lute", INT64_MAX}), largestItemCount);
}

// Fields are weighed in turn: id, soul, poison, doses, and then the sum of both charge distances.
// Id and soul ignore case here, unlike in a match. In the last row 10 + 10 = 20 beats 0 + 25. A
// charge of -1 means full: for a wanted enchantment of 199 the empty stack is closer, from 200 on
// the full one.
TEST(InventoryHelper, RanksByIdentityAndThenByCharges) {
    struct Case {
        const char* why;
        Item wanted;
        Item closer;
        Item farther;
    } cases[] = {
        {"id", {.refId = "gem", .soul = "rat"}, {.refId = "GEM"}, {.refId = "jar", .soul = "rat"}},
        {"soul", {.soul = "rat", .poisonId = "venom"}, {.soul = "RAT"}, {.poisonId = "venom"}},
        {"poison", {.poisonId = "venom", .poisonCharges = 2}, {.poisonId = "venom"}, {.poisonCharges = 2}},
        {"doses", {.charge = 5, .poisonCharges = 0}, {.charge = 90}, {.charge = 5, .poisonCharges = 2}},
        {"a poison that neither has",
         {.charge = 5, .poisonId = "venom"},
         {.charge = 6, .poisonId = "gall"},
         {.charge = 9}},
        {"full is far above a low charge", {.charge = 10}, {.charge = 390}, {.charge = -1}},
        {"full is near a high one", {.charge = 1000}, {.charge = -1}, {.charge = 499}},
        {"low charges put full further away", {.charge = 300}, {.charge = 0}, {.charge = -1}},
        {"as do low enchantments", {.enchantmentCharge = 199}, {.enchantmentCharge = 0}, {.enchantmentCharge = -1}},
        {"but not high ones", {.enchantmentCharge = 200}, {.enchantmentCharge = -1}, {.enchantmentCharge = 0}},
        {"the two distances add up",
         {.charge = 50, .enchantmentCharge = 50},
         {.charge = 40, .enchantmentCharge = 40},
         {.charge = 50, .enchantmentCharge = 25}},
    };
    for (auto& [why, wanted, closer, farther] : cases) {
        EXPECT_TRUE(compareClosenessToItem(wanted, closer, farther)) << why;
        // Asking the other way round rules out a tie, which the first check alone would not
        // notice.
        EXPECT_FALSE(compareClosenessToItem(wanted, farther, closer)) << why;
    }
}

TEST(InventoryHelper, RemovesFromTheClosestStacksFirst) {
    const auto countsAfterRemoving = [](std::int64_t count, int charge) {
        // For 3 at charge 100, the first stack gives its 2 and is gone, and the one at 120 gives
        // the third. Asking for 50 takes all the axes and leaves the rope, and a negative count
        // takes nothing.
        Inventory inventory = {{"axe", 2, 100}, {"rope", 9}, {"axe", 5, -1}, {"axe", 4, 120}};
        removeClosestItem(inventory, {"axe", count, charge});
        return countsOf(inventory);
    };
    EXPECT_THAT(countsAfterRemoving(3, 100), ElementsAre(9, 5, 3));
    EXPECT_THAT(countsAfterRemoving(3, -1), ElementsAre(2, 9, 2, 4));
    EXPECT_THAT(countsAfterRemoving(1, 110), ElementsAre(1, 9, 5, 4)) << "a tie goes to the earlier stack";
    EXPECT_THAT(countsAfterRemoving(50, 120), ElementsAre(9));
    EXPECT_THAT(countsAfterRemoving(-3, 100), ElementsAre(2, 9, 5, 4));
}

TEST(InventoryHelper, AnExactRemovalTouchesOneStack) {
    Inventory inventory = {{"axe", 7, 50}, {"axe", 3, 100}, {"axe", 4, 100}};
    // The first stack at 100 holds 3 of the 5 wanted and is used up; the missing 2 are not taken
    // from the next equal stack. The removal at 99 finds no exact stack and does nothing.
    removeExactItem(inventory, {"axe", 5, 100});
    removeExactItem(inventory, {"axe", 1, 99});
    removeExactItem(inventory, {"axe", 1, 50});
    EXPECT_THAT(countsOf(inventory), ElementsAre(6, 4));
}

}  // namespace
}  // namespace drelkan::inventoryHelper
