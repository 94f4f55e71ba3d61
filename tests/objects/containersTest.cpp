#include "cell/base.h"
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "player/base.h"
#include "support/hall.h"

namespace drelkan {
namespace {

using enum ContainerAction;

class Containers : public Hall {
protected:
    void fillChest(const std::vector<Table>& items) { restock(alice, {holding(chest, items)}); }

    const Table chest = preexisting("chest", 9);
};

TEST_F(Containers, TwoPlayersCannotTakeTheSameArrows) {
    open();
    fillChest({item("arrow", 1), item("apple", 1), item("arrow", 2)});
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("arrow", 3), Stack("apple", 1)));

    forget();
    EXPECT_EQ(take(alice, chest, item("arrow", 2)), 2);
    EXPECT_THAT(receiversOf("SendContainer"), ElementsAre("Alice", "Alice", "Bob"));
    EXPECT_EQ(files.writes("cell/"), 1);
    EXPECT_EQ(take(bob, chest, item("arrow", 2)), 1);
    EXPECT_THAT(logLines(),
                Contains("- Clamped container REMOVE for arrow from 2 to 1 (personal phase/shared availability)"));
    EXPECT_EQ(take(bob, chest, item("arrow", 1)), 0);
    EXPECT_THAT(contentsSeenBy(alice), ElementsAre(Stack("apple", 1)));

    killServer();
    startServer();
    bobReturns();
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("apple", 1)));
    EXPECT_EQ(take(bob, chest, item("apple", 1)), 1);
}

TEST_F(Containers, TakingAllIsAnsweredItemByItemInOnePacket) {
    open();
    const Table sack = preexisting("sack", 10);
    restock(alice, {holding(chest, {item("arrow", 3)}), holding(sack, {item("apple", 2), item("pear", 4)})});
    forget();
    tell(bob, "OnContainer",
         {holding(chest, {item("arrow", 5)}), holding(sack, {item("plum", 1), item("pear", 4)}),
          holding(chest, {item("arrow", 5)})},
         {{"GetObjectListAction", static_cast<int>(REMOVE)}});

    const SentPacket answer = bob.packets("SendContainer").at(0);
    EXPECT_TRUE(answer.relayed);
    EXPECT_EQ(answer.fields["SetContainerItemActionCountByIndex"],
              (Table{{0, Table{{0, 3}}}, {1, Table{{0, 0}, {1, 4}}}, {2, Table{{0, 0}}}}));
    EXPECT_THAT(alice.packets("SendContainer"), SizeIs(2));
    EXPECT_EQ(files.writes("cell/"), 1);
}

TEST_F(Containers, ItemsStackOnlyWithTheirLikes) {
    open();
    fillChest({item("gem", 1)});
    for (const char* difference : {R"({"GetContainerItemCharge":40})", R"({"GetContainerItemEnchantmentCharge":7.25})",
                                   R"({"GetContainerItemSoul":"rat"})", R"({"GetContainerItemPoisonId":"bile"})",
                                   R"({"GetContainerItemPoisonCharges":2})", R"({"GetContainerItemRefId":"Gem"})"}) {
        SCOPED_TRACE(difference);
        const Table other = item("gem", 2, json(difference));
        EXPECT_EQ(take(bob, chest, other), 0);
        change(bob, ADD, holding(chest, {other, other}));
        EXPECT_THAT(contentsSeenBy(alice), ElementsAre(Stack("gem", 1), testing::Pair(_, 4)));
        EXPECT_EQ(take(bob, chest, with(other, {{"GetContainerItemActionCount", 9}})), 4);
    }
}

TEST_F(Containers, NoCountTurnsTakingIntoGivingOrWrapsAround) {
    open();
    fillChest({item("gold", 10)});
    EXPECT_EQ(take(bob, chest, item("gold", -5)), 0);
    change(bob, ADD, holding(chest, {item("gold", -5)}));
    EXPECT_THAT(contentsSeenBy(alice), ElementsAre(Stack("gold", 10)));

    change(bob, ADD, holding(chest, {item("gold", 9e18), item("gold", 9e18)}));
    bobReturns();
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("gold", 2147483647)));
}

