/*
 * Sends the server the packets that clients send and checks who receives experience and how much.
 * A level packet carries a signal among its reward keys, a death packet names the killer, and an
 * award follows when the two match, in either order, split among the killer's group in the cell of
 * the kill. Quest signals are matched with journal entries instead, and scripts award without a
 * signal. The owner of a summon decides whom its kills pay and who may hit it. Awards are read
 * from the hidden chat lines collected since the last forget().
 */
#include "core/customEventHooks.h"
#include "party/fixture.h"

namespace drelkan {
namespace {

// After the version come the kind, the amount and the victim's ref id, so this signal can match
// the rats of reportDeath(). The last field sets signals of the same kill apart where a test needs
// many.
constexpr const char* killSignal = "dkn-xp|v1|kill|100|rat|0|n";

class Experience : public PartyTest {
protected:
    static void signal(const Client& player, const Table& keys) {
        player.report("OnPlayerLevel",
                      {{"GetLevel", 2}, {"GetXpRewardKeyCount", keys.size()}, {"GetXpRewardKey", keys}});
    }
    static void signal(const Client& player, const char* key = killSignal) { signal(player, Table::array({key})); }

    void kill(const Client& killer) {
        reportDeath({{"DoesActorHavePlayerKiller", true}, {"GetActorKillerPid", static_cast<int>(killer.pid)}});
    }
    void reportDeath(Table rat) {
        rat.set("GetActorRefId", "rat");
        // A new number for each death keeps a report from passing for a repeat of an earlier one.
        rat.set("GetActorRefNum", ++deaths);
        // Carol reports the death whoever the killer is, so the kill lies in the hall even after
        // the killer has gone elsewhere.
        carol.send("OnActorDeath", {"Hall"}, actors({rat}));
    }

    static void summon(const Client& owner, int mpNum) { summon(owner, mpNum, owner); }
    // Sender and owner are separate so that one client can name another as the summoner.
    static void summon(const Client& sender, int mpNum, const Client& owner) {
        sender.send("OnObjectSpawn", {"Hall"},
                    objects({{{"GetObjectRefId", "wolf"},
                              {"GetObjectMpNum", mpNum},
                              {"GetObjectSummonState", true},
                              {"GetObjectSummonDuration", 600},
                              {"DoesObjectHavePlayerSummoner", true},
                              {"GetObjectSummonerPid", static_cast<int>(owner.pid)}}}));
    }

    // Whether the server accepts a hit on these creatures.
    bool hit(const Client& player, std::initializer_list<int> mpNums) {
        std::vector<Table> targets;
        for (const int mpNum : mpNums) targets.push_back({{"GetObjectRefId", "wolf"}, {"GetObjectMpNum", mpNum}});
        // Comparing the counts before and after the hit keeps hits accepted earlier in the same
        // test out of the answer.
        const std::size_t logged = acceptedHits();
        player.send("OnObjectHit", {"Hall"}, objects(targets));
        return acceptedHits() > logged;
    }
    std::size_t acceptedHits() const {
        return std::ranges::count_if(logLines(),
                                     [](const auto& line) { return line.starts_with("Accepted ObjectHit"); });
    }

    static Strings awards(const Client& player) { return player.hiddenLines("@@DKN_XP@@"); }

