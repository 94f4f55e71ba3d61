/*
 * Tests the planned restart, from its timer and countdown to the kick, the final save and the exit
 * code, and the same final save when the server stops or a script crashes. Time moves only through
 * wait(), so each wait is part of the sum that decides which timers have run. playUnsaved() leaves
 * changes in memory and expectSaved() looks for them in the files, which shows that the final save
 * wrote them.
 */
#include "cellTest.h"
#include "lib/time.h"

namespace drelkan {
namespace {

class Restart : public CellTest {
protected:
    // The countdown reaches a client as hidden chat lines with this tag, and showing() builds the
    // same line for comparison.
    static Strings countdownSeenBy(const Client& player) { return player.hiddenLines("@@DKN_RESTART@@"); }
    static std::string showing(std::string_view state) { return fmt::format("@@DKN_RESTART@@{}\n", state); }
    static std::string answer(std::string_view text) { return fmt::format("[#FF0000System#FFFFFF]: {}\n", text); }

    // Leaves things in memory that only the final save writes.
    Client playUnsaved() {
        Client alice = join("Alice");
        // These 15 seconds count towards the restart interval, so the schedule test subtracts
        // them.
        wait(time::seconds(15));
        alice.loadCell("Cellar");
        enter(alice, "Hall");
        lockDoor(alice, "Cellar");
        lockDoor(alice, "Hall");
        alice.set({{"GetPosX", 321}, {"GetHealthCurrent", 7}});
        return alice;
    }