TEST_F(Containers, AScriptIsToldThatItsRemovalIsDone) {
    open();
    fillChest({});
    EXPECT_EQ(take(bob, chest, item("key", 2), from(PacketOrigin::CLIENT_SCRIPT_LOCAL)), 2);
    EXPECT_EQ(take(bob, chest, item("key", 2), from(PacketOrigin::CLIENT_SCRIPT_GLOBAL)), 0);
}

TEST_F(Containers, NothingChangesHandsUntilThePlayerWhoWasAskedHasReported) {
    open(false);
    const auto isLocked = [&] {
        forget();
        change(bob, ADD, holding(chest, {item("apple", 1)}));
        return bob.chatText() == "That container is still synchronizing. Please try again in a moment.\n" &&
               receiversOf("SendContainer").empty();
    };
    EXPECT_TRUE(isLocked());
    forget();
    reply(bob, {holding(chest, {item("gold", 1000)})});
    EXPECT_EQ(bob.chatText(), "That container is currently unusable for synchronization reasons.\n");
    EXPECT_THAT(receiversOf("SendContainer"), IsEmpty());
    EXPECT_TRUE(isLocked());

    alice.unloadCell("Hall");
    enter(carol, "Hall");
    EXPECT_EQ(carol.lastPacket("SendContainer").fields["SetObjectListAction"], static_cast<int>(REQUEST));
    reply(alice, {holding(chest, {item("gold", 1000)})});
    EXPECT_TRUE(isLocked());
    reply(carol, {holding(chest, {item("arrow", 3)})});
    EXPECT_EQ(cellFile("Hall")["loadState"]["hasFullContainerData"], true);
    EXPECT_FALSE(isLocked());
    EXPECT_THAT(contentsSeenBy(carol), ElementsAre(Stack("arrow", 3), Stack("apple", 1)));

    bobReturns();
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("arrow", 3), Stack("apple", 1)));
}

