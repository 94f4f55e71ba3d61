/*
 * Drives the creation of records by players, from the client's packet to the store file, the
 * maker's inventory or spellbook, and the other players who need to know the record. The fixture
 * starts a server with two players, and its helpers build the packets and read back what was sent
 * or stored. Ids are made of the prefix, the store type and a counter per store, so the tests can
 * name them in advance, and the order in which records are made matters. Many tests restart or
 * kill the server to tell what was really written from what was merely remembered.
 */
#include <fmt/format.h>

#include <limits>

#include "host/exitCode.h"
#include "support/gameTest.h"

namespace drelkan {
namespace {

class GeneratedRecords : public GameTest {
protected:
    // Spawn items and the bottle requirement are switched off, so inventories hold just what a
    // test makes and brewing needs no ingredients of its own. The final forget drops the traffic
    // and file writes of the two logins, so that later counts start from nothing.
    void SetUp() override {
        setSetting("generatedRecordIdPrefix", "$made");
        setSetting("alchemySystem.require bottle", false);
        setSetting("useInstancedSpawn", false);
        setSetting("noninstancedSpawn.items", Table());
        setSetting("disallowedNameStrings", Table::array({"rude"}));
        startServer();
        alice = join("Alice");
        bob = join("Bob");
        forget();
    }

    // The count says how many records the packet describes. A plain field value applies to all of
    // them, while an array gives one value per record: quantity {2, 5} with count 2 asks for 2 of
    // the first and 5 of the second.
    static void make(const Client& maker, RecordType type, Table packet, int count = 1) {
        packet.set("GetRecordType", static_cast<int>(type));
        packet.set("GetRecordCount", count);
        maker.send("OnRecordDynamic", {}, std::move(packet));
    }

    static void brew(const Client& brewer, const std::string& name, const Value& quantity = 1, int count = 1) {
        make(brewer, RecordType::POTION,
             {{"GetRecordName", name},
              {"GetRecordQuantity", quantity},
              {"GetRecordWeight", 0.129},
              {"GetRecordEffectCount", 1},
              {"GetRecordEffectId", 75}},
             count);
    }

    // The enchantment has to go first. The client knows it under an id of its own, "mine", and the
    // item packet refers to that id, which the server replaces with the one it generated.
    static void enchant(const Client& enchanter, RecordType itemType, int quantity = 1) {
        make(enchanter, RecordType::ENCHANTMENT, {{"GetRecordId", "mine"}, {"GetRecordCharge", 40}});
        make(enchanter, itemType,
             {{"GetRecordName", "Spark"},
              {"GetRecordBaseId", "plain"},
              {"GetRecordEnchantmentId", "mine"},
              {"GetRecordQuantity", quantity}});
    }

    static void changeInventory(const Client& owner, InventoryAction action, const std::string& refId) {
        owner.send("OnPlayerInventory", {},
                   {{"GetInventoryChangesAction", static_cast<int>(action)},
                    {"GetInventoryChangesSize", 1},
                    {"GetInventoryItemRefId", refId},
                    {"GetInventoryItemCount", 1},
                    {"GetInventoryItemCharge", -1},
                    {"GetInventoryItemEnchantmentCharge", -1}});
    }

    // Keeps the order of sending and any repetition, so a record that was sent twice shows up
    // twice. Records whose id lacks the prefix of this fixture are left out.
    static Strings recordsSentTo(const Client& client) {
        Strings ids;
        for (const Table& record : client.entries("SendRecordDynamic")) {
            const std::string id = record["SetRecordId"].toString();
            if (id.starts_with("$made")) ids.push_back(id);
        }
        return ids;
    }

    // Expects that the client has been sent at least one item, for back() has no answer on an
    // empty list.
    static Table lastItemGivenTo(const Client& client) { return client.entries("SendInventoryChanges").back(); }
    Value stored(const std::string& storeType) const { return readJson("recordstore/" + storeType + ".json"); }