    void expectSaved(const Client& alice) {
        // Position and health were set on the host without any packet, so they can only come from
        // the final save reading them.
        EXPECT_THAT(account(alice), Holds(json(R"({"location": {"posX": 321}, "stats": {"healthCurrent": 7}})")));
        EXPECT_THAT(storedObject("Hall", "11-0"), Holds({{"lockLevel", 50}}));
    }
};

TEST_F(Restart, TheScheduleCountsDownSavesKicksAndAsksForARelaunch) {
    // A quarter of an hour is 900 seconds. With a countdown of 5, the first number is due at 895.
    setSetting("embeddedRestart.intervalHours", 0.25);
    setSetting("embeddedRestart.countdownSeconds", 5);
    host.setKickTiming(KickTiming::InsideKick);
    startServer();
    EXPECT_THAT(logLines(), Contains("[Drelkan Core] embedded restart scheduled in 0.25h"));
    Client alice = playUnsaved();

    // playUnsaved() has used 15 of the 895 seconds, and this stops one millisecond short. The next
    // wait starts with that millisecond and then runs two seconds into the countdown.
    wait(time::seconds(895 - 15) - 1);
    EXPECT_THAT(countdownSeenBy(alice), IsEmpty());
    wait(2001);
    Client bob = client("Bob");
    signUp(bob);
    // Bob signs up in the middle of the countdown and sees none of the numbers that went before.
    EXPECT_THAT(countdownSeenBy(bob), ElementsAre(showing("2")));

    wait(3000);
    EXPECT_THAT(countdownSeenBy(alice),
                ElementsAre(showing("5"), showing("4"), showing("3"), showing("2"), showing("1"), showing("0")));
    EXPECT_FALSE(alice.isConnected() || bob.isConnected());
    expectSaved(alice);
    // The exit follows 750 ms after the zero, not together with it: nothing at 749, code 42 one
    // millisecond later.
    wait(749);
    EXPECT_FALSE(host.exitCode());
    wait(1);
    EXPECT_EQ(host.exitCode(), 42);
}

TEST_F(Restart, StaffStartDelayAndCancelIt) {
    startServer();
    Client admin = join("Alice", Rank::Admin);
    Client moderator = join("Bob", Rank::Moderator);
    forget();

    moderator.say("/shutdown");
    EXPECT_THAT(moderator.chat(), ElementsAre(answer("Insufficient rights.")));
    // The second command does not start another countdown, as a single 30 shows. Cancelling works
    // in capitals too. The minute that follows is longer than the countdown, so a restart that was
    // not really cancelled would show.
    admin.say("/shutdown now");
    admin.say("/shutdown");
    admin.say("/shutdown CANCEL");
    wait(time::minutes(1));
    EXPECT_THAT(countdownSeenBy(moderator), ElementsAre(showing("30"), showing("CANCEL")));
    EXPECT_THAT(admin.chat(), ElementsAre(answer("Restart cancelled, schedule reset.")));
    EXPECT_THAT(logLines(), Contains("[Drelkan Core] embedded restart scheduled in 12.00h"));

    forget();
    // A delay of 1.5 minutes is 90 seconds, and the countdown takes the last 30, so it begins
    // after 60.
    admin.say("/shutdown 1.5");
    EXPECT_THAT(admin.chat(), ElementsAre(answer("Restart scheduled in 1.5 min.")));
    wait(time::seconds(60) - 1);
    EXPECT_THAT(countdownSeenBy(admin), IsEmpty());
    wait(1);
    // A negative delay counts as 0. It replaces the countdown that has just begun, hence CANCEL
    // between the two 30s. The last wait of 31 seconds covers the 30 of the countdown and the
    // short pause before the exit.
    admin.say("/shutdown -3");
    EXPECT_EQ(admin.chat().back(), answer("Restart scheduled in 0 min."));
    wait(1);
    EXPECT_THAT(countdownSeenBy(admin), ElementsAre(showing("30"), showing("CANCEL"), showing("30")));
    wait(time::seconds(31));
    EXPECT_EQ(host.exitCode(), 42);
}

TEST_F(Restart, ADelayBeyondTheReachOfAHostTimerIsWaitedOutInStretches) {
    startServer();
    Client admin = join("Alice", Rank::Admin);
    forget();
    // 43200.5 minutes are 30 days and 30 seconds. Less the countdown, 2,592,000,000 ms remain,
    // more than an int holds, so the first timer gets 2,147,483,647 and the second the other
    // 444,516,353.
    admin.say("/shutdown 43200.5");
    const int longest = std::numeric_limits<int>::max();
    EXPECT_THAT(calls("CreateTimer").back(), ElementsAre("DrelkanEmbeddedRestartBegin", longest));

    // The event is sent by hand in place of the timer running out. The first only sets the next
    // timer; the second begins the countdown.
    send("DrelkanEmbeddedRestartBegin");
    EXPECT_THAT(calls("CreateTimer").back(), ElementsAre("DrelkanEmbeddedRestartBegin", time::days(30) - longest));
    EXPECT_THAT(countdownSeenBy(admin), IsEmpty());
    send("DrelkanEmbeddedRestartBegin");
    EXPECT_THAT(countdownSeenBy(admin), ElementsAre(showing("30")));
}

TEST_F(Restart, WhatCannotBeScheduledIsNeitherStartedNorConfirmed) {
    startServer();
    Client admin = join("Alice", Rank::Admin);
    // 1e306 is itself a finite number, but turned from minutes into milliseconds it overflows a
    // double. These four and the attempt with restarts switched off make the five refusals counted
    // below.
    for (const std::string delay : {"inf", "nan", "+1e999", "1e306"}) admin.say("/shutdown " + delay);
    setSetting("embeddedRestart.enabled", false);
    wait(time::seconds(5));
    admin.say("/shutdown 0");
    wait(time::minutes(1));
    EXPECT_THAT(admin.chat(), Contains(answer("Could not schedule the restart.")).Times(5));
    EXPECT_THAT(countdownSeenBy(admin), IsEmpty());

    admin.say("/shutdown stop");
    // With restarts switched off there is no schedule to go back to, so the reply leaves that part
    // out.
    EXPECT_EQ(admin.chat().back(), answer("Restart cancelled."));
}

TEST_F(Restart, AnExitSavesEverythingEvenWithRestartsSwitchedOff) {
    setSetting("embeddedRestart.enabled", false);
    startServer();
    EXPECT_THAT(calls("CreateTimer"), Not(Contains(Contains("DrelkanEmbeddedRestartBegin"))));
    Client alice = playUnsaved();
    stopServer();
    expectSaved(alice);
}

// The final save reads each character's state from the host as its own packets are read, so a cell whose name passes
// its bound, which the character's report could not bring, stays out of the account then too.
TEST_F(Restart, TheFinalSaveKeepsNoTextThatTheCharactersOwnPacketCouldNotBring) {
    setSetting("embeddedRestart.enabled", false);
    setSetting("packetBounds.most bytes of a record id", 8);
    startServer();
    Client alice = join("Alice");
    enter(alice, "Hall");
    alice.report("OnPlayerCellChange", {{"GetPosX", 321}});
    // The name takes 10 bytes against a bound of 8, while Hall takes 4. The whole report is left
    // out, not just the name, so posX stays at 321 as well.
    alice.report("OnPlayerCellChange", {{"GetCell", "Great Hall"}, {"GetPosX", 654}});
    stopServer();
    EXPECT_THAT(account(alice), Holds(json(R"({"location": {"cell": "Hall", "posX": 321}})")));
}

TEST_F(Restart, ACrashSavesEverythingWithTheCellThatWasHeldForAChange) {
    startServer();
    Client alice = playUnsaved();
    // The exception leaves while the temporary cell is still held and its new chest is only in
    // memory. The save after the crash must therefore include a cell that no player has loaded.
    const auto failHalfway = [&] {
        const TemporaryCell attic(game(), "Attic");
        attic->InitializeObjectData({3, 0}, "chest");
        throw std::runtime_error("a script's mistake");
    };
    EXPECT_THROW(asScript(failHalfway), ScriptCrash);
    expectSaved(alice);
    EXPECT_THAT(storedObject("Attic", "3-0"), Holds({{"refId", "chest"}}));
}

TEST_F(Restart, AFailedFinalSaveIsLoggedAndStopsNoOther) {
    startServer();
    playUnsaved();
    forget();
    // Each piece matches part of a path, so one player file, one cell and one record store fail.
    // The others must still be written, each once.
    for (const char* piece : {"player/", "Cellar", "recordstore/potion"}) files.failWrites(piece);
    stopServer();

    EXPECT_THAT(logLines(LogLevel::ERROR),
                IsSupersetOf({"[Drelkan Core] failed to save player Alice", "[Drelkan Core] failed to save cell Cellar",
                              "[Drelkan Core] failed to save record store potion"}));
    for (const char* file : {"cell/Hall.json", "recordstore/spell.json", "world/world.json"}) {
        EXPECT_EQ(files.syncedWrites(file), 1) << file;
    }
}

}  // namespace
}  // namespace drelkan
