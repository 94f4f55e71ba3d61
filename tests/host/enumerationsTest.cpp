/*
 * Pins enumeration names to their numbers in both directions, since a shifted enumerator would
 * change what a number on the wire means. Numbers and names that match nothing must come back as
 * nullopt or as an empty text, not as a neighbour's value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "host/effects.h"
#include "host/enumerations.h"

namespace drelkan::enumerations {
namespace {

template <typename E>
void expectNumbered(std::string_view name, int number) {
    EXPECT_EQ(nameOf(static_cast<E>(number)), name);
    EXPECT_EQ(fromName<E>(name), static_cast<E>(number)) << name;
}

TEST(Enumerations, NamesKeepTheirNumbersOnTheWire) {
    expectNumbered<AiAction>("CANCEL", 0);
    expectNumbered<DoorState>("OPEN", 1);
    expectNumbered<DoorState>("CLOSED", 2);
    expectNumbered<ContainerSubAction>("REPLY_TO_REQUEST", 4);
    expectNumbered<EquipmentSlot>("AMMUNITION", 18);
    expectNumbered<RecordType>("WEAPON", 24);
    expectNumbered<Effect>("RESTORE_HEALTH", 75);
    expectNumbered<Effect>("CORPRUS", 132);
    expectNumbered<Effect>("S_EFFECT_SUMMON_CREATURE05", 142);
}

TEST(Enumerations, NumbersThatAClientMadeUpHaveNoName) {
    // 25 is the first number past WEAPON, which is 24. The two limits catch a lookup that indexes
    // by number without checking its range.
    for (const int number : {std::numeric_limits<int>::min(), -1, 25, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(nameOf(static_cast<RecordType>(number)), std::nullopt) << number;
        EXPECT_EQ(storeTypeName(static_cast<RecordType>(number)), "") << number;
        EXPECT_EQ(aiPrintableAction(static_cast<AiAction>(number)), "") << number;
    }
    // DoorState starts with OPEN at 1, so zero is as unknown as a number past the end.
    EXPECT_EQ(nameOf(DoorState{0}), std::nullopt);
}

TEST(Enumerations, StaffMayTypeAWholeNameInAnyCase) {
    EXPECT_EQ(fromName<ObjectCategory>("Placed_object"), ObjectCategory::PLACED_OBJECT);
    EXPECT_EQ(fromName<ObjectCategory>("placed"), std::nullopt);
    EXPECT_EQ(fromName<ObjectCategory>(""), std::nullopt);
}

TEST(Enumerations, StoreTypesAreTheRecordTypesInLowerCaseOnly) {
    // The round trip covers each record type. "Spell" fails for its capital: unlike fromName,
    // storeTypeFromName heeds case.
    for (const RecordType type : values<RecordType>()) EXPECT_EQ(storeTypeFromName(storeTypeName(type)), type);
    EXPECT_EQ(storeTypeName(RecordType::GAMESETTING), "gamesetting");
    EXPECT_EQ(storeTypeFromName("Spell"), std::nullopt);
}

}  // namespace
}  // namespace drelkan::enumerations
