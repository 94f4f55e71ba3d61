// Every getter that answers a player, a cell, a region or an origin has its rule, and every getter that answers a
// floating-point number says what becomes of one that is no number; no row names a getter that is not there.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "host/getters.h"
#include "logic/namedFields.h"
#include "logic/numberFields.h"

namespace drelkan {
namespace {

bool names(GetterAnswer answer) {
    return answer == GetterAnswer::Player || answer == GetterAnswer::Cell || answer == GetterAnswer::Region ||
           answer == GetterAnswer::Origin;
}

TEST(FieldRules, EveryGetterThatNamesSomethingHasItsRuleAndEveryRuleItsGetter) {
    std::set<std::string_view> ruled;
    for (const NamedField& field : namedFields) ruled.insert(field.getter);
    std::set<std::string_view> numbered;
    for (const NumberField& field : numberFields) {
        EXPECT_TRUE(numbered.insert(field.getter).second) << field.getter << " has two rows";
    }

    std::set<std::string_view> naming;
    std::set<std::string_view> floats;
    for (const ListedGetter& getter : listedGetters()) {
        if (names(getter.answer)) naming.insert(getter.name);
        if (getter.answer == GetterAnswer::Float) floats.insert(getter.name);
    }
    for (const std::string_view getter : naming) EXPECT_TRUE(ruled.contains(getter)) << getter << " has no rule";
    for (const std::string_view getter : ruled) EXPECT_TRUE(naming.contains(getter)) << getter << " names nothing";
    for (const std::string_view getter : floats) {
        EXPECT_TRUE(numbered.contains(getter)) << getter << " does not say what a non-number does";
    }
    for (const std::string_view getter : numbered) {
        EXPECT_TRUE(floats.contains(getter)) << getter << " answers no floating-point number";
    }
}

}  // namespace
}  // namespace drelkan
