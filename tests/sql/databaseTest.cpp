/*
 * Runs a game server on an SQLite database and checks, mostly by reading tables directly, what
 * reaches them. The fixture chooses the sqlite3 driver, the tests start, stop or kill the server
 * around player actions, and then look at rows, log lines, exit code or reloaded records. Failures
 * are provoked on purpose with a trigger, a lock, damaged bytes or broken JSON. The last tests
 * cover the move from JSON files, so they set the driver to json first and switch to sqlite3
 * between two starts.
 */
#include "core/config.h"
#include "database/database.h"
#include "host/exitCode.h"
#include "lib/codec.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "player/base.h"
#include "support/gameTest.h"
#include "world/base.h"

namespace drelkan {
namespace {

// Settings are read at a start, so a test that needs another driver must change databaseType
// before it calls startServer or restartServer.
class Sqlite : public GameTest {
protected:
    Sqlite() { setSetting("databaseType", "sqlite3"); }

    // Asks the running game at each call, so the result fits the current server even after a
    // restart. It dereferences what the storage returns and therefore needs a server started with
    // sqlite3.
    Database& database() { return *game().storage.database(); }

    // From now on the table takes no row.
    void jam(std::string_view table) {
        // A TEMP trigger belongs to the connection that creates it, so it has to go through the
        // server's own connection to affect the server's writes. ABORT undoes the failing
        // statement but leaves an open transaction open; taking back earlier statements is up to
        // the code that saves. The trigger has a fixed name, so a second jam on the same
        // connection needs a DROP first.
        database().Execute(fmt::format(
            "CREATE TEMP TRIGGER jam BEFORE INSERT ON {} BEGIN SELECT RAISE(ABORT, 'disk full'); END", table));
    }

