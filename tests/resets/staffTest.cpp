/*
 * Drives the staff commands for resets, cleaning and backups, and checks the chat answers, the
 * packets that players get, and what ends up on disk. A command goes through run(), which forgets
 * earlier traffic first, so the expectations after it concern that command alone. Refusals are
 * tested as closely as successes: a refused or failed command must leave objects, links, timers
 * and clients untouched. The Backups fixture adds a saved copy of a cell that has since changed,
 * so that a restore can be told from an emptying by counting objects.
 */
#include "cell/base.h"
#include "core/customEventHooks.h"
#include "logic/loadedCells.h"
#include "resets/fixture.h"

namespace drelkan {
namespace {

TEST_F(Resets, NoToolWorksBelowItsRank) {
    store("Hall", 0);
    start();
    const Client bob = join("Bob");
    enter(bob, "Hall");
    // These commands stay silent for a player without the rank, whereas the next group answers
    // with a refusal. Capitals must not make a difference to the rank check.
    for (const char* command : {"/reset Hall", "/RESET Hall", "/resetthis", "/resett", "/pushresets", "/ResetAll"}) {
        EXPECT_EQ(run(bob, command), "") << command;
    }
    for (const char* command : {"/savecell", "/clean", "/clear", "/cleanuphomes", "/cleanunowned"}) {
        EXPECT_EQ(run(bob, command), "You do not have access to this command.\n") << command;
    }
    EXPECT_EQ(run(join("Carol", Rank::Moderator), "/resets"), "You do not have access to this command.\n");
    // An answer to a box that was not shown to Bob must not create a backup.
    bob.send("OnGUIAction", {44332203, "0"});
    EXPECT_FALSE(hasFile("cell/backup/Hall.json"));
    EXPECT_EQ(timer("Hall"), startTime);
}

TEST_F(Resets, ResetTakesANameAndIgnoresOccupancy) {
    store("Balmora, Guild", 900);
    store("Cellar");
    start();
    const Client bob = join("Bob");
    enter(bob, "Balmora, Guild");

    EXPECT_THAT(run("/reset"), HasSubstr("/reset \"Cell name\""));
    // Every spelling that leads to the copy's file.
    for (const std::string& copy : Strings{privateCopy, "Balmora. Caius Cosades' House - Instance for Bob"}) {
        EXPECT_THAT(run("/reset " + copy), HasSubstr("A private quest instance is never reset.")) << copy;
    }
    // The first would be a sound backup if its name could leave the folder.
    for (const char* command : {"/reset ../Cellar", "/reset ../../world/world", "/reset \"\"", "/reset Cellar"}) {
        EXPECT_EQ(run(command), "[Cell Reset]: This cell is not in the reset table.\n") << command;
        // The name is turned down before a file is touched, so a path in it leads nowhere. Cellar
        // exists but has no timer, and gets the same answer.
        EXPECT_EQ(files.reads() + files.writes(), 0) << command;
    }

    // The run of spaces is reduced to one, so the name finds its timer and is reported in its
    // stored form.
    EXPECT_THAT(run("/reset \"Balmora,   Guild\""), HasSubstr("Balmora, Guild was reset"));
    // Bob is inside and the reset happens all the same. His client is told to delete the objects
    // before it is told of the reset, and the admin, who is elsewhere, gets nothing.
    EXPECT_THAT(bob.inbox().order, ElementsAre("SendObjectDelete", "SendCellReset"));
    EXPECT_THAT(admin.packets(), IsEmpty());
    EXPECT_TRUE(timer("Balmora, Guild").isNil());
    leave(bob, "Balmora, Guild");
    EXPECT_EQ(objectsIn("Balmora, Guild"), 0);
}

// A cell without a timer is emptied at once by /resetcell, but not one that /reset refuses, however it is spelled.
TEST_F(Resets, ResetCellLeavesAloneWhatResetRefuses) {
    store(privateCopy);
    store("Cellar");
    start();
    const Client carol = join("Carol", Rank::Moderator);
    const Client ivan = join("Ivan", Rank::Moderator, {{"GetLanguage", "RU"}});
    // The raw text is kept so that even a rewrite with the same meaning would show.
    const std::string stored = readText("cell/" + std::string(privateCopy) + ".json");

    // In the reader's language.
    for (const std::string& copy : Strings{privateCopy, "Balmora. Caius Cosades' House - Instance for Bob"}) {
        EXPECT_EQ(run(carol, "/resetcell \"" + copy + "\""), "A private quest copy of a cell is never reset.\n")
            << copy;
        EXPECT_EQ(run(ivan, "/resetcell \"" + copy + "\""), "Личная квестовая копия ячейки не сбрасывается.\n") << copy;
        EXPECT_THAT(carol.packets("SendCellReset"), IsEmpty()) << copy;
    }
    EXPECT_EQ(readText("cell/" + std::string(privateCopy) + ".json"), stored);
    // Cellar has no timer either, which shows that the refusals above come from the kind of cell
    // and not from a missing entry.
    EXPECT_EQ(run(carol, "/resetcell Cellar"), "Resetting cell Cellar\n");
    EXPECT_EQ(objectsIn("Cellar"), 0);
}

TEST_F(Resets, DueAndTimedCellsAreResetInBulkAroundThePlayers) {
    for (const char* cell : {"Hall", "Cave", "Mine"}) store(cell, 0);
    store("Attic", 900);
    start();
    enter(admin, "Hall");

    EXPECT_EQ(run("/pushresets"), "2 cells were reset.\n1 cell could not be reset, since players are in it.\n");
    // The occupied Hall keeps its old time, so it is still due. Attic is not due yet and is left
    // alone.
    EXPECT_EQ(readJson(timersFile), (Table{{"Hall", startTime}, {"Attic", startTime + 900}}));
    // The links of both cells are released in a single write of the record store.
    EXPECT_EQ(files.writes("recordstore/"), 1);

    EXPECT_EQ(run("/resetall"), "1 cell was reset.\n1 cell with players: its reset is scheduled automatically.\n");
    // /resetall takes Attic too, with 900 seconds left, and puts the occupied Hall off by 300.
    EXPECT_EQ(readJson(timersFile), (Table{{"Hall", startTime + 300}}));
    EXPECT_EQ(objectsIn("Attic"), 0);
    EXPECT_EQ(objectsIn("Hall"), 3);
    // Hall was due a moment ago, but its new time lies ahead, so nothing is left to push.
    EXPECT_EQ(run("/PUSHRESETS"), "No cells are ready to be reset.\n");
}

TEST_F(Resets, TheListShowsTheTimeLeft) {
    store("Mine", 850);
    // One day and five minutes, shown as "1d 5m": the hours are zero and are left out. The 850
    // seconds above become 14 minutes and 10 seconds.
    store("Cave", 86400 + 300);
    // A timer in the past shows the hint to leave the cell instead of a negative time.
    store("Hall", -5);
    start();
    const Client olga = join("Olga", Rank::Admin, {{"GetLanguage", "RU"}});
    run("/resets");
    // The entries come in order of name, not in the order in which they were stored or fall due.
    EXPECT_EQ(admin.lastDialog().detail,
              "\"Cave\"\n#FFFFFF  - Reset in: #8080801d 5m\n"
              "\"Hall\"\n#FFFFFF  - Reset in: #00FF00Leave the cell for it to be reset!\n"
              "\"Mine\"\n#FFFFFF  - Reset in: #FF000014m 10s");
    run(olga, "/resets");
    EXPECT_EQ(olga.lastDialog().detail,
              "\"Cave\"\n#FFFFFF  - Сброс через: #8080801д 5м\n"
              "\"Hall\"\n#FFFFFF  - Сброс через: #00FF00Покиньте ячейку для сброса!\n"
              "\"Mine\"\n#FFFFFF  - Сброс через: #FF000014м 10с");
}

// A client names the cell it is in, and a line feed in the name must not make a line of a staff text.
TEST_F(Resets, AClientsCellNameStaysOnOneLine) {
    // The list puts each name in quotes on its own line, so with the line feed intact this one
    // name would read as two cells.
    const std::string forged = "Den\"\n\"Fake";
    start();
    const Client eve = join("Eve");
    enter(eve, forged);

    run("/resets");
    // The line feed becomes a space and the quotation marks stay.
    EXPECT_THAT(admin.lastDialog().detail, StartsWith("\"Den\" \"Fake\"\n#FFFFFF  - Reset in: "));
    EXPECT_EQ(run(fmt::format("/tpto {}", eve.pid)), "You have been teleported to Eve's location. (Den\" \"Fake)\n");
    EXPECT_THAT(run(fmt::format("/getpos {}", eve.pid)), HasSubstr(" is in Den\" \"Fake at "));
    run("/cells");
    EXPECT_THAT(admin.lastDialog().detail, HasSubstr("Den\" \"Fake (auth: "));
    run("/players");
    EXPECT_THAT(admin.lastDialog().detail, HasSubstr(": [ Den\" \"Fake ]"));
    // The remaining two commands use the cell of the staff member, so the admin now has to be in
    // the forged one.
    admin.set({{"GetCell", forged}});
    run("/savecell");
    EXPECT_THAT(admin.lastDialog().label, StartsWith("#FF8C00Cell backup control: #FFFFFFDen\" \"Fake\n\n"));
    EXPECT_THAT(run("/clean"), StartsWith("[Cell Refresh]: Starting a soft refresh of Den\" \"Fake...\n"));
}

TEST_F(Resets, CleanRemovesOnlyTheActorsAndClearEverything) {
    store("Hall", 900);
    start();
    const Client neighbour = join("Bob");
    enter(admin, "Hall");
    // Bob has the cell loaded without standing in it, so he has to be told of resets but not
    // moved.
    neighbour.loadCell("Hall");

    files.failWrites("cell/Hall");
    for (const char* command : {"/clean", "/clear"}) {
        EXPECT_THAT(run(command), HasSubstr("Could not clear the data of the cell."));
        // The file is written before the clients are told. If it were the other way round, a
        // failed write would leave them with an emptied cell that the server still fills.
        EXPECT_THAT(neighbour.packets(), IsEmpty());
    }
    files.stopFailing();

    EXPECT_THAT(run("/clean"), EndsWith("[Cell Refresh]: The cell was refreshed.\n"));
    // Just one player is sent out of the cell and back, which makes the client load it afresh.
    EXPECT_THAT(calls("SetCell"), ElementsAre(ElementsAre(_, "-2, -9"), ElementsAre(_, "Hall")));
    EXPECT_THAT(neighbour.inbox().order, ElementsAre("SendObjectDelete", "SendCellReset"));
    // The guard and the rat go and the potion on the floor stays, so 3 objects become 1.
    EXPECT_EQ(objectsIn("Hall"), 1);
    EXPECT_EQ(cellFile("Hall")["packets"]["death"], Table());
    // Only the actors have to be listed again; the containers were not touched.
    EXPECT_THAT(cellFile("Hall")["loadState"], Holds({{"hasFullActorList", false}, {"hasFullContainerData", true}}));
    // The potion in the guard's pocket loses its link together with the guard, while the one on
    // the floor keeps its own.
    EXPECT_FALSE(isLinked(carried("Hall")));
    EXPECT_TRUE(isLinked(lying("Hall")));
    // A soft reset does not count as the scheduled one, so the timer runs on. The full reset below
    // removes it.
    EXPECT_EQ(timer("Hall"), startTime + 900);

    EXPECT_THAT(run("/clear"), EndsWith("[Cell Clearing]: The cell was cleared and reset completely.\n"));
    EXPECT_EQ(objectsIn("Hall"), 0);
    EXPECT_FALSE(isLinked(lying("Hall")));
    EXPECT_TRUE(timer("Hall").isNil());
}

TEST_F(Resets, ThePlayersAreBackBeforeAResetIsWrittenDownOrReported) {
    store("Hall", 900);
    start();
    enter(admin, "Hall");
    run("/clean");
    EXPECT_TRUE(returnedBefore("Hall", "Soft reset of cell Hall finished."));

    // A write that fails leaves a line in the log, at the moment of the write.
    files.failWrites(timersFile);
    // /clear removes the timer and so has to write the schedule, which is made to fail here. The
    // log line of that failure marks when the write took place relative to the players' return.
    run("/clear");
    EXPECT_TRUE(returnedBefore("Hall", "Could not write"));
    EXPECT_TRUE(returnedBefore("Hall", "Full reset of cell Hall finished."));
}

// The owner's name, the restart command and the line of a player in a cell that is being reset.
TEST_F(Resets, EachReaderGetsTheOwnerTheRestartAndTheResetInTheirOwnLanguage) {
    store("Hall", 900);
    start();
    const Client bob = join("Bob");
    const Client olga = join("Olga", Rank::Admin, {{"GetLanguage", "RU"}});
    enter(bob, "Hall");
    enter(olga, "Hall");
    enter(admin, "Hall");
    // One command by an English reader has to produce a separate text for each player in the cell.
    run("/clean");
    EXPECT_THAT(bob.chatText(), HasSubstr("Cell Hall is being reset. Please wait...\n"));
    EXPECT_THAT(olga.chatText(), HasSubstr("Ячейка Hall обновляется. Пожалуйста, подождите...\n"));

    const struct {
        const char* line;
        const char* english;
        const char* russian;
    } answers[] = {
        {"/owner", "Server owner: ", "Владелец сервера: "},
        {"/shutdown 5", "[System]: Restart scheduled in 5 min.\n", "[Система]: Перезапуск запланирован через 5 мин.\n"},
        {"/shutdown cancel", "[System]: Restart cancelled, schedule reset.\n",
         "[Система]: Перезапуск отменён, расписание сброшено.\n"},
    };
    // Each command is given by both readers in turn, and the list ends with the cancel so that no
    // restart stays scheduled.
    for (const auto& [line, english, russian] : answers) {
        EXPECT_THAT(run(admin, line), StartsWith(english)) << line;
        EXPECT_THAT(run(olga, line), StartsWith(russian)) << line;
    }
    run(olga, "/savecell");
    EXPECT_EQ(olga.lastDialog().detail, "Сохранить;Очистить;Выход");
}

// Hall starts out with a backup of its 3 stored objects and a live state of 4, the fourth being
// the locked door. A count of 3 therefore means restored, 4 untouched and 0 emptied.
class Backups : public Resets {
protected:
    // The hall is backed up, and then its door is locked.
    Backups() {
        store("Hall", 900);
        start();
        enter(admin, "Hall");
        press("Save");
        admin.send("OnObjectLock", {"Hall"}, objects({preexisting("door", 13, {{"GetObjectLockLevel", 50}})}));
    }

