/*
 * Drives a logged-in client with position and cell packets and checks three outcomes apart: what
 * the client is sent, what the live record holds and what reaches the account file. wait() moves
 * the time on, which makes the autosave due and ends the guard kept over a position after a login.
 * accountAfterLeaving() disconnects first and so shows the last accepted state, while account()
 * shows what was written with the player still online.
 */
#include "fixture.h"
#include "world/base.h"

namespace drelkan {
namespace {

class Position : public CharacterTest {
protected:
    Client returningToTheTower() {
        Client alice = returning(json(R"({"location":
            {"cell": "Tower", "posX": 100, "posY": 0, "posZ": 500, "rotX": 0, "rotZ": 2, "regionName": ""}})"));
        alice.forget();
        return alice;
    }

    static void move(const Client& player, double x, double z = 0) {
        player.report("OnPlayerPosition", {{"GetPosX", x}, {"GetPosZ", z}});
    }
};

TEST_F(Position, IsWrittenOnlyAtTheAutosaveAndLogsNothing) {
    Client alice = newcomer();
    enter(alice, "Hall");
    wait(9000);
    forget();
    move(alice, 1);
    EXPECT_EQ(files.writes(), 0);
    EXPECT_THAT(logLines(), IsEmpty());

    // 9 s and 1 s make up the ten after which a position is due. The write comes with the next
    // packet and not with the clock: the file gets 2, while the 3 right behind it stays in memory.
    wait(1000);
    move(alice, 2);
    move(alice, 3);
    EXPECT_EQ(files.writes("player/"), 1);
    EXPECT_EQ(account(alice)["location"]["posX"], 2);

    // The getter now answers 999, but no packet announces it. Leaving must store the last reported
    // position, 3, and not ask the client again.
    alice.set({{"GetPosX", 999}});
    EXPECT_EQ(accountAfterLeaving(alice)["location"]["posX"], 3);
}

TEST_F(Position, ThatNoWorldHoldsIsRejected) {
    Client alice = newcomer();
    alice.set({{"GetRotZ", 2}});
    move(alice, 5);
    move(alice, notANumber);
    // The x of 6 is valid, yet 5 stays stored: one bad coordinate discards the whole packet.
    move(alice, 6, -1e9);
    alice.report("OnPlayerPosition", {{"GetPosZ", 0}, {"GetRotZ", std::numeric_limits<double>::infinity()}});
    EXPECT_EQ(logLines(LogLevel::WARN), Strings(3, "[Drelkan Core] Rejected invalid position packet for Alice"));
    EXPECT_THAT(accountAfterLeaving(alice)["location"], Holds({{"posX", 5}, {"posZ", 0}, {"rotZ", 2}}));
}

TEST_F(Position, AFallAfterTheLoginIsUndoneAndNeverStored) {
    Client alice = returningToTheTower();
    wait(400);
    EXPECT_THAT(alice.packets("SendPos"), SizeIs(1));
    // A drop of 20 from the stored height of 500 is tolerated and cached. The drop of 30 further
    // down is not, so the live record stays at 480.
    move(alice, 110, 480);
    wait(800);
    EXPECT_THAT(alice.packets("SendPos"), SizeIs(1));

    move(alice, 110, 470);
    EXPECT_EQ(live(alice).data.location.posZ, 480);
    // 400, 800 and 1800 ms add up to three seconds. By then the second correction has gone out,
    // with the stored position and not the tolerated one, and a drop to 100 is accepted
    // afterwards.
    wait(1800);
    EXPECT_THAT(alice.packets("SendPos"), SizeIs(2));
    EXPECT_THAT(alice.lastPacket("SendPos").fields, Holds(json(R"({"SetPos": [100, 0, 500], "SetRot": [0, 2]})")));

    move(alice, 110, 100);
    EXPECT_EQ(live(alice).data.location.posZ, 100);
}

TEST_F(Position, TheGuardLetsGoOfWhoeverWalksAway) {
    Client alice = returningToTheTower();
    // 96 units from the stored x count as walking away. The guard does not return when she is back
    // at x 100, although 300 lies far below the stored height.
    move(alice, 196, 400);
    move(alice, 100, 300);
    wait(3000);
    EXPECT_THAT(alice.packets("SendPos"), IsEmpty());
    EXPECT_EQ(accountAfterLeaving(alice)["location"]["posZ"], 300);
}

TEST_F(Position, TheGuardLetsGoOfWhoeverChangesCells) {
    Client alice = returningToTheTower();
    enter(alice, "Cellar");
    move(alice, 100, -50);
    wait(3000);
    EXPECT_THAT(alice.packets("SendPos"), IsEmpty());
    EXPECT_THAT(accountAfterLeaving(alice)["location"], Holds({{"cell", "Cellar"}, {"posZ", -50}}));
}

TEST_F(Position, SwitchedOffNothingIsCachedOrGuarded) {
    setSetting("positionSafety.enabled", false);
    Client alice = returningToTheTower();
    // One unit sideways at the same height is no fall, so the 100 found in the account shows that
    // the position is not even cached.
    move(alice, 101, 500);
    wait(3000);
    EXPECT_THAT(alice.packets("SendPos"), IsEmpty());
    EXPECT_EQ(accountAfterLeaving(alice)["location"]["posX"], 100);
}

using CellChange = CharacterTest;

TEST_F(CellChange, FollowsAPlayerThroughRegionsAndARestart) {
    setSetting("shareMapExploration", true);
    Client alice = newcomer();
    const BaseWorld& world = game().worldInstance;
    enter(alice, "0, 0", {{"IsChangingRegion", true}, {"GetRegion", "Coast"}});
    enter(alice, "0, 1", {{"GetRegion", "Hills"}});
    EXPECT_EQ(world.GetRegionVisitorCount("coast"), 0);
    EXPECT_EQ(world.GetRegionVisitorCount("hills"), 1);
    // An empty region takes her off the count of the one she left. Marsh, entered from here, is
    // logged as a teleport, while hills, entered straight from coast, is logged as a walk.
    enter(alice, "Hall", {{"GetRegion", ""}});
    EXPECT_EQ(world.GetRegionVisitorCount("hills"), 0);
    alice.unloadCell("Hall");
    enter(alice, "5, 5", {{"GetRegion", "Marsh"}, {"GetPosX", 1}, {"GetPosY", 2}, {"GetPosZ", 3}});

    EXPECT_THAT(logLines(),
                IsSupersetOf({"Alice (0) has teleported to region coast\n", "Alice (0) has walked to region hills\n",
                              "Alice (0) has teleported to region marsh\n"}));
    const Table explored = Table::array({"0, 0", "0, 1", "5, 5"});
    EXPECT_EQ(account(alice)["mapExplored"], explored);
    EXPECT_EQ(worldFile()["mapExplored"], explored);

    killServer();
    startServer();
    logIn(alice);
    EXPECT_EQ(alice.lastPacket("SendCell").fields["SetCell"], "5, 5");
    EXPECT_EQ(alice.lastPacket("SendPos").fields["SetPos"], Table::array({1, 2, 3}));
    EXPECT_EQ(game().worldInstance.GetRegionVisitorCount("marsh"), 1);
}

// Every spelling that leads to the cell's file is the cell.
TEST_F(CellChange, AForbiddenCellSendsThePlayerBackUnderAnySpelling) {
    setSetting("forbiddenCells", Table::array({"Secret Room"}));
    Client alice = newcomer();
    enter(alice, "Hall", {{"GetPosZ", 9}});
    game().customEventHooks.OnPlayerCellChange.registerHandler([](auto&...) { ADD_FAILURE(); });
    for (const char* spelling : {"Secret Room", "secret room", "SECRET ROOM "}) {
        alice.forget();
        enter(alice, spelling,
              {{"GetPreviousCellPosX", 7}, {"GetPreviousCellPosY", 8}, {"GetPreviousCellPosZ", notANumber}});
        EXPECT_EQ(alice.lastPacket("SendCell").fields["SetCell"], "Hall") << spelling;
        // x and y come from the previous position in the packet. Its z is not a number, so the 9
        // reported on entering Hall takes its place.
        EXPECT_EQ(alice.lastPacket("SendPos").fields["SetPos"], Table::array({7, 8, 9}));
        EXPECT_EQ(alice.lastDialog().label, "You are forbidden from entering that area.");
    }
    EXPECT_EQ(accountAfterLeaving(alice)["location"]["cell"], "Hall");
}

TEST_F(CellChange, AValidatorMayCorrectOrRefuseIt) {
    Client alice = newcomer();
    game().customEventHooks.OnPlayerCellChange.registerValidator(
        [](EventStatus&, Pid, CellChangePacket& packet, const std::string& previousCell) {
            // The packet comes by reference, so this height is the one stored. Jail is accepted
            // because she comes from another cell; Street is refused because previousCell is Jail
            // by then.
            packet.location.posZ = 64;
            return makeEventStatus(previousCell != "Jail", {});
        });
    enter(alice, "Jail");
    enter(alice, "Street");
    EXPECT_THAT(accountAfterLeaving(alice)["location"], Holds({{"cell", "Jail"}, {"posZ", 64}}));
}

}  // namespace
}  // namespace drelkan