    // The empty filter selects the rows of every account, so the result speaks for one player only
    // while no other has an inventory.
    Strings inventoryRows() {
        Strings refIds;
        for (const Table& row : database().SelectRows("player_slots_inventory", {})) {
            refIds.push_back(row["refId"].toString());
        }
        return refIds;
    }
};

TEST_F(Sqlite, AccountsAreRowsOfTheNamedTablesAndAnUnknownDriverStopsTheStart) {
    startServer();
    EXPECT_THAT(logLines(), Contains(AllOf(StartsWith("Using SQLite 3."), EndsWith(" with sqlite3 driver"))));
    join("A.B", Rank::Moderator, {{"GetRace", "nord"}});

    // The dot of "A.B" is stored as a comma, so the file to rule out and the row to look up both
    // carry the name "A,B".
    EXPECT_FALSE(hasFile("player/A,B.json") || hasFile("world/world.json"));
    const Table owner{{"dbPid", database().GetSingleValue("player_login", "dbPid", {{"name", "A,B"}})}};
    EXPECT_EQ(database().GetSingleValue("player_settings", "staffRank", owner), Value(1));
    EXPECT_EQ(database().GetSingleValue("player_character", "race", owner), Value("nord"));
    EXPECT_EQ(database().GetSingleValue("player_attributes", "Strength", owner), Value(1));
    // SQLite enforces foreign keys only on a connection that has switched them on, so this refusal
    // also proves that the server's connection did.
    EXPECT_FALSE(database().InsertRow("player_stats", {{"dbPid", 99}})) << "no such account";

    // Taken for the files, a misspelt word would bring back the accounts and the counter of the day of the move.
    stopServer();
    setSetting("databaseType", "papyrus");
    EXPECT_THAT([&] { startServer(); },
                ThrowsMessage<UnusableData>(HasSubstr(R"(databaseType = "papyrus" must be "json" or "sqlite3")")));
}

TEST_F(Sqlite, AFailedSaveChangesNothingLogsNoSecretAndIsMadeGoodByTheNext) {
    startServer();
    BasePlayer& alice = live(join("Alice"));
    alice.data.inventory = {{.refId = "old"}};
    // This save must succeed, as its row "old" is what the failed saves below have to leave in
    // place.
    ASSERT_TRUE(alice.quicksaveNow());

    jam("player_slots_inventory");
    alice.data.inventory = {{.refId = "new"}};
    EXPECT_FALSE(alice.quicksaveNow());
    EXPECT_FALSE(alice.Save());
    // Finding exactly "old" rules out both halves of a partial save: the old row removed, or the
    // new one added.
    EXPECT_THAT(inventoryRows(), ElementsAre("old"));
    EXPECT_THAT(logLines(LogLevel::ERROR),
                IsSupersetOf({testing::Matcher<std::string>(StartsWith("Could not execute query: INSERT OR REPLACE")),
                              testing::Matcher<std::string>("The account Alice in the database cannot be written!")}));
    // The log quotes the failed query, and the queries of an account can carry its login values,
    // so lines of any level are searched for hash and salt.
    EXPECT_THAT(logLines(), Each(AllOf(Not(HasSubstr(alice.data.login.passwordHash)),
                                       Not(HasSubstr(alice.data.login.passwordSalt)))));

    database().Execute("DROP TRIGGER jam");
    // The record has not changed since the failed attempts. "new" reaches the table only if those
    // attempts did not mark it as already saved.
    EXPECT_TRUE(alice.quicksaveNow());
    EXPECT_THAT(inventoryRows(), ElementsAre("new"));
}

TEST_F(Sqlite, AnAccountThatCannotBeCreatedLeavesNoRowAndItsPlayerIsKicked) {
    startServer();
    // Only the stats table refuses its row, so creation fails partway and any login row written
    // with it has to be taken back.
    jam("player_stats");
    const Client alice = client("Alice");
    signUp(alice);

    EXPECT_THAT(alice.chatText(), HasSubstr("The account Alice could not be created"));
    EXPECT_FALSE(alice.isConnected());
    EXPECT_TRUE(database().findAccount("Alice").isAbsent());
}

TEST_F(Sqlite, ARecordThatCannotBeReadStopsTheServerAndIsNotWritten) {
    startServer();
    const Client alice = join("Alice");
    // Alice leaves before her row is damaged; a save at her departure could otherwise put a good
    // journal over it.
    alice.disconnect();
    const Table journal{{"owner", 1}, {"section", "journal"}};
    // Owner 1 is Alice, the first account. The text "[{" breaks off in the middle of a JSON list
    // and cannot be parsed.
    database().Execute("UPDATE record_sections SET json = '[{' WHERE owner = 1 AND section = 'journal'");

    logIn(alice);
    EXPECT_EQ(host.exitCode(), 2);
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains("The account Alice in the database cannot be read!"));
    restartServer();
    // The broken text has outlived the failed login, the stop and a new start, so nothing wrote an
    // empty journal over data that might still be repaired by hand.
    EXPECT_EQ(database().GetSingleValue("record_sections", "json", journal), Value("[{"));
}

TEST_F(Sqlite, ADatabaseThatCannotBeUsedStopsTheStartAndStaysAsItIs) {
    const auto failsWith = [](const char* reason) {
        return ThrowsMessage<std::runtime_error>(AllOf(HasSubstr("database.db cannot be used"), HasSubstr(reason)));
    };
    startServer();
    join("Alice");
    Database other(game());
    other.Connect(dataPath("database.db"));
    // The open transaction holds the lock until the ROLLBACK, so the second connection has to give
    // up with "locked".
    other.Execute("BEGIN EXCLUSIVE");
    Database second(game());
    EXPECT_THAT([&] { second.Connect(dataPath("database.db")); }, failsWith("locked"));
    other.Execute("ROLLBACK");
    // Moves the write-ahead log into the main file and empties it. Without this, database.db read
    // alone below could lack recent pages.
    other.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    stopServer();

    std::string damaged = readText("database.db");
    // The first 4096 bytes stay, so the file still begins with a valid SQLite header and the
    // damage shows only further in. The second sample, 2000 bytes of x, has no header at all.
    std::fill(damaged.begin() + 4096, damaged.end(), 'x');
    setSetting("databasePath", "copy/database.db");
    // SQLite creates a missing file but not a missing folder, and "copy" does not exist until
    // writeText makes it below.
    EXPECT_THAT([&] { startServer(); }, failsWith("unable to open"));
    for (const std::string& bytes : {damaged, std::string(2000, 'x')}) {
        writeText("copy/database.db", bytes);
        EXPECT_THAT([&] { startServer(); }, failsWith(""));
        // A refused file must keep its exact bytes, so that a start neither repairs nor replaces
        // it.
        EXPECT_EQ(readText("copy/database.db"), bytes);
    }
}

TEST_F(Sqlite, ALockHeldByAnotherProgramIsWaitedForOnceAndWhatWaitedIsWrittenOnceItIsFree) {
    startServer();
    const Client alice = join("Alice");
    Database other(game());
    other.Connect(dataPath("database.db"));
    // IMMEDIATE takes the write lock at once, without waiting for a first write, so the server's
    // next save is blocked.
    other.Execute("BEGIN IMMEDIATE");
    forget();
    // Forty changes and a new counter all meet the lock, yet ElementsAre accepts exactly one
    // warning: the server must not wait or warn again for each change.
    for (int bounty = 1; bounty <= 40; ++bounty) alice.report("OnPlayerBounty", {{"GetBounty", bounty}});
    send("OnMpNumIncrement", {7654321});
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre(HasSubstr("database.db is locked by another program")));
    EXPECT_THAT(logLines(LogLevel::ERROR), IsEmpty());