    int deaths = 0;
};

TEST_F(Experience, AKillIsSplitAmongTheMembersInItsCellAfterTheEcho) {
    setSetting("groupSystem.xp share chat messages", true);
    startWithWolves();
    // Dave becomes a member but is not sent to the hall, so he must neither be paid nor lower the
    // others' shares.
    const Client dave = join("Dave");
    recruit(carol);
    recruit(dave);
    bob.set({{"GetLanguage", "RU"}});
    kill(alice);
    // Clears what the invitations produced, so that the chat texts and the order of calls below
    // come from the signal alone.
    forget();
    // The ordinary key beside the signal shows that the two are told apart: book:1 is echoed and
    // saved, while the signal is consumed.
    signal(alice, Table::array({"book:1", killSignal}));

    // The signal's 100 over Alice, Bob and Carol gives 33.333333. The 1 after the amount marks an
    // award from a signal; those from scripts carry 0.
    for (const Client& member : {alice, bob, carol}) {
        EXPECT_THAT(awards(member), ElementsAre("@@DKN_XP@@33.333333\t1\tkill\t\n"));
    }
    EXPECT_THAT(awards(dave), IsEmpty());
    EXPECT_EQ(alice.chatText(), "[Group] Shared kill XP: 33.3 each (3 members in cell)\n");
    EXPECT_EQ(bob.chatText(), "[Группа] Общий опыт за убийство: по 33.3 каждому (участников в ячейке: 3)\n");
    EXPECT_EQ(callOrder({"SendLevel", "SendMessage"}).front(), "SendLevel");
    EXPECT_THAT(calls("AddXpRewardKey"), ElementsAre(Values{0, "book:1"}));
    alice.disconnect();
    EXPECT_EQ(account(alice)["stats"]["xpRewardKeys"], Value(Table::array({"book:1"})));
}

TEST_F(Experience, ASignalAndAKillMeetOnceAndWithinEightSeconds) {
    startWithWolves();
    // Eight seconds is still in time and nine is too late, so one award is expected in the first
    // round and none in the second.
    for (const int seconds : {8, 9}) {
        forget();
        kill(carol);
        wait(seconds * 1000);
        signal(carol);
        EXPECT_THAT(awards(carol), SizeIs(seconds == 8));
    }
    // The late signal still waits, and a second one joins it.
    signal(carol);
    // Both signals are now eight seconds old, and the kill uses up one of them. Carol has no
    // group, so she gets the full 100.
    wait(8000);
    kill(carol);
    EXPECT_THAT(awards(carol), ElementsAre("@@DKN_XP@@100.000000\t1\tkill\t\n"));
    wait(1000);
    // The signal that is left is nine seconds old by now, so this kill finds nothing and the count
    // stays at one.
    kill(carol);
    EXPECT_THAT(awards(carol), SizeIs(1));
}

TEST_F(Experience, OnlySoManySignalsWaitEvenWhenTheirPacketsAreRefused) {
    startWithWolves();
    bool refused = true;
    // The validator reads the flag by reference, so clearing it below ends the refusals without
    // registering anything again.
    game().customEventHooks.OnPlayerLevel.registerValidator(
        [&](EventStatus&, Pid, LevelPacket&) { return makeEventStatus(!refused, {}); });
    // The changing last field makes 110 different signals. No time passes before the kills, so the
    // ten without an award are lost to the limit of 100 and not to age.
    for (int nonce = 0; nonce < 110; ++nonce) signal(carol, fmt::format("dkn-xp|v1|kill|100|rat|0|{}", nonce).c_str());
    refused = false;
    for (int rat = 0; rat < 110; ++rat) kill(carol);
    EXPECT_THAT(awards(carol), SizeIs(100));
}

TEST_F(Experience, AMalformedSignalIsAnOrdinaryKey) {
    startWithWolves();
    // Among these are an amount just above the 25000 that a quest signal below may carry, one that
    // overflows a double, one that is no number, a zero, an unknown kind and an empty victim.
    const Table malformed =
        Table::array({"dkn-xp|v1|kill|25001|rat", "dkn-xp|v1|kill|1e999|rat", "dkn-xp|v1|kill|nan|x",
                      "dkn-xp|v1|kill|0|rat", "dkn-xp|v1|theft|5|rat", "dkn-xp|v1|kill|5|||"});
    // A rat's death is already waiting, so a malformed signal that was taken for a real one could
    // be paid at once.
    kill(carol);
    signal(carol, malformed);
    EXPECT_THAT(awards(carol), IsEmpty());
    carol.disconnect();
    EXPECT_EQ(account(carol)["stats"]["xpRewardKeys"], Value(malformed));
}

TEST_F(Experience, AQuestSignalNeedsItsOwnJournalEntry) {
    startWithWolves();
    // The quest name is given once for both changes, so the entries are Rats at 0 and Rats at 10.
    alice.send("OnPlayerJournal", {}, json(R"({"GetJournalChangesSize": 2, "GetJournalItemQuest": "Rats",
                                               "GetJournalItemIndex": [0, 10]})"));
    // The first fails although the entry exists, because index 0 earns nothing; the next two name
    // entries that Alice lacks, and the kill signal has no kill. The last matches Rats at 10
    // despite its case and its empty field, and 25000 is halved for two members.
    signal(alice, Table::array({"dkn-xp|v1|quest|2|Rats|0", "dkn-xp|v1|quest|4|Rats|20", "dkn-xp|v1|quest|6|Bats|10",
                                killSignal, "dkn-xp|v1|quest|25000||rATS|10"}));
    EXPECT_THAT(awards(bob), ElementsAre("@@DKN_XP@@12500.000000\t1\tquest\t\n"));
}

TEST_F(Experience, ANewcomerOnAPidInheritsNeitherAShareNorAKill) {
    startWithWolves();
    kill(alice);
    kill(bob);
    // Bob leaves with a share in Alice's kill and a kill of his own outstanding, both of which a
    // lookup by pid alone would hand to Eve.
    bob.disconnect();
    const Client newcomer(*this, bob.pid, "Eve");
    signUp(newcomer);
    signal(alice);
    signal(newcomer);
    // The split is the one from the moment of the kill: Alice gets half of 100 although Bob has
    // gone, and his half goes to nobody.
    EXPECT_THAT(awards(alice), ElementsAre(StartsWith("@@DKN_XP@@50.000000")));
    EXPECT_THAT(awards(newcomer), IsEmpty());
}

TEST_F(Experience, ASummonsKillCountsForItsOwnerForTwentySeconds) {
    startWithWolves();
    summon(alice, 7);
    enter(alice, "Cave");
    // A summon's kill waits longer than the eight seconds of a player's own: the signal after 20
    // seconds is paid and the one after 21 is not.
    for (const int seconds : {20, 21}) {
        reportDeath({{"GetActorKillerMpNum", 7}, {"GetActorKillerName", "Wolf"}});
        wait(seconds * 1000);
        signal(alice);
    }
    // The kill lies in the hall, where Bob is the one member present, so he gets the whole 100 and
    // Alice in the cave nothing.
    EXPECT_THAT(awards(bob), ElementsAre(StartsWith("@@DKN_XP@@100.000000")));
    EXPECT_THAT(awards(alice), IsEmpty());
}

// Bob, Alice's partner in the hall, names her as the killer of rats there while she is in the cellar. Those deaths are
// nobody's kills, so her own kill in the cellar pays her, and not him as the member in the cell of a forged kill.
TEST_F(Experience, AKillCountsOnlyForAKillerWhomItsSenderCouldSee) {
    startWithWolves();
    enter(alice, "Cellar");
    alice.unloadCell("Hall");
    const auto death = [&](const Client& sender, const std::string& cell) {
        sender.send("OnActorDeath", {cell},
                    actors({{{"GetActorRefId", "rat"},
                             {"GetActorRefNum", ++deaths},
                             {"DoesActorHavePlayerKiller", true},
                             {"GetActorKillerPid", static_cast<int>(alice.pid)}}}));
    };
    for (int forged = 0; forged < 3; ++forged) death(bob, "Hall");
    // The rat is written as its ref number and mp number: the first death has number 1 and no mp
    // number, hence 1-0.
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains(fmt::format("Dropped the killer Alice ({}) of 1-0 from the ActorDeath of Bob ({}) about Hall: "
                                     "neither in Hall nor beside it",
                                     alice.pid, bob.pid)));

