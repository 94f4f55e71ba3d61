/*
 * These tests let a character die and check what follows: the cause told in chat, the wait, the
 * revival and its place, and the penalties. Deaths are sent as client events with the killer
 * described in packet fields, and time is moved forward by hand. The checks then read chat lines,
 * recorded host calls such as Resurrect and Jail, the live player and the stored account. Settings
 * are mostly written before the player joins, but two tests change the running configuration to
 * try several cases with one character.
 */
#include "core/config.h"
#include "fixture.h"

namespace drelkan {
namespace {

class Death : public CharacterTest {
protected:
    Death() {
        // The death time is in seconds and the waits in milliseconds, so the wait of 5000 in the
        // helper below ends just when the revival is due.
        setSetting("deathTime", 5);
        // The recovery window, which the respawn also waits for, is over by then.
        setSetting("deathRecovery.xp decay seconds", 3);
    }

    // Earlier calls and chat are forgotten first, so what a test reads afterwards belongs to this
    // one death, including its revival.
    void dieAndReturn(const Client& player) {
        forget();
        player.send("OnPlayerDeath");
        wait(5000);
    }
};

TEST_F(Death, IsToldInRussianToWhoeverReadsIt) {
    // With only the shrine enabled the place of return is not left to chance, and the Russian
    // notice can be expected word for word.
    setSetting("respawnAtImperialShrine", true);
    setSetting("respawnAtTribunalTemple", false);
    Client alice = newcomer();
    Client boris = joinInRussian("Boris");
    for (const Client& player : {alice, boris}) enter(player, "Hall");
    alice.send("OnPlayerDeath", {}, {{"GetPlayerKillerName", "Rat"}});
    alice.send("OnPlayerDeath", {}, {{"DoesPlayerHavePlayerKiller", true}, {"GetPlayerKillerPid", 1}});
    EXPECT_THAT(boris.chat(),
                IsSupersetOf({"Alice (0) погибает. Убийца: Rat.\n", "Alice (0) погибает от руки игрока Boris (1).\n"}));
    dieAndReturn(boris);
    EXPECT_THAT(boris.chat(), IsSupersetOf({"Boris (1) погибает по собственной вине.\n",
                                            "Вы вернулись к жизни в ближайшем имперском святилище.\n"}));
}

// A killer is named only when the dead could have seen them, in the cell or in a loaded exterior cell beside it.
TEST_F(Death, EveryoneLearnsItsCause) {
    Client alice = newcomer();
    Client bob = join("Bob");
    Client carol = join("Carol");
    for (const Client& player : {alice, bob}) enter(player, "Hall");
    enter(carol, "Cellar");
    forget();
    // Player 2 is Carol, who is in the Cellar while Alice dies in Hall. Naming her would tell
    // everybody where she is, so the death is reported as a suicide.
    alice.send("OnPlayerDeath", {}, {{"DoesPlayerHavePlayerKiller", true}, {"GetPlayerKillerPid", 2}});
    alice.send("OnPlayerDeath", {}, {{"DoesPlayerHavePlayerKiller", true}, {"GetPlayerKillerPid", 1}});
    // Alice is player 0, so she is her own killer here. That has to win over the name in the same
    // packet, which would otherwise read as if Alice were killed by Alice.
    alice.send("OnPlayerDeath", {},
               {{"DoesPlayerHavePlayerKiller", true}, {"GetPlayerKillerPid", 0}, {"GetPlayerKillerName", "Alice"}});
    alice.send("OnPlayerDeath", {}, {{"GetPlayerKillerName", "Rat"}});
    alice.send("OnPlayerDeath");
    EXPECT_THAT(bob.chat(), ElementsAre("Alice (0) committed suicide.\n", "Alice (0) was killed by player Bob (1).\n",
                                        "Alice (0) committed suicide.\n", "Alice (0) was killed by Rat.\n",
                                        "Alice (0) committed suicide.\n"));
}

// The client names the killer, and everybody reads the name.
TEST_F(Death, AKillerNameFromTheClientStaysOnOneLine) {
    Client alice = newcomer();
    Client bob = join("Bob");
    forget();
    alice.send("OnPlayerDeath", {}, {{"GetPlayerKillerName", "a rat.\n@@DKN_RESTART@@0\n\x1b[2J\a"}});
    // Each control character becomes one space. The second newline and the escape character stand
    // side by side, hence the two spaces before the bracket, and the bell leaves the space before
    // the final dot.
    EXPECT_THAT(bob.chat(), ElementsAre("Alice (0) was killed by a rat. @@DKN_RESTART@@0  [2J .\n"));
}

// The packet's texts are read before anything of the death is kept, so one past its bound refuses the death whole:
// it is not counted, nobody is told, and no revival waits.
TEST_F(Death, AKillerNamePastItsBoundRefusesTheDeathWhole) {
    setSetting("packetBounds.most bytes of a name", 8);
    Client alice = newcomer();
    Client bob = join("Bob");
    forget();
    alice.send("OnPlayerDeath", {}, {{"GetPlayerKillerName", "a cliff racer"}});
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre("[Drelkan Core] Alice (0) sent 13 bytes in GetPlayerKillerName, more than most bytes of a "
                            "name (8); discarding the packet"));
    // This is the full death time. Without the wait, a revival that was wrongly scheduled would
    // not have shown up yet.
    wait(5000);
    EXPECT_THAT(bob.chat(), IsEmpty());
    EXPECT_THAT(calls("Resurrect"), IsEmpty());
    // A fresh account may hold no death count at all or a zero, and both mean that nothing was
    // counted.
    EXPECT_THAT(account(alice)["profile"]["deaths"], testing::AnyOf(Value(), Value(0)));
}

TEST_F(Death, TheSettingsChooseWhereACharacterReturns) {
    Client alice = newcomer();
    Config& config = game().config;
    config.defaultRespawn = {"Chapel", {{1, 2, 3}}, {{0, 1}}};
    const struct {
        bool shrine, temple;
        // The roll only matters where both places are enabled: 1 picks the shrine and 0 the
        // temple. The other rows never load the dice.
        int roll;
        ResurrectType type;
        const char* notice;
    } cases[] = {
        {true, false, 0, ResurrectType::IMPERIAL_SHRINE, "You have been revived at the nearest Imperial shrine.\n"},
        {false, true, 1, ResurrectType::TRIBUNAL_TEMPLE, "You have been revived at the nearest Tribunal temple.\n"},
        {true, true, 1, ResurrectType::IMPERIAL_SHRINE, "You have been revived at the nearest Imperial shrine.\n"},
        {true, true, 0, ResurrectType::TRIBUNAL_TEMPLE, "You have been revived at the nearest Tribunal temple.\n"},
        {false, false, 0, ResurrectType::REGULAR, "You have been revived.\n"},
    };
    for (const auto& each : cases) {
        config.respawnAtImperialShrine = each.shrine;
        config.respawnAtTribunalTemple = each.temple;
        if (each.shrine && each.temple) loadDice({each.roll});
        dieAndReturn(alice);
        EXPECT_THAT(calls("Resurrect"), ElementsAre(ElementsAre(0, static_cast<int>(each.type))));
        EXPECT_THAT(alice.chat(), Contains(each.notice));
        // For a shrine or temple the client finds the place itself, so no cell is sent. Only the
        // regular revival moves the character to the default respawn, and as that is the last row,
        // the checks after the loop read its packets.
        EXPECT_THAT(calls("SendCell"), SizeIs(each.type == ResurrectType::REGULAR ? 1 : 0));
    }
    EXPECT_EQ(alice.lastPacket("SendCell").fields["SetCell"], "Chapel");
    EXPECT_EQ(alice.lastPacket("SendPos").fields["SetPos"], Table::array({1, 2, 3}));
}

TEST_F(Death, JailCountsTheBountyBeforeItIsReset) {
    setSetting("bountyDeathPenalty", true);
    setSetting("bountyResetOnDeath", true);
    Client alice = newcomer();
    // Runs one death with the given bounty and penalty and returns the Jail calls it caused. The
    // bounty must already be zero in the account, although the sentence was worked out from the
    // old amount.
    const auto sentence = [&](int bounty, double jailDays) {
        game().config.deathPenaltyJailDays = jailDays;
        alice.report("OnPlayerBounty", {{"GetBounty", bounty}});
        dieAndReturn(alice);
        EXPECT_EQ(account(alice)["fame"]["bounty"], 0);
        return calls("Jail");
    };
    const auto jailFor = [](int days, const std::string& causes) {
        return ElementsAre(ElementsAre(
            0, days, true, true, "Recovering",
            "You've been revived and brought back here, but your skills have been affected by " + causes + ".\n"));
    };
    // Each full 100 of bounty gives a day, so 250 gives 2, and 2 more for the death make 4. A
    // bounty of 50 gives 0 days, yet the player is still sent to jail and told why. In the last
    // case half a day counts as one: 2 + 1 = 3.
    EXPECT_THAT(sentence(250, 2), jailFor(4, "your bounty and your time spent incapacitated"));
    EXPECT_THAT(sentence(50, 0), jailFor(0, "your bounty"));
    EXPECT_THAT(sentence(0, 3), jailFor(3, "your time spent incapacitated"));
    EXPECT_THAT(sentence(0, 0), IsEmpty());
    EXPECT_THAT(sentence(250, 0.5), jailFor(3, "your bounty and your time spent incapacitated"));
}

TEST_F(Death, ASharedBountyStaysClearedForEveryone) {
    setSetting("shareBounty", true);
    setSetting("bountyResetOnDeath", true);
    Client alice = newcomer();
    Client bob = join("Bob");
    alice.report("OnPlayerBounty", {{"GetBounty", 250}});
    dieAndReturn(alice);
    EXPECT_EQ(worldFile()["fame"]["bounty"], 0);
    // The report of 250 was forgotten when the death began, so these are the calls of the reset
    // alone: one for each player online, not just for the one who died.
    EXPECT_THAT(calls("SetBounty"), ElementsAre(Values{valueOf(alice.pid), 0}, Values{valueOf(bob.pid), 0}));

    restartServer();
    forget();
    logIn(alice);
    // Alice gets the zero from the world file after the restart. Had the reset stayed in memory,
    // the old 250 would come back here.
    EXPECT_THAT(calls("SetBounty"), ElementsAre(Values{valueOf(alice.pid), 0}));
}

TEST_F(Death, HalfADayOfPenaltyFromTheSettingsJailsForADay) {
    // The test above sets the penalty on the running configuration, while this one goes through
    // the stored settings. If reading cut 0.5 down to 0, there would be no jail at all.
    setSetting("deathPenaltyJailDays", 0.5);
    Client alice = newcomer();
    dieAndReturn(alice);
    EXPECT_THAT(calls("Jail"), ElementsAre(ElementsAre(0, 1, true, true, "Recovering", _)));
}

TEST_F(Death, EndsSpellsAndTheWerewolfForm) {
    Client alice = newcomer();
    alice.report("OnPlayerShapeshift", {{"GetScale", 1}, {"IsWerewolf", true}});
    live(alice).data.spellsActive["shield"].emplace_back();
    dieAndReturn(alice);
    EXPECT_EQ(alice.lastPacket("SendShapeshift").fields["SetWerewolfState"], false);
    EXPECT_THAT(live(alice).data.spellsActive, IsEmpty());
    // The form has to end in three places: in the packet to the client, in the live player and in
    // the stored account. Otherwise the next login would bring the werewolf back.
    EXPECT_EQ(accountAfterLeaving(alice)["shapeshift"]["isWerewolf"], false);
}

TEST_F(Death, AnEarlierDeathResurrectsNobody) {
    Client alice = newcomer();
    alice.send("OnPlayerDeath");
    wait(3000);
    alice.send("OnPlayerDeath");
    // The second death at 3000 ms starts the wait anew. The revival of the first would have come
    // at 5000, but nothing may happen until 3000 + 5000 = 8000, and then only once.
    wait(4999);
    EXPECT_THAT(calls("Resurrect"), IsEmpty());
    wait(1);
    EXPECT_THAT(calls("Resurrect"), SizeIs(1));

    alice.send("OnPlayerDeath");
    alice.disconnect();
    logIn(alice);
    // The count includes the revival above, so it has to stay at one: a wait begun before the
    // disconnect must not revive the character who logged in afterwards.
    wait(60'000);
    EXPECT_THAT(calls("Resurrect"), SizeIs(1));
}

TEST_F(Death, MayBePermanent) {
    setSetting("playersRespawn", false);
    Client alice = newcomer();
    dieAndReturn(alice);
    EXPECT_THAT(alice.chat(), Contains("You have died permanently."));
    // The helper has waited out the death time, so an empty list means that no revival was
    // scheduled, not that it is still to come.
    EXPECT_THAT(calls("Resurrect"), IsEmpty());
}

}  // namespace
}  // namespace drelkan
