/*
 * Checks quest item phasing: a quest item that one character takes is claimed in that character's
 * account and hidden from that character, while others can still take theirs. Deletes of world
 * objects and takes from containers both lead to claims, which are keyed by a hash of the source
 * and grouped by cell. Units that players add themselves are shared loot, which is gone once
 * somebody takes it. The tests compare what Alice and Bob are sent or can take, then often bring
 * Bob back to show that the claims were saved.
 */
#include "core/customEventHooks.h"
#include "instancing/questIndexStore.h"
#include "logic/game.h"
#include "player/base.h"
#include "records/cellPackets.h"
#include "support/hall.h"

namespace drelkan {
namespace {

using enum ContainerAction;

class Phasing : public Hall {
protected:
    // The index must be on disk before a test opens the hall. It lists just the hash of "amulet",
    // so other items count as ordinary unless a hint file names them.
    Phasing() {
        writeJson("custom/questIndex.json", Table{{"contentKey", "0123456789abcdef"},
                                                  {"indexHash", QuestIndexStore::Hash("amulet")},
                                                  {"entries", Table::array({"amulet"})}});
    }

    // Lists refIds in the order sent and keeps repeats, so a test can tell a second delete of one
    // object from a single one.
    static Values deletedFor(const Client& player) {
        Values refIds;
        for (const Table& entry : player.entries("SendObjectDelete")) refIds.push_back(entry["SetObjectRefId"]);
        return refIds;
    }

    // Between two runs of the server, as an older version would have left it.
    void rewrite(const std::string& file, const std::function<void(Table&)>& edit) {
        // The file is read after the stop and written before the start, so the edit builds on what
        // the server left and the new run loads it. Alice is not brought back here; a test that
        // needs her must log her in.
        stopServer();
        Value document = readJson(file);
        edit(*document.table());
        writeJson(file, document);
        startServer();
        bobReturns();
    }

    void storeOldStack(std::string_view stack) {
        // Gives the chest a stored record through the game first. The edit then replaces its
        // inventory with the one old stack and leaves the rest of the record as the server wrote
        // it.
        restock(alice, {holding(chest, {item("apple", 1)})});
        rewrite("cell/Hall.json", [&](Table& cell) {
            cell.subtable("objectData").subtable("9-0").set("inventory", Table::array({json(stack)}));
        });
    }

