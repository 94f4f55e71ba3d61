/*
 * Drives a server through simulated clients and checks that an account heading for an interior
 * with private instances ends up in its own copy. The tests send packets and then compare what the
 * client was sent, the live player and the saved account. These can differ for a while, because a
 * redirect goes out before the client reports its arrival. Where only the reaction to one step
 * counts, forget() clears the earlier packets first. A setting changed while the server runs is
 * followed by a wait of 3000 ms before a test relies on it.
 */
#include "cell/base.h"
#include "instancing/privateCellInstances.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "player/base.h"
#include "quests/serverQuestSystem.h"
#include "support/hall.h"
#include "world/base.h"

namespace drelkan {
namespace {

const std::string house = "Balmora, Caius Cosades' House";
const std::string alicesHouse = house + " - Instance for Alice";

class PrivateCopies : public GameTest {
protected:
    static Values recordsOf(const Client& player) {
        Values names;
        for (const Table& record : player.entries("SendRecordDynamic")) names.push_back(record["SetRecordName"]);
        return names;
    }
    static Value cellSentTo(const Client& player) { return player.lastPacket("SendCell").fields["SetCell"]; }
    // The arguments of SetPos count from 1, so this is X: a report with GetPosX 12 that is
    // redirected gives 12 here.
    static Value xSentTo(const Client& player) { return player.lastPacket("SendPos").fields["SetPos"][1]; }

    static std::size_t noticesOf(const Client& player) {
        return std::ranges::count_if(
            player.dialogs(), [](const ShownDialog& dialog) { return contains(dialog.label, "private instance"); });
    }