// A client that never answers must not hold the containers of a cell for as long as it stays there.
TEST_F(Containers, AQuestionThatLapsesGoesToAnotherVisitorAndALapsingOneIsAskedNoMore) {
    open(false);
    const auto isAsked = [](const Client& player) {
        return !player.packets("SendContainer").empty() &&
               player.lastPacket("SendContainer").fields["SetObjectListAction"] == static_cast<int>(REQUEST);
    };
    forget();
    wait(29'000);
    change(bob, ADD, holding(chest, {item("apple", 1)}));
    EXPECT_EQ(bob.chatText(), "That container is still synchronizing. Please try again in a moment.\n");
    EXPECT_FALSE(isAsked(bob));
    wait(1'000);
    EXPECT_TRUE(isAsked(bob));
    wait(60'000);
    const Strings warnings = logLines(LogLevel::WARN);
    EXPECT_THAT(warnings,
                IsSupersetOf({"Alice (0) did not report the containers of Hall within 30 seconds; asking Bob (1)",
                              "Bob (1) did not report the containers of Hall within 30 seconds; nobody else "
                              "can be asked"}));
    EXPECT_EQ(std::ranges::count_if(warnings, [](const std::string& line) { return line.starts_with("Alice"); }), 1);
    // Alice's late answer is no longer the one awaited.
    reply(alice, {holding(chest, {item("gold", 1000)})});
    EXPECT_EQ(alice.chatText(), "That container is currently unusable for synchronization reasons.\n");

    // Carol lets the question about the cellar lapse each time she comes back, until she is asked no more.
    for (const bool isAskedAgain : {true, true, false}) {
        carol.unloadCell("Cellar");
        forget();
        enter(carol, "Cellar");
        EXPECT_EQ(isAsked(carol), isAskedAgain);
        wait(30'000);
    }
    enter(bob, "Cellar");
    EXPECT_TRUE(isAsked(bob));
    reportEmptyCell(bob, "Cellar");
    EXPECT_EQ(game().loadedCells.find("Cellar")->HasFullContainerData(), true);

    // A wall clock set back an hour while the question waits does not put its deadline off.
    const Client dora = join("Dora");
    enter(dora, "Crypt");
    wait(10'000);
    shiftWallClock(-3'600'000);
    enter(bob, "Crypt");
    forget();
    wait(21'000);
    EXPECT_TRUE(isAsked(bob));
}

// An answer that a bound or a script refuses settles nothing, so the question goes on to another visitor. Only what the
// cell holds or the question named is the cell's own: any other container of an answer counts as one that a client
// brings, and past the bound the answer passes it over but still settles the question.
TEST_F(Containers, ARefusedAnswerPassesTheQuestionOn) {
    setSetting("packetBounds.most objects in a cell", 2);
    setSetting("packetBounds.most stacks in a container", 1);
    open(false);
    const auto isAsked = [](const Client& player) {
        return !player.packets("SendContainer").empty() &&
               player.lastPacket("SendContainer").fields["SetObjectListAction"] == static_cast<int>(REQUEST);
    };
    const auto answer = [](const Client& player, const std::string& cell, const std::vector<Table>& items) {
        player.send(
            "OnContainer", {cell},
            objects({holding(preexisting("chest", 9), items)},
                    {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::REPLY_TO_REQUEST)}}));
    };
    tell(bob, "OnObjectPlace", {created("cup", 1)});

    // A script refuses Alice's answer, and then the bound on stacks refuses Bob's.
    auto& validators = game().customEventHooks.OnContainer;
    validators.registerValidator([&](EventStatus& status, Pid pid, const std::string&, ContainerPacket&) {
        if (pid == alice.pid) status.validDefaultHandler = false;
    });
    forget();
    answer(alice, "Hall", {item("arrow", 3)});
    EXPECT_TRUE(isAsked(bob));
    answer(bob, "Hall", {item("arrow", 3), item("apple", 1)});
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        ElementsAre("The answer of Alice (0) about the containers of Hall was refused; asking Bob (1)",
                    "[Drelkan Core] Refused 2 more from Bob (1): 0 are held, and most stacks in a container is 1",
                    "The answer of Bob (1) about the containers of Hall was refused; nobody else can be asked"));
    EXPECT_FALSE(game().loadedCells.find("Hall")->HasFullContainerData());

    // The next visitor is asked. With the cup, the chest fills the cell's bound, and the server cannot tell the urn
    // from one that a client made up, so the answer passes it over and settles the question all the same.
    forget();
    enter(carol, "Hall");
    EXPECT_TRUE(isAsked(carol));
    carol.send("OnContainer", {"Hall"},
               objects({holding(preexisting("chest", 9), {item("arrow", 3)}),
                        holding(preexisting("urn", 10), {item("gold", 100)})},
                       {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::REPLY_TO_REQUEST)}}));
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre("[Drelkan Core] Passed over 1 of the containers in the answer of "
                                                      "Carol (2) about Hall: 1 are held, and most objects in a cell is "
                                                      "2"));
    EXPECT_EQ(cellFile("Hall")["loadState"]["hasFullContainerData"], true);
    EXPECT_TRUE(cellFile("Hall")["objectData"]["10-0"].isNil());
    EXPECT_EQ(take(bob, chest, item("arrow", 1)), 1);
}

