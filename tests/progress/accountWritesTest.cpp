// What a packet changes of a character is in the account file when the call returns, so that a crash right after it
// loses nothing that the player already has on screen: a worn item, a learnt spell, a quick key, experience.
#include "progress/fixture.h"

namespace drelkan {
namespace {

using AccountWrites = ProgressTest;

TEST_F(AccountWrites, EveryChangeOfACharacterIsInItsFileWhenItsCallReturns) {
    struct Case {
        std::string what;
        std::string event;
        Table packet;
        // What the file holds afterwards, and did not before.
        std::string held;
    };
    const std::vector<Case> cases = {
        {"a worn item", "OnPlayerEquipment",
         json(R"({"GetEquipmentChangesSize": 1, "GetEquipmentChangesSlot": 0, "GetEquipmentItemRefId": "helm_of_seven",
            "GetEquipmentItemCount": 1, "GetEquipmentItemCharge": -1, "GetEquipmentItemEnchantmentCharge": -1})"),
         "helm_of_seven"},
        {"a learnt spell", "OnPlayerSpellbook",
         json(R"({"GetSpellbookChangesAction": 1, "GetSpellbookChangesSize": 1, "GetSpellId": "frost_of_seven"})"),
         "frost_of_seven"},
        {"a quick key", "OnPlayerQuickKeys",
         json(R"({"GetQuickKeyChangesSize": 1, "GetQuickKeySlot": 3, "GetQuickKeyType": 0,
            "GetQuickKeyItemId": "rope_of_seven"})"),
         "rope_of_seven"},
        // A second one at once, with neither a new level nor new skill points.
        {"experience", "OnPlayerLevel", {{"GetLevel", 1}, {"GetExperience", 1234.5}}, "1234.5"},
    };
    startServer();
    const Client alice = join("Alice");
    alice.report("OnPlayerLevel", {{"GetLevel", 1}, {"GetExperience", 7}});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ASSERT_THAT(readText("player/Alice.json"), Not(HasSubstr(each.held)));
        alice.report(each.event, each.packet);
        EXPECT_THAT(readText("player/Alice.json"), HasSubstr(each.held));
    }
}

}  // namespace
}  // namespace drelkan
