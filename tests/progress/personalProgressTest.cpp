/*
 * Checks what a player's account keeps between sessions and what the server sends back at login:
 * books, reward keys, allies, script locals, a bounty and door overrides. A scripted client
 * reports values to an event, and the packets, the account, the write count or the log then show
 * what came of it. comeBackWith() logs a player in on account data that the test supplies, so
 * loading is checked apart from reporting. Settings are made before startServer(), and forget()
 * drops what was recorded so far, so that a later check sees only the steps after it.
 */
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
    // Of the four keys one book is left: "book:" names nothing, "kill:rat" is no book, and the
    // second "book:atlas" repeats the first.
    EXPECT_THAT(alice.lastPacket("SendBookChanges").column("bookId"), ElementsAre("atlas"));

    forget();
    const Table books = json(R"({"GetBookChangesSize": 4, "GetBookId": ["poems", "atlas", "", "sermons"]})");
    alice.send("OnPlayerBook", {}, books);
    // The second, equal report adds nothing, so the write count stays at 1. The empty id is
    // dropped and "atlas" is already held, which leaves three books in sorted order.
    alice.send("OnPlayerBook", {}, books);
    EXPECT_EQ(files.writes(), 1);
    EXPECT_EQ(account(alice)["books"], Table::array({"atlas", "poems", "sermons"}));
}

// A level packet lists every reward key, and every login sends them all and reads the books that they name.
TEST_F(PersonalProgressTest, RewardKeysAndTheBooksThatTheyNameStayWithinTheirBounds) {
    setSetting("packetBounds.most reward keys", 3);
    setSetting("packetBounds.most books", 2);
    startServer();
    Client alice = join("Alice");
    const auto levelAfter = [&](int level, const Table& keys) {
        // Without this, lastPacket("SendLevel") could return the answer to an earlier report.
        alice.forget();
        alice.report("OnPlayerLevel",
                     {{"GetLevel", level}, {"GetXpRewardKeyCount", keys.size()}, {"GetXpRewardKey", keys}});
        return account(alice)["stats"]["level"];
    };
    // Past either bound the whole packet is refused, and the client is sent what is stored.
    EXPECT_EQ(levelAfter(2, Table::array({"kill:a", "kill:b", "kill:c", "kill:d"})), 1);
    EXPECT_EQ(alice.lastPacket("SendLevel").fields["SetLevel"], 1);
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] Refused 4 more from Alice (0): 0 are held, and most reward keys is 3"));
    // Both bounds are met exactly and still pass: three keys, two of which name a book.
    EXPECT_EQ(levelAfter(3, Table::array({"book:a", "kill:b", "book:c"})), 3);
    // Three keys fit, but they name three books. The log says that 0 are held although "a" and "c"
    // are stored, because a packet brings the whole list and is counted from nothing.
    EXPECT_EQ(levelAfter(4, Table::array({"book:a", "book:e", "book:c"})), 3);
    EXPECT_EQ(alice.lastPacket("SendLevel").fields["SetLevel"], 3);
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] Refused 3 more from Alice (0): 0 are held, and most books is 2"));
    EXPECT_EQ(account(alice)["stats"]["xpRewardKeys"], Table::array({"book:a", "kill:b", "book:c"}));

    // Keys written into the file by hand: the first books that they name are read, each once, and the file is written
    // once.
    comeBackWith(alice, json(R"({"stats": {"xpRewardKeys": ["book:x", "book:y", "book:x", "book:z", "book:w"]}})"));
    // The five keys name four different books: x and y fill the bound of 2, and z and w are the 2
    // that the log counts. The key bound of 3 does not cut the stored list short, or z and w would
    // go uncounted.
    EXPECT_THAT(alice.lastPacket("SendBookChanges").column("bookId"), ElementsAre("x", "y"));
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] 2 books that the reward keys of Alice (0) name are not read books, since "
                         "most books is 2"));
    EXPECT_EQ(account(alice)["books"], Table::array({"x", "y"}));
}

TEST_F(PersonalProgressTest, EveryoneLearnsWhichAlliesAreOnline) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // Eve connects without logging in, so her pid must not appear among the online allies.
    connect("Eve");
    comeBackWith(alice, json(R"({"alliedPlayers": ["Away", "bob", "Eve"]})"));

    // Of the three stored names only "bob" yields a pid: it matches Bob despite its case, "Away"
    // has no connection, and Eve has not joined. Bob receives this packet about Alice too.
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
    // The second save merges into the first: short 1 goes from 2 to 5, short 0 stays 1 and a float
    // is added. The entry's key is lower case, while scriptId takes the latest spelling.
    player.SaveClientScriptLocal("Curse", {{VariableType::SHORT, {{1, 5}}}, {VariableType::FLOAT, {{0, 0.5}}}});
    player.SaveClientScriptLocal("cured", {{VariableType::SHORT, {{0, 1}}}});
    player.ClearClientScriptLocals("CURED");

    alice.disconnect();
    restartServer();
    // The login reports an empty cell, yet the packet must name "Hall", so the cell has to come
    // from what was stored.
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
    // The bounty under "stats" is read once for the client and is gone from there after the
    // session.
    EXPECT_TRUE(account(alice)["stats"]["bounty"].isNil());
}

}  // namespace
}  // namespace drelkan
