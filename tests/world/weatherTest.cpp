/*
 * Checks which player holds the authority over a region and how the weather that this player
 * reports is passed on, stored and forgotten. The fixture's helpers move clients between regions
 * and send weather, and the tests read the outcome from the packets each client received, the log
 * and the stored regions. The order of moves matters throughout: the first to enter an empty
 * region gets its authority, and whether a later arrival walked or teleported decides if they may
 * take it over and if the weather is forced on them.
 */
#include "logic/game.h"
#include "support/gameTest.h"
#include "world/base.h"

namespace drelkan {
namespace {

class Regions : public GameTest {
protected:
    void SetUp() override {
        // SetUp starts the server with this margin in place, so a test that needs another setting
        // has to stop it and start it again.
        setSetting("pingDifferenceRequiredForAuthority", 40);
        startServer();
    }

    // A player's first move counts as a teleport. The cell stays loaded, so the next move is a walk.
    static void moveTo(const Client& client, const std::string& region) {
        enter(client, region + " Inn", {{"GetRegion", region}, {"IsChangingRegion", true}});
    }

    // The detour through a home region uses up the first move, which makes the second one a walk.
    // A client alone in its home region is given the authority there, so forget() has to come
    // between the moves, or wasMadeAuthority() would answer for the wrong region.
    static void walkTo(const Client& client, const std::string& region) {
        moveTo(client, "Home of " + client.name);
        client.forget();
        moveTo(client, region);
    }

    // Just the region and the current weather vary. The other values are fixed and reappear in the
    // packet that the weather test compares in full.
    static void reportWeather(const Client& client, const std::string& region, int weather) {
        client.send("OnWorldWeather", {},
                    {{"GetWeatherRegion", region},
                     {"GetWeatherCurrent", weather},
                     {"GetWeatherNext", 1},
                     {"GetWeatherQueued", -1},
                     {"GetWeatherTransitionFactor", 0.25}});
    }

    // This looks at any authority packet since the last forget(), whatever region it names.
    static bool wasMadeAuthority(const Client& client) { return !client.packets("SendWorldRegionAuthority").empty(); }
    static Table weatherSeenBy(const Client& client) { return client.lastPacket("SendWorldWeather").fields; }
};

TEST_F(Regions, OnlyAClearlyFasterPlayerWhoWalksInTakesOverTheAuthority) {
    const Client first = joinWithPing("First", 100);
    moveTo(first, "Coast");
    // Nobody holds the region yet, so a teleport is enough to get it. The region's name comes back
    // in lower case.
    EXPECT_THAT(first.lastPacket("SendWorldRegionAuthority").fields, Holds({{"SetAuthorityRegion", "coast"}}));

    // A ping of 1 is far better than 100, so the teleport alone is what keeps this player from
    // taking over.
    const Client teleported = joinWithPing("Teleported", 1);
    moveTo(teleported, "Coast");
    EXPECT_FALSE(wasMadeAuthority(teleported));

    // The difference must exceed the margin: 100 - 60 is exactly 40 and does not suffice, while
    // 100 - 59 = 41 below does.
    const Client onTheMargin = joinWithPing("Margin", 60);
    walkTo(onTheMargin, "Coast");
    EXPECT_FALSE(wasMadeAuthority(onTheMargin));

    const Client faster = joinWithPing("Faster", 59);
    walkTo(faster, "Coast");
    EXPECT_TRUE(wasMadeAuthority(faster));
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("Player Faster (3) took over authority from player First (0) in region coast for latency "
                         "reasons"));
}

TEST_F(Regions, TheAuthorityPassesToTheFastestVisitorAndEndsWithTheLast) {
    const Client alice = joinWithPing("Alice", 10);
    const Client slow = joinWithPing("Slow", 90);
    const Client fast = joinWithPing("Fast", 50);
    // Alice enters first and becomes the authority; the other two have to wait until she is gone.
    for (const Client& client : {alice, slow, fast}) moveTo(client, "Coast");

    alice.disconnect();
    // Of the two who remain, the one with a ping of 50 is chosen over the one with 90, although
    // Slow entered earlier.
    EXPECT_TRUE(wasMadeAuthority(fast));
    EXPECT_FALSE(wasMadeAuthority(slow));

    slow.disconnect();
    moveTo(fast, "Hills");
    // With a ping of 900 this player could not take the region from anyone. Getting it shows that
    // the authority lapsed when the last visitor left.
    const Client late = joinWithPing("Late", 900);
    moveTo(late, "Coast");
    EXPECT_TRUE(wasMadeAuthority(late));
}

TEST_F(Regions, WeatherReachesEveryoneElseAndIsForcedOnceOnWhoeverTeleportedIn) {
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    const Client elsewhere = join("Carol");
    moveTo(alice, "Coast");
    moveTo(bob, "Coast");

    // Alice is not the authority of a region by this name, so the report goes nowhere.
    reportWeather(alice, "Nowhere", 2);
    EXPECT_THAT(calls("SendWorldWeather"), IsEmpty());

    reportWeather(alice, "COAST", 4);
    EXPECT_EQ(weatherSeenBy(bob), json(R"({"SetWeatherRegion": "coast", "SetWeatherCurrent": 4, "SetWeatherNext": 1,
        "SetWeatherQueued": -1, "SetWeatherTransitionFactor": 0.25, "SetWeatherForceState": true})"));
    // Carol has not entered any region yet and still gets the weather, but without force, because
    // she did not teleport into this region.
    EXPECT_THAT(weatherSeenBy(elsewhere), Holds({{"SetWeatherCurrent", 4}, {"SetWeatherForceState", false}}));
    EXPECT_THAT(alice.packets("SendWorldWeather"), IsEmpty());

    reportWeather(alice, "Coast", 5);
    // The force that Bob's teleport called for was spent on the first report, so the second
    // reaches him as an ordinary change.
    EXPECT_THAT(weatherSeenBy(bob), Holds({{"SetWeatherCurrent", 5}, {"SetWeatherForceState", false}}));
    const Client newcomer = client("Dave");
    signUp(newcomer);
    // A login brings the stored weather along at once, forced, before the newcomer has moved
    // anywhere.
    EXPECT_THAT(weatherSeenBy(newcomer), Holds({{"SetWeatherCurrent", 5}, {"SetWeatherForceState", true}}));

    moveTo(elsewhere, "Coast");
    // Carol's first move is a teleport, so she is sent the stored weather again, this time with
    // force.
    EXPECT_THAT(weatherSeenBy(elsewhere), Holds({{"SetWeatherCurrent", 5}, {"SetWeatherForceState", true}}));
}

// A storm that a player in the south puts over the north would pass with every player for the north's own weather.
TEST_F(Regions, ARegionsWeatherComesFromItsAuthorityAlone) {
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    const Client evil = join("Evil");
    moveTo(alice, "North");
    moveTo(bob, "North");
    moveTo(evil, "South");
    reportWeather(alice, "North", 1);
    // Bob has just received weather 1; without this, the checks for silence below would find that
    // packet.
    bob.forget();

    reportWeather(evil, "North", 4);
    EXPECT_THAT(bob.packets("SendWorldWeather"), IsEmpty());
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        Contains("Rejected WorldWeather from Evil (2) about region north, of which they are not the authority"));
    EXPECT_EQ(game().worldInstance.storedRegions.at("north").weather->currentWeather, Weather{1});