    // Opens the backup box in the admin's current cell and answers it. The result holds the chat
    // since /savecell, because run() forgets what came before.
    std::string press(std::string_view button) {
        run("/savecell");
        admin.choose(button);
        return admin.chatText();
    }
};

TEST_F(Backups, ABackupStandsInForEveryResetUntilItIsDeleted) {
    leave(admin, "Hall");
    enter(admin, "Hall");
    // The count is read from the file, so the lock has to be stored before the restore can be seen
    // to undo it.
    ASSERT_EQ(objectsIn("Hall"), 4);
    EXPECT_EQ(run("/resetthis"), "[Cell Reset]: Hall was restored from its backup.\n");
    EXPECT_THAT(admin.packets("SendCellReset"), SizeIs(1));
    EXPECT_EQ(objectsIn("Hall"), 3);
    // A restore counts as a reset and clears the timer as well.
    EXPECT_TRUE(timer("Hall").isNil());

    leave(admin, "Hall");
    // The restore replaced the cell's data while the admin was inside; leaving must still clear
    // the cell of players, or later resets would be put off.
    EXPECT_FALSE(resets().isCellOccupied("Hall"));
    enter(admin, "Hall");
    // The potion on the floor is sent again, since the client lost it in the reset.
    EXPECT_THAT(admin.entries("SendObjectPlace"), SizeIs(1));
    leave(admin, "Hall");
    // Entering again had armed a new timer, which is why the cell is among those reset in bulk.
    EXPECT_EQ(run("/resetall"), "1 cell was reset.\n");
    EXPECT_EQ(objectsIn("Hall"), 3);
    // The restored potion must have its link back, or its record would be deleted with the last
    // player's departure.
    EXPECT_TRUE(outlastsThePlayers(lying("Hall")));

    // The check above disconnected the admin.
    logIn(admin);
    enter(admin, "Hall");
    EXPECT_THAT(press("Clear"), HasSubstr("The backup of Hall was deleted."));
    EXPECT_THAT(press("Clear"), HasSubstr("No backup of Hall was found."));
    // With the backup gone, the same command empties the cell: 0 objects instead of 3.
    run("/clear");
    EXPECT_EQ(objectsIn("Hall"), 0);
}

TEST_F(Backups, AFullResetBringsThePlayersBackBeforeItWritesTheSchedule) {
    files.failWrites(timersFile);
    EXPECT_THAT(run("/clear"), HasSubstr("The cell was restored from its backup."));
    EXPECT_TRUE(returnedBefore("Hall", "Could not write"));
}

TEST_F(Backups, AVisitThatTheBackupRemembersDoesNotHideTheRestoredCell) {
    leave(admin, "Hall");
    enter(admin, "Hall");
    // This second backup is made after the admin has come back, so it stores a cell that the admin
    // has already visited.
    press("Save");
    run("/clear");
    leave(admin, "Hall");
    enter(admin, "Hall");
    // If the restored visit were believed, the server would take the potion as already known to
    // this client and not send it.
    EXPECT_THAT(admin.entries("SendObjectPlace"), SizeIs(1));
}

TEST_F(Backups, AWaitingWriteDoesNotUndoARestore) {
    // The handler asks for a save and then restores the cell within the same event, so the save is
    // still waiting when the backup is put in place.
    game().customEventHooks.OnObjectLock.registerHandler([&](auto&...) {
        game().loadedCells.find("Hall")->QuicksaveToDrive();
        resets().ResetCell("Hall");
    });
    admin.send("OnObjectLock", {"Hall"}, objects({preexisting("gate", 14, {{"GetObjectLockLevel", 9}})}));
    // Had the waiting save gone through with the older data, the door and the gate would be in the
    // file too, making 5.
    EXPECT_EQ(objectsIn("Hall"), 3);
}

TEST_F(Backups, WhatCannotBeRestoredLeavesTheCellAsItWas) {
    // Starts from a restored cell, then locks the door again, so that a refusal has a fourth
    // object to preserve.
    run("/resetthis");
    // As a client does after a reset.
    admin.loadCell("Hall");
    admin.send("OnObjectLock", {"Hall"}, objects({preexisting("door", 13, {{"GetObjectLockLevel", 50}})}));
    const auto expectRefusal = [&](const std::string& reason) {
        EXPECT_THAT(run("/resetthis"), HasSubstr("Could not restore the backup of Hall."));
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains(StartsWith(reason)));
        // Looks at the loaded cell and not at the file, since a restore that fails halfway could
        // already have replaced the data in memory.
        EXPECT_THAT(game().loadedCells.find("Hall")->data.objectData, SizeIs(4));
        EXPECT_TRUE(isLinked(lying("Hall")));
        EXPECT_THAT(admin.packets(), IsEmpty());
    };