    // The capital is deliberate in effect: the index holds "amulet", so these tests also show that
    // refIds match without regard to case. Reference number 5 becomes the unique index "5-0".
    const Table amulet = preexisting("Amulet", 5);
    const Table chest = preexisting("chest", 9);
};

TEST_F(Phasing, AQuestItemInTheWorldVanishesForItsTakerAlone) {
    open();
    std::vector<std::pair<bool, std::string>> seen;
    game().customEventHooks.OnObjectDelete.registerHandler(
        [&](EventStatus& status, Pid, const std::string&, const ObjectPacket& packet) {
            // One packet from Bob reaches the hook in separate calls, because the status differs:
            // false for the claimed amulet, true for the apple that the default handler deletes.
            for (const auto& [index, object] : packet.objects)
                seen.emplace_back(status.validDefaultHandler, *object.refId);
        });
    // The client's GetObjectQuestItem flag on the apple carries no weight. The apple is not in the
    // index, so it vanishes for Alice too.
    tell(bob, "OnObjectDelete", {amulet, preexisting("apple", 6, {{"GetObjectQuestItem", true}})});
    EXPECT_THAT(deletedFor(bob), ElementsAre("Amulet", "apple"));
    EXPECT_THAT(deletedFor(alice), ElementsAre("apple"));
    EXPECT_THAT(seen, ElementsAre(std::pair(false, "Amulet"), std::pair(true, "apple")));
    EXPECT_THAT(account(bob)["questItemPhasing"]["claims"]["hall"]["qiw:" + QuestIndexStore::Hash("hall|5-0|amulet")],
                Holds(json(R"({"kind": "world", "cell": "Hall", "uniqueIndex": "5-0", "count": 1})")));

    bobReturns();
    logIn(alice);
    enter(alice, "Hall");
    EXPECT_THAT(deletedFor(bob), ElementsAre("apple", "Amulet"));
    EXPECT_THAT(deletedFor(alice), ElementsAre("apple"));
}

// A cell is its file: a claim made under one spelling holds under every other, and so do claims that older files
// kept under the spelling that made them.
TEST_F(Phasing, AQuestItemIsClaimedOnceWhateverTheSpellingOfItsCell) {
    open();
    tell(bob, "OnObjectDelete", {amulet});
    const int writes = files.writes("player/Bob");
    // The trailing space still means the same cell, so the claim is already held and the account
    // must not be written again.
    bob.send("OnObjectDelete", {"hall "}, objects({amulet}));
    EXPECT_EQ(files.writes("player/Bob"), writes) << "nothing new to claim";
    // The table is keyed by cell, so one entry means that both spellings led to the same group.
    EXPECT_THAT(*account(bob)["questItemPhasing"]["claims"].table(), SizeIs(1));

    restartServer();
    logIn(bob);
    forget();
    enter(bob, "HALL ");
    EXPECT_THAT(deletedFor(bob), ElementsAre("Amulet")) << "the claim holds under another spelling";

    rewrite("player/Bob.json", [](Table& account) {
        account.set("questItemPhasing", json(R"({"version": 2, "claims": {"hall ": {
            "qiw:)" + QuestIndexStore::Hash("hall |7-0|amulet") +
                                             R"(": {"kind": "world", "cell": "Hall ",
                "uniqueIndex": "7-0", "refId": "amulet", "count": 1}}}})"));
    });
    EXPECT_THAT(deletedFor(bob), ElementsAre("amulet")) << "an older file's claim under another spelling";
    forget();
    // The old claim's hash was built from "hall " with its space. Taking the same object again
    // must find it under "hall" rather than open a second group.
    tell(bob, "OnObjectDelete", {preexisting("amulet", 7)});
    EXPECT_THAT(*account(bob)["questItemPhasing"]["claims"].table(), SizeIs(1));
}

// Every claim is kept in the account: one pickup writes it once, and it keeps a bounded number of them.
TEST_F(Phasing, APickupOfQuestItemsWritesTheAccountOnceAndAFullAccountClaimsNoMore) {
    setSetting("packetBounds.most quest item claims per account", 3);
    open();
    const auto amulets = [](std::initializer_list<int> refNums) {
        std::vector<Table> entries;
        for (const int refNum : refNums) entries.push_back(preexisting("amulet", refNum));
        return entries;
    };
    const int before = files.writes("player/Bob");
    tell(bob, "OnObjectDelete", amulets({10, 11}));
    // Two claims, 10 and 11, share one write; saving per object would make this 2.
    EXPECT_EQ(files.writes("player/Bob") - before, 1);
    EXPECT_THAT(bob.entries("SendObjectDelete"), SizeIs(2));
    EXPECT_EQ(bob.packets().size(), 1) << "one delete for both";

    forget();
    // Two claims are held and the bound is 3. 10 is claimed already and costs nothing, 12 fills
    // the last place, and 13 and 14 are refused, so Bob sees deletes for 10 and 12.
    tell(bob, "OnObjectDelete", amulets({10, 12, 13, 14}));
    EXPECT_THAT(bob.entries("SendObjectDelete"), SizeIs(2)) << "the one taken before and one more";
    EXPECT_THAT(deletedFor(alice), IsEmpty()) << "what is refused stays for everyone";
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        Contains(HasSubstr("Refused 1 more from Bob (1): 3 are held, and most quest item claims per account is 3")));

    bobReturns();
    EXPECT_THAT(*account(bob)["questItemPhasing"]["claims"]["hall"].table(), SizeIs(3));
}