// Whole contents come only as the answer that the server asked for, or after a restock that it echoed.
TEST_F(Containers, NobodyWritesAContainersContentsUnasked) {
    open();
    fillChest({item("arrow", 3)});
    const auto setByBob = [&](ContainerSubAction subAction, PacketOrigin origin = PacketOrigin::CLIENT_GAMEPLAY) {
        forget();
        Table list = from(origin);
        list.set("GetObjectListContainerSubAction", static_cast<int>(subAction));
        change(bob, SET, holding(chest, {item("gold", 99999)}), std::move(list));
        return receiversOf("SendContainer");
    };
    EXPECT_THAT(setByBob(ContainerSubAction::NONE), IsEmpty());
    EXPECT_THAT(logLines(), Contains("Rejected Container SET from Bob (1) about chest 9-0, which neither answers a "
                                     "request nor follows a restock"));
    EXPECT_THAT(setByBob(ContainerSubAction::NONE, PacketOrigin::CLIENT_SCRIPT_LOCAL), IsEmpty());
    EXPECT_THAT(setByBob(ContainerSubAction::RESTOCK_RESULT), IsEmpty());
    EXPECT_EQ(take(bob, chest, item("gold", 99999)), 0);

    // Alice's restock lets Alice, and only once.
    tell(alice, "OnObjectRestock", {chest});
    EXPECT_THAT(setByBob(ContainerSubAction::RESTOCK_RESULT), IsEmpty());
    restock(alice, {holding(chest, {item("gold", 7)})});
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("gold", 7)));
    change(alice, SET, holding(chest, {item("gold", 99999)}),
           {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::RESTOCK_RESULT)}});

    bobReturns();
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("gold", 7)));
    EXPECT_EQ(take(bob, chest, item("gold", 99999)), 7);
}

// Every stack that a packet names is looked for and answered, and every stack that a chest keeps is in the cell's file.
TEST_F(Containers, APacketOrAChestBeyondItsBoundIsRefusedWhole) {
    setSetting("packetBounds.most container stacks per packet", 4);
    setSetting("packetBounds.most stacks in a container", 2);
    open();
    fillChest({item("arrow", 1)});

    forget();
    change(bob, ADD, holding(chest, {item("apple", 1), item("pear", 1)}));
    EXPECT_THAT(receiversOf("SendContainer"), IsEmpty());
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        Contains("[Drelkan Core] Refused 2 more from Bob (1): 1 are held, and most stacks in a container is 2"));
    change(bob, ADD, holding(chest, {item("arrow", 2), item("apple", 1)}));
    EXPECT_THAT(contentsSeenBy(alice), ElementsAre(Stack("arrow", 3), Stack("apple", 1)));

    forget();
    change(bob, REMOVE, holding(chest, {item("arrow", 1), item("arrow", 1), item("apple", 1), item("apple", 1)}));
    EXPECT_THAT(receiversOf("SendContainer"), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains(EndsWith("sent 5 entries in one packet, more than most container stacks per packet (4); "
                                  "discarding")));
    bobReturns();
    EXPECT_THAT(contentsSeenBy(bob), ElementsAre(Stack("arrow", 3), Stack("apple", 1)));
}

// A client names the origin of its packet itself, so whatever it claims, and whatever the settings say of unloaded
// cells, it changes containers only in a cell that it has loaded, unless it uses a console that it may use. Carol alone
// has the cellar loaded.
TEST_F(Containers, OnlyAConsoleThatItsSenderMayUseReachesTheContainersOfACellThatItHasNotLoaded) {
    using enum PacketOrigin;
    setSetting("allowConsole", false);
    setSetting("allowOnContainerForUnloadedCells", true);
    open();
    live(bob).SetConsoleAllowed(true);
    carol.send("OnContainer", {"Cellar"},
               objects({holding(chest, {item("gold_001", 5000)})},
                       {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::REPLY_TO_REQUEST)}}));
    const auto goldInTheCellar = [&] {
        return game().loadedCells.find("Cellar")->data.objectData.at(UniqueIndex{9, 0}).inventory->at(0).count;
    };
    ASSERT_EQ(goldInTheCellar(), 5000);
    forget();

    for (const PacketOrigin origin :
         {CLIENT_GAMEPLAY, CLIENT_DIALOGUE, CLIENT_SCRIPT_LOCAL, CLIENT_SCRIPT_GLOBAL, SERVER_SCRIPT}) {
        SCOPED_TRACE(static_cast<int>(origin));
        for (const char* cell : {"Cellar", "Vault"}) {
            for (const ContainerAction action : {REMOVE, ADD}) {
                alice.send("OnContainer", {cell},
                           objects({holding(chest, {item("gold_001", 5000)})},
                                   with(from(origin), {{"GetObjectListAction", static_cast<int>(action)}})));
            }
        }
        EXPECT_THAT(receiversOf("SendContainer"), IsEmpty());
    }
    EXPECT_EQ(goldInTheCellar(), 5000);
    EXPECT_FALSE(hasFile("cell/Vault.json"));

    bob.send("OnContainer", {"Vault"},
             objects({holding(chest, {item("apple", 1)})},
                     with(from(CLIENT_CONSOLE), {{"GetObjectListAction", static_cast<int>(ADD)}})));
    EXPECT_EQ(cellFile("Vault")["objectData"]["9-0"]["inventory"][1]["count"], 1);
}

