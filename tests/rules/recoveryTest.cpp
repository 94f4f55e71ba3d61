/*
 * Follows a downed player from death to getting up: stored experience drains away until the
 * ordinary respawn, unless a potion, a touch by a group member or a disconnection ends the drain
 * first. Requests go in as chat lines with a prefix, and the server's replies are read from hidden
 * lines with the same prefix. The fixture starts Alice at level 1 with 1000 experience and a base
 * health of 200, and the expected numbers follow from those. A recovery starts a lockout that
 * denies the next one, so tests with several deaths either set it to 0 or wait it out.
 */
#include "core/config.h"
#include "core/customEventHooks.h"
#include "fixture.h"
#include "lib/ascii.h"
#include "logic/recordStores.h"
#include "recordstore/base.h"

namespace drelkan {
namespace {

using testing::DoubleNear;

const std::string potion = "p_restore_health_s";

class Recovery : public RulesTest {
protected:
    // The setting has to be in place before `open()`. The base health of 200 makes the shares easy
    // to tell apart: a restoring potion gives back 50 and a touch 20.
    void SetUp() override {
        setSetting("deathTime", 5);
        open();
        reportLevel(alice, 1, 1000);
        record(alice).stats.healthBase = 200;
    }

    // Forgets first, so that the states, calls and messages checked afterwards belong to this
    // death alone.
    void die(const Client& player) {
        forget();
        player.send("OnPlayerDeath");
    }

    static void request(const Client& player, const std::string& fields) { player.say("@@DKN_REVIVE@@" + fields); }
    static Strings states(const Client& player) { return player.hiddenLines("@@DKN_REVIVE@@"); }
    bool isDown(const Client& player) { return live(player).deathRecoveryActive; }
    double stored(const char* statistic) { return *account(alice)["stats"][statistic].number(); }
    Config::DeathRecovery& settings() { return game().config.deathRecovery; }