    death(alice, "Cellar");
    signal(alice);
    EXPECT_THAT(awards(alice), ElementsAre(StartsWith("@@DKN_XP@@100.000000")));
    EXPECT_THAT(awards(bob), IsEmpty());
}

// Alice's wolf went with her to the cellar. Carol, in the hall, names it as the killer of a rat there: that kill is
// not Alice's, and pays Bob in the hall nothing when her own kill comes.
TEST_F(Experience, ASummonsKillCountsOnlyWhereItsOwnerCouldHaveSeenIt) {
    startWithWolves();
    summon(alice, 7);
    enter(alice, "Cellar");
    alice.unloadCell("Hall");
    reportDeath({{"GetActorKillerMpNum", 7}, {"GetActorKillerName", "Wolf"}});
    signal(alice);
    EXPECT_THAT(awards(bob), IsEmpty());
    EXPECT_THAT(awards(alice), IsEmpty());
}

// Carol, who is in no group, names Alice as the summoner of her wolf: it is only a wolf, and Alice's group may hurt it.
TEST_F(Experience, OnlyItsOwnClientNamesAPlayerAsSummoner) {
    startWithWolves();
    summon(carol, 7, alice);
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("summoned by player"))));
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains(fmt::format("Dropped the player summoner Alice ({}) of 0-7 from the ObjectSpawn of Carol ({}) "
                                     "about Hall: only a player's own client names it as summoner",
                                     alice.pid, carol.pid)));
    // The spawn itself still reaches Alice; just the claim about its summoner is dropped.
    EXPECT_THAT(alice.packets("SendObjectSpawn"), SizeIs(1));
    EXPECT_TRUE(hit(alice, {7}));
    EXPECT_TRUE(hit(bob, {7}));

    // The counterpart: a wolf that Alice's own client reports is hers, and her partner's hit on it
    // is refused.
    summon(alice, 8);
    EXPECT_FALSE(hit(bob, {8}));
}

