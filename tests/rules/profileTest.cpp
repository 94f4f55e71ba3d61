/*
 * Drives the profile page, the return points and the deletion of accounts the way a client does,
 * with chat lines and dialog answers, and checks the dialogs, the hidden lines, the host calls and
 * the stored JSON. Dialogs and calls pile up until `forget()`, so a test calls it just before the
 * step whose effects it wants alone. Several tests disconnect a player or restart the server
 * midway, because what they check is what the account file brings back. Deletion runs in a fixed
 * order of command, confirmation and password, and the tests break into that order at different
 * points.
 */
#include <filesystem>

#include "cell/base.h"
#include "core/customEventHooks.h"
#include "fixture.h"
#include "logic/loadedCells.h"
#include "world/base.h"

namespace drelkan {
namespace {

class Profiles : public RulesTest {
protected:
    // Asks for a fresh state line and takes the newest one, as earlier requests may have left
    // theirs in the list. The fields are separated by tabs: time played, deaths, arrests, level,
    // whether the return points are unlocked, the unlock level, then slots A, B and C.
    static std::string state(const Client& player) {
        player.say("/profileui");
        return player.hiddenLines("@@DKN_PROFILE@@").back();
    }

    // Plain notices carry the id -1, which sets them apart from the menus and prompts that expect
    // an answer. The labels come in the order in which they were shown.
    static Strings notices(const Client& player) {
        Strings labels;
        for (const ShownDialog& dialog : player.dialogs()) {
            if (dialog.id == -1) labels.push_back(dialog.label);
        }
        return labels;
    }