    // Placeholders: the members are built before the server runs, and SetUp replaces them with
    // players who have joined.
    Client alice{*this, {}, ""};
    Client bob{*this, {}, ""};
};

TEST_F(GeneratedRecords, ASpellReachesEveryoneAndComesBackToItsMakerAfterAPowerCut) {
    const Table spell = json(R"({"GetRecordName": "Glow", "GetRecordSubtype": 1, "GetRecordCost": 2,
        "GetRecordFlags": 3, "GetRecordEffectCount": 2, "GetRecordEffectId": [[41, 42]], "GetRecordEffectAttribute": 4,
        "GetRecordEffectSkill": 5, "GetRecordEffectRangeType": 6, "GetRecordEffectArea": 7,
        "GetRecordEffectDuration": 8, "GetRecordEffectMagnitudeMin": 9, "GetRecordEffectMagnitudeMax": 10})");
    // Holds compares nested entries partially too, so for the first effect just the id is checked,
    // and the shared values are checked on the second.
    const Holds theSpell(json(R"({"SetRecordId": "$made_spell_1", "SetRecordName": "Glow", "SetRecordSubtype": 1,
        "SetRecordCost": 2, "SetRecordFlags": 3, "AddRecordEffect": [{"SetRecordEffectId": 41},
        {"SetRecordEffectId": 42, "SetRecordEffectAttribute": 4, "SetRecordEffectSkill": 5,
         "SetRecordEffectRangeType": 6, "SetRecordEffectArea": 7, "SetRecordEffectDuration": 8,
         "SetRecordEffectMagnitudeMin": 9, "SetRecordEffectMagnitudeMax": 10}]})"));
    make(alice, RecordType::SPELL, spell);
    // The record must arrive before the spellbook change that names its id.
    EXPECT_THAT(alice.inbox().order, ElementsAre("SendRecordDynamic", "SendSpellbookChanges"));
    EXPECT_THAT(bob.entries("SendRecordDynamic"), ElementsAre(theSpell));

    // A kill leaves just what had already reached the files, so the record, its counter and the
    // spellbook must have been written when the spell was made.
    killServer();
    startServer();
    logIn(alice);
    EXPECT_THAT(alice.entries("SendRecordDynamic"), Contains(theSpell));
    EXPECT_THAT(alice.entries("SendSpellbookChanges"), Contains(Holds({{"spellId", "$made_spell_1"}})));

