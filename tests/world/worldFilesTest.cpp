/*
 * Checks how the server reads, converts and saves the files of its world, and what it does when
 * one is missing, damaged or cannot be written. The tests put files in place before a start, then
 * compare them after a stop, a kill or a save that a reported kill sets off. The second fixture
 * adds a world with a shared journal and shared topics, and follows them into the backup file and
 * the player accounts once sharing is switched off.
 */
#include "core/config.h"
#include "host/exitCode.h"
#include "logic/game.h"
#include "support/gameTest.h"

namespace drelkan {
namespace {

constexpr const char* recordFile = "world/world.json";
constexpr const char* coreFile = "world/coreVariables.json";
// Receives the journal and topics that leave the world when they are no longer shared.
constexpr const char* backupFile = "world/legacySharedProgress.json";

class WorldFiles : public GameTest {
protected:
    // A new kill count makes the running server save its world, which the tests use to trigger a
    // save at a chosen moment.
    static void reportKill(const Client& client) {
        client.send("OnWorldKillCount", {}, {{"GetKillChangesSize", 1}, {"GetKillRefId", "rat"}, {"GetKillNumber", 1}});
    }
};

TEST_F(WorldFiles, TheObjectCounterIsWrittenOnItsOwnAndHandedBackToTheHost) {
    startServer();
    EXPECT_THAT(calls("SetCurrentMpNum"), IsEmpty());
    forget();
    send("OnMpNumIncrement", {41});
    // The single write is that of the counter's own file; the larger world file is not written
    // again for it.
    EXPECT_EQ(files.writes(), 1);

    killServer();
    forget();
    startServer();
    EXPECT_THAT(calls("SetCurrentMpNum"), ElementsAre(Values{41}));

    // A world that is gone from beside its counter is no new world: it named the owner.
    killServer();
    removeFile(recordFile);
    EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr(recordFile)));
    // The refused start must not put an empty world in the place of the lost one.
    EXPECT_FALSE(hasFile(recordFile));
}

TEST_F(WorldFiles, AnOldWorldGivesUpItsCounterAndKeepsWhatThisServerDoesNotKnow) {
    writeText(recordFile, R"({"general": {"currentMpNum": 512, "motto": "onward"}, "kills": [], "mapExplored": {},
                             "harvest": {"007": true}, "fame": {"bounty": 3.0, "title": "none"}})");
    startServer();
    EXPECT_THAT(calls("SetCurrentMpNum"), ElementsAre(Values{512}));
    stopServer();

    EXPECT_EQ(readJson(coreFile), json(R"({"currentMpNum": 512, "hasRunStartupScripts": false})"));
    // The counter moves out of the world file, while its unknown neighbour in the same section
    // stays.
    EXPECT_EQ(worldFile()["general"], json(R"({"motto": "onward"})"));
    // The sections harvest and fame pass through unchanged, and the time section, which the old
    // file lacks, is filled in.
    EXPECT_THAT(worldFile(), Holds(json(R"({"harvest": {"007": true}, "fame": {"bounty": 3, "title": "none"},
                                                    "time": {"year": 427, "nightTimeScale": 40}})")));
}

TEST_F(WorldFiles, AFileThatCannotBeReadStopsTheServerAndIsNeverWritten) {
    // One clean run creates sound files, which the loop then damages one at a time.
    startServer();
    stopServer();
    // The cases cover JSON that breaks off, a value of the wrong type, an empty file and text that
    // is no JSON at all.
    const std::pair<std::string, std::string> damages[] = {
        {recordFile, R"({"kills": {"rat": 1)"}, {recordFile, R"({"kills": {"rat": "many"}})"}, {coreFile, ""},
        {coreFile, R"({"currentMpNum": []})"},  {"recordstore/potion.json", "potions"},
    };
    for (const auto& [file, damaged] : damages) {
        SCOPED_TRACE(file + ": " + damaged);
        const std::string sound = readText(file);
        writeText(file, damaged);
        forget();
        // What the start's check of the stores finds stops it at once; the rest, when the file is read.
        try {
            startServer();
            EXPECT_EQ(host.exitCode(), 2);
            EXPECT_THAT(logLines(LogLevel::ERROR), Contains(file + " cannot be read!"));
            stopServer();
        } catch (const UnusableData& error) {
            EXPECT_THAT(error.what(), HasSubstr(file));
        }
        EXPECT_EQ(readText(file), damaged);
        // Putting the sound text back keeps the next case from failing on this one's file.
        writeText(file, sound);
    }
}

TEST_F(WorldFiles, AFailedWriteIsLoggedAndMadeUpForByTheNextSave) {
    startServer();
    const Client alice = join("Alice");
    files.failWrites(recordFile);
    reportKill(alice);
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(HasSubstr(recordFile)));

    files.stopFailing();
    // A player's leaving saves the world too. The kill was still held in memory after the failed
    // write, so it reaches the disk now.
    alice.disconnect();
    EXPECT_EQ(worldFile()["kills"]["rat"], 1);
}