    // Sends all three steps without looking at what came back, so it also serves where the server
    // refuses at the command: the two answers then meet no open prompt.
    static void deleteProfile(const Client& player, std::string_view password = usualPassword) {
        player.say("/profile delete");
        player.answer(0);
        player.answer(password);
    }
};

TEST_F(Profiles, StatisticsAddUpAcrossARestart) {
    setSetting("embeddedRestart.enabled", false);
    open();
    record(alice).ensureProfile().playSeconds = 86'400 + 3600;
    alice.send("OnPlayerDeath");
    // The lines go out 0, 5, 11 and 20 seconds into the loop, and the state below counts two
    // arrests, so repeats that follow closely are not all counted.
    for (const int pause : {5000, 6000, 9000, 0}) {
        alice.say(pause == 5000 ? "@@IUE_VCCXJBN@@STPVCK" : "@@DKN_PROFILE@@ARREST");
        wait(pause);
    }
    // Alice has now been online for 5 + 6 + 9 + 39 = 59 seconds since the start of the loop, one
    // short of the minute that the state would show.
    wait(39'000);
    EXPECT_EQ(state(alice), "@@DKN_PROFILE@@STATE\t1d 01h 00m\t1\t2\t1\t0\t25\tempty\tempty\tempty\n");
    alice.disconnect();
    // Time away must not count. The 59 seconds before and the one second after the login make up
    // the single minute on the page, while these 120 seconds would have added two more.
    wait(120'000);
    restartServer();
    logIn(alice);
    wait(1000);
    alice.say("/profile");
    EXPECT_EQ(alice.lastDialog().label,
              "PROFILE\n\nTime played: 1d 01h 01m\nDeaths: 1\nArrests: 2\nLevel: 1\n\nReturn points (lvl 25):\n"
              "A: empty\nB: empty\nC: empty\n\nThey unlock automatically at level 25.");
    // A new player has no days to show, so the time starts at the hours, and the empty slots are
    // named in the player's language.
    EXPECT_EQ(state(joinInRussian("Vera")), "@@DKN_PROFILE@@STATE\t00h 00m\t0\t0\t1\t0\t25\tпусто\tпусто\tпусто\n");
}

TEST_F(Profiles, ADamagedProfileKeepsWhatMakesSenseAndUnlocksSilentlyAtLogin) {
    open();
    // The file is replaced while Alice is away, so that her disconnection does not write over it
    // and her login is what reads it.
    alice.disconnect();
    Table stored = *account(alice).table();
    stored.subtable("stats").set("level", 30);
    stored.set("profile", json(R"({"playSeconds": "long", "deaths": "4", "arrests": {}, "motto": "Onward",
                                   "mapMarkers": [4, {"id": 7, "cell": "Hall", "x": {}}], "nextMapMarkerId": "x",
                                   "returnSlots": {"A": 3, "B": {"cell": "To\tmb"}, "C": {"cell": ""}}})"));
    writeJson("player/Alice.json", stored);
    logIn(alice);
    // Text that is no number and a table both count as 0, while the text "4" still reads as 4
    // deaths. Slot A is no table and slot C names no cell, so both are empty. The tab in slot B's
    // cell becomes a space, since a raw one would split the field in two.
    EXPECT_EQ(state(alice), "@@DKN_PROFILE@@STATE\t00h 00m\t4\t0\t30\t1\t25\tempty\tTo mb\tempty\n");
    EXPECT_THAT(notices(alice), IsEmpty());
    // The bare number among the markers is dropped. Marker 7 survives, with 0 for the coordinate
    // that was a table.
    EXPECT_THAT(alice.hiddenLines("@@DKN_PMARK@@ADD"), ElementsAre(HasSubstr("\t7\t0\tHall\t0\t0\t0\t0\t")));
    // A key that the profile does not know, such as the motto, is written back and not lost. Level
    // 30 is past the default unlock level of 25, so the login itself sets the unlock, without a
    // notice.
    EXPECT_THAT(account(alice)["profile"], Holds({{"motto", "Onward"}, {"returnUnlocked", true}}));
}

TEST_F(Profiles, ReturnPointsUnlockOnceAndKeepTheirCooldownAcrossARestart) {
    constexpr int returnToB = 3;
    setSetting("profileSystem.return unlock level", 30);
    open();
    reportLevel(alice, 29);
    alice.say("/profile RETURNS");
    reportLevel(alice, 30);
    reportLevel(alice, 31);
    alice.set({{"GetPosX", 1}, {"GetPosY", 2}, {"GetPosZ", 3}, {"GetRotZ", 0.5}});
    alice.say("/profile");
    alice.choose("Return points");
    alice.choose("B: save");
    alice.choose("C: return");
    // Level 29 is turned away, level 30 announces the unlock and level 31 adds no second
    // announcement. The command's argument is taken in any case, as `RETURNS` shows.
    EXPECT_THAT(notices(alice), ElementsAre("Return points unlock at level 30.",
                                            "Level 30! Three return-point slots are now unlocked: A, B and C.",
                                            "Return point B saved.", "This slot is empty."));

    // Moves Alice to another cell, position and region, so that the return has something to change
    // in each of them.
    enter(alice, "0, 0", {{"GetPosX", 70}, {"IsChangingRegion", true}, {"GetRegion", "Coast"}});
    forget();
    alice.answer(returnToB);
    // The cell, position and rotation are all set before the first send, so the client is not sent
    // a mixture of the old place and the new.
    EXPECT_THAT(callOrder(), ElementsAre("SetCell", "SetPos", "SetRot", "SendCell", "SendPos", "CustomMessageBox"));
    // The stored location is already the saved one, with X at 1 and not 70, and the region she
    // left is cleared.
    EXPECT_THAT(account(alice)["location"], Holds({{"cell", "Hall"}, {"regionName", ""}, {"posX", 1}, {"rotZ", 0.5}}));

    // Fifteen seconds run before the restart and five remain after it, so the cooldown of 20
    // seconds has to come from the account and not from the server's memory.
    wait(15'000);
    restartServer();
    logIn(alice);
    alice.say("/profileui returns");
    // Drops what the login itself sent, so that the calls below can only come from the answers.
    forget();
    alice.answer(returnToB);
    EXPECT_THAT(notices(alice), ElementsAre("Return available in 5 sec."));
    EXPECT_THAT(calls("SendCell"), IsEmpty());
    wait(5000);
    alice.answer(returnToB);
    EXPECT_THAT(calls("SetCell"), ElementsAre(ElementsAre(0, "Hall")));
}

TEST_F(Profiles, AReturnLeavesTheRegionOnlyWhenTheClientDoes) {
    // Without a cooldown the test can return twice in a row.
    setSetting("profileSystem.return cooldown seconds", 0);
    open();
    const BaseWorld& world = game().worldInstance;
    reportLevel(alice, 25);
    enter(alice, "0, 0", {{"IsChangingRegion", true}, {"GetRegion", "Coast"}});
    alice.say("/profile returns");
    alice.choose("A: save");

    // A neighbouring cell of the same region: no region change is reported, so Alice has to remain
    // the authority of the coast through the return and the arrival after it.
    enter(alice, "0, 1", {{"IsChangingRegion", false}});
    alice.choose("A: return");
    enter(alice, "0, 0");
    EXPECT_EQ(world.GetRegionAuthority("coast"), alice.pid);

    enter(alice, "9, 9", {{"IsChangingRegion", true}, {"GetRegion", "Hills"}});
    EXPECT_EQ(world.GetRegionVisitorCount("coast"), 0);
    alice.choose("A: return");
    // She leaves before her client reports the arrival, so the region she was returning from still
    // has to be freed by the disconnection.
    alice.disconnect();
    EXPECT_EQ(world.GetRegionVisitorCount("hills"), 0);
}

TEST_F(Profiles, AReturnPointShowsTheNameOfItsCellOnOneLine) {
    open();
    reportLevel(alice, 25);
    // Kept as it is, the line break would let a cell name pose as the row of slot B.
    enter(alice, "Den\nB: Fake");
    alice.say("/profile returns");
    alice.choose("A: save");
    alice.say("/profile returns");
    EXPECT_THAT(alice.lastDialog().label, HasSubstr("\nA: Den B: Fake\nB: "));
}

TEST_F(Profiles, AnswersToDialogsThatAreNotOpenChangeNothing) {
    open();
    reportLevel(alice, 25);
    alice.say("/profile delete");
    // Brings up the password prompt and leaves it unanswered, so that the new login could still
    // profit from it if it outlived the disconnection.
    alice.answer(0);
    alice.disconnect();
    logIn(alice);
    // Stranger is connected but has not logged in, so the same answers are also tried by someone
    // without an account in play.
    const Client stranger = connect("Stranger");
    forget();
    for (const Client& forger : {alice, stranger}) {
        for (const int id : {9040, 9041, 9043}) forger.send("OnGUIAction", {id, "0"});
        forger.send("OnGUIAction", {9042, usualPassword});
    }
    EXPECT_THAT(callOrder(), IsEmpty());
    EXPECT_EQ(files.writes(), 0);
    EXPECT_TRUE(hasFile("player/Alice.json"));
}

TEST_F(Profiles, ADeletedAccountLeavesNothingToTheNextHolderOfItsName) {
    open();
    // Each round ends with both players back in the hall, which is what the next one starts from.
    // The deletion has to hold whichever of the two ways the host times the kick.
    for (const KickTiming timing : {KickTiming::AfterEntryPoint, KickTiming::InsideKick}) {
        host.setKickTiming(timing);
        alice.say(fmt::format("/invite {}", bob.pid));
        formGroup(bob, alice);
        ASSERT_THAT(record(bob).alliedPlayers, ElementsAre("Alice"));
        alice.send("OnPlayerDeath");
        alice.say("@@DKN_TRAIN@@USE\tsmith");
        forget();
        deleteProfile(alice);
        EXPECT_THAT(alice.hiddenLines("@@DKN_PROFILE@@"), ElementsAre("@@DKN_PROFILE@@DELETED\n"));
        EXPECT_FALSE(alice.isConnected());
        // The kick ends in a disconnection, which ordinarily saves the player. A single write here
        // would bring the deleted account back.
        EXPECT_EQ(files.writes("player/Alice"), 0);
        EXPECT_FALSE(hasFile("player/Alice.json"));
        EXPECT_THAT(game().loadedCells.find("Hall")->visitors, ElementsAre(bob.pid));
        EXPECT_THAT(record(bob).alliedPlayers, IsEmpty());
        EXPECT_THAT(readText("custom/groupHelper.json"), Not(HasSubstr("Alice")));

        // Registers the name anew, then goes through a save and a load, so that the zero deaths
        // are those of the stored account.
        signUp(alice);
        alice.disconnect();
        logIn(alice);
        enter(alice, "Hall");
        EXPECT_EQ(account(alice)["profile"]["deaths"], 0);
        // The old Alice's invitation does not make Bob the new one's ally either.
        expectNothingInherited(alice, bob);
        // Leaving saves Bob's record, which shows that the alliance is gone from his file as well
        // as from memory.
        bob.disconnect();
        EXPECT_THAT(*account(bob)["alliedPlayers"].table(), IsEmpty());
        logIn(bob);
        enter(bob, "Hall");
    }
}

// Allies who are away when the account goes must not find its next holder among their allies when they come back.
TEST_F(Profiles, ADeletedAccountLeavesTheAlliancesOfThoseOnlineAndAway) {
    open();
    const Client carol = join("Carol");
    // `std::as_const` gives both pointers the same type, without which the braced list could not
    // be deduced.
    for (const Client* ally : {&std::as_const(bob), &carol}) {
        alice.say(fmt::format("/invite {}", ally->pid));
        ally->say(fmt::format("/join {}", alice.pid));
    }
    bob.disconnect();
    // Bob's file has to name Alice at this point, or finding it empty after the deletion would
    // prove nothing.
    ASSERT_EQ(account(bob)["alliedPlayers"], json(R"(["Alice"])"));
    deleteProfile(alice);
    EXPECT_THAT(record(carol).alliedPlayers, IsEmpty());
    EXPECT_THAT(*account(carol)["alliedPlayers"].table(), IsEmpty());
    EXPECT_THAT(*account(bob)["alliedPlayers"].table(), IsEmpty());

    signUp(alice);
    // After the restart Bob's allies can only come from his file, while a new Alice already holds
    // the name.
    restartServer();
    logIn(bob);
    EXPECT_THAT(record(bob).alliedPlayers, IsEmpty());
}

TEST_F(Profiles, AFileWrittenDuringTheDisconnectionIsRemovedAgain) {
    open();
    // Writes the file back while Bob is being disconnected, so the deletion has to look for it
    // once more afterwards. That second removal is logged as a warning.
    game().customEventHooks.OnPlayerDisconnect.registerValidator([&](auto&...) { writeText("player/Bob.json", "{}"); });
    deleteProfile(bob);
    EXPECT_FALSE(hasFile("player/Bob.json"));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("[Drelkan] profile file removed: " + dataPath("player/Bob.json")));
}

TEST_F(Profiles, ARefusedDeletionLeavesTheAccountAsItWas) {
    open();
    formGroup(alice, bob);
    forget();
    // The empty and the wrong password together bring just one notice. In the third attempt the
    // password is right, but the owner's name matches in any case, so "ALICE" protects Alice.
    deleteProfile(alice, "");
    deleteProfile(alice, "guess");
    game().worldInstance.data.customVariables.set("drelkanServerOwner", "ALICE");
    deleteProfile(alice);
    EXPECT_THAT(notices(alice), ElementsAre("Incorrect password. Profile was not deleted.",
                                            "The server owner's profile cannot be deleted."));
    EXPECT_TRUE(hasFile("player/Alice.json"));

    // No rights are enough to remove a folder as a file.
    removeFile("player/Bob.json");
    std::filesystem::create_directory(dataPath("player/Bob.json"));
    deleteProfile(bob);
    EXPECT_THAT(notices(bob), ElementsAre("Could not delete profile file: Is a directory"));
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains(fmt::format("[Drelkan] could not remove profile file {} for pid "
                                                                "{}: Is a directory",
                                                                dataPath("player/Bob.json"), bob.pid)));
    // The folder has to go before Bob leaves, because his save needs that path for a file. He then
    // logs in with his group intact, so the failed attempt took nothing from him.
    std::filesystem::remove(dataPath("player/Bob.json"));
    bob.disconnect();
    logIn(bob);
    EXPECT_NE(game().players.findLoggedIn("Bob")->groupId(), std::nullopt);
}

// A text of the player's that passes its bound refuses the answer whole, before the file or a name holder forgets it.
TEST_F(Profiles, AnAnswerFromAPlayerWhoseCellPassesItsBoundDeletesNothing) {
    open();
    formGroup(alice, bob);
    alice.set({{"GetCell", std::string(300, 'x')}});
    deleteProfile(alice);
    EXPECT_TRUE(hasFile("player/Alice.json"));
    EXPECT_TRUE(alice.isConnected());
    // Only the cell name changes between the two attempts, so its length of 300 is what stopped
    // the first.
    alice.set({{"GetCell", "Hall"}});
    deleteProfile(alice);
    EXPECT_FALSE(hasFile("player/Alice.json"));
}

TEST_F(Profiles, AnAccountInADatabaseOrTheOwnersIsRefusedBeforeAnyConfirmation) {
    setSetting("databaseType", "sqlite3");
    open();
    forget();
    bob.say("/profile delete");
    // Exactly one dialog is shown, so no confirmation was put up beside the refusal.
    EXPECT_THAT(bob.dialogs(),
                ElementsAre(testing::Field(&ShownDialog::label,
                                           "In-game profile deletion currently supports JSON profiles only.")));
    game().worldInstance.data.customVariables.set("drelkanServerOwner", "ALICE");
    // Both refusals apply to Alice here, and the one about the owner wins.
    alice.say("/profileui delete");
    EXPECT_THAT(alice.dialogs(),
                ElementsAre(testing::Field(&ShownDialog::label, "The server owner's profile cannot be deleted.")));
    // Carries on with the answers although no prompt was opened. They must not reach a deletion,
    // and Bob can still log in afterwards.
    deleteProfile(bob);
    EXPECT_THAT(notices(bob), Each("In-game profile deletion currently supports JSON profiles only."));
    bob.disconnect();
    logIn(bob);
    EXPECT_NE(game().players.findLoggedIn("Bob"), nullptr);
}

TEST_F(Profiles, AFailedDeletionDuringCharacterCreationMakesNoAccount) {
    startServer();
    // Carol has given her password but not finished creating her character, so there is no file to
    // remove yet. The failure must not end her session: finishing the creation still writes her
    // account.
    const Client carol = connect("Carol");
    carol.answer(usualPassword);
    deleteProfile(carol);
    EXPECT_THAT(notices(carol), Contains("Could not delete profile file: No such file or directory"));
    carol.send("OnPlayerEndCharGen");
    EXPECT_TRUE(hasFile("player/Carol.json"));
}

}  // namespace
}  // namespace drelkan