// A take may arrive just after its sender unloaded the cell. Where the settings ask for it, that take still lands, but
// only from one who has just left the cell in this connection: never from one who did not visit it, nor much later.
TEST_F(Containers, ALateTakeLandsOnlyFromOneWhoHasJustLeftAndOnlyWhereTheSettingsAskForIt) {
    open();
    fillChest({item("arrow", 9)});
    const auto arrowsLeft = [&] { return stored("9-0")["inventory"][1]["count"]; };
    const auto takeOne = [&](const Client& player) { change(player, REMOVE, holding(chest, {item("arrow", 1)})); };
    bob.unloadCell("Hall");
    takeOne(bob);
    EXPECT_EQ(arrowsLeft(), 9);

    setSetting("allowOnContainerForUnloadedCells", true);
    bobReturns();
    logIn(carol);
    carol.loadCell("Cellar");
    takeOne(carol);
    EXPECT_EQ(arrowsLeft(), 9);
    bob.unloadCell("Hall");
    wait(5'000);
    takeOne(bob);
    EXPECT_EQ(arrowsLeft(), 8);
    wait(5'001);
    takeOne(bob);
    EXPECT_EQ(arrowsLeft(), 8);
    // A new connection remembers nothing of the last.
    bob.loadCell("Hall");
    bob.unloadCell("Hall");
    bob.disconnect();
    logIn(bob);
    takeOne(bob);
    EXPECT_EQ(arrowsLeft(), 8);

    restartServer();
    EXPECT_EQ(cellFile("Hall")["objectData"]["9-0"]["inventory"][1]["count"], 8);
}

TEST_F(Containers, WhoeverPlacesOneIsAskedWhatIsInIt) {
    open();
    tell(bob, "OnObjectPlace", {created("cup", 1)});
    tell(bob, "OnObjectPlace", {created("cup", 2), created("urn", 3, {{"DoesObjectHaveContainer", true}})});

    EXPECT_THAT(receiversOf("SendContainer"), ElementsAre("Bob"));
    EXPECT_THAT(bob.lastPacket("SendContainer").column("SetObjectRefId"), ElementsAre("urn"));
}

TEST_F(Containers, AGeneratedRecordStaysLinkedWhileAnyStackOrObjectUsesIt) {
    const std::string id = "$drelk_weapon_1";
    startServer();
    stopServer();
    writeJson("recordstore/weapon.json", Table{{"general", Table{{"currentGeneratedNum", 1}}},
                                               {"permanentRecords", Table()},
                                               {"generatedRecords", Table{{id, Table{{"baseId", "sword"}}}}}});
    open();
    const auto users = [&] { return record()["recordLinks"]["weapon"][id]; };
    const auto linkedCells = [&] { return readJson("recordstore/weapon.json")["recordLinks"][id]["cells"]; };
    const Table worn = item(id, 1, {{"GetContainerItemCharge", 40}});

    change(alice, ADD, holding(chest, {item(id, 1), worn}));
    tell(alice, "OnObjectPlace", {created(id, 1)});
    take(bob, chest, worn);
    EXPECT_EQ(users(), json(R"(["9-0", "0-1"])"));
    take(bob, chest, item(id, 1));
    EXPECT_EQ(users(), json(R"(["0-1"])"));
    EXPECT_EQ(linkedCells()[1], "Hall");

    tell(bob, "OnObjectDelete", {created(id, 1)});
    EXPECT_TRUE(users().isNil());
    EXPECT_TRUE(linkedCells()[1].isNil());
}

}  // namespace
}  // namespace drelkan