// Unlike some fixtures, SetUp here leaves the server down, so that each test can change settings
// and files before the first start.
class UnsharedProgress : public WorldFiles {
protected:
    void SetUp() override {
        share(true);
        // The first two journal items differ only in the case of the quest and in the actor and
        // count as one entry when they are moved. The three items in the world therefore become
        // two in a backup or an account.
        writeText(recordFile, R"({"topics": ["rumors", "Caius"], "journal": [
            {"type": 0, "quest": "A1_Spy", "index": 10, "actorRefId": "guard"},
            {"type": 0, "quest": "a1_spy", "index": 10, "actorRefId": "clerk"},
            {"type": 1, "quest": "a1_spy", "index": 10}]})");
    }

    void share(bool isShared) {
        setSetting("shareJournal", isShared);
        setSetting("shareTopics", isShared);
    }

    void expectProgressIn(const std::string& file, std::size_t journalItems) {
        SCOPED_TRACE(file);
        const Value stored = readJson(file);
        EXPECT_EQ(stored["topics"], Table::array({"rumors", "Caius"}));
        // A failed ASSERT leaves this helper at once, so the size is not asked of something that
        // is no table.
        ASSERT_TRUE(stored["journal"].table());
        EXPECT_EQ(stored["journal"].table()->size(), journalItems);
    }

    void expectNoProgressInTheWorld() {
        EXPECT_EQ(worldFile()["journal"], Value());
        EXPECT_EQ(worldFile()["topics"], Value());
    }
};

TEST_F(UnsharedProgress, MovesToTheBackupAtStartAndIntoEachAccountOnce) {
    startServer();
    const Client alice = join("Alice");
    stopServer();
    // While progress is shared, it stays in the world as it was written, with all three items and
    // no backup.
    expectProgressIn(recordFile, 3);
    EXPECT_FALSE(hasFile(backupFile));

    share(false);
    startServer();
    expectNoProgressInTheWorld();
    expectProgressIn(backupFile, 2);

    // The second login must not add the progress again, so the count stays at 2 both times.
    for (int login = 0; login < 2; ++login) {
        logIn(alice);
        EXPECT_THAT(alice.entries("SendJournalChanges"), SizeIs(2));
        restartServer();
        expectProgressIn("player/Alice.json", 2);
    }
    // An account created after the move gets the backup's progress as well.
    join("Bob");
    expectProgressIn("player/Bob.json", 2);
}

TEST_F(UnsharedProgress, SwitchedOffWhileRunningItLeavesTheWorldOnlyOnceTheBackupHoldsIt) {
    startServer();
    const Client alice = join("Alice");
    game().config.shareJournal = game().config.shareTopics = false;

    files.failWrites(backupFile);
    // This save tries to move the progress out. As the backup cannot be written, the world has to
    // keep its copy, or the progress would be lost.
    reportKill(alice);
    expectProgressIn(recordFile, 3);
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr(backupFile)));

    files.stopFailing();
    reportKill(alice);
    expectNoProgressInTheWorld();
    expectProgressIn(backupFile, 2);

    forget();
    // Nothing is left in the world to move, so a further save does not touch the backup.
    reportKill(alice);
    EXPECT_EQ(files.writes(backupFile), 0);
}

TEST_F(UnsharedProgress, OneSwitchMovesOnlyItsOwnSectionAndAddsToAnEarlierBackup) {
    setSetting("shareTopics", false);
    // The earlier backup has other shapes: the text under journal becomes an empty list, and
    // topics are taken from the key of a true entry and from the value of a text entry. That gives
    // Caius and taxes; from the world only rumors is added, as Caius is already there.
    writeText(backupFile, R"({"journal": "none", "topics": {"Caius": true, "first": "taxes"}})");
    startServer();
    EXPECT_EQ(readJson(backupFile), json(R"({"journal": [], "topics": ["Caius", "taxes", "rumors"]})"));
    EXPECT_EQ(worldFile()["topics"], Value());
    // Indices start at 1, so this is the last of the three items, still in the world because the
    // journal remains shared.
    EXPECT_EQ(worldFile()["journal"][3]["type"], 1);
}

TEST_F(UnsharedProgress, ABackupThatCannotBeReadIsLeftAloneAndNothingIsLost) {
    share(false);
    writeText(backupFile, R"({"journal": [)");
    // A damaged backup does not prevent the start, unlike a damaged world file.
    startServer();
    join("Alice");
    stopServer();
    EXPECT_EQ(readText(backupFile), R"({"journal": [)");
    expectProgressIn(recordFile, 3);
    // With the backup unusable, the progress stays in the world and still finds its way into
    // Alice's account.
    expectProgressIn("player/Alice.json", 2);
}

}  // namespace
}  // namespace drelkan