    // Joins and disconnects once so that an account file exists, then rewrites that file while she
    // is offline. The returned client can log in again and is then placed from the edited record.
    // The server is already running afterwards, so callers must not start it again.
    Client aliceWhoLeftFrom(const std::string& cell) {
        startServer();
        const Client alice = join("Alice");
        alice.disconnect();
        Value record = account(alice);
        record.table()->set("location",
                            Table{{"cell", cell}, {"posX", 70}, {"posY", 0}, {"posZ", 0}, {"rotX", 0}, {"rotZ", 2}});
        // One route for the house that leads to the wrong place and one that has nothing to do
        // with it. A login has to correct the first and leave the second alone.
        record.table()->set("destinationOverrides", Table{{house, "Elsewhere"}, {"Inn", "Cellar"}});
        writeJson("player/Alice.json", record);
        return alice;
    }
};

TEST_F(PrivateCopies, DoorsLeadEveryAccountIntoItsOwnCopy) {
    startServer();
    // Bob joins fully, while Alice is connected but has not yet given her password. Her copy's
    // record must reach her even at this stage.
    const Client bob = join("Bob"), alice = connect("Alice");
    EXPECT_THAT(alice.entries("SendRecordDynamic"),
                Contains(Holds({{"SetRecordName", alicesHouse}, {"SetRecordBaseId", house}})));
    EXPECT_THAT(recordsOf(bob), IsEmpty());

    alice.answer(usualPassword);
    // A route of the world itself, set before her character is finished, so that it has to be part
    // of the list she is sent then.
    game().worldInstance.data.destinationOverrides["Inn"] = "Cellar";
    alice.send("OnPlayerEndCharGen");
    // The world's routes and then her own, but none of Bob's.
    const auto ownRoute = Holds({{"oldCellDescription", house}, {"newCellDescription", alicesHouse}});
    EXPECT_THAT(alice.lastPacket("SendWorldDestinationOverride").entries,
                ElementsAre(Holds({{"oldCellDescription", "Inn"}}), ownRoute, ownRoute));
    EXPECT_EQ(account(alice)["destinationOverrides"][house], alicesHouse);
}

TEST_F(PrivateCopies, AnyOtherWayInIsRedirectedAndNotSaved) {
    startServer();
    const Client alice = join("Alice");
    enter(alice, "Street");
    // The shared cell, another case of it, Bob's copy, and even her own copy in capitals are all
    // redirected. Just the exact name in the enter() call after the loop counts as an arrival.
    for (const std::string& cell : {house, toLower(house), house + " - Instance for Bob", toUpper(alicesHouse)}) {
        alice.forget();
        alice.report("OnPlayerCellChange", {{"GetCell", cell}, {"GetPosX", 12}});
        EXPECT_THAT(alice.inbox().order, ElementsAre("SendCell", "SendPos"));
        EXPECT_EQ(cellSentTo(alice), alicesHouse);
        // The position she reported is kept: she changes cell, not coordinates.
        EXPECT_EQ(xSentTo(alice), 12);
        // The redirect alone saves nothing. Until her client reports the copy, the account still
        // says Street.
        EXPECT_EQ(account(alice)["location"]["cell"], "Street");
    }
    enter(alice, alicesHouse);
    EXPECT_EQ(account(alice)["location"]["cell"], alicesHouse);
}

// New characters begin in a copy of the spawn cell that is theirs alone, though it has no definition.
TEST_F(PrivateCopies, AnotherAccountsSpawnCopyLeadsToOnesOwn) {
    const std::string office = "Seyda Neen, Census and Excise Office";
    startServer();
    const Client bob = join("Bob"), alice = join("Alice");
    enter(bob, office + " - Instance for Bob");
    enter(alice, "Street");
    // These vary the punctuation, the case of the suffix and the white space at the end. Each must
    // still be recognized as a copy of the office that belongs to someone else.
    for (const std::string& cell :
         Strings{office + " - Instance for Bob", "Seyda Neen. Census and Excise Office - instance FOR Bob",
                 toUpper(office) + " - Instance for Bob "}) {
        SCOPED_TRACE(cell);
        alice.forget();
        alice.report("OnPlayerCellChange", {{"GetCell", cell}, {"GetPosX", 12}});
        EXPECT_EQ(live(alice).data.location.cell, "Street");
        EXPECT_EQ(cellSentTo(alice), office + " - Instance for Alice");
        EXPECT_EQ(xSentTo(alice), 12);
    }
    // The shared cell is no copy.
    enter(alice, office);
    EXPECT_EQ(live(alice).data.location.cell, office);
    // She is where she was sent.
    alice.report("OnPlayerCellChange", {{"GetCell", office + " - Instance for Bob"}});
    restartServer();
    EXPECT_EQ(account(alice)["location"]["cell"], office + " - Instance for Alice");
}

// Bob's copy has his gold in it. However it is spelled, it is his: nobody else is let in, sent its objects or given
// what is in it, whether its client claims to act by hand, by script or by console.
TEST_F(PrivateCopies, NoSpellingOfAnotherAccountsCopyOpensItToAnyoneElse) {
    startServer();
    const Client bob = join("Bob"), alice = join("Alice");
    // With console use allowed, a refusal of the console packet below can't be put down to a
    // missing permission. It has to come from the cell being Bob's.
    live(alice).SetConsoleAllowed(true);
    const std::string bobsHouse = house + " - Instance for Bob";
    const Table chest = preexisting("chest", 9);
    enter(bob, bobsHouse);
    // As a reply to a request, Bob's client states what the chest holds, which puts 5000 gold on
    // record for the cell.
    bob.send("OnContainer", {bobsHouse},
             objects({holding(chest, {item("gold_001", 5000)})},
                     {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::REPLY_TO_REQUEST)}}));
    const Table taking = objects({holding(chest, {item("gold_001", 5000)})},
                                 {{"GetObjectListAction", static_cast<int>(ContainerAction::REMOVE)}});