    // Keeps the order of the inventory, so one comparison covers the counts, the items and their
    // places.
    std::string itemsOf(const Client& player) {
        std::string items;
        for (const Item& stack : record(player).inventory) items += fmt::format("{} {};", stack.count, stack.refId);
        return items;
    }
};

TEST_F(Recovery, ExperienceDrainsUntilTheOrdinaryRespawn) {
    die(alice);
    EXPECT_THAT(states(alice), ElementsAre("@@DKN_REVIVE@@STATE\tOPEN\t30.0\n"));
    wait(15'000);
    // The 1000 experience drains evenly over the 30 seconds of the open state, so half of it is
    // left at 15.
    EXPECT_THAT(stored("experience"), DoubleNear(500, 1e-6));
    // One more write than the seconds that have passed: the loss is stored as it goes on and not
    // only at the end.
    EXPECT_EQ(files.writes("player/Alice"), 16);

    // A level reported while she is down is not taken over; the client is sent back the level and
    // experience that the server holds.
    reportLevel(alice, 9, 5000);
    EXPECT_THAT(alice.lastPacket("SendLevel").fields, Holds({{"SetLevel", 1}, {"SetExperience", 500}}));
    // Together with the next millisecond this pins the respawn to 30 seconds exactly.
    wait(14'999);
    EXPECT_THAT(calls("Resurrect"), IsEmpty());
    wait(1);
    EXPECT_THAT(calls("Resurrect"), SizeIs(1));
    EXPECT_THAT(account(alice)["stats"], Holds({{"level", 1}, {"experience", 0}}));

    die(alice);
    EXPECT_THAT(states(alice), ElementsAre(HasSubstr("OPEN"))) << "a respawn starts no lockout";
}

TEST_F(Recovery, APotionStopsTheDrainAndStartsALockoutThatOutlivesARestart) {
    record(alice).inventory = {{.refId = potion, .count = 3}};
    die(alice);
    // Stops the drain between two whole seconds. 1000 * (1 - 7.6 / 30) = 746.6667, so the part of
    // a second counts too.
    wait(7600);
    request(alice, "SELF_POTION\t" + potion);
    EXPECT_THAT(states(alice), Contains("@@DKN_REVIVE@@STATE\tLOCK\t60.0\n"));
    EXPECT_EQ(alice.chat().back(), "You recovered with a Restore Health potion. No second recovery for 60 s.\n");
    EXPECT_THAT(alice.entries("SendInventoryChanges"), SizeIs(1));
    EXPECT_EQ(account(alice)["inventory"][1]["count"], 2);
    EXPECT_EQ(stored("healthCurrent"), 50);
    // Runs past the moment of the ordinary respawn, which must no longer come: there is still one
    // resurrection and no further loss. It also leaves 1 of the 60 seconds of lockout for the
    // death after the restart.
    wait(59'000);
    EXPECT_THAT(calls("Resurrect"), ElementsAre(ElementsAre(0, 0)));
    EXPECT_THAT(stored("experience"), DoubleNear(746.6667, 1e-3));

    restartServer();
    logIn(alice);
    die(alice);
    EXPECT_THAT(states(alice), ElementsAre("@@DKN_REVIVE@@STATE\tDENY\t1.0\n"));
    EXPECT_THAT(alice.chat(), Contains("You got up too recently - no recovery this time (1 s).\n"));
    // A denied death takes all the experience at once, and the potion request after it is ignored.
    EXPECT_EQ(stored("experience"), 0);
    request(alice, "SELF_POTION\t" + potion);
    EXPECT_THAT(calls("Resurrect"), IsEmpty());
}

TEST_F(Recovery, WithoutExperienceADeathCostsTime) {
    game().config.xpLeveling.zeroXpDeathCooldownPerLevel = 2;
    reportLevel(bob, 10);
    // Tells whether Bob respawns at exactly that second: not a millisecond earlier, and just once.
    const auto respawnsAfter = [&](int seconds) {
        die(bob);
        wait(seconds * 1000 - 1);
        const bool wasEarly = !calls("Resurrect").empty();
        wait(1);
        return !wasEarly && calls("Resurrect").size() == 1;
    };
    // Bob has no experience to lose, so he waits the 30 open seconds and 2 more for each of his 10
    // levels, 50 in all. When recovery is denied, the 30 fall away and 20 remain.
    EXPECT_TRUE(respawnsAfter(50));
    record(bob).customVariables.set("dknLastRevive", std::to_string(now()));
    EXPECT_TRUE(respawnsAfter(50)) << "a time stored as text is no time";
    EXPECT_THAT(states(bob), ElementsAre(HasSubstr("OPEN")));
    // A recovery dated 100 seconds ahead would leave 160 seconds to wait, but the lockout is held
    // to its full length of 60.
    record(bob).customVariables.set("dknLastRevive", now() + 100'000);
    EXPECT_TRUE(respawnsAfter(20));
    EXPECT_THAT(states(bob), ElementsAre(EndsWith("DENY\t60.0\n"))) << "a clock set back costs one lockout";
    // With the 20 seconds of the respawn this makes 60, so the lockout is over and the next death
    // is open again.
    wait(40'000);
    EXPECT_TRUE(respawnsAfter(50));
}

TEST_F(Recovery, WhatIsPaidAndHowMuchItHeals) {
    // Without this, the first recovery would deny those of the cases after it.
    settings().reviveLockoutSeconds = 0;
    StoreRecord& store = game().recordStores.find(RecordType::POTION)->data;
    // An effect has to have id 75 and a magnitude of its own. The brew has such an effect; the
    // water has the id on one effect and the magnitude on another, so it does not count.
    store.permanentRecords["brew"] = json(R"({"effects": [{"id": 1}, {"id": 75, "magnitudeMin": 3}]})");
    store.generatedRecords["water"] = json(R"({"effects": [{"id": 75}, {"id": 1, "magnitudeMax": 3}]})");
    const struct {
        int level;
        const char* chosen;
        // 0 for no recovery.
        double health;
        // The price is one potion and one more for every five levels: 1 at level 4, 2 at level 5,
        // 3 at level 14 and 4 at level 15, where the three that count are not enough and nothing
        // is taken. The chosen item goes first and others that count make up the rest, so "odd" is
        // paid only when it is chosen, and then heals just 10.
        const char* left;
    } cases[] = {
        {4, "brew", 50, "1 odd;2 Plx_Guar_Milk;5 water;"},
        {5, "brew", 50, "1 odd;1 Plx_Guar_Milk;5 water;"},
        {14, "absent", 50, "1 odd;5 water;"},
        {5, "odd", 10, "1 Plx_Guar_Milk;1 brew;5 water;"},
        {15, "brew", 0, "1 odd;2 Plx_Guar_Milk;1 brew;5 water;"},
        {1, "water", 0, "1 odd;2 Plx_Guar_Milk;1 brew;5 water;"},
        {1, "", 0, "1 odd;2 Plx_Guar_Milk;1 brew;5 water;"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("{} at level {}", each.chosen, each.level));
        record(alice).stats.level = each.level;
        record(alice).inventory = {{"odd", 1}, {"Plx_Guar_Milk", 2}, {"brew", 1}, {"water", 5}};
        die(alice);
        request(alice, std::string("SELF_POTION\t") + each.chosen);
        // While Alice is down the stored health says nothing about this case, so 0 stands in for
        // it.
        EXPECT_EQ(isDown(alice) ? 0 : stored("healthCurrent"), each.health);
        EXPECT_EQ(itemsOf(alice), each.left);
    }

    // Alice is still down from the last case, whose request named no potion. With the check off,
    // the water that was refused before is accepted.
    settings().validatePotionRefIds = false;
    request(alice, "SELF_POTION\twater");
    EXPECT_EQ(alice.chat().back(), "You recovered with a Restore Health potion.\n");
    EXPECT_THAT(states(alice), Contains(EndsWith("LOCK\t0.0\n")));
}

TEST_F(Recovery, TheLastOfAGeneratedPotionThatIsPaidTakesItsLinkAlong) {
    const std::string brew = "$drelk_potion_1";
    game().recordStores.find(RecordType::POTION)->data.generatedRecords[brew] =
        json(R"({"effects": [{"id": 75, "magnitudeMax": 9}]})");
    record(alice).inventory = {{.refId = brew, .count = 2}};
    live(alice).AddLinkToRecord(RecordType::POTION, brew);
    // One potion is paid in each round. The link stays while one is left and goes with the last.
    for (const int left : {1, 0}) {
        die(alice);
        request(alice, "SELF_POTION\t" + brew);
        EXPECT_FALSE(isDown(alice));
        EXPECT_EQ(account(alice)["recordLinks"]["potion"], left ? Table::array({brew}) : Table::array({})) << left;
        // Ends the lockout that the first recovery began, so that the second death can be
        // recovered from.
        settings().reviveLockoutSeconds = 0;
    }
}

TEST_F(Recovery, OnlyAMemberOfTheGroupWithinReachCanHelp) {
    die(alice);
    request(bob, "TOUCH\tAlice");
    EXPECT_TRUE(isDown(alice)) << "a stranger";
    formGroup(alice, bob);
    // The first place is in another cell, the second in the right cell but a tenth of a unit too
    // far. A distance of exactly 256 is accepted below.
    for (const Table& place : {Table{{"GetCell", "Cellar"}}, Table{{"GetCell", "Hall"}, {"GetPosZ", 256.1}}}) {
        bob.set(place);
        request(bob, "TOUCH\tAlice");
        EXPECT_TRUE(isDown(alice));
    }
    bob.set({{"GetPosZ", 256}});
    forget();
    // A name in the wrong case, a missing target, a reply sent as a request, an empty line and a
    // potion request without its potion all pass without a word to anyone.
    for (const char* line : {"TOUCH\talice", "TOUCH", "STATE\tOPEN\t1", "", "ALLY_POTION\tAlice"}) request(bob, line);
    EXPECT_THAT(callOrder({"SendMessage", "Resurrect"}), IsEmpty());

    request(bob, "TOUCH\tAlice");
    EXPECT_EQ(stored("healthCurrent"), 20);
    EXPECT_THAT(alice.chat(), ElementsAre("Bob (1) revived you with healing touch. No second recovery for 60 s.\n"));
    EXPECT_THAT(bob.chat(), ElementsAre("You revived Alice (0).\n"));
}

TEST_F(Recovery, TheDownedCannotTouchButTheirPotionsCountAtTheAllysLevel) {
    formGroup(alice, bob);
    record(alice).stats.level = 10;
    record(bob).inventory = {{.refId = potion, .count = 4}};
    die(alice);
    die(bob);
    request(alice, "TOUCH\tAlice");
    request(bob, "TOUCH\tAlice");
    EXPECT_TRUE(isDown(alice));
    request(bob, "ALLY_POTION\tAlice\t" + potion);
    EXPECT_FALSE(isDown(alice));
    // At Alice's level 10 the price is 3, which leaves 1 of Bob's 4.
    EXPECT_EQ(account(bob)["inventory"][1]["count"], 1);
}

TEST_F(Recovery, ADisconnectionSettlesTheLossAndLeavesNothingToTheNextClient) {
    die(alice);
    wait(4500);
    alice.disconnect();
    // 4.5 of 30 seconds cost 150, so leaving also settles the half second since the last whole
    // one. The 40 seconds after the login then show that no drain or respawn was left running.
    EXPECT_THAT(stored("experience"), DoubleNear(850, 1e-6));
    logIn(alice);
    wait(40'000);
    EXPECT_FALSE(isDown(alice));
    EXPECT_THAT(stored("experience"), DoubleNear(850, 1e-6));
}

TEST_F(Recovery, FallsBackOnTheWallClock) {
    host.withhold("GetMillisecondsSinceServerStart");
    die(alice);
    wait(3500);
    alice.disconnect();
    // The wall clock counts whole seconds here: 3.5 seconds cost 100, as 3 would, and not the
    // 116.7 of the exact time.
    EXPECT_THAT(stored("experience"), DoubleNear(900, 1e-6));
}

TEST_F(Recovery, ProgressThatAScriptRaisesIsFrozenToo) {
    die(alice);
    wait(15'000);
    // The script's values are overwritten in the packet itself with what the server holds after 15
    // seconds, and a skill packet loses its default handling.
    LevelPacket level{{.level = 9, .experience = 9000, .skillPoints = 3}};
    game().customEventHooks.OnPlayerLevel.triggerValidators(alice.pid, level);
    EXPECT_EQ(std::tuple(level.stats.level, level.stats.experience, level.stats.skillPoints), std::tuple(1, 500., 0.));
    SkillPacket skills;
    EXPECT_FALSE(game().customEventHooks.OnPlayerSkill.triggerValidators(alice.pid, skills).validDefaultHandler);
}

TEST_F(Recovery, EveryNoticeHasItsRussian) {
    // The names are Cyrillic because the messages repeat them, and a Latin name would fail the
    // check for letters below.
    const Client vera = joinInRussian("Вера");
    const Client gleb = joinInRussian("Глеб");
    for (const Client& player : {vera, gleb}) {
        enter(player, "Hall");
        record(player).inventory = {{.refId = potion, .count = 9}};
    }
    formGroup(vera, gleb);
    const std::pair<Client, std::string> rescues[] = {
        {vera, "SELF_POTION\t" + potion}, {gleb, "ALLY_POTION\tВера\t" + potion}, {gleb, "TOUCH\tВера"}};
    const auto isRussian = testing::ResultOf(
        [](const std::string& text) { return !text.empty() && std::ranges::none_of(text, isLetter); }, true);

    for (const double lockout : {0, 60}) {
        settings().reviveLockoutSeconds = lockout;
        for (const auto& [rescuer, line] : rescues) {
            // Lets the lockout of the previous rescue run out, so that each death can be recovered
            // from.
            wait(60'000);
            die(vera);
            forget();
            request(rescuer, line);
            EXPECT_THAT(vera.chatText(), isRussian);
            EXPECT_THAT(rescuer.chatText(), isRussian);
        }
    }
    // No wait comes before this death, so the 60 seconds from the last rescue still hold and the
    // first message is the denial.
    die(vera);
    EXPECT_THAT(vera.chat().front(), isRussian);
}

}  // namespace
}  // namespace drelkan