    // Spells are not reused as potions are: the same packet makes a second record. The first id in
    // the list below is the one sent at login, and the new one continues the counter that was read
    // from the file.
    make(alice, RecordType::SPELL, spell);
    EXPECT_THAT(recordsSentTo(alice), ElementsAre("$made_spell_1", "$made_spell_2"));
}

TEST_F(GeneratedRecords, APotionIsReusedWhileItIsAmongItsBrewersNewest25) {
    brew(alice, "Tonic", 3);
    EXPECT_THAT(lastItemGivenTo(alice), Holds({{"refId", "$made_potion_1"}, {"count", 3}}));
    const Value record = stored("potion")["generatedRecords"]["$made_potion_1"];
    // The weight of 0.129 is cut to two decimals, not rounded to 0.13. The quantity belongs to the
    // brewing and is kept out of the record.
    EXPECT_THAT(record, Holds({{"name", "Tonic"}, {"weight", 0.12}}));
    EXPECT_EQ(record["quantity"], Value());

    forget();
    // Records of one packet are not matched with each other, so these 24 equal potions take the
    // numbers 2 to 25. Together they cost one write of the store and one of the account.
    brew(alice, "Other", 1, 24);
    EXPECT_EQ(files.writes("recordstore/"), 1);
    EXPECT_EQ(files.writes("player/"), 1);

    restartServer();
    logIn(alice);
    // Tonic is now the oldest of Alice's newest 25, so both halves of this packet reuse it. They
    // arrive as one stack of 2 + 5 = 7, which joins the 3 she had to make 10.
    brew(alice, "Tonic", Table::array({2, 5}), 2);
    EXPECT_THAT(lastItemGivenTo(alice), Holds({{"refId", "$made_potion_1"}, {"count", 7}}));
    EXPECT_THAT(account(alice)["inventory"][1], Holds({{"refId", "$made_potion_1"}, {"count", 10}}));

    // This is number 26, which pushes Tonic out of the newest 25, so the next Tonic gets number
    // 27. Carol then gets number 28 for an equal potion, because the search covers the brewer's
    // own records.
    brew(alice, "One more");
    brew(alice, "Tonic");
    EXPECT_THAT(lastItemGivenTo(alice), Holds({{"refId", "$made_potion_27"}}));
    brew(join("Carol"), "Tonic");
    EXPECT_EQ(stored("potion")["general"]["currentGeneratedNum"], 28);
}

TEST_F(GeneratedRecords, PlayersWhoMeetGetWhatTheyLackOfEachOthersRecordsOnce) {
    brew(alice, "Tonic");
    enchant(alice, RecordType::CLOTHING);
    const Client carol = join("Carol");
    // The record is reused, so nobody is sent it now.
    brew(alice, "Tonic");
    EXPECT_THAT(recordsSentTo(carol), IsEmpty());

    forget();
    // Carol enters twice to show that the second meeting sends nothing again. Bob was online when
    // the records were made and so lacks none of them. In Carol's list the enchantment comes
    // before the clothing that names it.
    for (const Client& client : {alice, bob, carol, carol}) enter(client, "Hall");
    EXPECT_THAT(recordsSentTo(carol), ElementsAre("$made_enchantment_1", "$made_clothing_1", "$made_potion_1"));
    EXPECT_THAT(recordsSentTo(bob), IsEmpty());
}

TEST_F(GeneratedRecords, AnEnchantedItemNamesTheServersIdOfItsEnchantment) {
    // The last number is the count expected from the 20 that are asked for: a weapon may come as a
    // stack, while armor and books are cut to one.
    const std::tuple<RecordType, std::string, int> items[] = {
        {RecordType::WEAPON, "weapon", 20}, {RecordType::ARMOR, "armor", 1}, {RecordType::BOOK, "book", 1}};
    int number = 0;
    for (const auto& [type, typeName, count] : items) {
        SCOPED_TRACE(typeName);
        enchant(alice, type, 20);
        const std::string id = "$made_" + typeName + "_1";
        const std::string enchantmentId = "$made_enchantment_" + std::to_string(++number);
        EXPECT_THAT(
            bob.entries("SendRecordDynamic").back(),
            Holds({{"SetRecordId", id}, {"SetRecordBaseId", "plain"}, {"SetRecordEnchantmentId", enchantmentId}}));
        EXPECT_THAT(lastItemGivenTo(alice), Holds({{"refId", id}, {"count", count}}));
        // The enchantment's store links back to the item record that uses it, which is what keeps
        // the enchantment from being cleaned away while the item exists.
        EXPECT_EQ(stored("enchantment")["recordLinks"][enchantmentId]["records"][typeName], Table::array({id}));
        EXPECT_EQ(stored("enchantment")["generatedRecords"][enchantmentId],
                  json(R"({"subtype": 0, "cost": 0, "charge": 40, "flags": 0, "effects": []})"));
    }

    // The client's id "mine" was used up by the book before, so it no longer leads to an
    // enchantment, and the armor is stored without one.
    make(alice, RecordType::ARMOR, {{"GetRecordEnchantmentId", "mine"}});
    EXPECT_EQ(stored("armor")["generatedRecords"]["$made_armor_2"]["enchantmentId"], Value());
}

TEST_F(GeneratedRecords, ARecordGoesWhenTheServerEmptiesAndNothingUsesIt) {
    const std::string sword = "$made_weapon_1";
    // Records are cleaned when the last player has left, so both must go. Logging in again shows
    // which records each player still needs.
    const auto emptyTheServer = [&] {
        alice.disconnect();
        bob.disconnect();
        restartServer();
        logIn(alice);
        logIn(bob);
    };
    enchant(alice, RecordType::WEAPON);

    // Unused for a moment only, while it changes hands.
    changeInventory(alice, InventoryAction::REMOVE, sword);
    // The sword now belongs to Bob alone, so Alice needs neither record at her login, and Bob
    // needs the sword and the enchantment it names.
    changeInventory(bob, InventoryAction::ADD, sword);
    emptyTheServer();
    EXPECT_THAT(recordsSentTo(alice), IsEmpty());
    EXPECT_THAT(recordsSentTo(bob), ElementsAre("$made_enchantment_1", sword));

    const Table onTheFloor{
        {"GetObjectListSize", 1}, {"GetObjectRefId", sword}, {"GetObjectMpNum", 1}, {"GetObjectCount", 1}};
    bob.loadCell("Hall");
    // The cell takes over as the user of the record before Bob gives the sword up. After the
    // restart Alice learns of it by loading the cell, though nobody carries it.
    bob.send("OnObjectPlace", {"Hall"}, onTheFloor);
    changeInventory(bob, InventoryAction::REMOVE, sword);
    emptyTheServer();
    alice.loadCell("Hall");
    EXPECT_THAT(recordsSentTo(alice), ElementsAre("$made_enchantment_1", sword));

    alice.send("OnObjectDelete", {"Hall"}, onTheFloor);
    // The enchantments are cleaned before the weapons, so this one is free only the second time.
    emptyTheServer();
    emptyTheServer();
    for (const char* storeType : {"weapon", "enchantment"}) {
        // The counter stays at 1 although the stores are empty, so the id of a deleted record is
        // not handed out again.
        EXPECT_EQ(stored(storeType), json(R"({"general": {"currentGeneratedNum": 1}, "permanentRecords": {},
            "generatedRecords": {}, "recordLinks": {}, "unlinkedRecordsToCheck": []})"));
    }
}

// The store lists the cells that hold a record, and a client may carry it into any cell. Past the bound the record is
// kept for good, for a cell that is not listed may still hold it.
TEST_F(GeneratedRecords, ARecordThatLiesInAsManyCellsAsItsBoundIsKeptForGood) {
    const std::string sword = "$made_weapon_1";
    alice.disconnect();
    bob.disconnect();
    setSetting("packetBounds.most cells per generated record", 2);
    restartServer();
    logIn(alice);
    enchant(alice, RecordType::WEAPON);
    const auto onTheFloor = [&](int mpNum) {
        return Table{
            {"GetObjectListSize", 1}, {"GetObjectRefId", sword}, {"GetObjectMpNum", mpNum}, {"GetObjectCount", 1}};
    };
    // "Attic" is the same cell as "attic", so it neither takes a place in the list nor causes a
    // warning. The Cellar is the third distinct cell and exceeds the bound of 2.
    for (const auto& [cell, mpNum] : {std::pair{"Hall", 1}, {"attic", 2}, {"Attic", 3}, {"Cellar", 4}}) {
        alice.loadCell(cell);
        alice.send("OnObjectPlace", {cell}, onTheFloor(mpNum));
    }
    changeInventory(alice, InventoryAction::REMOVE, sword);
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] $made_weapon_1 lies in 2 cells, and most cells per generated record is 2; "
                         "it is kept for good, and Cellar is not listed")
                    .Times(1));
    EXPECT_EQ(stored("weapon")["recordLinks"][sword]["cells"], Table::array({"Hall", "attic"}));

    // The sword in the Cellar is left lying. The cells that are listed no longer hold one, yet
    // they stay in the list, and that keeps the record in use.
    for (const auto& [cell, mpNum] : {std::pair{"Hall", 1}, {"attic", 2}, {"Attic", 3}}) {
        alice.send("OnObjectDelete", {cell}, onTheFloor(mpNum));
    }
    // Bob stays away, so the server empties whenever Alice leaves. Two rounds give the cleaning a
    // second chance to remove the record, which it must not take.
    for (int restart = 0; restart < 2; ++restart) {
        alice.disconnect();
        restartServer();
        logIn(alice);
    }
    EXPECT_FALSE(stored("weapon")["generatedRecords"][sword].isNil());
    EXPECT_EQ(stored("weapon")["recordLinks"][sword]["cells"], Table::array({"Hall", "attic"}));
}

