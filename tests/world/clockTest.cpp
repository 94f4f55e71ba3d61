/*
 * Checks the world clock by letting time pass and then reading what clients were sent, what was
 * logged and what world.json holds after a stop. At time scale 30 a tick of one second adds 0.0083
 * hours, and the expected hours are sums of such steps. A stored time has to be written before the
 * server starts, because that is when it is taken up.
 */
#include "logic/game.h"
#include "support/gameTest.h"
#include "world/base.h"

namespace drelkan {
namespace {

class WorldClock : public GameTest {
protected:
    // One game hour at the default time scale, rounded up to the tick that notices it.
    static constexpr int hour = 121'000;

    void startAt(std::string_view time) {
        writeJson("world/world.json", Table{{"time", json(time)}});
        startServer();
    }

    static Table timeSeenBy(const Client& client) { return client.lastPacket("SendWorldTime").fields; }
};

TEST_F(WorldClock, ANewWorldStartsAtTheConfiguredDateAndTellsEveryoneOfEachHour) {
    setSetting("defaultTimeTable.year", 500);
    startServer();
    const Client alice = client("Alice");
    signUp(alice);
    const Client bob = join("Bob");
    EXPECT_EQ(timeSeenBy(alice), json(R"({"SetHour": 9, "SetDay": 16, "SetMonth": 6, "SetYear": 500,
                                          "SetDaysPassed": 1, "SetTimeScale": 30})"));
    forget();

    // 120 ticks bring the clock from 9 to 9.996, so no hour has turned yet. The 121st makes it
    // 10.0043.
    wait(hour - 1000);
    EXPECT_THAT(bob.packets("SendWorldTime"), IsEmpty());
    wait(1000);
    EXPECT_THAT(alice.packets("SendWorldTime"), SizeIs(1));
    EXPECT_NEAR(*timeSeenBy(bob)["SetHour"].number(), 10.0043, 1e-6);
    EXPECT_THAT(logLines(), Contains("The world time hour is now 10"));
    EXPECT_EQ(files.writes("world/"), 0);

    // The turn of the hour wrote no file, so the time that survives here was saved by the stop.
    restartServer();
    logIn(bob);
    EXPECT_NEAR(*timeSeenBy(bob)["SetHour"].number(), 10.0043, 1e-6);
}

TEST_F(WorldClock, StandsStillOnAnEmptyServerUnlessTheSettingsSayOtherwise) {
    startServer();
    wait(2 * hour);
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("world time"))));

    setSetting("passTimeWhenEmpty", true);
    restartServer();
    wait(hour);
    EXPECT_THAT(logLines(), Contains("The world time hour is now 10"));
    EXPECT_THAT(calls("SendWorldTime"), IsEmpty());
}

// A missing year counts as 427. February has 28 days even in 428, and a month or day out of range
// still ends on a real date, while the year stops at the largest 32-bit integer.
TEST_F(WorldClock, MidnightTurnsTheCalendar) {
    const std::pair<const char*, const char*> nights[] = {
        {R"({"month": 7, "day": 30})", R"({"year": 427, "month": 7, "day": 31, "daysPassed": 2})"},
        {R"({"month": 2, "day": 28, "year": 428})", R"({"year": 428, "month": 3, "day": 1})"},
        {R"({"month": 12, "day": 31})", R"({"year": 428, "month": 1, "day": 1})"},
        {R"({"month": -5, "day": 31})", R"({"year": 427, "month": 1, "day": 1})"},
        {R"({"month": 99, "day": 1e30, "year": 1e30})", R"({"year": 2147483647, "month": 1, "day": 1})"},
    };
    setSetting("passTimeWhenEmpty", true);
    for (const auto& [before, after] : nights) {
        SCOPED_TRACE(before);
        Table time = json(before);
        // So close to midnight that the very first tick passes it.
        time.set("hour", 23.999);
        writeJson("world/world.json", Table{{"time", time}});
        startServer();
        wait(2000);
        stopServer();
        const Value stored = readJson("world/world.json")["time"];
        EXPECT_THAT(stored, Holds(json(after)));
        // Two ticks at the default scale: 23.999 + 2 * 0.0083 - 24 = 0.0156.
        EXPECT_NEAR(*stored["hour"].number(), 0.0156, 1e-6);
    }
}

TEST_F(WorldClock, NightRunsAtItsOwnSpeed) {
    startAt(R"({"hour": 19.9, "dayTimeScale": 30, "nightTimeScale": 60})");
    const Client alice = join("Alice");
    // Twelve ticks reach 19.9996 and the thirteenth passes 20, where the night's scale doubles the
    // step to 0.0166. Sixty of those then end just past 21.
    wait(13'000);
    EXPECT_THAT(timeSeenBy(alice), Holds({{"SetTimeScale", 60}}));
    wait(60'000);
    EXPECT_THAT(logLines(), Contains("The world time hour is now 21"));
}

TEST_F(WorldClock, AClockWithoutTimeScalesRunsAtTheDefaultOneByNightToo) {
    startAt(R"({"hour": 6})");
    const Client alice = client("Alice");
    signUp(alice);
    EXPECT_THAT(timeSeenBy(alice), Holds({{"SetTimeScale", 30}}));
}

TEST_F(WorldClock, SettingTheHourTakesEffectInBothDirections) {
    startServer();
    const Client alice = join("Alice");
    wait(1000);

    game().worldInstance.setHour(2.995);
    wait(1000);
    // Night has a default scale of 40, so one tick adds 0.0111 and passes 3. The hour was set just
    // below 3 because a new hour is what sends the packet.
    EXPECT_NEAR(*timeSeenBy(alice)["SetHour"].number(), 2.995 + 0.0083 * 40 / 30, 1e-9);

    game().worldInstance.setHour(15);
    wait(1000);
    EXPECT_THAT(logLines(), Contains("The world time hour is now 15"));
    EXPECT_THAT(timeSeenBy(alice), Holds({{"SetTimeScale", 30}, {"SetDay", 16}}));
}

}  // namespace
}  // namespace drelkan
