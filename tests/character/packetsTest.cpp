/*
 * Feeds packets to the server and checks which of their contents are stored, which are forwarded
 * and which are dropped. A packet is little more than a signal: the server reads the contents
 * through getters, so each test supplies the answers as a table, where a plain value serves every
 * index and an array gives one value per index. The account is mostly read after the player has
 * left, when all accepted changes have been written.
 */
#include "fixture.h"

namespace drelkan {
namespace {

using PlayerPackets = CharacterTest;

TEST_F(PlayerPackets, FromTheLoginDialogChangeNothing) {
    Client alice = newcomer();
    const Value before = accountAfterLeaving(alice);
    // Connecting without logging in leaves her at the dialog. Disconnecting from there must not
    // write either, which the comparison with the earlier account shows.
    alice.connect();
    forget();
    for (const char* kind :
         {"Attribute", "Skill", "Level", "Shapeshift", "Equipment", "Inventory", "Spellbook", "SpellsActive",
          "Cooldowns", "QuickKeys", "ItemUse", "Miscellaneous", "Position", "CellChange", "Death"}) {
        alice.send(std::string("OnPlayer") + kind);
    }
    // This event names her by pid and name and does not come through her client, so it needs the
    // same check for a finished login.
    send("OnDeathTimeExpiration", {0, "Alice"});
    EXPECT_THAT(callOrder(), IsEmpty());
    EXPECT_EQ(accountAfterLeaving(alice), before);
}

TEST_F(PlayerPackets, AnItemIsUsedOnlyWithTheServersConsent) {
    Client alice = newcomer();
    Client bob = join("Bob");
    game().customEventHooks.OnPlayerItemUse.registerValidator(
        [](EventStatus&, Pid, const std::string& refId) { return makeEventStatus(refId != "poison", {}); });
    alice.send("OnPlayerItemUse", {}, {{"GetUsedItemRefId", "poison"}});
    alice.send("OnPlayerItemUse", {}, {{"GetUsedItemRefId", "bread"}});
    // The one packet answers bread; poison gets no answer. Consent goes to the sender alone, so
    // Bob receives nothing.
    EXPECT_THAT(alice.packets("SendItemUse"), SizeIs(1));
    EXPECT_THAT(bob.packets("SendItemUse"), IsEmpty());
    EXPECT_THAT(logLines(), Contains("Alice (0) used inventory item bread"));
}

TEST_F(PlayerPackets, TheKindOfAMiscellaneousChangeDecidesWhatIsKept) {
    Client alice = newcomer();
    // Both getters answer in each packet, so the kind alone decides: 0 keeps the mark, 1 the spell
    // and 2 neither. That "mark" outlives the later packets shows that a kind leaves the other
    // field untouched.
    for (const auto& [kind, text] : {std::pair{0, "mark"}, {1, "spell"}, {2, "neither"}}) {
        alice.send("OnPlayerMiscellaneous", {},
                   {{"GetMiscellaneousChangeType", kind}, {"GetMarkCell", text}, {"GetSelectedSpellId", text}});
    }
    EXPECT_THAT(accountAfterLeaving(alice)["miscellaneous"],
                Holds(json(R"({"markLocation": {"cell": "mark"}, "selectedSpell": "spell"})")));
}

// A caster is someone the sender could have met: Carol, in another cell, casts on nobody in the hall.
TEST_F(PlayerPackets, ActiveSpellsKeepTheirCastersAndReachTheOthers) {
    Client alice = newcomer();
    Client bob = join("Bob");
    Client carol = join("Carol");
    for (const Client& player : {alice, bob}) enter(player, "Hall");
    enter(carol, "Cellar");
    // Both spells have the id burn and must survive side by side, because they stack. The first
    // caster is pid 1, stored by the name Bob; the second is no player and is stored as imp with
    // the index 12-0, made from its number 12.
    Table packet = json(R"({"GetSpellsActiveChangesAction": 1, "GetSpellsActiveChangesSize": 2,
        "GetSpellsActiveId": "burn", "GetSpellsActiveStackingState": true,
        "DoesSpellsActiveHavePlayerCaster": [true, false], "GetSpellsActiveCasterPid": 1,
        "GetSpellsActiveCasterRefId": "imp", "GetSpellsActiveCasterRefNum": 12, "GetSpellsActiveEffectCount": 1,
        "GetSpellsActiveEffectMagnitude": [[5], [6]], "GetSpellsActiveEffectTimeLeft": 30})");
    alice.send("OnPlayerSpellsActive", {}, packet);
    // Neither of the next two packets may get any further: 7 is no known action, and pid 2 is
    // Carol. The single packet Bob receives is therefore the first one.
    packet.set("GetSpellsActiveChangesAction", 7);
    alice.send("OnPlayerSpellsActive", {}, packet);
    packet.set("GetSpellsActiveChangesAction", 1);
    packet.set("GetSpellsActiveCasterPid", 2);
    alice.send("OnPlayerSpellsActive", {}, packet);
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("Rejected PlayerSpellsActive from Alice (0): its caster Carol (2) "
                                                   "is not near"));

