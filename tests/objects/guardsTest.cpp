/*
 * Sends object, container, actor and console packets that the server has to refuse, and checks
 * that nothing is relayed or recorded for them. Many tests pair a refused packet with a similar
 * one that passes, so that a guard which refused everything would fail too. Results are read from
 * the packets the clients receive, the stored cell record and the log. Alice and Bob are in the
 * hall and Carol is in the cellar, and forget separates one step from the next.
 */
#include <cmath>

#include "logic/game.h"
#include "logic/logicHandler.h"
#include "support/hall.h"
#include "world/base.h"

namespace drelkan {
namespace {

using Guards = Hall;

TEST_F(Guards, ASenderWhoIsNotLoggedInIsKicked) {
    open();
    for (const char* event : {"OnObjectPlace", "OnClientScriptLocal", "OnConsoleCommand", "OnContainer"}) {
        // A new connection is needed for every event, since each one ends in a kick.
        const Client stranger = connect("Mallory");
        tell(stranger, event, {created("cup", 1)});
        EXPECT_FALSE(stranger.isConnected()) << event;
    }
    EXPECT_EQ(record()["objectData"], Table());
}

TEST_F(Guards, UsingTheConsoleWithoutTheRightIsAnnouncedWithAKick) {
    open();
    // Both timings must give the same outcome, so the code that kicks may not rely on when the
    // player's departure is handled.
    for (const KickTiming timing : {KickTiming::AfterEntryPoint, KickTiming::InsideKick}) {
        host.setKickTiming(timing);
        for (const char* event : {"OnObjectPlace", "OnClientScriptLocal", "OnContainer"}) {
            SCOPED_TRACE(event);
            forget();
            tell(bob, event, {created("cup", 1)}, from(PacketOrigin::CLIENT_CONSOLE));
            EXPECT_FALSE(bob.isConnected());
            // Carol reads this in the cellar, so the announcement is not limited to the cell of
            // the offence.
            EXPECT_THAT(carol.chatText(), HasSubstr("Bob (1) has been kicked for using the console despite not having "
                                                    "the permission to do so.\n"));
            // The next round needs Bob back, as the packet has just cost him his connection.
            logIn(bob);
        }
    }
    EXPECT_EQ(record()["objectData"], Table());

    // The same packet from an admin is carried out and recorded, which shows that the rank decides
    // and not the console origin alone.
    tell(join("Dora", Rank::Admin), "OnObjectPlace", {created("cup", 1)}, from(PacketOrigin::CLIENT_CONSOLE));
    EXPECT_EQ(stored("0-1")["refId"], "cup");
}

TEST_F(Guards, AConsoleCommandPassesAsOftenAsTheServerAskedForIt) {
    open();
    // Each request is worth one echo. Two requests let the first two echoes through, and the third
    // gets Bob kicked although the command is the same.
    game().logicHandler.RunConsoleCommandOnPlayer(bob.pid, "tm");
    game().logicHandler.RunConsoleCommandOnPlayer(bob.pid, "tm");
    const auto echo = [](const Client& player) {
        tell(player, "OnConsoleCommand", {preexisting("door", 4), target(player)},
             {{"GetObjectListConsoleCommand", "tm"}});
    };

    echo(bob);
    echo(bob);
    EXPECT_TRUE(bob.isConnected());
    EXPECT_THAT(logLines(), Contains("Accepted ConsoleCommand from Bob (1) about Hall\n- consoleCommand: tm\n"
                                     "- object target: door 4-0\n- player target: Bob (1)\n"
                                     "- was a console command executed at the server's request")
                                .Times(2));
    echo(bob);
    EXPECT_FALSE(bob.isConnected());

    const Client admin = join("Dora", Rank::Admin);
    // The server asked nothing of Dora. Her rank lets the command pass, and the log says that it
    // came from the client alone.
    echo(admin);
    EXPECT_TRUE(admin.isConnected());
    EXPECT_THAT(logLines().back(), EndsWith("\n- was a console command executed unilaterally from the client"));
}

// A packet names other players only as they could take part in it: Carol in the cellar hears nothing and is activated
// by nothing in the hall, and Bob beside Alice activates nothing through her client.
TEST_F(Guards, AnActivationOrASoundNamesOnlyWhomItMay) {
    struct Case {
        const char* packet;
        Table entry;
        bool isAccepted;
    };
    // The sender is Alice throughout. The first entry names no activating pid and passes; the
    // second names pid 1, which is Bob. As targets, Bob may hear a sound because he is in the hall
    // with her, while Carol may neither hear one nor be activated.
    const Case cases[] = {
        {"ObjectActivate", preexisting("lever", 3, {{"DoesObjectHavePlayerActivating", true}}), true},
        {"ObjectActivate",
         preexisting("lever", 3, {{"DoesObjectHavePlayerActivating", true}, {"GetObjectActivatingPid", 1}}), false},
        {"ObjectActivate", target(carol), false},
        {"ObjectSound", target(bob, {{"GetObjectSoundId", "toll"}}), true},
        {"ObjectSound", target(carol, {{"GetObjectSoundId", "toll"}}), false},
    };
    open();
    for (int position = 0; const Case& tested : cases) {
        SCOPED_TRACE(fmt::format("case {}: {}", position++, tested.packet));
        forget();
        tell(alice, std::string("On") + tested.packet, {tested.entry});
        EXPECT_EQ(receiversOf(std::string("Send") + tested.packet).empty(), !tested.isAccepted);
        // An exact count works only because forget empties the log before each case.
        EXPECT_THAT(logLines(LogLevel::WARN), SizeIs(tested.isAccepted ? 0 : 1));
    }
}

TEST_F(Guards, ADialogueChoiceCountsOnlyInACellThatItsSenderHasLoaded) {
    open();
    const std::vector<Table> barter{
        preexisting("trader", 3, {{"GetObjectDialogueChoiceType", static_cast<int>(DialogueChoice::BARTER)}})};
    const Strings forged{"Forged 1", "Forged 2", "Forged 3", "Forged 4", "Forged 5"};
    for (const std::string& cell : forged) {
        // Carol makes up cell names that nobody has loaded. No file may come of them, which is
        // checked after the restart at the end.
        carol.send("OnObjectDialogueChoice", {cell}, objects(barter, from(PacketOrigin::CLIENT_DIALOGUE)));
    }
    tell(carol, "OnObjectDialogueChoice", barter, from(PacketOrigin::CLIENT_DIALOGUE));
    EXPECT_THAT(carol.packets("SendObjectDialogueChoice"), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("Refused ObjectDialogueChoice from Carol (2) about Hall, which they do not have loaded"));
    // The identical packet passes for Alice, so it was the unloaded cell that stopped Carol.
    tell(alice, "OnObjectDialogueChoice", barter, from(PacketOrigin::CLIENT_DIALOGUE));
    EXPECT_THAT(alice.packets("SendObjectDialogueChoice"), SizeIs(1));

    // A game day later a merchant's cell is due for its restock, and a forged one would be written then at the latest.
    game().worldInstance.IncrementDay();
    wait(300'000);
    restartServer();
    for (const std::string& cell : forged) EXPECT_FALSE(hasFile("cell/" + cell + ".json")) << cell;
}

// Carol is in the cellar. The hall is loaded, by others: what her character does by hand cannot reach into it.
TEST_F(Guards, APlayersOwnHandsReachOnlyACellThatItHasLoaded) {
    open();
    const Table chest = preexisting("chest", 9);
    restock(alice, {holding(chest, {item("gold_001", 5000)})});
    const Table remove{{"GetObjectListAction", static_cast<int>(ContainerAction::REMOVE)}};
    // A full actor row with a death state, so that any of the three actor packets would leave a
    // trace under "7-0" if it were let through.
    const Table guard = {{"GetActorRefId", "guard"}, {"GetActorRefNum", 7}, {"GetActorDeathState", 1}};
    forget();
    tell(carol, "OnContainer", {holding(chest, {item("gold_001", 5000)})}, remove);
    tell(carol, "OnObjectPlace", {created("cup", 1)});
    tell(carol, "OnObjectDelete", {chest});
    tell(carol, "OnObjectLock", {preexisting("door", 4, {{"GetObjectLockLevel", 100}})});
    for (const char* event : {"OnActorDeath", "OnActorList", "OnActorAI"}) carol.send(event, {"Hall"}, actors({guard}));
    EXPECT_THAT(receiversOf(""), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("Refused Container from Carol (2) about Hall, which they do not have loaded"));

    // Nor may her scripts, which her client names itself; a visitor's hands may.
    tell(carol, "OnObjectPlace", {created("cup", 1)}, from(PacketOrigin::CLIENT_SCRIPT_GLOBAL));
    EXPECT_THAT(receiversOf(""), IsEmpty());
    // All 5000 are still there, so Carol's removal of the same amount and her attempt to delete
    // the chest had no effect.
    EXPECT_EQ(take(bob, chest, item("gold_001", 5000)), 5000);
    bobReturns();
    // In turn these would be the cup that she placed, the door that she locked and the guard whose
    // death she reported.
    EXPECT_TRUE(stored("0-1").isNil());
    EXPECT_TRUE(stored("4-0").isNil());
    EXPECT_FALSE(stored("7-0")["deathState"].isSet());
}

TEST_F(Guards, OneDisallowedObjectRefusesItsWholePacket) {
    // The list name does double duty: it completes the setting's name and is itself the forbidden
    // refId. For "Lock" that gives disallowedLockRefIds containing "Lock".
    struct Case {
        std::string packet;
        std::string list;
        std::string action;
    };
    const Case cases[] = {
        {"ObjectActivate", "Activate", "activating"},
        {"ObjectPlace", "Create", "creating"},
        {"ObjectSpawn", "Create", "creating"},
        {"ObjectLock", "Lock", "changing lock for"},
        {"ObjectTrap", "Trap", "changing trap for"},
        {"ObjectState", "State", "changing state for"},
        {"DoorState", "DoorState", "changing door state for"},
        {"ObjectDelete", "Delete", "deleting"},
    };
    for (const Case& each : cases) setSetting("disallowed" + each.list + "RefIds", Table::array({each.list}));
    open();

    for (const Case& each : cases) {
        SCOPED_TRACE(each.packet);
        // The allowed cup comes first and must still leave no record, so the packet has to be
        // checked in full before any of it is applied. The last log line names object 2 and not 3,
        // so the first forbidden object settles the matter.
        tell(alice, "On" + each.packet, {preexisting("cup", 1), preexisting(each.list, 2), preexisting(each.list, 3)});
        EXPECT_THAT(receiversOf("Send" + each.packet), IsEmpty());
        EXPECT_EQ(logLines().back(), fmt::format("- Rejected attempt at {} {} 2-0 because it is disallowed in the "
                                                 "server config",
                                                 each.action, each.list));
        EXPECT_TRUE(stored("1-0").isNil());

        // The lists are matched with case: "activate" passes where "Activate" is refused.
        tell(alice, "On" + each.packet, {preexisting(toLower(each.list), 4)});
        EXPECT_THAT(receiversOf("Send" + each.packet), Contains("Alice"));
    }
}

TEST_F(Guards, AScaleMayReachTheMaximum) {
    setSetting("maximumObjectScale", 3);
    open();
    // The maximum itself passes and 3.5 does not. The last two need a check of their own, because
    // NaN compares false with any number and minus infinity lies below every maximum. Bob must
    // receive one entry in all.
    for (const double scale : {3.0, 3.5, double{NAN}, -double{INFINITY}}) {
        tell(alice, "OnObjectScale", {preexisting("rock", 1, {{"GetObjectScale", scale}})});
    }
    EXPECT_THAT(bob.entries("SendObjectScale"), SizeIs(1));
    EXPECT_EQ(stored("1-0")["scale"], 3);
    EXPECT_THAT(logLines(), Contains("- Rejected attempt at setting scale of rock 1-0 to 3.5 because it exceeds the "
                                     "server's maximum of 3"));
}

TEST_F(Guards, WhatOnePlayerHasPickedUpAnotherCannot) {
    open();
    // The ring has to be placed first so that the server knows 0-1 as its own creation. The cup
    // belongs to the world's data and needs no such step.
    tell(alice, "OnObjectPlace", {created("ring", 1)});
    const std::pair<Table, std::string> cases[] = {
        {preexisting("cup", 5), "cup 5-0 because it is a preexisting object that is already tracked as being deleted"},
        {created("ring", 1), "ring 0-1 because it is a server-created object that is no longer supposed to exist"},
    };
    for (const auto& [object, reason] : cases) {
        forget();
        tell(alice, "OnObjectActivate", {object});
        // Deletion leaves different traces: the cup is remembered as deleted, while the ring is
        // simply no longer known. Hence two reasons in the log for the same refusal of Bob.
        tell(alice, "OnObjectDelete", {object});
        tell(bob, "OnObjectActivate", {object});
        EXPECT_THAT(receiversOf("SendObjectActivate"), ElementsAre("Alice"));
        EXPECT_EQ(logLines().back(), "- Rejected attempt at activating " + reason);
    }
}

// Disabling is counted and enabling is not. Five rounds plus one enabling packet have no
// consequence, the sixth round makes Bob's client delete both objects, 19 more bring the count to
// 25 with Bob still connected, and the 26th kicks him.
TEST_F(Guards, StateSpamCostsTheObjectAndThenTheConnection) {
    setSetting("disallowedStateRefIds", Table::array({"mist"}));
    open();
    // The departure is handled within the kick here, so the code that follows it runs when Bob is
    // already gone.
    host.setKickTiming(KickTiming::InsideKick);
    const auto disable = [&](int times) {
        while (times-- > 0) tell(bob, "OnObjectState", {preexisting("mist", 1), preexisting("fog", 2)});
    };

    disable(5);
    tell(bob, "OnObjectState", {preexisting("fog", 2, {{"GetObjectState", true}})});
    EXPECT_THAT(receiversOf("SendObjectDelete"), IsEmpty());
    disable(1);
    EXPECT_THAT(receiversOf("SendObjectDelete"), ElementsAre("Bob", "Bob"));
    disable(19);
    EXPECT_TRUE(bob.isConnected());

    forget();
    disable(1);
    // The kick must end the handling: no deletion may be sent to the departed player after it.
    EXPECT_THAT(callOrder({"Kick", "SendObjectDelete"}), ElementsAre("Kick"));
    EXPECT_THAT(logLines(), Contains("- Kicked player Bob (1) for continuing state spam"));
    // The deletions were meant for Bob's client alone, so the cell must not record mist or fog as
    // deleted for everyone.
    EXPECT_EQ(record()["packets"]["delete"], Table());
}

}  // namespace
}  // namespace drelkan
