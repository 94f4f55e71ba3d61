/*
 * These tests follow who counts as a visitor of a cell and what that brings: the replay of stored
 * objects, requests for containers and actors, the authority over actors, and escorts that need a
 * new player to follow. Clients enter and leave by loading, unloading and disconnecting, and the
 * tests read the packets each one received. Order matters throughout, since the first visitor is
 * asked first and breaks ties. Most checks forget the earlier packets first, so that they see only
 * the effect of the latest step.
 */
#include "cellTest.h"
#include "core/customEventHooks.h"
#include "host/enumerations.h"
#include "host/vantor.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {
namespace {

class Visitors : public CellTest {
protected:
    // Lists, in the order sent, the functions of the packets that ask this client to report
    // something. Object lists and actor lists carry their action in different fields, so both are
    // compared, with the same number standing for a request.
    static Strings requestsTo(const Client& player) {
        Strings requests;
        for (const SentPacket& packet : player.packets()) {
            const Value request = static_cast<int>(ContainerAction::REQUEST);
            if (packet.fields["SetObjectListAction"] == request || packet.fields["SetActorListAction"] == request) {
                requests.push_back(packet.function);
            }
        }
        return requests;
    }
};

TEST_F(Visitors, OnlyALoginLaterThanTheLastVisitBringsTheFullReplayAgain) {
    startServer();
    Client alice = join("Alice");
    alice.loadCell("Hall");
    drop(alice, "Hall", 1);
    // Entering again needs no unload before it, which the last check uses to load the cell twice
    // in a row.
    const auto placedOnEntering = [&] {
        alice.forget();
        alice.loadCell("Hall");
        return alice.entries("SendObjectPlace").size();
    };

    wait(5000);
    alice.unloadCell("Hall");
    // Alice left and came back within one login, so her client still has the object and nothing is
    // replayed.
    EXPECT_EQ(placedOnEntering(), 0);

    alice.disconnect();
    logIn(alice);
    // Login and last visit are compared in whole seconds and the login has to be later. In the
    // same second there is no replay; one second more, as below, brings it.
    EXPECT_EQ(placedOnEntering(), 0) << "a login in the second of the departure";

    alice.disconnect();
    wait(1000);
    logIn(alice);
    EXPECT_EQ(placedOnEntering(), 1);
    EXPECT_EQ(placedOnEntering(), 0) << "a second load without an unload";
}

TEST_F(Visitors, OneVisitorAtATimeIsAskedForContainersAndActorsUntilOneAnswers) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    Client carol = join("Carol");
    alice.loadCell("Hall");
    bob.loadCell("Hall");
    EXPECT_THAT(requestsTo(alice), ElementsAre("SendContainer", "SendActorList"));
    EXPECT_THAT(requestsTo(bob), IsEmpty());

    // Alice leaves without having answered. Her request must not block the cell for good, so the
    // next one to enter is asked instead.
    alice.disconnect();
    carol.loadCell("Hall");
    EXPECT_THAT(requestsTo(carol), ElementsAre("SendContainer", "SendActorList"));

    // A hall that holds something keeps what it was told in its file.
    const Table chest{{"GetObjectRefId", "chest"}, {"GetObjectRefNum", 9}, {"GetObjectMpNum", 0}};
    carol.send("OnContainer", {"Hall"},
               objects({chest},
                       {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::REPLY_TO_REQUEST)}}));
    // A report without any actors is still an answer. Together with the container reply it has to
    // be stored, because Bob enters after a restart and is asked for nothing.
    carol.send("OnActorList", {"Hall"});
    restartServer();
    logIn(bob);
    bob.loadCell("Hall");
    EXPECT_THAT(requestsTo(bob), IsEmpty());
}