    for (const std::string& spelling :
         Strings{bobsHouse, "Balmora. Caius Cosades' House - Instance for Bob", toUpper(bobsHouse) + " ",
                 "Balmora, Caius Cosades' House - Instance for Bob."}) {
        SCOPED_TRACE(spelling);
        alice.forget();
        alice.report("OnPlayerCellChange", {{"GetCell", spelling}});
        EXPECT_EQ(cellSentTo(alice), alicesHouse);
        alice.forget();
        // Goes on as if her client had ignored the redirect: it loads the cell under this spelling
        // and then tries to take the gold.
        alice.loadCell(spelling);
        for (const PacketOrigin origin :
             {PacketOrigin::CLIENT_GAMEPLAY, PacketOrigin::CLIENT_SCRIPT_LOCAL, PacketOrigin::CLIENT_CONSOLE}) {
            alice.send("OnContainer", {spelling}, with(taking, from(origin)));
        }
        // Neither the loading nor any of the three attempts may be answered, since a reply could
        // reveal or hand over what is in the chest.
        EXPECT_THAT(alice.packets(), IsEmpty());
        EXPECT_FALSE(live(bob).cellsLoaded.empty());
    }
    // Her attempts must leave no trace in the loaded cell: Bob is its one visitor and still holds
    // authority over it.
    EXPECT_EQ(game().loadedCells.find(bobsHouse)->visitors, std::vector{bob.pid});
    EXPECT_EQ(game().loadedCells.find(bobsHouse)->GetAuthority(), bob.pid);

    // Nor is it reset while he is away.
    bob.unloadCell(bobsHouse);
    enter(bob, "Street");
    // Three hours in milliseconds (3 * 3600 * 1000 = 10800000), with nobody in the cell.
    wait(3 * 3600 * 1000);
    restartServer();
    EXPECT_EQ(cellFile(bobsHouse)["objectData"]["9-0"]["inventory"][1]["count"], 5000);
}

TEST_F(PrivateCopies, ACopyThatAReloadAddedIsSentBeforeAnyoneIsLedThere) {
    startServer();
    const Client alice = join("Alice"), bob = join("Bob");
    bob.disconnect();
    // Bob is connected again but has not answered for his password, so the reload finds him
    // between connecting and logging in. He must still get the new record, as checked at the end.
    bob.connect();
    setSetting("privateCellInstances.vault", Table{{"baseCellDescription", "Vault"}});
    wait(3000);
    forget();

    alice.report("OnPlayerCellChange", {{"GetCell", "Vault"}});
    // The record has to come first, because the client can't be sent to a cell it has not been
    // told of.
    EXPECT_THAT(alice.inbox().order, ElementsAre("SendRecordDynamic", "SendCell", "SendPos"));
    EXPECT_THAT(recordsOf(alice), ElementsAre("Vault - Instance for Alice"));
    enter(alice, "Vault - Instance for Alice");
    EXPECT_THAT(alice.dialogs(), IsEmpty());

    bob.answer(usualPassword);
    EXPECT_THAT(recordsOf(bob), Contains("Vault - Instance for Bob"));
}

TEST_F(PrivateCopies, ALoginInsideOutlastsTheClientsStalePackets) {
    const Client alice = aliceWhoLeftFrom(house);
    logIn(alice);
    // The saved location names the shared house, yet the login places her in her copy.
    EXPECT_EQ(cellSentTo(alice), alicesHouse);
    EXPECT_EQ(noticesOf(alice), 1);
    EXPECT_EQ(account(alice)["destinationOverrides"], (Table{{house, alicesHouse}, {"Inn", "Cellar"}}));

    wait(15000);
    alice.forget();
    // Long after the login the client still reports a cell it was not sent to. This is taken as a
    // leftover, and she is sent to her copy once more, record included.
    alice.report("OnPlayerCellChange", {{"GetCell", "0, 0"}, {"GetPosX", 1}});
    EXPECT_THAT(alice.inbox().order, ElementsAre("SendRecordDynamic", "SendCell", "SendPos"));
    EXPECT_EQ(cellSentTo(alice), alicesHouse);

    alice.forget();
    // The right cell at last, but with the client's own position. She is put back to X 70, and the
    // saved X 70 and rotation 2 are not overwritten by 2 and 0.
    enter(alice, alicesHouse, {{"GetPosX", 2}, {"GetRotZ", 0}});
    EXPECT_EQ(xSentTo(alice), 70);
    EXPECT_THAT(account(alice)["location"], Holds({{"cell", alicesHouse}, {"posX", 70}, {"rotZ", 2}}));
    // Her arrival has ended the hold, so an ordinary move is accepted again.
    enter(alice, "Street");
    EXPECT_EQ(account(alice)["location"]["cell"], "Street");
}