// Each record lists every cell that holds it in its store's file, so a first one of it in a cell grows that file: past
// the store's budget the drop is refused whole, and the store stays within it.
TEST_F(GeneratedRecords, AFirstDropOfARecordInACellCountsAgainstItsStoresBudget) {
    alice.disconnect();
    bob.disconnect();
    setSetting("packetBounds.most bytes of a record store", 3000);
    restartServer();
    logIn(alice);
    logIn(bob);
    brew(alice, "Tea");
    const std::string tea = "$made_potion_1";
    forget();
    int refused = 0;
    // The long cell names fill the store quickly: each takes at least 50 bytes, so 80 of them
    // would come to 4000, and the budget of 3000 is reached before the loop runs out. The first
    // warning ends it, which is why exactly one is expected below.
    for (int cell = 0; cell < 80 && refused == 0; ++cell) {
        const std::string name = fmt::format("Cellar {} of the long row of cellars under the hill", cell);
        alice.loadCell(name);
        alice.send(
            "OnObjectPlace", {name},
            {{"GetObjectListSize", 1}, {"GetObjectRefId", tea}, {"GetObjectMpNum", cell + 1}, {"GetObjectCount", 1}});
        refused = static_cast<int>(logLines(LogLevel::WARN).size());
    }
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre(AllOf(StartsWith("[Drelkan Core] Alice (0) sent a change that could make "
                                             "recordstore/potion.json"),
                                  EndsWith("more than most bytes of a record store (3000); discarding the packet"))));
    EXPECT_LE(readText("recordstore/potion.json").size(), 3000u);
}

