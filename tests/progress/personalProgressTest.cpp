#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "progress/fixture.h"

namespace drelkan {
namespace {

using PersonalProgressTest = ProgressTest;

TEST_F(PersonalProgressTest, BooksAreKeptOnceWhetherReportedOrRewarded) {
    startServer();
    Client alice = join("Alice");
    comeBackWith(alice, json(R"({"stats": {"xpRewardKeys": ["book:atlas", "book:", "kill:rat", "book:atlas"]}})"));
    EXPECT_THAT(alice.lastPacket("SendBookChanges").column("bookId"), ElementsAre("atlas"));

    forget();
    const Table books = json(R"({"GetBookChangesSize": 4, "GetBookId": ["poems", "atlas", "", "sermons"]})");
    alice.send("OnPlayerBook", {}, books);
    alice.send("OnPlayerBook", {}, books);
    EXPECT_EQ(files.writes(), 1);
    EXPECT_EQ(account(alice)["books"], Table::array({"atlas", "poems", "sermons"}));
}

TEST_F(PersonalProgressTest, EveryoneLearnsWhichAlliesAreOnline) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    connect("Eve");
    comeBackWith(alice, json(R"({"alliedPlayers": ["Away", "bob", "Eve"]})"));

    const auto aliceAndBob =
        AllOf(testing::Field(&SentPacket::about, alice.pid),
              testing::Field(&SentPacket::entries, ElementsAre(Table{{"allyPid", valueOf(bob.pid)}})));
    EXPECT_THAT(bob.packets("SendAlliedPlayers"), Contains(aliceAndBob));
    alice.disconnect();
    EXPECT_EQ(account(alice)["alliedPlayers"].table()->size(), 3);
}

TEST_F(PersonalProgressTest, ScriptLocalsMergeWhateverTheCaseOfTheScriptsId) {
    startServer();
    Client alice = join("Alice");
    enter(alice, "Hall");
    BasePlayer& player = live(alice);
    player.SaveClientScriptLocal("curse", {{VariableType::SHORT, {{0, 1}, {1, 2}}}});
    player.SaveClientScriptLocal("Curse", {{VariableType::SHORT, {{1, 5}}}, {VariableType::FLOAT, {{0, 0.5}}}});
    player.SaveClientScriptLocal("cured", {{VariableType::SHORT, {{0, 1}}}});
    player.ClearClientScriptLocals("CURED");

    alice.disconnect();
    restartServer();
    logIn(alice, {{"GetCell", ""}});
    EXPECT_EQ(account(alice)["clientVariables"]["locals"],
              json(R"({"curse": {"scriptId": "Curse", "variables": {"0": {"0": 1, "1": 5}, "2": {"0": 0.5}}}})"));
    const SentPacket locals = alice.lastPacket("SendClientScriptLocal");
    EXPECT_EQ(locals.fields["SetObjectListCell"], "Hall");
    EXPECT_THAT(locals.entries, SizeIs(1));
}

TEST_F(PersonalProgressTest, AnOldBountyAndTheDoorOverridesReachTheClient) {
    startServer();
    Client alice = join("Alice");
    comeBackWith(alice, json(R"({"stats": {"bounty": 25}, "destinationOverrides": {"Hall": "Cellar"}})"));

    EXPECT_EQ(alice.lastPacket("SendBounty").fields["SetBounty"], 25);
    EXPECT_THAT(alice.entries("SendWorldDestinationOverride"),
                Contains(json(R"({"oldCellDescription": "Hall", "newCellDescription": "Cellar"})")));
    alice.disconnect();
    EXPECT_TRUE(account(alice)["stats"]["bounty"].isNil());
}

}  // namespace
}  // namespace drelkan