TEST_F(PrivateCopies, ALoginThatIsNeverConfirmedLetsGo) {
    const Client alice = aliceWhoLeftFrom(alicesHouse);
    logIn(alice);
    // The previous test still finds the hold in force after 15000 ms. Here no arrival is ever
    // reported, and after 16000 ms she must be free to go elsewhere, or a client that never
    // confirms would be stuck.
    wait(16000);
    enter(alice, "Street");
    EXPECT_EQ(account(alice)["location"]["cell"], "Street");
}

TEST_F(PrivateCopies, TheNoticeComesOncePerConnectionUnlessAlwaysWanted) {
    startServer();
    const Client alice = join("Alice");
    // Enters the copy twice on one connection and returns how many notices were shown. It then
    // logs in anew, so that the next call starts on a fresh connection.
    const auto enterTwice = [&] {
        // c_str() gives the list a single element type; a std::string beside the literals would
        // keep it from being deduced.
        for (const std::string cell : {alicesHouse.c_str(), "Street", alicesHouse.c_str(), "Street"})
            enter(alice, cell);
        const std::size_t notices = noticesOf(alice);
        alice.disconnect();
        logIn(alice);
        return notices;
    };
    EXPECT_EQ(enterTwice(), 1);
    EXPECT_EQ(enterTwice(), 1);
    setSetting("privateCellInstances.caiusHouse.noticeEveryEntry", true);
    wait(3000);
    EXPECT_EQ(enterTwice(), 2);
}

TEST_F(PrivateCopies, ACopyIsKnownByItsName) {
    setSetting("privateCellInstances.vault", Table{{"baseCellDescription", "Vault"}, {"instanceSuffix", " of "}});
    setSetting("privateCellInstances.inn",
               Table{{"baseCellDescription", "Inn"}, {"neverReset", true}, {"enabled", false}});
    startServer();
    const auto& instances = game().modules.feature<PrivateCellInstances>();
    // Each case gives a cell, the base expected for it, and whether it is exempt from resets. Case
    // is ignored and the base comes back as configured, so "vault of Bob" gives "Vault". A longer
    // name such as the attic is no match, the shared house can still be reset, and a disabled
    // definition has no effect even with neverReset set.
    const std::tuple<std::string, std::string, bool> cases[] = {
        {toLower(house), house, false},
        {toUpper(alicesHouse), house, true},
        {house + ", Attic", house + ", Attic", false},
        {"vault of Bob", "Vault", false},
        {"Inn - Instance for Bob", "Inn - Instance for Bob", false},
    };
    for (const auto& [cell, base, isNeverReset] : cases) {
        EXPECT_EQ(instances.GetBaseCellDescription(cell), base);
        EXPECT_EQ(instances.IsNeverResetCell(cell), isNeverReset) << cell;
    }
}

TEST_F(PrivateCopies, AQuestGiverOfTheInteriorStandsInEveryCopy) {
    startServer();
    quests::Quest quest;
    quest.giver.refId = "caius";
    quest.giver.cell = house;
    const quests::Runtime& runtime = game().serverQuestSystem.runtime;
    // The quest names just the shared interior, so a copy must be traced back to its base before
    // the cells are compared.
    EXPECT_TRUE(runtime.isGiver(quest, "caius", alicesHouse));
    EXPECT_FALSE(runtime.isGiver(quest, "caius", "Street"));
}

}  // namespace
}  // namespace drelkan