    // Being in the region is not enough: Bob stands in the north, but Alice entered first and
    // holds the authority.
    reportWeather(bob, "North", 4);
    EXPECT_THAT(bob.packets("SendWorldWeather"), IsEmpty());
    // The same report that was refused twice passes when it comes from Alice, so the sender
    // decides and not the weather.
    reportWeather(alice, "North", 4);
    EXPECT_THAT(weatherSeenBy(bob), Holds({{"SetWeatherCurrent", 4}}));
}

// Regions are named by clients, so the world keeps one that nobody visits only for its weather, and only the last few.
TEST_F(Regions, OnlyTheRegionsLeftLastKeepTheirWeather) {
    stopServer();
    setSetting("packetBounds.most unvisited regions", 2);
    startServer();
    const Client alice = join("Alice");
    for (const char* region : {"Ash", "Bay", "Cape"}) {
        moveTo(alice, region);
        reportWeather(alice, region, 4);
        // The pause sets the moments apart at which the regions are left, so that it is clear
        // which one has gone unvisited longest.
        wait(1000);
    }
    // Leaving Cape makes three unvisited regions with weather, one more than the bound, and Ash
    // was left first.
    moveTo(alice, "Dune");
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] Forgot the weather of region ash, which nobody has visited longest, to "
                         "keep no more than most unvisited regions (2)"));
    moveTo(alice, "East");
    using testing::_;
    // Dune is missing because nobody reported weather there, so it was dropped as soon as Alice
    // left. Bay and Cape fill the bound of 2, and East does not count against it while she is
    // there.
    EXPECT_THAT(game().worldInstance.storedRegions,
                ElementsAre(testing::Pair("bay", _), testing::Pair("cape", _), testing::Pair("east", _)));

    const Client bob = join("Bob");
    for (const char* region : {"Ash", "Dune", "Bay"}) {
        // Logging in sends stored weather as well, so it must be dropped before the move is
        // judged.
        bob.forget();
        moveTo(bob, region);
        // Ash was forgotten and Dune never had any weather, so Bay alone has something to send.
        EXPECT_EQ(bob.packets("SendWorldWeather").size(), std::string_view(region) == "Bay" ? 1 : 0) << region;
    }
}

}  // namespace
}  // namespace drelkan