    other.Execute("COMMIT");
    // Ten seconds pass on the test's clock, which gives the server time to try again.
    wait(10'000);
    EXPECT_THAT(logLines(LogLevel::INFO), Contains(HasSubstr("database.db is free again")));
    // A kill gives the server no orderly stop in which to save, so the values read after the next
    // start were written once the lock was free.
    killServer();
    startServer();
    EXPECT_EQ(game().logicHandler.GetPlayerByName("Alice")->data.fame.bounty, 40);
    EXPECT_EQ(game().worldInstance.GetCurrentMpNum(), 7654321);
}

// The rows of an account and of the world hold what their files would, and have the same budgets.
TEST_F(Sqlite, AChangeThatWouldTakeAnAccountOrTheWorldPastItsBudgetIsRefusedWhole) {
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    Config::PacketBounds& bounds = game().config.packetBounds;
    // The budgets are set 300 bytes above the present encoded sizes. One topic fits, but four are
    // refused although "a" to "d" are a few bytes each, because the check goes by what a change
    // could add, not by its exact text.
    bounds.mostAccountFileBytes = static_cast<int>(codec::encode(game().players.find(alice.pid)->data).size() + 300);
    bounds.mostWorldFileBytes = static_cast<int>(codec::encode(game().worldInstance.data).size() + 300);
    forget();

    alice.send("OnPlayerTopic", {}, {{"GetTopicChangesSize", 1}, {"GetTopicId", "rumours"}});
    alice.send("OnPlayerTopic", {}, json(R"({"GetTopicChangesSize": 4, "GetTopicId": ["a", "b", "c", "d"]})"));
    alice.send(
        "OnWorldKillCount", {},
        json(R"({"GetKillChangesSize": 4, "GetKillRefId": ["a", "b", "c", "d"], "GetKillNumber": [1, 1, 1, 1]})"));
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre(StartsWith("[Drelkan Core] Alice (0) sent a change that could make account Alice "),
                            StartsWith("[Drelkan Core] Alice (0) sent a change that could make world ")));
    // The refused kill count must not reach other players either; otherwise Bob would see a count
    // that the world does not hold. The single "rat" that follows is accepted and sent to him
    // once.
    EXPECT_THAT(bob.packets("SendWorldKillCount"), IsEmpty());
    alice.send("OnWorldKillCount", {},
               json(R"({"GetKillChangesSize": 1, "GetKillRefId": ["rat"], "GetKillNumber": [1]})"));
    EXPECT_THAT(bob.packets("SendWorldKillCount"), SizeIs(1));

    restartServer();
    // Loads the account under offlinePid, without a connected client, so the topics compared come
    // from the database.
    const auto stored = game().storage.makePlayer(offlinePid, "Alice");
    ASSERT_TRUE(stored->Load());
    EXPECT_THAT(stored->data.topics, ElementsAre("rumours"));
    EXPECT_THAT(game().worldInstance.data.kills, ElementsAre(testing::Key("rat")));
}

