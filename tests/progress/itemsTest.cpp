/*
 * Sends inventory, equipment and quick key packets to a running server, and checks what the
 * account file holds and what the client is sent at its next login. Items with generated ids also
 * have links in a record store, so a change to the inventory has to keep both files in step. The
 * helpers build the packets. Most tests log the player out and in again, because the packets of a
 * login show what was really kept.
 */
#include <cmath>

#include "host/enumerations.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "progress/fixture.h"

namespace drelkan {
namespace {

using enum InventoryAction;

// The count is a double so that tests can send values far beyond an int, such as 9e18. A charge of
// -1 stands for an undamaged item.
Table item(std::string_view refId, double count, int charge = -1, double enchantmentCharge = -1) {
    return {{"GetInventoryItemRefId", refId},
            {"GetInventoryItemCount", count},
            {"GetInventoryItemCharge", charge},
            {"GetInventoryItemEnchantmentCharge", enchantmentCharge}};
}

// One action holds for the whole packet, so adding and removing take two calls.
void changeInventory(const Client& player, InventoryAction action, const std::vector<Table>& items) {
    player.send("OnPlayerInventory", {},
                listOf("GetInventoryChangesSize", items, {{"GetInventoryChangesAction", wire(action)}}));
}

// Every item is undamaged, and there are `count` of each.
void wear(const Client& player, const std::map<int, std::string>& slots, int count = 1) {
    // The changed slots are listed in the order of the changes, but the item ids are looked up by
    // slot. Slots count from 0 and tables from 1, so the id for slot 12 is stored at 13.
    Table packet = {{"GetEquipmentChangesSize", slots.size()},
                    {"GetEquipmentItemCount", count},
                    {"GetEquipmentItemCharge", -1},
                    {"GetEquipmentItemEnchantmentCharge", -1}};
    for (const auto& [slot, refId] : slots) {
        packet.subtable("GetEquipmentChangesSlot").append(slot);
        packet.subtable("GetEquipmentItemRefId").set(slot + 1, refId);
    }
    player.send("OnPlayerEquipment", {}, packet);
}

std::string potionId(int number) {
    return fmt::format("$drelk_potion_{}", number);
}

class ItemsTest : public ProgressTest {
protected:
    // Has to run before the server starts, as the callers do. Ids from 1 to `count` then belong to
    // known records, and any higher number is one without a record.
    void storePotions(int count) {
        Table records;
        for (int number = 1; number <= count; ++number) records.set(potionId(number), Table{{"name", "Tonic"}});
        writeJson("recordstore/potion.json", Table{{"generatedRecords", records}});
    }
};

TEST_F(ItemsTest, EveryInventoryChangeOutlivesAPowerCut) {
    startServer();
    Client alice = join("Alice");
    Table dart = item("dart", 3, 40, 12.5);
    dart.set("GetInventoryItemSoul", "rat");
    dart.set("GetInventoryItemPoisonId", "venom");
    dart.set("GetInventoryItemPoisonCharges", 2);
    changeInventory(alice, ADD, {item("rope", 1)});
    // SET replaces everything, so the rope is gone afterwards, and the entry with an empty id is
    // dropped.
    changeInventory(alice, SET, {item("axe", 1, 100), item("", 4), item("axe", 1, 100), item("axe", 5)});
    changeInventory(alice, ADD, {dart, item("axe", 1)});
    // The closest to charge 90 are the two axes at 100. The third comes from the six full ones (5
    // + 1), which leaves 5. The lute is not held, and asking for it does no harm to the rest of
    // the packet.
    changeInventory(alice, REMOVE, {item("axe", 3, 90), item("lute", 1)});

    // Killed and not stopped in order, so whatever had not been written by now would be missing
    // after the login.
    killServer();
    startServer();
    logIn(alice);
    const SentPacket inventory = alice.lastPacket("SendInventoryChanges");
    EXPECT_EQ(inventory.fields["SetInventoryChangesAction"], wire(SET));
    EXPECT_THAT(inventory.entries, ElementsAre(Holds({{"refId", "axe"}, {"count", 5}, {"charge", -1}}),
                                               Holds(json(R"({"refId": "dart", "count": 3, "charge": 40, "soul": "rat",
                                  "enchantmentCharge": 12.5, "SetInventoryItemPoison": ["venom", 2]})"))));
}

TEST_F(ItemsTest, NonsenseInAnInventoryPacketNeverReachesTheFile) {
    startServer();
    Client alice = join("Alice");
    // The two counts of gold add up beyond 64 bits, the ring's enchantment charge is no number,
    // which JSON cannot express, and the debt has a negative count. Gold and ring remain.
    changeInventory(alice, SET, {item("gold", 9e18), item("gold", 9e18), item("ring", 2, -1, NAN), item("debt", -5)});
    // Taking away a negative count must not add to the stack: the ring stays at 2.
    changeInventory(alice, REMOVE, {item("ring", -9e18)});
    // An action outside the enumeration changes nothing, so no lute turns up in the file.
    changeInventory(alice, InventoryAction{7}, {item("lute", 1)});

    EXPECT_EQ(account(alice)["inventory"].table()->size(), 2);
    EXPECT_THAT(account(alice)["inventory"][2], Holds({{"refId", "ring"}, {"count", 2}}));
    EXPECT_THAT(readText("player/Alice.json"), Not(HasSubstr("null")));
    comeBackAfterRestart(alice);
    // The stored count may be larger than what the packet to the client can carry, so it is cut to
    // 32 bits on the way out.
    EXPECT_EQ(alice.lastPacket("SendInventoryChanges").entries.at(0)["count"].number(), INT32_MAX);
}

TEST_F(ItemsTest, EmptyStacksOfAnOldFileArePurgedAtLogin) {
    startServer();
    Client alice = join("Alice");
    // Three kinds of empty entry: a count of 0, a null in the list, and no count at all. The axe
    // lacks its charges and soul, which are filled in by the time the file is written again.
    comeBackWith(alice, json(R"({"inventory": [{"refId": "husk", "count": 0}, null, {"refId": "shell"},
                                               {"refId": "axe", "count": 1}]})"));

    EXPECT_THAT(alice.lastPacket("SendInventoryChanges").column("refId"), ElementsAre("axe"));
    EXPECT_THAT(logLines(),
                Contains("Caught nil or empty item in inventory for player Alice with item husk, purging from data "
                         "store."));
    alice.disconnect();
    EXPECT_EQ(account(alice)["inventory"],
              json(R"([{"refId": "axe", "count": 1, "charge": -1, "enchantmentCharge": -1, "soul": ""}])"));
}

// Stacks of one item are written as "charge x count". Closeness takes a stack without a charge for a full one.
TEST_F(ItemsTest, ARemovalTakesFromTheClosestStacksInTurn) {
    const auto stack = [](Value charge, int count, std::string_view soul = "") {
        Table stored{{"refId", "axe"}, {"count", count}, {"enchantmentCharge", -1}, {"soul", soul}};
        // An absent charge is left out of the record altogether, which is different from storing
        // -1.
        if (!charge.isNil()) stored.set("charge", charge);
        return stored;
    };
    const auto soulful = [](int count, int charge, std::string_view soul) {
        Table taken = item("axe", count, charge);
        taken.set("GetInventoryItemSoul", soul);
        return taken;
    };
    const struct {
        const char* why;
        std::vector<Table> held;
        std::vector<Table> taken;
        Strings left;
    } cases[] = {
        {"an equal stack, wherever it is",
         {stack(100, 2), stack(90, 3), stack(80, 4)},
         {item("axe", 1, 90)},
         {"100x2", "90x2", "80x4"}},
        {"else the nearest charge",
         {stack(100, 2), stack(60, 3), stack(85, 4)},
         {item("axe", 1, 90)},
         {"100x2", "60x3", "85x3"}},
        {"a tie goes to the earlier stack", {stack(100, 2), stack(80, 3)}, {item("axe", 1, 90)}, {"100x1", "80x3"}},
        {"what the closest lacks comes from the next",
         {stack(100, 2), stack(-1, 5), stack(120, 4)},
         {item("axe", 3, 100)},
         {"-1x5", "120x3"}},
        {"equal stacks give in their order",
         {stack(90, 1), stack(50, 1), stack(90, 4)},
         {item("axe", 2, 90)},
         {"50x1", "90x3"}},
        {"each entry finds what the ones before it left",
         {stack(100, 1), stack(90, 1), stack(80, 1), stack(70, 1)},
         {item("axe", 1, 90), item("axe", 1, 90), item("axe", 1, 80)},
         {"70x1"}},
        {"the soul before the charge", {stack(90, 1), stack(50, 1, "Rat")}, {soulful(1, 90, "rat")}, {"90x1"}},
        {"a stack without a charge is as full as can be",
         {stack(100, 3), stack({}, 2)},
         {item("axe", 1, -1)},
         {"100x3", "-1x1"}},
        {"and far from a low charge",
         {stack({}, 2), stack(100, 3), stack(10, 1)},
         {item("axe", 1, 90)},
         {"-1x2", "100x2", "10x1"}},
    };
    startServer();
    Client alice = join("Alice");
    for (const auto& [why, held, taken, left] : cases) {
        Table inventory;
        for (const Table& stored : held) inventory.append(stored);
        comeBackWith(alice, {{"inventory", inventory}});
        changeInventory(alice, REMOVE, taken);
        alice.disconnect();
        Strings stacks;
        const Value stored = account(alice)["inventory"];
        // Stored lists count from 1. An inventory that is not a table gives no stacks instead of
        // failing.
        for (int index = 1; stored.table() && index <= static_cast<int>(stored.table()->size()); ++index) {
            stacks.push_back(stored[index]["charge"].toString() + "x" + stored[index]["count"].toString());
        }
        EXPECT_EQ(stacks, left) << why;
        // `comeBackWith` begins by disconnecting, so the player has to be logged in again before
        // the next case.
        logIn(alice);
    }
}

TEST_F(ItemsTest, ARemovalOfMoreStacksThanAnInventoryHoldsIsRefused) {
    setSetting("packetBounds.most inventory stacks", 2);
    startServer();
    Client alice = join("Alice");
    changeInventory(alice, ADD, {item("axe", 1, 10), item("axe", 1, 20)});

    // The first two entries would match, but the third exceeds the bound of 2 and the packet is
    // dropped whole. Had it been carried out in part, the single removal further down would not
    // leave exactly one stack.
    changeInventory(alice, REMOVE, {item("axe", 1, 10), item("axe", 1, 20), item("axe", 1, 30)});
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        Contains(AllOf(StartsWith("[Drelkan Core] Alice ("),
                       EndsWith("sent 3 entries in one packet, more than most inventory stacks (2); discarding"))));
    changeInventory(alice, REMOVE, {item("axe", 1, 10)});
    EXPECT_EQ(account(alice)["inventory"].table()->size(), 1);
}

TEST_F(ItemsTest, AHundredGeneratedItemsCostOneWriteOfEachFile) {
    storePotions(100);
    startServer();
    Client alice = join("Alice");
    std::vector<Table> potions;
    for (int number = 1; number <= 100; ++number) potions.push_back(item(potionId(number), 1));

    // Adding makes 100 links and removing takes them all back. Either way the packet costs two
    // writes in total, one for the account and one for the record store, and not one per item.
    for (const auto& [action, linksAfter] : {std::pair{ADD, 100U}, {REMOVE, 0U}}) {
        forget();
        changeInventory(alice, action, potions);
        EXPECT_EQ(files.writes("player/Alice.json"), 1);
        EXPECT_EQ(files.writes("recordstore/potion.json"), 1);
        EXPECT_EQ(files.writes(), 2);
        const Value links = account(alice)["recordLinks"]["potion"];
        // The table of links may be gone altogether once it is empty, which counts as 0.
        EXPECT_EQ(links.table() ? links.table()->size() : 0, linksAfter);
    }
}

TEST_F(ItemsTest, ALinkLastsAsLongAsAnyStackOfItsRecord) {
    storePotions(1);
    startServer();
    Client alice = join("Alice");
    // Reads the file again at every call, so it shows what has been written and not what the
    // server has in memory.
    const auto holders = [&] { return readJson("recordstore/potion.json")["recordLinks"][potionId(1)]["players"]; };
    // The charges differ, so the same record is held in two stacks. The link must outlast the
    // first removal and go with the second.
    changeInventory(alice, ADD, {item(potionId(1), 1, 10), item(potionId(1), 1, 20)});

    changeInventory(alice, REMOVE, {item(potionId(1), 1, 10)});
    EXPECT_EQ(holders()[1], "Alice");
    changeInventory(alice, REMOVE, {item(potionId(1), 1, 20)});
    EXPECT_TRUE(holders()[1].isNil());
}

TEST_F(ItemsTest, AMadeUpGeneratedIdLeavesNoLinkAndTheCleanUpQueueStaysSmall) {
    storePotions(1);
    startServer();
    Client alice = join("Alice");
    // Has the form of a generated id but no record in the store, which holds potion 1 alone.
    const std::string madeUp = "$drelk_potion_900123";
    for (int round = 0; round < 3; ++round) {
        changeInventory(alice, ADD, {item(madeUp, 1)});
        changeInventory(alice, REMOVE, {item(madeUp, 1)});
        changeInventory(alice, ADD, {item(potionId(1), 1)});
        changeInventory(alice, REMOVE, {item(potionId(1), 1)});
    }
    changeInventory(alice, ADD, {item("$drelk_potion_900124", 1), item(potionId(1), 1)});
    // Potion 1 lost its last link three times but is queued once, and the made-up id is not queued
    // at all.
    EXPECT_EQ(readJson("recordstore/potion.json")["unlinkedRecordsToCheck"], Table::array({potionId(1)}));

    alice.disconnect();
    restartServer();
    const Table linkedToAlice = json(R"({"players": ["Alice"]})");
    // Potion 1 was still queued for a check while Alice held it again. The restart must keep its
    // record link, and the made-up ids must not have gained one.
    const Table links{{potionId(1), linkedToAlice}};
    EXPECT_EQ(readJson("recordstore/potion.json")["recordLinks"], links);
    EXPECT_EQ(account(alice)["recordLinks"]["potion"], Table::array({potionId(1)}));
}

TEST_F(ItemsTest, CleaningDropsOnlyWhatHasLostItsGeneratedRecord) {
    storePotions(1);
    writeJson("recordstore/spell.json", json(R"({"generatedRecords": {"$drelk_spell_1": {"name": "Spark"}}})"));
    startServer();
    BasePlayer& alice = *game().players.find(join("Alice").pid);
    // Changes the live player directly, as the packets would do more than put these ids in place.
    // Potion 2 has no record and the third id names an unknown kind, so both go; axe is not a
    // generated id and needs no record.
    alice.data.inventory = {{potionId(2)}, {potionId(1)}, {"$drelk_nothing_1"}, {"axe"}};
    alice.data.spellbook = {{"$drelk_spell_2", "$drelk_spell_1", "heal"}};

    alice.CleanInventory();
    alice.CleanSpellbook();
    EXPECT_EQ(alice.data.inventory, (Inventory{{potionId(1)}, {"axe"}}));
    EXPECT_THAT(alice.data.spellbook, ElementsAre("$drelk_spell_1", "heal"));
}

TEST_F(ItemsTest, EquipmentComesBackAndSpentArrowsStaySpent) {
    startServer();
    Client alice = join("Alice");
    changeInventory(alice, SET, {item("arrow", 30), item("helm", 2)});
    wear(alice, {{0, "helm"}, {12, "ring"}});
    // An empty id takes off the ring. Slot 99 does not exist, so the tail must not reach the file.
    wear(alice, {{12, ""}, {99, "tail"}});
    wear(alice, {{18, "arrow"}}, 30);
    // The worn count fell from 30 to 29, so one arrow was shot and the inventory has to follow.
    // The helm is worn as 1 of 2, and its stack stays at 2.
    wear(alice, {{18, "arrow"}}, 29);

    comeBackAfterRestart(alice);
    EXPECT_THAT(alice.lastPacket("SendInventoryChanges").column("count"), ElementsAre(29, 2));
    const Table worn = alice.lastPacket("SendEquipment").fields;
    EXPECT_EQ(worn["EquipItem"][0][1], "helm");
    EXPECT_EQ(worn["EquipItem"][12][1], "");
    EXPECT_EQ(worn["EquipItem"][18], Table::array({"arrow", 29, -1, -1}));
    EXPECT_EQ(worn["UnequipItem"][1], true);
    EXPECT_THAT(readText("player/Alice.json"), Not(HasSubstr("tail")));
}

TEST_F(ItemsTest, ABannedItemIsTakenOffAndTheRestStays) {
    setSetting("bannedEquipmentItems", Table::array({"cursed helm"}));
    startServer();
    Client alice = join("Alice");
    wear(alice, {{0, "helm"}});
    EXPECT_THAT(alice.packets("SendEquipment"), IsEmpty());

    // The refusal concerns slot 0 alone: the server sends the equipment back with the earlier helm
    // there, and the boots from the same packet are kept.
    wear(alice, {{0, "cursed helm"}, {7, "boots"}});
    EXPECT_EQ(alice.chatText(), "You have tried wearing an item that isn't allowed!\n");
    const Value worn = alice.lastPacket("SendEquipment").fields["EquipItem"];
    EXPECT_EQ(worn[0][1], "helm");
    EXPECT_EQ(worn[7][1], "boots");
}

TEST_F(ItemsTest, AQuickKeyReplacesOnlyItsOwnSlot) {
    startServer();
    Client alice = join("Alice");
    alice.send("OnPlayerQuickKeys", {}, json(R"({"GetQuickKeyChangesSize": 2, "GetQuickKeySlot": [1, 4],
        "GetQuickKeyType": 0, "GetQuickKeyItemId": ["axe", "rope"]})"));
    // Slot 4 changes both its type and its item, while slot 1, which this packet does not name,
    // has to come back as it was.
    alice.send("OnPlayerQuickKeys", {}, json(R"({"GetQuickKeyChangesSize": 1, "GetQuickKeySlot": 4,
        "GetQuickKeyType": 1, "GetQuickKeyItemId": "heal"})"));

    comeBackAfterRestart(alice);
    EXPECT_THAT(alice.entries("SendQuickKeyChanges"),
                ElementsAre(json(R"({"slot": 1, "keyType": 0, "itemId": "axe"})"),
                            json(R"({"slot": 4, "keyType": 1, "itemId": "heal"})")));
}

}  // namespace
}  // namespace drelkan