TEST_F(Phasing, ATakeOfQuestStacksWritesTheAccountOnceAndAFullAccountClaimsNoMore) {
    setSetting("packetBounds.most quest item claims per account", 2);
    open();
    // Soul and poison make stacks of the same refId separate sources, so the chest offers three
    // claims against a bound of 2.
    const Table souled{{"GetContainerItemSoul", "Rat"}};
    const Table poisoned{{"GetContainerItemPoisonId", "venom"}, {"GetContainerItemPoisonCharges", 3}};
    restock(alice, {holding(chest, {item("amulet", 1), item("amulet", 1, souled), item("amulet", 1, poisoned)})});

    const int before = files.writes("player/Bob");
    change(bob, REMOVE, holding(chest, {item("amulet", 1), item("amulet", 1, souled)}));
    EXPECT_EQ(files.writes("player/Bob") - before, 1);
    EXPECT_EQ(take(bob, chest, item("amulet", 1, poisoned)), 0) << "beyond the bound";
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr("and most quest item claims per account is 2")));

    bobReturns();
    EXPECT_THAT(*account(bob)["questItemPhasing"]["claims"]["hall"].table(), SizeIs(2));
}

// A client names the origin of its packet itself, so only the console, for whoever may use it, speaks for everyone.
TEST_F(Phasing, WhatAPlayerDroppedOrTheConsoleDeletesGoesForEveryoneAndAScriptsDeleteForItsSender) {
    open();
    live(carol).SetConsoleAllowed(true);
    // An amulet that Bob dropped is an ordinary object although its refId is in the index, so its
    // delete reaches Alice.
    tell(bob, "OnObjectPlace", {created("amulet", 1, {{"IsObjectDroppedByPlayer", true}})});
    tell(bob, "OnObjectDelete", {created("amulet", 1)});
    for (const PacketOrigin origin :
         {PacketOrigin::CLIENT_SCRIPT_LOCAL, PacketOrigin::CLIENT_SCRIPT_GLOBAL, PacketOrigin::SERVER_SCRIPT}) {
        // The amulet of the world stays phased under a script's origin. Bob is sent its delete
        // each time, and the cell's record gains no entry for "5-0".
        tell(bob, "OnObjectDelete", {amulet}, from(origin));
    }
    EXPECT_THAT(deletedFor(alice), ElementsAre("amulet"));
    EXPECT_THAT(deletedFor(bob), ElementsAre("amulet", "Amulet", "Amulet", "Amulet"));
    EXPECT_FALSE(record()["objectData"]["5-0"].isSet());

    tell(carol, "OnObjectDelete", {amulet}, from(PacketOrigin::CLIENT_CONSOLE));
    EXPECT_THAT(deletedFor(alice), ElementsAre("amulet", "Amulet"));
}

TEST_F(Phasing, LegacyHintsNameFurtherSourcesWhileAnIndexIsInForce) {
    // Entry "a" marks one object, 7-0, despite the different case of its cell and refId. "b" lacks
    // a unique index and "c" is no table; neither may stop the valid hint from working.
    writeText("custom/TOLV_quest_items.json",
              R"({"a": {"cell": "HALL", "uniqueIndex": "7-0", "refId": "Note"}, "b": {"cell": "Hall"}, "c": 3})");
    open();
    tell(bob, "OnObjectDelete", {preexisting("note", 7), preexisting("note", 8)});
    EXPECT_THAT(deletedFor(alice), SizeIs(1));

    // Without an index the hints lapse too. Note 7 and the amulet now go for everyone, which
    // brings Alice from 1 delete to 3.
    game().modules.feature<QuestIndexStore>().Reset();
    tell(bob, "OnObjectDelete", {preexisting("note", 7), amulet});
    EXPECT_THAT(deletedFor(alice), SizeIs(3));
}