    // The prefix covers the backup folder as well, so both the restore and the new backup fail.
    files.failWrites("cell/");
    expectRefusal("Could not save the restored data");
    EXPECT_THAT(press("Save"), HasSubstr("Could not save the backup of Hall."));
    files.stopFailing();
    // An array, a bare number, broken JSON, and a readable record with an object that is no table:
    // each must be turned down before the live data is replaced.
    for (const char* text : {"[]", "5", "{", R"({"entry": {}, "packets": {}, "objectData": {"1-0": 5}})"}) {
        SCOPED_TRACE(text);
        writeText("cell/backup/Hall.json", text);
        expectRefusal("Could not load the data of the backup file");
    }
}

// The box names the cell that its staff member stood in; an answer given from another cell touches no backup.
TEST_F(Backups, TheBackupBoxActsOnTheCellThatItNamedOrNotAtAll) {
    // The box is opened in one cell and answered in another. Each call starts with the admin in
    // Hall, which is where the first one ends.
    const auto answerElsewhere = [&](const char* shownIn, const char* answeredIn, const char* button) {
        leave(admin, "Hall");
        enter(admin, shownIn);
        run("/savecell");
        EXPECT_THAT(admin.lastDialog().label, HasSubstr(shownIn));
        leave(admin, shownIn);
        enter(admin, answeredIn);
        admin.choose(button);
        EXPECT_THAT(
            admin.chat().back(),
            HasSubstr(fmt::format("This box was about another cell than {}, so nothing was done.", answeredIn)));
    };
    // A Clear that followed the admin would delete the backup of Hall, and a Save that did so
    // would create one for Cellar. The two file checks below rule out both.
    answerElsewhere("Cellar", "Hall", "Clear");
    answerElsewhere("Hall", "Cellar", "Save");
    EXPECT_TRUE(hasFile("cell/backup/Hall.json"));
    EXPECT_FALSE(hasFile("cell/backup/Cellar.json"));

    leave(admin, "Cellar");
    enter(admin, "Hall");
    // Opened and answered in the same cell, the box works again, so the refusals leave nothing
    // behind that blocks it.
    EXPECT_THAT(press("Clear"), HasSubstr("The backup of Hall was deleted."));
    EXPECT_FALSE(hasFile("cell/backup/Hall.json"));
}

}  // namespace
}  // namespace drelkan
