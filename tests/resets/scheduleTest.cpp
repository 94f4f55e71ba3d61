/*
 * Follows the timers through their life: armed by an entry, written to disk, checked at a start,
 * postponed, and removed by a reset. The tests move a simulated clock with wait() and compare the
 * stored schedule with startTime or now(), so the exact number of seconds elapsed matters. Resets
 * need somebody online and nobody in the cell, which is why players join, leave and log in at
 * chosen moments. The last two tests cover the other work of a start, on kill counts, client
 * globals and startup scripts.
 */
#include "logic/loadedCells.h"
#include "resets/fixture.h"
#include "world/base.h"

namespace drelkan {
namespace {

TEST_F(Resets, TheFirstEntryArmsATimerAndWritesAreGroupedButNeverLost) {
    start();
    wait(10'000);
    // The pattern is in lower case and still has to match "Vault 7".
    resets().exemptCellNamesLike = {"^vault \\d"};
    for (const char* exempt : {"Sixth House, Lair", "Vault 7"}) enter(admin, exempt);
    enter(admin, "Hall");
    // The entry comes 10 seconds after the start and the default delay is 3600, hence 3610.
    // Neither exempt cell has a timer.
    EXPECT_EQ(readJson(timersFile), (Table{{"Hall", startTime + 3610}}));

    wait(5000);
    enter(admin, "3, -4");
    enter(admin, "Hall");
    enter(admin, "HALL ");
    // Only five seconds have passed since the last write, so the new timer is held back. It
    // reaches the file during the long wait, with the time of the entry: 15 + 3600 = 3615.
    EXPECT_TRUE(timer("3, -4").isNil());
    wait(300'000);
    EXPECT_EQ(readJson(timersFile), (Table{{"3, -4", startTime + 3615}, {"Hall", startTime + 3610}}))
        << "one timer for every spelling of a cell";

    // Enough time for the next timer to be written at once, so that the write fails while failures
    // are switched on.
    wait(10'000);
    files.failWrites(timersFile);
    enter(admin, "Cellar");
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr(timersFile)));
    files.stopFailing();
    stopServer();
    // The timer that could not be written is kept in memory, and stopping the server writes it.
    EXPECT_EQ(timer("Cellar"), now() + 3600);
}

TEST_F(Resets, ADueCellWaitsUntilSomebodyIsOnlineAndNobodyIsInIt) {
    store("Hall", 10);
    store("Cellar", 10);
    store("Attic", 5000);
    // The second link, to a player, must keep this potion alive after the cell has let go of it.
    potions.subtable("recordLinks").subtable(carried("Hall")).subtable("players").append("Bob");
    // A link of which the cell knows nothing.
    potions.subtable("generatedRecords").set("$drelk_potion_9", Table{{"name", "Stray"}});
    potions.subtable("recordLinks").subtable("$drelk_potion_9").subtable("cells").append("hall");
    start();
    admin.disconnect();
    wait(310'000);
    // Hall has been due for 300 seconds, but a reset waits while the server is empty.
    EXPECT_EQ(objectsIn("Hall"), 3);

    logIn(admin);
    admin.loadCell("Cellar");
    forget();
    wait(1000);
    EXPECT_EQ(objectsIn("Hall"), 0);
    // Both flags must fall with the objects, or the emptied cell would still count as fully
    // listed.
    EXPECT_THAT(cellFile("Hall")["loadState"], Holds({{"hasFullActorList", false}, {"hasFullContainerData", false}}));
    // Hall's timer is gone, and the occupied Cellar is put off by 300 seconds. The two changes
    // share one write, as the count below shows.
    EXPECT_EQ(readJson(timersFile), (Table{{"Cellar", now() + 300}, {"Attic", startTime + 5000}}));
    EXPECT_THAT(admin.packets("SendCellReset"), IsEmpty());
    EXPECT_EQ(files.writes(timersFile), 1);
    EXPECT_EQ(files.writes("recordstore/"), 1);

    admin.unloadCell("Cellar");
    wait(300'000);
    EXPECT_EQ(objectsIn("Cellar"), 0);
    // Cells that were loaded just to be reset must not stay in memory.
    EXPECT_EQ(game().loadedCells.size(), 0);
    // The first call disconnects the last player, which triggers the deletion of unlinked records;
    // the later calls only read the result. Attic's potion stays because its timer, at 5000
    // seconds, has not run out.
    EXPECT_FALSE(outlastsThePlayers(lying("Hall")));
    EXPECT_FALSE(outlastsThePlayers("$drelk_potion_9"));
    EXPECT_TRUE(outlastsThePlayers(carried("Hall")));
    EXPECT_TRUE(outlastsThePlayers(lying("Attic")));
}

TEST_F(Resets, AResetThatCannotBeWrittenChangesNothingAndIsTriedAgain) {
    store("Hall", 0);
    start();
    files.failWrites("cell/Hall");
    wait(300'000);
    // A failed reset moves the timer 300 seconds on instead of dropping it, and the links stay
    // because the objects do.
    EXPECT_EQ(timer("Hall"), now() + 300);
    EXPECT_TRUE(isLinked(lying("Hall")));
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains("cell/Hall.json cannot be written!"));

    files.stopFailing();
    wait(300'000);
    EXPECT_EQ(objectsIn("Hall"), 0);
    enter(admin, "Hall");
    stopServer();
    // The entry after the successful reset arms a fresh timer with the full delay, and the stop
    // makes sure it is on disk.
    EXPECT_EQ(timer("Hall"), now() + 3600);
}

TEST_F(Resets, AMerchantRestocksAGameDayAfterTheFirstBarter) {
    store("Shop", 5000);
    store("Inn", 5000);
    start();
    // The guard's number 11 is that of the stored actor "11-0". The cell is unloaded again so that
    // a player's presence cannot hold up a reset.
    const auto talk = [&](const char* cell, DialogueChoice choice) {
        admin.loadCell(cell);
        admin.send("OnObjectDialogueChoice", {cell},
                   objects({preexisting("guard", 11, {{"GetObjectDialogueChoiceType", static_cast<int>(choice)}})}));
        admin.unloadCell(cell);
    };
    talk("Shop", DialogueChoice::BARTER);
    talk("Inn", DialogueChoice::TRAINING);
    wait(300'000);
    // One barter on its own changes nothing on the same game day.
    EXPECT_EQ(objectsIn("Shop"), 3);

    game().worldInstance.IncrementDay();
    talk("Shop", DialogueChoice::BARTER);
    wait(300'000);
    // About 600 seconds have passed and the ordinary timer stands at 5000, so the emptying comes
    // from the barter and not from the schedule. Inn saw only training and keeps its objects.
    EXPECT_EQ(objectsIn("Shop"), 0);
    EXPECT_EQ(objectsIn("Inn"), 3);
}

TEST_F(Resets, AnotherSpellingGetsAroundNeitherAnExemptionNorThePlayers) {
    store("Sixth House, Lair");
    store("Balmora, Guild");
    start();
    enter(admin, "Balmora, Guild");
    const Client bob = join("Bob");
    // If an alias got a timer of its own, /resetall would find it and empty the file that the
    // alias shares with the real name.
    for (const char* alias : {"sixth house, lair", "Sixth House. Lair", "Balmora. Guild"}) {
        enter(bob, alias);
        leave(bob, alias);
    }
    run("/resetall");
    EXPECT_EQ(objectsIn("Sixth House, Lair"), 3);
    EXPECT_EQ(objectsIn("Balmora, Guild"), 3);
}

TEST_F(Resets, TheStartKeepsOnlyTheTimersThatMakeSense) {
    for (const char* cell : {"Hall", "Gone", "Sixth House, Lair", privateCopy}) store(cell, 50);
    store("Cellar");
    store("ATTIC");
    // Not a number, so the entry is dropped although the cell has a file.
    timers.set("Cellar", "soon");
    // Long past but still a number, so it is kept as due. The cell file is spelled ATTIC and must
    // still be found.
    timers.set("Attic", 7);
    removeFile("cell/Gone.json");
    start();
    EXPECT_EQ(readJson(timersFile), (Table{{"Hall", startTime + 50}, {"Attic", 7}}));
    // A cell whose file has vanished also gives up its record links, or its potions could never be
    // deleted.
    EXPECT_FALSE(isLinked(lying("Gone")));
    EXPECT_TRUE(isLinked(lying("ATTIC")));
    EXPECT_TRUE(isLinked(lying(privateCopy)));
    EXPECT_TRUE(resets().isPrivateCaiusInstance(privateCopy));
    // The house without the instance part in its name is an ordinary cell.
    EXPECT_FALSE(resets().isProtectedPrivateInstance("Balmora, Caius Cosades' House"));

    stopServer();
    writeText(timersFile, "{\"Hall\": ");
    startServer();
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr(dataPath(timersFile) + " is damaged;")));
    // The damaged text is replaced by an empty schedule and the start goes on.
    EXPECT_EQ(readJson(timersFile), Table());

    // The log names the file where it is.
    stopServer();
    removeFile(timersFile);
    forget();
    startServer();
    EXPECT_THAT(logLines(LogLevel::WARN), Not(Contains(HasSubstr(timersFile))));
    EXPECT_THAT(logLines(LogLevel::INFO), Contains(HasSubstr("Created " + dataPath(timersFile) + ".")));
}

TEST_F(Resets, EveryStartWipesKillsAndGlobalsAndRunsTheWorldsScriptsOnce) {
    setSetting("worldStartupScripts", Table::array({"tide", "moon"}));
    writeText("world/world.json", R"({"kills": {"rat": 4, "guard": 1}, "topics": [],
        "clientVariables": {"globals": {"rent": {"variableType": 0, "intValue": 1}}}})");
    startServer();
    // The names stay and only the counts fall to zero; the log adds up the old ones, 4 + 1 = 5.
    EXPECT_EQ(worldFile()["kills"], (Table{{"rat", 0}, {"guard", 0}}));
    EXPECT_TRUE(worldFile()["clientVariables"]["globals"]["rent"].isNil());
    // Each line of the module's work at start carries its tag, as its warnings do.
    EXPECT_THAT(logLines(), IsSupersetOf({"[Drelkan Core] Kill counts reset at start: 5 kills in all",
                                          "[Drelkan Core] Client globals reset at start: 1",
                                          "[Drelkan Core] Checking the cell reset timers against the cell files"}));

    const auto scriptsRunBy = [](const Client& player) {
        Strings commands;
        for (const SentPacket& packet : player.packets("SendConsoleCommand")) {
            const std::string command = packet.fields["SetObjectListConsoleCommand"].toString();
            if (command.starts_with("startscript")) commands.push_back(command);
        }
        return commands;
    };
    const Client alice = client("Alice");
    const Client bob = client("Bob");
    signUp(alice);
    signUp(bob);
    // The scripts go to the first player after a start. Bob gets them only after the restart, when
    // he is the first.
    EXPECT_THAT(scriptsRunBy(alice), ElementsAre("startscript tide", "startscript moon"));
    EXPECT_THAT(scriptsRunBy(bob), IsEmpty());
    restartServer();
    logIn(bob);
    EXPECT_THAT(scriptsRunBy(bob), SizeIs(2));
}

// A new world has no map of client globals, and never a map of locals, until a login loads the world's globals.
TEST_F(Resets, AWorldThatNeverHeldAGlobalSkipsTheirResetWithAWarning) {
    const auto globalsReset = Contains("[Drelkan Core] Client globals reset at start: 0");
    const auto resetSkipped =
        Contains("[Drelkan Core] The world has stored no client globals yet, so none were reset at start.");
    startServer();
    const Client alice = join("Alice");
    alice.disconnect();
    forget();
    restartServer();
    EXPECT_THAT(logLines(LogLevel::WARN), resetSkipped);
    EXPECT_THAT(logLines(), Not(globalsReset));
    // Signing up leaves the section unset. The login below creates it, with an empty map of
    // globals.
    EXPECT_TRUE(worldFile()["clientVariables"].isNil());

    logIn(alice);
    stopServer();
    EXPECT_EQ(worldFile()["clientVariables"], json(R"({"globals": {}})"));
    forget();
    startServer();
    // An empty map counts as a reset of zero globals, which is logged, while a map that is absent
    // gives the warning.
    EXPECT_THAT(logLines(), globalsReset);

    // A stored world that has the section but no map in it keeps what it holds.
    stopServer();
    writeText("world/world.json",
              R"({"kills": {}, "clientVariables": {"locals": {}}, "customVariables": {"drelkanServerOwner": ""}})");
    forget();
    startServer();
    EXPECT_THAT(logLines(LogLevel::WARN), resetSkipped);
    EXPECT_THAT(logLines(), Not(globalsReset));
    stopServer();
    EXPECT_EQ(worldFile()["clientVariables"], json(R"({"locals": {}})"));
}

}  // namespace
}  // namespace drelkan