TEST_F(GeneratedRecords, ADisallowedNameOrAnUnknownTypeRefusesTheWholePacket) {
    // The name "Fine" would be allowed, but it shares a packet with a forbidden one, so neither
    // spell is made. The forbidden word is found inside a longer name and whatever its case.
    make(alice, RecordType::SPELL, {{"GetRecordName", Table::array({"Fine", "Very RUDE"})}}, 2);
    EXPECT_THAT(alice.chat(), ElementsAre("You are not allowed to create a record called Very RUDE\n"));
    make(alice, static_cast<RecordType>(99), {});
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("Rejected RecordDynamic for invalid record store of type 99"));
    EXPECT_THAT(calls("SendRecordDynamic"), IsEmpty());
    EXPECT_EQ(files.writes(), 0);
}

// Every creation rewrites its store, so no packet and no account may fill it without end.
TEST_F(GeneratedRecords, RecordsBeyondTheBoundOfAPacketOrOfAnAccountAreRefusedWhole) {
    stopServer();
    setSetting("packetBounds.most records per packet", 3);
    setSetting("packetBounds.most records per account", 5);
    startServer();
    logIn(alice);
    logIn(bob);
    forget();
    const Table spells{{"GetRecordName", "Glow"}};

    make(alice, RecordType::SPELL, spells, 4);
    EXPECT_THAT(calls("SendRecordDynamic"), IsEmpty());
    EXPECT_EQ(files.writes(), 0);
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] Alice (0) sent 4 entries in one packet, more than most records per packet "
                         "(3); discarding"));

    // The second packet would bring Alice from 3 to 6. It is refused as a whole, and not filled up
    // to the bound of 5 with two of its spells. Bob's two show that the bound counts per account.
    make(alice, RecordType::SPELL, spells, 3);
    make(alice, RecordType::SPELL, spells, 3);
    make(bob, RecordType::SPELL, spells, 2);
    EXPECT_THAT(recordsSentTo(bob), SizeIs(5)) << "three of Alice's, and Bob's own";
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        Contains("[Drelkan Core] Refused 3 more from Alice (0): 3 are held, and most records per account is 5"));

    killServer();
    startServer();
    EXPECT_THAT(*account(alice)["spellbook"].table(), SizeIs(3));
    // Both accounts' spells lie in one store: 3 + 2 = 5, the same number that Bob was sent.
    EXPECT_THAT(*stored("spell")["generatedRecords"].table(), SizeIs(5));
}

// A created record is sent, effect by effect, to everyone who meets it.
TEST_F(GeneratedRecords, ARecordWithMoreEffectsThanASpellMayHaveRefusesItsPacket) {
    stopServer();
    setSetting("packetBounds.most effects per spell", 2);
    startServer();
    logIn(alice);
    logIn(bob);
    for (const RecordType type : {RecordType::SPELL, RecordType::POTION, RecordType::ENCHANTMENT}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Clears the log, so that each type has to produce the warning by itself.
        forget();
        // The first record keeps to the bound with 2 effects and the second breaks it with 3, and
        // neither is made.
        make(alice, type, {{"GetRecordName", "Glow"}, {"GetRecordEffectCount", Table::array({2, 3})}}, 2);
        EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre("[Drelkan Core] Alice (0) sent 3 entries in one packet, "
                                                          "more than most effects per spell (2); discarding"));
        EXPECT_THAT(calls("SendRecordDynamic"), IsEmpty());
    }
    // Exactly the bound is still allowed.
    make(alice, RecordType::SPELL, {{"GetRecordName", "Glow"}, {"GetRecordEffectCount", 2}}, 2);
    EXPECT_THAT(recordsSentTo(bob), SizeIs(2));
    killServer();
    startServer();
    EXPECT_THAT(*stored("spell")["generatedRecords"].table(), SizeIs(2));
}