TEST_F(Sqlite, TablesOfTheOlderLayoutGainTheirColumnsAndKeepTheirRows) {
    setSetting("databaseType", "json");
    startServer();
    {
        // The inner block closes this connection before the server opens the same file.
        Database old(game());
        old.Connect(dataPath("database.db"));
        old.Execute("CREATE TABLE player_login (dbPid INTEGER PRIMARY KEY ASC, name TEXT UNIQUE, password TEXT)");
        old.Execute("CREATE TABLE player_settings (dbPid INTEGER PRIMARY KEY ASC, admin INTEGER, consoleAllowed TEXT)");
        // An INTEGER PRIMARY KEY gives the first row the number 1, which the settings row names as
        // its dbPid.
        old.InsertRow("player_login", {{"name", "Bob"}, {"password", "plain"}});
        old.InsertRow("player_settings", {{"dbPid", 1}, {"admin", 2}, {"consoleAllowed", "default"}});
        // Its world, as the first start of a database writes it.
        old.Execute("CREATE TABLE world_general (currentMpNum INTEGER)");
        old.InsertRow("world_general", {{"currentMpNum", 5}});
        old.Execute(
            "CREATE TABLE record_sections (owner INTEGER NOT NULL, section TEXT NOT NULL, json TEXT NOT NULL, "
            "PRIMARY KEY(owner, section))");
        old.InsertRow("record_sections",
                      {{"owner", 0}, {"section", "customVariables"}, {"json", R"({"drelkanServerOwner": ""})"}});
    }
    setSetting("databaseType", "sqlite3");
    restartServer();

    const auto bob = game().storage.makePlayer(offlinePid, "BOB");
    // "BOB" has to find the row "Bob". The Save after the Load writes the account back in the
    // present layout, where the plain password has given way to a hash.
    ASSERT_TRUE(bob->Load() && bob->Save());
    EXPECT_TRUE(bob->IsAdmin());
    const Table login = database().SelectRow("player_login", {}).value();
    EXPECT_FALSE(login.contains("password"));
    EXPECT_EQ(login["passwordHash"], Value(bob->data.login.passwordHash));
}

TEST_F(Sqlite, ANewDatabaseBeginsAsACopyOfTheFilesOrNotAtAll) {
    setSetting("databaseType", "json");
    startServer();
    const Client alice = join("Alice", Rank::Admin);
    send("OnMpNumIncrement", {77});
    stopServer();

    setSetting("databaseType", "sqlite3");
    writeText("player/Zed.json", "{");
    // The unfinished JSON stops the copy and the error names the file. The next start must copy
    // afresh: had the failed one left a begun database, the counter 77 would be missing.
    EXPECT_THAT([&] { startServer(); }, ThrowsMessage<std::runtime_error>(HasSubstr("player/Zed.json")));
    removeFile("player/Zed.json");
    startServer();
    EXPECT_EQ(game().worldInstance.GetCurrentMpNum(), 77);
    logIn(alice);
    EXPECT_TRUE(live(alice).IsAdmin());

    // The files were written with 77, so reading 78 after the restart shows that the copy is not
    // repeated.
    send("OnMpNumIncrement", {78});
    restartServer();
    EXPECT_EQ(game().worldInstance.GetCurrentMpNum(), 78);
}

// The copy takes all the files or none, and a folder with accounts has a world.
TEST_F(Sqlite, AMoveCopiesTheAccountsAndTheCounterOnlyFromAWholeFolder) {
    setSetting("databaseType", "json");
    startServer();
    const Client alice = join("Alice", Rank::Admin);
    send("OnMpNumIncrement", {77});
    stopServer();
    const std::string world = readText("world/world.json");
    setSetting("databaseType", "sqlite3");
    // Each round makes the folder incomplete in one way: the world file is missing, or an account
    // file has no usable contents. An entry with empty contents means that its file is removed
    // instead of written.
    for (const auto& [file, contents] : {std::pair("world/world.json", ""), std::pair("player/mira.json", "{}")}) {
        SCOPED_TRACE(file);
        if (*contents) {
            writeText(file, contents);
        } else {
            removeFile(file);
        }
        EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr(file)));
        // A refused move leaves no database behind, so the next start can still treat the folder
        // as not yet moved.
        EXPECT_FALSE(hasFile("database.db"));
        // Undoes the change of this round, so the next round and the final start begin with a
        // whole folder.
        if (*contents) {
            removeFile(file);
        } else {
            writeText(file, world);
        }
    }
    // Two files now spell the same account name. This is not fatal: one is left out with a warning
    // and Alice keeps her rank.
    writeText("player/alice.json", readText("player/Alice.json"));

    startServer();
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(StartsWith("player/alice.json was not copied")));
    EXPECT_EQ(game().worldInstance.GetCurrentMpNum(), 77);
    EXPECT_EQ(game().worldInstance.data.time.year, 427);
    logIn(alice);
    EXPECT_TRUE(live(alice).IsAdmin());
}

}  // namespace
}  // namespace drelkan