TEST_F(Phasing, EveryCharacterTakesAStackOnce) {
    open();
    const Table souled{{"GetContainerItemSoul", "Rat"}};
    restock(alice, {holding(chest, {item("amulet", 3), item("amulet", 1, souled)})});
    EXPECT_EQ(take(bob, chest, item("amulet", 2)), 2);
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("amulet", 1), Stack("amulet", 1)));
    // Bob has claimed 2 of 3, so a request for 5 yields the 1 that is left to him.
    EXPECT_EQ(take(bob, chest, item("amulet", 5)), 1);
    EXPECT_EQ(take(bob, chest, item("amulet", 1, souled)), 1);
    EXPECT_THAT(contentsSeenBy(alice), ElementsAre(Stack("amulet", 3), Stack("amulet", 1)));
    // The source is described by cell, unique index, refId and the item's state, with names in
    // lower case: the soul "Rat" enters the hash as "rat".
    const std::string sourceId = "qic:" + QuestIndexStore::Hash("hall|9-0|amulet|-1|-1.000|rat||0");
    EXPECT_EQ(account(bob)["questItemPhasing"]["claims"]["hall"][sourceId]["count"], 1);

    // What has been marked stays phased without the index.
    killServer();
    removeFile("custom/questIndex.json");
    startServer();
    bobReturns();
    EXPECT_THAT(contentsSeenBy(bob), IsEmpty());
    EXPECT_EQ(take(bob, chest, item("amulet", 1)), 0);
    logIn(alice);
    enter(alice, "Hall");
    // Bob's claims took nothing from the stored stack, so Alice still gets all 3.
    EXPECT_EQ(take(alice, chest, item("amulet", 3)), 3);
}

TEST_F(Phasing, WhatAPlayerAddsToASourceIsSharedLoot) {
    open();
    restock(alice, {holding(chest, {item("amulet", 1)})});
    change(alice, ADD, holding(chest, {item("amulet", 2)}));
    // Bob gets his own 1 and the 2 that Alice added. Those 2 are then gone, and Alice sees just
    // the 1 that is hers.
    EXPECT_EQ(take(bob, chest, item("amulet", 3)), 3);
    EXPECT_THAT(contentsSeenBy(alice), ElementsAre(Stack("amulet", 1)));
}

TEST_F(Phasing, AScriptAddsOnlyItsOwnUnitsToTheShare) {
    setSetting("synchronizedClientScriptIds", Table::array({"ChestWard"}));
    open();
    change(alice, ADD, holding(chest, {item("amulet", 5)}));
    change(alice, ADD, holding(chest, {item("amulet", 1)}),
           with(from(PacketOrigin::CLIENT_SCRIPT_LOCAL), {{"GetObjectListClientScript", "ChestWard"}}));
    // The stack holds 6: 5 added by hand and 1 by the script. Bob takes them all, after which
    // Alice can get only the script's 1.
    EXPECT_EQ(take(bob, chest, item("amulet", 6)), 6);
    EXPECT_EQ(take(alice, chest, item("amulet", 6)), 1);
}