TEST_F(Visitors, NobodyWhoIsNotLoggedInOrIsRefusedBecomesAVisitor) {
    startServer();
    connect("Mallory").loadCell("Hall");
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("Undefined behavior: invalid player 0 loaded cell Hall"));

    host.setKickTiming(KickTiming::InsideKick);
    // For Trap the hook kicks the player but still lets the load pass, so the server has to look
    // again, after the hooks ran, whether the player is there. Vault is the plain case, where the
    // hook itself refuses.
    game().customEventHooks.OnCellLoad.registerValidator([&](EventStatus&, Pid pid, const std::string& cell) {
        if (cell == "Trap") game().vantor.Kick(pid);
        return makeEventStatus(cell != "Vault", {});
    });
    Client alice = join("Alice");
    alice.loadCell("Vault");
    alice.loadCell("Trap");
    EXPECT_EQ(logic().GetLoadedCellCount(), 0);
}

// Each cell that a client holds stays in memory for as long as it does, and what happens in other cells looks through
// them; a client that named every cell it could think of would hold them all.
TEST_F(Visitors, AClientHoldsSoManyCellsAtOnceAndAnotherOnlyForOneThatItLetsGo) {
    setSetting("packetBounds.most cells loaded per player", 2);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // HALL is the same cell as Hall and takes no second place, so these three loads reach the
    // limit of two without a refusal.
    for (const std::string_view cell : {"Hall", "Den", "HALL"}) alice.loadCell(cell);
    bob.loadCell("Vault");
    forget();
    alice.loadCell("Vault");
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre("[Drelkan Core] Refused 1 more from Alice (0): 2 are held, and most cells loaded per "
                            "player is 2"));
    drop(alice, "Vault", 1);
    EXPECT_THAT(bob.entries("SendObjectPlace"), IsEmpty()) << "Alice is no visitor of the vault";

    // Letting go of Den frees a place at once. The same drop that reached nobody before now
    // reaches Bob.
    alice.unloadCell("Den");
    alice.loadCell("Vault");
    drop(alice, "Vault", 2);
    EXPECT_THAT(bob.entries("SendObjectPlace"), SizeIs(1));
}

TEST_F(Visitors, ANewcomerTakesTheAuthorityOnlyWithAPingBetterByMoreThanTheMargin) {
    setSetting("pingDifferenceRequiredForAuthority", 40);
    startServer();
    Client alice = joinWithPing("Alice", 100);
    Client bob = joinWithPing("Bob", 60);
    Client carol = joinWithPing("Carol", 59);
    alice.loadCell("Hall");
    bob.loadCell("Hall");
    // Bob's ping is better by 100 - 60 = 40, which only equals the margin, so Alice keeps the
    // authority. Carol's 100 - 59 = 41 is enough.
    EXPECT_EQ(authoritySeenBy(bob), alice.pid);

    carol.loadCell("Hall");
    EXPECT_EQ(authoritySeenBy(alice), carol.pid);
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("Player Carol (2) took over authority from player Alice (0) in Hall for latency reasons"));

    setSetting("stableCellAuthority", true);
    wait(5000);
    alice.loadCell("Cellar");
    carol.loadCell("Cellar");
    // With the stable setting on, the same two pings no longer move the authority. A script that
    // names a player still does, as the next step shows with Bob.
    EXPECT_EQ(authoritySeenBy(carol), alice.pid);

    asScript([&] { logic().SetCellAuthority(bob.pid, "Hall"); });
    EXPECT_EQ(authoritySeenBy(carol), bob.pid);
}

TEST_F(Visitors, TheAuthorityPassesToTheLowestPingAndNeverStaysWithSomebodyWhoLeft) {
    startServer();
    Client alice = joinWithPing("Alice", 10);
    Client bob = joinWithPing("Bob", 50);
    Client carol = joinWithPing("Carol", 50);
    Client dave = joinWithPing("Dave", 300);
    // The order of entry decides the tie below: Carol and Bob both have a ping of 50, and Carol
    // came in first.
    for (const Client& player : {alice, dave, carol, bob}) player.loadCell("Hall");

    alice.disconnect();
    EXPECT_EQ(authoritySeenBy(dave), carol.pid) << "of equal pings, the earlier visitor";

    carol.forget();
    dave.unloadCell("Hall");
    bob.unloadCell("Hall");
    // Dave and Bob did not hold the authority, so their leaving changes nothing and sends nothing.
    EXPECT_THAT(carol.packets("SendActorAuthority"), IsEmpty());

    carol.unloadCell("Hall");
    dave.loadCell("Hall");
    // Carol was the last holder and has the better ping, but she is gone, so Dave must get the
    // authority on entering the empty cell.
    EXPECT_EQ(authoritySeenBy(dave), dave.pid);
}

