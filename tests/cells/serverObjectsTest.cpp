/*
 * Changes cells through the functions a script would use: creating and deleting objects, running
 * console commands, repeating actions on a timer and resetting cells. Each test compares the
 * packets clients receive with what is left in the cell and record store files. Much of it
 * concerns cells that nobody has loaded, where a change has to reach the file at once. In an index
 * such as 0-2 the first number belongs to content objects and the second to those created by the
 * server.
 */
#include <cmath>

#include "cellTest.h"
#include "core/config.h"
#include "host/vantor.h"
#include "logic/dataTableBuilder.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "recordstore/base.h"

namespace drelkan {
namespace {

using dataTableBuilder::BuildObjectData;

class ServerObjects : public CellTest {
protected:
    void SetUp() override { startServer(); }

    std::vector<UniqueIndex> create(const std::string& cell, const std::vector<ObjectToCreate>& objects,
                                    Creation creation = Creation::Place) {
        // The event runs before asScript() returns, so the local list is filled by the time it is
        // handed back.
        std::vector<UniqueIndex> created;
        asScript([&] { created = logic().CreateObjects(cell, objects, creation); });
        return created;
    }

    void remove(const std::string& cell, UniqueIndex uniqueIndex) {
        asScript([&] { logic().DeleteObjectForEveryone(cell, uniqueIndex); });
    }

    // The id is reserved and its record saved before any object uses it, because objects with an
    // unknown generated id are not created.
    std::string generatePotion() {
        BaseRecordStore& store = *game().recordStores.find(RecordType::POTION);
        std::string id = store.GenerateRecordId();
        store.SaveGeneratedRecords({{id, Table{{"name", "Brew"}}}});
        return id;
    }

    // Reads the file, so a link that exists only in memory does not count.
    Value cellsUsing(const std::string& id) const {
        return readJson("recordstore/potion.json")["recordLinks"][id]["cells"];
    }