// A client names the origin and the script of its packet itself. A quest item that it says a script put in is there
// for every character only from a script that the server knows, or from a console that the sender may use. Otherwise
// it is what a player puts in by hand: shared loot that one character takes, so that no claimed origin copies it.
TEST_F(Phasing, OnlyAScriptThatTheServerKnowsOrAConsoleStocksAQuestItemForEveryCharacter) {
    using enum PacketOrigin;
    setSetting("synchronizedClientScriptIds", Table::array({"ChestWard"}));
    setSetting("playerStartupScripts", Table::array({"Welcome"}));
    // With the console closed by default, Alice's own permission on the next line is what lets the
    // console case stock for everyone.
    setSetting("allowConsole", false);
    open();
    live(alice).SetConsoleAllowed(true);
    struct Case {
        PacketOrigin origin;
        const char* script;
        bool isForEveryone;
    };
    int refNum = 20;
    // Origin and script must fit together. ChestWard, a synchronized script, counts as a local
    // script but not as gameplay or a server script, and Welcome, a startup script, counts as a
    // global or server script. Names match in any case.
    for (const auto& [origin, script, isForEveryone] : {
             Case{CLIENT_GAMEPLAY, "ChestWard", false},
             {CLIENT_DIALOGUE, "", false},
             {SERVER_SCRIPT, "ChestWard", false},
             {CLIENT_SCRIPT_LOCAL, "", false},
             {CLIENT_SCRIPT_GLOBAL, "Curse", false},
             {CLIENT_SCRIPT_LOCAL, "chestward", true},
             {CLIENT_SCRIPT_GLOBAL, "Welcome", true},
             {SERVER_SCRIPT, "Welcome", true},
             {CLIENT_CONSOLE, "", true},
         }) {
        SCOPED_TRACE(fmt::format("{} {}", static_cast<int>(origin), script));
        // A new box for each case, from 21 on, keeps earlier claims and leftovers out of the
        // result.
        const Table box = preexisting("box", ++refNum);
        change(alice, ADD, holding(box, {item("amulet", 1)}),
               with(from(origin), {{"GetObjectListClientScript", script}}));
        EXPECT_EQ(take(bob, box, item("amulet", 1)), 1);
        // Bob gets his amulet either way. Alice's take tells the cases apart: shared loot is gone
        // by now, a phased unit is still there for her.
        EXPECT_EQ(take(alice, box, item("amulet", 1)), isForEveryone ? 1 : 0);
    }
}

TEST_F(Phasing, ADropOntoAStackOfAnOlderFileDoesNotJoinItsShare) {
    open();
    for (const char* stack : {
             R"({"refId": "amulet", "count": 1, "charge": -1, "enchantmentCharge": -1, "soul": ""})",
             R"({"refId": "amulet", "count": 1, "charge": -1, "enchantmentCharge": -1, "soul": "",
                 "questPhaseEligible": true})",
         }) {
        storeOldStack(stack);
        change(bob, ADD, holding(chest, {item("amulet", 2)}));
        // An old stack has no questPhaseCount, so its whole count, 1, is the phased share, with or
        // without the eligible mark. Bob's 2 merge into the stack and raise the count to 3 but not
        // the share.
        EXPECT_THAT(stored("9-0")["inventory"][1], Holds({{"count", 3}, {"questPhaseCount", 1}})) << stack;
        // Storing the stack restarted the server, and the next round needs Alice in the hall to
        // restock the chest.
        logIn(alice);
        enter(alice, "Hall");
    }
}

TEST_F(Phasing, ClaimsOfTheOlderLayoutAreKept) {
    open();
    restock(alice, {holding(chest, {item("amulet", 3)})});
    rewrite("player/Bob.json", [](Table& account) {
        account.set("questItemPhasing", json(R"({"version": 1, "claims": {
            "a": {"kind": "world", "cell": "HALL", "uniqueIndex": "5-0", "refId": "amulet"},
            "b": {"kind": "world", "cell": "Hall", "uniqueIndex": "nowhere", "refId": "amulet"},
            "c": {"cell": "Hall", "uniqueIndex": "9-0", "refId": "Amulet", "charge": "full"},
            "d": {"cell": "Hall", "uniqueIndex": "9-0", "refId": "amulet", "charge": "-0.5", "count": "2"},
            "e": {"kind": "world", "uniqueIndex": "6-0", "refId": "ring"}}})"));
    });
    EXPECT_THAT(deletedFor(bob), ElementsAre("amulet"));
    // Claims for 2 of the 3 amulets carry over, so 1 is left for Bob. Malformed charges and a
    // count given as text must not make him lose them.
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("amulet", 1)));
    const Value section = account(bob)["questItemPhasing"];
    EXPECT_EQ(section["version"], 2);
    // The flat list is regrouped by cell: "HALL" and "Hall" both end up under "hall", while "e"
    // names no cell and so has no place there.
    EXPECT_EQ(section["claims"]["hall"].table()->size(), 3);
}

}  // namespace
}  // namespace drelkan