TEST_F(GeneratedRecords, NothingMadeSendsNoEmptyChange) {
    // A negative quantity counts as nothing made. It must neither take items away nor send a
    // packet without entries, and the same goes for a packet of no records.
    brew(alice, "Tonic", -5);
    make(alice, RecordType::SPELL, {}, 0);
    EXPECT_THAT(alice.packets("SendInventoryChanges"), IsEmpty());
    EXPECT_THAT(alice.packets("SendSpellbookChanges"), IsEmpty());
    brew(alice, "Tonic", 2);
    EXPECT_THAT(alice.packets("SendInventoryChanges"), SizeIs(1));
}

TEST_F(GeneratedRecords, AbsurdNumbersReachNoFile) {
    brew(alice, "Tonic", 2);
    // Tonic is reused here, so the next record is number 2. The 50 are not subtracted either, as
    // the count of 2 after the restart shows. A weight that is not a number is stored as 0.
    brew(alice, "Tonic", -50);
    make(alice, RecordType::POTION, {{"GetRecordWeight", std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_EQ(stored("potion")["generatedRecords"]["$made_potion_2"]["weight"], 0);

    restartServer();
    logIn(alice);
    EXPECT_THAT(lastItemGivenTo(alice), Holds({{"refId", "$made_potion_1"}, {"count", 2}}));
    // Three times 9e18 is more than a 64-bit integer holds, so the sum has to be limited as well.
    // Alice has 2 already and is granted 2147483645, which fills the stack to 2147483647.
    brew(alice, "Tonic", 9e18, 3);
    EXPECT_THAT(lastItemGivenTo(alice), Holds({{"refId", "$made_potion_1"}, {"count", 2147483645}}));
    make(alice, RecordType::WEAPON, {{"GetRecordName", "Big"}, {"GetRecordQuantity", 4611686018427387904.0}});
    EXPECT_THAT(lastItemGivenTo(alice), Holds({{"refId", "$made_weapon_1"}, {"count", 2147483647}}));
    restartServer();
    // The loop walks a table inside this value, so the value needs a name that outlives the loop's
    // header.
    const Value inventory = account(alice)["inventory"];
    for (const auto& [position, stack] : *inventory.table()) EXPECT_EQ(stack["count"], 2147483647);
}

// Taken for new, a store without its counter would hand out $made_potion_1 again, the id of a record that a cell may
// still name.
TEST_F(GeneratedRecords, AStoreWithoutItsCounterStopsTheStartAndOnceMendedKeepsWhatItDoesNotKnow) {
    // Ended without a regular stop, and before the file is replaced, so that no running server
    // writes over it.
    killServer();
    const std::string records =
        R"("generatedRecords": {"$made_potion_1": {"name": "Old", "hue": 3}}, "brewery": "north")";
    // In turn: an empty object, an array, a store without its counter, and a counter that is not a
    // whole number. The refused start must leave the file as it was, for someone to mend.
    for (const std::string& damaged : {std::string("{}"), std::string("[]"), "{" + records + "}",
                                       R"({"general": {"currentGeneratedNum": 1.5}, )" + records + "}"}) {
        SCOPED_TRACE(damaged);
        writeText("recordstore/potion.json", damaged);
        EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr("recordstore/potion.json")));
        EXPECT_EQ(readText("recordstore/potion.json"), damaged);
    }
    writeText("recordstore/potion.json",
              R"({"general": {"currentGeneratedNum": 1}, "permanentRecords": {}, )" + records + "}");
    startServer();
    logIn(alice);
    brew(alice, "New");
    // New gets number 2 because the counter says that 1 is taken. The unknown members "hue" and
    // "brewery" survive the rewriting of the store that the new record causes.
    EXPECT_THAT(stored("potion"), Holds(json(R"({"brewery": "north", "generatedRecords": {
        "$made_potion_1": {"name": "Old", "hue": 3}, "$made_potion_2": {"name": "New"}}})")));
}

}  // namespace
}  // namespace drelkan