// The stored guide and the groups file are written before the start, so the server has both when
// players arrive. Members of group 7 can replace each other as the guide's target; Erin is alone
// in group 8.
class Escorts : public CellTest {
protected:
    // The guide stands at x = 100 and follows Alice.
    void SetUp() override {
        writeText("cell/Hall.json", R"({"packets": {"ai": ["5-0"]}, "objectData": {"5-0": {"refId": "guide",
            "location": {"posX": 100, "posY": 0, "posZ": 0}, "ai": {"action": 4, "targetPlayer": "Alice"}}}})");
        writeText("custom/groupHelper.json", R"({"groups": {"8": {"members": {"Erin": {}}},
            "7": {"members": {"Alice": {}, "Bob": {}, "Carol": {}, "Dave": {}}}}})");
        startServer();
    }

    // The group id goes into the live player before the cell is entered. It is taken as any value,
    // because an id may be a number, a text or unset.
    Client arrive(std::string name, const Value& groupId, double posX) {
        Client player = join(std::move(name));
        live(player).data.customVariables.subtable("drelkanGroup").set("id", groupId);
        enter(player, "Hall", {{"GetPosX", posX}, {"GetPosY", 0}, {"GetPosZ", 0}});
        return player;
    }

    static Holds follows(const Client& player) {
        return {{"SetActorAIAction", static_cast<int>(AiAction::FOLLOW)},
                {"SetActorAITargetToPlayer", valueOf(player.pid)}};
    }

    // Runs one event and returns only the actor orders that the witness received because of it.
    // The witness has to be in the cell and stay there.
    static std::vector<Table> ordersAfter(const Client& witness, const std::function<void()>& event) {
        witness.forget();
        event();
        return witness.entries("SendActorAI");
    }
};

TEST_F(Escorts, AnEscortGoesToTheNearestOfItsGroupAndWaitsWhenNoneIsLeft) {
    Client alice = arrive("Alice", 7, 100);
    Client bob = arrive("Bob", 7, 900);
    Client carol = arrive("Carol", "7", 150);
    Client dave = arrive("Dave", 7, 50);
    // Erin stands right beside the guide but in another group. She can watch every handover and
    // must never be chosen, however near she is.
    Client stranger = arrive("Erin", 8, 100);

    // From the guide at x = 100, Carol and Dave are both 50 away and Bob is 800 away. Carol wins
    // the tie as the earlier visitor, and her group id, stored as text, has to match the number 7.
    EXPECT_THAT(ordersAfter(stranger, [&] { alice.send("OnPlayerDeath"); }), ElementsAre(follows(carol)));
    EXPECT_THAT(ordersAfter(stranger, [&] { alice.unloadCell("Hall"); }), ElementsAre(follows(carol)));
    EXPECT_THAT(ordersAfter(stranger, [&] { carol.disconnect(); }), ElementsAre(follows(dave)));
    EXPECT_THAT(ordersAfter(stranger, [&] { dave.unloadCell("Hall"); }), ElementsAre(follows(bob)));
    EXPECT_THAT(ordersAfter(stranger, [&] { bob.unloadCell("Hall"); }),
                ElementsAre(Holds({{"SetActorAIAction", static_cast<int>(AiAction::CANCEL)}})));
    // The handovers and the final cancel are only sent to clients. The stored order still names
    // Alice, so it is not lost when she leaves.
    EXPECT_THAT(storedObject("Hall", "5-0")["ai"], Holds({{"action", 4}, {"targetPlayer", "Alice"}}));
}

TEST_F(Escorts, AnEscortWithoutAGroupIsLeftToFollowItsPlayerOut) {
    Client alice = arrive("Alice", {}, 0);
    Client bob = arrive("Bob", {}, 100);
    // Neither player has a group. Two unset ids must not count as the same group, or Bob would
    // inherit the guide.
    EXPECT_THAT(ordersAfter(bob, [&] { alice.unloadCell("Hall"); }), IsEmpty());
}

}  // namespace
}  // namespace drelkan