    EXPECT_THAT(bob.packets("SendSpellsActiveChanges"), SizeIs(1));
    EXPECT_THAT(alice.packets("SendSpellsActiveChanges"), IsEmpty());
    EXPECT_THAT(accountAfterLeaving(alice)["spellsActive"], Holds(json(R"({"burn": [
        {"caster": {"playerName": "Bob"}, "effects": [{"magnitude": 5, "timeLeft": 30}]},
        {"caster": {"refId": "imp", "uniqueIndex": "12-0"}, "effects": [{"magnitude": 6}]}]})")));
}

TEST_F(PlayerPackets, NumbersThatAreNotFiniteNeverReachTheFile) {
    Client alice = newcomer({{"GetHealthBase", 80}, {"GetHealthCurrent", 60}});
    alice.report("OnPlayerLevel", {{"GetExperience", 250}, {"GetXpAttributeProgress", 0.5}});

    Table answers = json(R"({"GetInventoryChangesSize": 1, "GetInventoryItemRefId": "ring", "GetInventoryItemCount": 1,
        "GetEquipmentChangesSize": 1, "GetEquipmentItemRefId": "ring", "GetEquipmentItemCount": 1,
        "GetCooldownChangesSize": 1, "GetCooldownSpellId": "roar", "GetSpellsActiveChangesSize": 1,
        "GetSpellsActiveId": "burn", "GetSpellsActiveEffectCount": 1, "GetSpellsActiveEffectTimeLeft": 30})");
    for (const double garbage : {notANumber, -std::numeric_limits<double>::infinity()}) {
        for (const std::string& getter : split(
                 "HealthBase HealthCurrent MagickaBase MagickaCurrent FatigueBase FatigueCurrent AttributeDamage "
                 "AttributeModifier SkillDamage SkillProgress SkillModifier Experience XpAttributeProgress Scale PosX "
                 "PosY PosZ RotX RotZ MarkPosX InventoryItemEnchantmentCharge EquipmentItemEnchantmentCharge "
                 "CooldownStartHour SpellsActiveEffectMagnitude SpellsActiveEffectDuration",
                 " ")) {
            // Only the measured numbers turn to garbage. Sizes, ids and counts stay valid, so the
            // packets have entries to process and the bad number itself has to be dealt with.
            answers.set("Get" + getter, garbage);
        }
        for (const char* kind : {"Attribute", "Skill", "Level", "Shapeshift", "Inventory", "Equipment", "Cooldowns",
                                 "SpellsActive", "Miscellaneous", "Position", "CellChange"}) {
            alice.report(std::string("OnPlayer") + kind, answers);
        }
        // JSON has no notation for NaN or infinity, so null is the trace such a number could
        // leave. Reading after each round keeps the second from covering up the first.
        EXPECT_THAT(readText("player/Alice.json"), Not(HasSubstr("null")));
    }
    // Health, experience and progress keep their earlier finite values, and the ring is kept as
    // well, with -1 for its charge.
    EXPECT_THAT(accountAfterLeaving(alice), Holds(json(R"({"inventory": [{"refId": "ring", "enchantmentCharge": -1}],
        "stats": {"healthBase": 80, "healthCurrent": 60, "experience": 250, "xpAttributeProgress": [0.5]}})")));
}

TEST_F(PlayerPackets, CountsSlotsAndKindsOutOfRangeAreLeftOut) {
    Client alice = newcomer();
    // 9e18 does not fit a 32-bit integer and is stored as 2147483647, the largest one. debt, with
    // a count of -4, is left out.
    alice.send("OnPlayerInventory", {}, json(R"({"GetInventoryChangesAction": 0, "GetInventoryChangesSize": 3,
        "GetInventoryItemRefId": ["gold", "gem", "debt"], "GetInventoryItemCount": [9e18, 2, -4]})"));
    // A negative count must not turn the change round: gem stays at 2 and does not grow by 100.
    alice.send("OnPlayerInventory", {}, json(R"({"GetInventoryChangesAction": 2, "GetInventoryChangesSize": 1,
        "GetInventoryItemRefId": "gem", "GetInventoryItemCount": -100})"));
    alice.send("OnPlayerInventory", {}, {{"GetInventoryChangesAction", -1}});
    // -1 and 19 lie just outside the slots, so 18 is the only one stored.
    alice.send("OnPlayerEquipment", {}, json(R"({"GetEquipmentChangesSize": 3, "GetEquipmentChangesSlot": [-1, 19, 18],
        "GetEquipmentItemRefId": "gem", "GetEquipmentItemCount": 1})"));
    alice.send("OnPlayerJournal", {}, json(R"({"GetJournalChangesSize": 2, "GetJournalItemType": [5, 1],
        "GetJournalItemQuest": ["odd", "sound"]})"));

    const Value stored = accountAfterLeaving(alice);
    EXPECT_THAT(
        stored,
        Holds(json(R"({"inventory": [{"count": 2147483647}, {"count": 2}], "journal": [{"quest": "sound"}]})")));
    // Holds() passes when the account has more than it names, so these sizes are what proves that
    // no extra entry was stored.
    EXPECT_EQ(stored["inventory"].table()->size(), 2);
    EXPECT_EQ(stored["equipment"].table()->size(), 1);
    EXPECT_TRUE(stored["journal"][1]["actorRefId"].isNil());
}

}  // namespace
}  // namespace drelkan