    const Location spot{1, 2, 3, 0, 0, 0.5};
};

TEST_F(ServerObjects, CreatedItemsReachEveryoneInOnePacketAndLaterVisitorsWhole) {
    Client alice = join("Alice");
    const std::string unknownRecord = game().config.generatedRecordIdPrefix + "_nothing_1";
    // Two of the four cannot be made: one has a generated id without a record, the other a
    // position that is not a number. They are skipped without taking a number, so the gem becomes
    // 0-1 and the apple 0-2.
    EXPECT_THAT(create("Hall", {{BuildObjectData("gem", 5, 30, 12.5, "rat"), spot},
                                {BuildObjectData(unknownRecord), spot},
                                {BuildObjectData("pear"), {NAN, 0, 0, 0, 0, 0}},
                                {BuildObjectData("apple"), spot}}),
                ElementsAre(UniqueIndex{0, 1}, UniqueIndex{0, 2}));

    const auto bothItems = ElementsAre(Holds({{"SetObjectMpNum", 1},
                                              {"SetObjectCount", 5},
                                              {"SetObjectCharge", 30},
                                              {"SetObjectEnchantmentCharge", 12.5},
                                              {"SetObjectSoul", "rat"},
                                              {"SetObjectPosition", Table::array({1, 2, 3})}}),
                                       Holds({{"SetObjectMpNum", 2}, {"SetObjectRefId", "apple"}}));
    EXPECT_THAT(alice.lastPacket("SendObjectPlace").entries, bothItems);
    // The host is told the highest number given out, once the batch is done.
    EXPECT_THAT(calls("SetCurrentMpNum").back(), ElementsAre(2));
    // The cell was loaded only for this change and must not stay behind. A count of 1 is left out
    // of the file.
    EXPECT_FALSE(logic().IsCellLoaded("Hall"));
    EXPECT_TRUE(storedObject("Hall", "0-2")["count"].isNil());

    // After a kill only what was already on disk is left. It must hold both items and the number
    // last used, so the rat below becomes 0-3.
    killServer();
    startServer();
    logIn(alice);
    alice.loadCell("Hall");
    EXPECT_THAT(alice.entries("SendObjectPlace"), bothItems);
    // A spawned creature is also entered as an actor, which a placed item is not.
    EXPECT_THAT(create("Hall", {{BuildObjectData("rat"), spot}}, Creation::Spawn), ElementsAre(UniqueIndex{0, 3}));
    EXPECT_THAT(alice.entries("SendObjectSpawn"), ElementsAre(Holds({{"SetObjectRefId", "rat"}})));
    EXPECT_THAT(cellFile("Hall")["packets"], Holds(json(R"({"spawn": ["0-3"], "actorList": ["0-3"]})")));
}

TEST_F(ServerObjects, OneCreationSyncsTheCellFileOnceWhetherTheCellIsNewStoredOrLoaded) {
    Client alice = join("Alice");
    const std::string potion = generatePotion();
    // The passes build on each other: the first creates the file, the second finds it, and the
    // third works on a cell Alice holds. The counts start anew each time, so two objects and a
    // record link must share one synced write.
    for (const std::string_view state : {"new", "stored", "loaded"}) {
        if (state == "loaded") alice.loadCell("Hall");
        forget();
        create("Hall", {{BuildObjectData(potion), spot}, {BuildObjectData("apple"), spot}});
        EXPECT_EQ(files.writes("cell/"), 1) << state;
        EXPECT_EQ(files.syncedWrites("cell/"), 1) << state;
    }
}

TEST_F(ServerObjects, AGeneratedRecordPrecedesItsObjectsAndStaysLinkedWhileOneIsLeft) {
    Client alice = join("Alice");
    alice.loadCell("Hall");
    const std::string potion = generatePotion();
    forget();
    create("Hall", {{BuildObjectData(potion), spot}, {BuildObjectData(potion), spot}});
    // A client needs the record before an object that uses it.
    EXPECT_THAT(alice.inbox().order, ElementsAre("SendRecordDynamic", "SendObjectPlace"));

    const auto pickUp = [&](int mpNum) {
        alice.send("OnObjectDelete", {"Hall"}, objects({{{"GetObjectRefId", potion}, {"GetObjectMpNum", mpNum}}}));
    };
    // Two potions use the record. Picking up one leaves the link in place; only the second removes
    // the cell from it.
    pickUp(1);
    EXPECT_EQ(cellsUsing(potion), Table::array({"Hall"}));
    pickUp(2);
    EXPECT_NE(cellsUsing(potion), Table::array({"Hall"}));
}

TEST_F(ServerObjects, AContentObjectDeletedForEveryoneStaysDeletedEvenWithNobodyOnline) {
    create("Hall", {{BuildObjectData("apple"), spot}});
    // Object 7-0 comes from the content files, so its deletion has to be remembered. Object 0-1
    // was created here and can simply vanish.
    remove("Hall", {7, 0});
    remove("Hall", {0, 1});
    EXPECT_THAT(callOrder({"SendObjectPlace", "SendObjectDelete"}), IsEmpty());

    Client alice = join("Alice");
    Client bob = join("Bob");
    alice.loadCell("Hall");
    lockDoor(alice, "Hall");
    remove("Hall", {11, 0});
    // This deletion is meant for Alice alone and is not stored, so 12 is absent after the restart.
    // Object 11 was locked before it was deleted for everyone, and its lock must go with it, or
    // Bob would be sent a lock for an object that is gone.
    asScript([&] { logic().DeleteObjectForPlayer(alice.pid, "Hall", {12, 0}); });
    EXPECT_THAT(alice.lastPacket("SendObjectDelete").column("SetObjectRefNum"), ElementsAre(12));
    EXPECT_THAT(bob.entries("SendObjectDelete"), ElementsAre(Holds({{"SetObjectRefNum", 11}})));

    restartServer();
    logIn(bob);
    bob.loadCell("Hall");
    EXPECT_THAT(bob.lastPacket("SendObjectDelete").column("SetObjectRefNum"), ElementsAre(7, 11));
    EXPECT_THAT(bob.packets("SendObjectPlace"), IsEmpty());
    EXPECT_THAT(bob.packets("SendObjectLock"), IsEmpty());
}

TEST_F(ServerObjects, OrdersReachAndAreQueuedForExactlyThoseWhoAreMeant) {
    Client alice = join("Alice");
    Client bob = join("Bob");
    Client atLogin = connect("Carol");
    asScript([&] {
        // The false sends the order to Alice only, one entry for each lever; the true sends tgm to
        // everyone. Alice therefore gets three entries and Bob one, aimed at himself. Carol, still
        // at the login, has tgm queued too.
        const UniqueIndex levers[] = {{7, 0}, {0, 3}};
        logic().RunConsoleCommandOnObjects(alice.pid, "unlock", "Hall", levers, false);
        logic().RunConsoleCommandOnPlayer(alice.pid, "tgm", true);
        logic().ActivateObjectForPlayer(bob.pid, "Hall", {7, 0});
    });

    EXPECT_THAT(logLines(), Contains("Running unlock in cell Hall on object(s) 7-0, 0-3"));
    EXPECT_THAT(alice.entries("SendConsoleCommand"), SizeIs(3));
    EXPECT_THAT(bob.entries("SendConsoleCommand"), ElementsAre(Holds({{"SetPlayerAsObject", valueOf(alice.pid)}})));
    EXPECT_THAT(live(alice).consoleCommandsQueued, ElementsAre("unlock", "tgm"));
    EXPECT_THAT(live(atLogin).consoleCommandsQueued, ElementsAre("tgm"));
    EXPECT_THAT(alice.packets("SendObjectActivate"), IsEmpty());
    EXPECT_THAT(bob.entries("SendObjectActivate"),
                ElementsAre(Holds({{"SetObjectRefNum", 7}, {"SetObjectActivatingPid", valueOf(bob.pid)}})));
}

TEST_F(ServerObjects, ALoopRunsItsCountAndNeverOnTheNextHolderOfThePid) {
    Client alice = join("Alice");
    enter(alice, "Hall", {{"GetPosX", 40}});
    const auto startLoop = [&](int index, std::optional<Creation> creation, int count) {
        Vantor& vantor = game().vantor;
        const TimerId timer = vantor.CreateTimerEx("OnObjectLoopTimeExpiration", 100, "i", Values{index});
        // The entry is stored between creating the timer and starting it, as it needs the timer's
        // id and must be there when the timer runs out. It keeps the name next to the pid, which
        // alone cannot tell a later player from Alice. Without a creation kind the loop runs the
        // console command.
        logic().objectLoops[index] = {creation, timer, 100, count, alice.pid, "Alice", "tgm", "rat"};
        vantor.StartTimer(timer);
    };
    startLoop(1, Creation::Spawn, 2);
    startLoop(2, std::nullopt, 50);
    forget();

    // In 350 ms the timers run out three times, at 100, 200 and 300. The spawning loop stops at
    // its count of two, while the other has used three of its 50.
    wait(350);
    EXPECT_THAT(alice.packets("SendObjectSpawn"), SizeIs(2));
    EXPECT_THAT(alice.packets("SendConsoleCommand"), SizeIs(3));
    EXPECT_EQ(storedObject("Hall", "0-2")["location"]["posX"], 40);

    alice.disconnect();
    // Bob takes over the pid while Alice's second loop still has runs left. It must end, not carry
    // on with him.
    const Client successor(*this, alice.pid, "Bob");
    signUp(successor);
    successor.forget();
    wait(350);
    EXPECT_THAT(successor.packets("SendConsoleCommand"), IsEmpty());
    EXPECT_THAT(logic().objectLoops, IsEmpty());
}

TEST_F(ServerObjects, AResetOfACellThatNobodyHasLoadedClearsItsFileAndLinks) {
    Client alice = join("Alice");
    Client bob = join("Bob");
    const std::string potion = generatePotion();
    create("Hall", {{BuildObjectData(potion), spot}});
    forget();

    asScript([&] { logic().ResetCell(alice.pid, "Hall"); });
    EXPECT_THAT(alice.chat(), ElementsAre("Resetting cell Hall\n"));
    EXPECT_THAT(bob.entries("SendCellReset"), ElementsAre(Holds({{"cellDescription", "Hall"}})));
    EXPECT_THAT(readText("cell/Hall.json"), Not(HasSubstr("0-1")));
    // The potion's link goes along with the object, or the record would still count as used in the
    // Hall.
    EXPECT_NE(cellsUsing(potion), Table::array({"Hall"}));
    EXPECT_FALSE(logic().IsCellLoaded("Hall"));
}

TEST_F(ServerObjects, AfterAResetALoadedCellAsksAgainAndStillHandsItsAuthorityOver) {
    Client alice = join("Alice");
    Client bob = join("Bob");
    alice.loadCell("Hall");
    reportEmptyCell(alice, "Hall");
    drop(alice, "Hall", 1);
    alice.send("OnActorDeath", {"Hall"}, actors({{{"GetActorRefId", "rat"}, {"GetActorRefNum", 5}}}));
    // The reference is used again after the reset, so the loaded cell has to be emptied in place,
    // not replaced by a new one.
    const BaseCell& hall = *game().loadedCells.find("Hall");
    ASSERT_THAT(hall.unusableContainerUniqueIndexes, SizeIs(1));

    asScript([&] { logic().ResetCell(alice.pid, "Hall"); });
    EXPECT_THAT(hall.unusableContainerUniqueIndexes, IsEmpty());

    bob.forget();
    bob.loadCell("Hall");
    // The dropped apple is gone, and since the reset also forgot the actors, the arriving client
    // is sent a new request for them.
    EXPECT_THAT(bob.packets("SendObjectPlace"), IsEmpty());
    EXPECT_THAT(bob.packets("SendActorList"), SizeIs(1));
    // Alice held the authority when the cell was reset. Her leaving must still pass it to Bob, the
    // one visitor left.
    alice.unloadCell("Hall");
    EXPECT_EQ(authoritySeenBy(bob), bob.pid);
}

}  // namespace
}  // namespace drelkan