TEST_F(Experience, ScriptsAwardWithoutASignal) {
    startWithWolves();
    EXPECT_FALSE(groups().AwardServerQuestXp(alice.pid, 0));
    EXPECT_FALSE(groups().AwardServerQuestXp(alice.pid, std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(groups().AwardServerQuestXp(alice.pid, 5));
    // An adjustment of zero succeeds but sends no line, which is why the list below goes straight
    // from 2.5 to -3. The 2.5 is Bob's half of the 5.
    EXPECT_TRUE(groups().SendXpAdjustment(bob.pid, 0));
    EXPECT_TRUE(groups().SendXpAdjustment(bob.pid, -3));
    EXPECT_THAT(awards(bob),
                ElementsAre("@@DKN_XP@@2.500000\t0\tquest\tQuest reward\n", "@@DKN_XP@@-3.000000\t0\tsystem\t\n"));
}

TEST_F(Experience, OneFriendlySummonRefusesTheWholeHit) {
    setSetting("groupSystem.summon stopcombat", true);
    startWithWolves();
    summon(alice, 7);
    summon(carol, 8);
    EXPECT_TRUE(hit(carol, {7}));
    // Carol has no group, yet her own summon counts as friendly to her.
    EXPECT_FALSE(hit(carol, {8}));
    // Neither Carol's wolf nor the unknown 9 is friendly to Bob, so the hit stands.
    EXPECT_TRUE(hit(bob, {8, 9}));
    EXPECT_FALSE(hit(bob, {7, 8}));
    wait(1000);
    // The hit is refused again, but the calming command is not repeated one second after the last;
    // after two seconds it is.
    EXPECT_FALSE(hit(bob, {7}));
    EXPECT_THAT(bob.packets("SendConsoleCommand"), SizeIs(1));
    wait(1000);
    hit(bob, {7});
    EXPECT_THAT(bob.entries("SendConsoleCommand"), AllOf(SizeIs(2), Each(Holds{{"SetObjectMpNum", 7}})));
    EXPECT_THAT(alice.packets("SendConsoleCommand"), IsEmpty());

    bob.say("/group leave");
    EXPECT_TRUE(hit(bob, {7}));
}

TEST_F(Experience, TheFirstFriendlySummonThatTheClientListsIsCalmed) {
    setSetting("groupSystem.summon stopcombat", true);
    startWithWolves();
    for (const int mpNum : {7, 3}) summon(alice, mpNum);
    // The 8 belongs to nobody and is passed over. Of the two friendly ones the 7 comes first in
    // the packet, so the lower number 3 does not win, and one hit brings one command.
    EXPECT_FALSE(hit(bob, {8, 7, 3}));
    EXPECT_THAT(bob.entries("SendConsoleCommand"), ElementsAre(Holds{{"SetObjectMpNum", 7}}));
}

TEST_F(Experience, TheSweepCalmsASummonForItsGroupAgainAndAgain) {
    setSetting("groupSystem.summon stopcombat", true);
    setSetting("groupSystem.summon legacy stopcombat tick", true);
    startWithWolves();
    summon(alice, 7);
    // Nobody hits anything here: the commands come from the timer, two of them in four seconds.
    wait(4000);
    EXPECT_THAT(bob.packets("SendConsoleCommand"), SizeIs(2));
    EXPECT_EQ(alice.lastPacket("SendConsoleCommand").fields["SetObjectListConsoleCommand"], Value("StopCombat"));
    EXPECT_THAT(carol.packets("SendConsoleCommand"), IsEmpty());
}

}  // namespace
}  // namespace drelkan
