#include <cmath>

#include "cell/base.h"
#include "core/config.h"
#include "fixture.h"
#include "logic/loadedCells.h"

namespace drelkan {
namespace {

class Guards : public RulesTest {
protected:
    // Answers whether the record was made.
    bool make(RecordType type, int quantity) {
        // The answer rests on whether a SendRecordDynamic packet is present, so one left from an
        // earlier call would make a refused record look made.
        forget();
        alice.send("OnRecordDynamic", {},
                   {{"GetRecordType", static_cast<int>(type)},
                    {"GetRecordCount", 1},
                    {"GetRecordName", fmt::format("Tonic {}", ++recordsMade)},
                    {"GetRecordQuantity", quantity}});
        return !alice.packets("SendRecordDynamic").empty();
    }

    // Runs the real command, so a true answer also means that the player was moved. Without a
    // SendPos packet the chat must hold exactly the refusal, so silence or another error fails the
    // test instead of passing for a block.
    bool mayFix(const Client& player) {
        player.forget();
        player.say("/fixme");
        const bool moved = !player.packets("SendPos").empty();
        if (!moved) {
            EXPECT_EQ(player.chatText(), "FIX and FIXME are unavailable in combat or while unconscious.\n");
        }
        return moved;
    }

    void openWithFix() {
        setSetting("allowFixmeCommand", true);
        // Tests call mayFix() several times in a row; with no interval between uses, a refusal can
        // come only from combat or death.
        setSetting("fixmeInterval", 0);
        open();
    }

    // Alice reports the actor, whoever the target is. The target fields go out with every action,
    // so a FOLLOW differs from a COMBAT in the action alone.
    void ratTurnsTo(AiAction action, const Client& target, std::string_view cell = "Hall") {
        alice.send("OnActorAI", {std::string(cell)},
                   actors({{{"GetActorRefNum", 7},
                            {"GetActorAIAction", static_cast<int>(action)},
                            {"DoesActorHaveAITarget", true},
                            {"DoesActorHavePlayerAITarget", true},
                            {"GetActorAITargetPid", valueOf(target.pid)}}}));
    }

    // Answers the denial's fields, or nothing when the others saw the grab.
    std::string grab(const Client& player, const std::vector<Table>& entries, const char* event = "OnObjectMove",
                     PacketOrigin origin = PacketOrigin::CLIENT_GAMEPLAY, std::string_view script = "") {
        forget();
        player.send(event, {"Hall"},
                    objects(entries, {{"GetObjectListOrigin", static_cast<int>(origin)},
                                      {"GetObjectListClientScript", script}}));
        const Strings denials = player.hiddenLines("@@DKN_PLACE_DENY@@");
        // Exactly one of the two must happen: a denial to the grabber or a relayed move or
        // rotation. Both together, or neither, fail the test.
        EXPECT_NE(denials.empty(), callOrder({"SendObjectMove", "SendObjectRotate"}).empty());
        // Keeps what follows the last '@': a line ending in "@@1\t0\n" gives "1\t0\n". A line
        // without any '@' is kept whole, as npos + 1 is 0.
        return denials.empty() ? "" : denials[0].substr(denials[0].rfind('@') + 1);
    }

    // Returns every message the player got for all the lines together, so a line that the server
    // ignores shows up as a missing entry.
    static Strings train(const Client& player, const Strings& lines) {
        player.forget();
        for (const std::string& line : lines) player.say("@@DKN_TRAIN@@" + line);
        return player.inbox().messages;
    }

    int recordsMade = 0;
    // Carries no sign of having been dropped by a player, so it stands for an object that an
    // ordinary player may not move.
    const Table chair{{"GetObjectRefId", "chair"}, {"GetObjectRefNum", 11}};
};

TEST_F(Guards, EachPotionNeedsAnEmptyBottleButUsesNoneUp) {
    setSetting("alchemySystem.bottle refids", Table::array({"Jug"}));
    open();
    // Two bottles count here: the first entry, although the setting names only Jug, and "jug",
    // whose letter case does not matter. "jug_of_ale" only begins like a bottle, and the vial's -3
    // takes nothing off the sum.
    record(alice).inventory = {{"Misc_Com_BOTTLE_01", 1}, {"jug", 1}, {"jug_of_ale", 5}, {"vial", -3}};
    EXPECT_FALSE(make(RecordType::POTION, 3));
    EXPECT_EQ(alice.lastDialog().label, "You don't have enough empty bottles for alchemy.");
    EXPECT_THAT(alice.packets("SendInventoryChanges"), SizeIs(1));
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre(EndsWith("Alice (0): needs 3 empty bottle(s), has 2")));
    EXPECT_TRUE(make(RecordType::POTION, 2));
    // The same two bottles serve a second time, which shows that the first brewing took none.
    EXPECT_TRUE(make(RecordType::POTION, 2));

    record(alice).inventory.clear();
    // A quantity below one does not get round the need for a bottle.
    EXPECT_FALSE(make(RecordType::POTION, -1));
    EXPECT_TRUE(make(RecordType::SPELL, 1));
}

TEST_F(Guards, ABlowKeepsBothSidesFromFixForTenSeconds) {
    openWithFix();
    // A copy, so that the fields of the blow do not end up in the shared chair.
    Table blow = chair;
    blow.set("DoesObjectHavePlayerHitting", true);
    blow.set("GetObjectHittingPid", valueOf(alice.pid));
    alice.send("OnObjectHit", {"Hall"}, objects({blow}));
    EXPECT_FALSE(mayFix(alice));
    // Bob had no part in the blow at the chair, so it marks Alice alone.
    EXPECT_TRUE(mayFix(bob));

    wait(5000);
    blow.set("IsObjectPlayer", true);
    blow.set("GetObjectPid", valueOf(bob.pid));
    alice.send("OnObjectHit", {"Hall"}, objects({blow}));
    // The first blow is now 14,999 ms old and the second 9,999 ms, so Alice is still held only
    // because the second one started her ten seconds anew.
    wait(9999);
    EXPECT_FALSE(mayFix(alice));
    EXPECT_FALSE(mayFix(bob));
    wait(1);
    EXPECT_TRUE(mayFix(alice));
    // The block from the blows has just run out, so the next refusal comes from her death alone.
    alice.send("OnPlayerDeath");
    EXPECT_FALSE(mayFix(alice));
}

TEST_F(Guards, AnAttackerKeepsItsTargetFromFixUntilTheFightEnds) {
    openWithFix();
    // Each ending runs 14,999 ms after the rat turned on Bob. The first adds the one millisecond
    // that completes 15 seconds; the others lift the block at once, through another AI action, the
    // rat's death, or Bob leaving and logging in again.
    const std::function<void()> endings[] = {
        [&] { wait(1); },
        [&] { ratTurnsTo(AiAction::FOLLOW, bob); },
        [&] {
            alice.send("OnActorDeath", {"Hall"}, actors({{{"GetActorRefNum", 7}, {"GetActorRefId", "rat"}}}));
        },
        [&] {
            bob.disconnect();
            logIn(bob);
        },
    };
    for (const auto& end : endings) {
        ratTurnsTo(AiAction::COMBAT, bob);
        wait(14'999);
        EXPECT_FALSE(mayFix(bob));
        // Alice only reported the attack; sending the packet does not mark her.
        EXPECT_TRUE(mayFix(alice));
        end();
        EXPECT_TRUE(mayFix(bob));
    }
}

// A packet that sets an actor on a player out of its reach is refused whole: stored for nobody, relayed to nobody.
TEST_F(Guards, AnActorTurnsOnlyOnAPlayerOfItsCellOrOfOneBesideIt) {
    struct Case {
        const char* ratCell;
        const char* bobCell;
        bool isReached;
    };
    // Cells named by coordinates are beside each other when neither number differs by more than
    // one: "1, 1" reaches "2, 2" across the corner, but not "1, 3", which is two away. A named
    // cell such as the hall reaches only itself.
    const Case cases[] = {
        {"Hall", "Hall", true},  {"Hall", "Cellar", false}, {"1, 1", "2, 2", true},
        {"1, 1", "1, 3", false}, {"1, 1", "Hall", false},   {"Hall", "1, 1", false},
    };
    for (const Case& tested : cases) {
        SCOPED_TRACE(fmt::format("a rat in {}, Bob in {}", tested.ratCell, tested.bobCell));
        openWithFix();
        for (const auto& [player, cell] : {std::pair{alice, tested.ratCell}, std::pair{bob, tested.bobCell}}) {
            enter(player, cell);
            // openWithFix() put both players in the hall, which would otherwise stay loaded for
            // them beside the cell under test.
            if (std::string_view(cell) != "Hall") player.unloadCell("Hall");
        }
        forget();
        ratTurnsTo(AiAction::COMBAT, bob, tested.ratCell);
        EXPECT_EQ(!calls("SendActorAI").empty(), tested.isReached);
        EXPECT_EQ(mayFix(bob), !tested.isReached);
        if (!tested.isReached) {
            EXPECT_THAT(logLines(LogLevel::WARN),
                        ElementsAre(fmt::format("Rejected ActorAI from Alice ({}) about 7-0: its target Bob ({}) is "
                                                "neither in {} nor beside it",
                                                alice.pid, bob.pid, tested.ratCell)));
        }
        // The next case calls openWithFix() again, so each one runs on a server started anew,
        // without the block of the case before.
        stopServer();
    }
}

// The others get an AI package as it came, so one whose destination is no number reaches nobody.
TEST_F(Guards, AnActorIsSentNowhereThatIsNoNumber) {
    open();
    // NAN and INFINITY are floats; without the conversion the list would mix float with double and
    // not compile. The finite 12.5 shows that an ordinary destination does get through.
    for (const double x : {double{NAN}, double{INFINITY}, 12.5}) {
        forget();
        alice.send("OnActorAI", {"Hall"},
                   actors({{{"GetActorRefNum", 7},
                            {"GetActorAIAction", static_cast<int>(AiAction::TRAVEL)},
                            {"GetActorAICoordinateX", x}}}));
        EXPECT_EQ(bob.packets("SendActorAI").empty(), !std::isfinite(x));
    }
}

// A hit from the hall that names Bob in the cellar, as hitter or as target, would keep him from /fix for as long as
// one came every ten seconds. It is refused whole, and marks nobody.
TEST_F(Guards, FixmeLiftsNoPositionThatIsNoNumber) {
    openWithFix();
    alice.set({{"GetPosX", INFINITY}, {"GetPosY", NAN}, {"GetPosZ", -INFINITY}});
    forget();
    alice.say("/fixme");
    const std::vector<Values> moves = calls("SetPos");
    ASSERT_THAT(moves, SizeIs(1));
    // The coordinates are at indexes 1 to 3. An entry that is not a number at all becomes NAN and
    // fails as well.
    for (std::size_t axis = 1; axis < 4; ++axis) EXPECT_TRUE(std::isfinite(moves[0][axis].toNumber().value_or(NAN)));
}

TEST_F(Guards, AHitMarksOnlyPlayersOfItsCellOrOfOneBesideIt) {
    openWithFix();
    enter(bob, "Cellar");
    // Entering the cellar is not enough: Bob must also let go of the hall to be out of its reach.
    bob.unloadCell("Hall");
    Table byBob = chair;
    byBob.set("DoesObjectHavePlayerHitting", true);
    byBob.set("GetObjectHittingPid", valueOf(bob.pid));
    const Table onBob{{"IsObjectPlayer", true},
                      {"GetObjectPid", valueOf(bob.pid)},
                      {"DoesObjectHavePlayerHitting", true},
                      {"GetObjectHittingPid", valueOf(alice.pid)}};
    // Bob is the hitter in one blow and the target in the other. Alice is the hitter in the second
    // and must stay unmarked too, as the packet is refused whole.
    for (const Table& blow : {byBob, onBob}) {
        forget();
        alice.send("OnObjectHit", {"Hall"}, objects({blow}));
        EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre(StartsWith("Rejected ObjectHit from Alice (0) about Hall")));
        EXPECT_TRUE(mayFix(bob));
        EXPECT_TRUE(mayFix(alice));
    }

    // The very blow refused above now counts, so Bob's cell was the reason for the refusal.
    enter(bob, "Hall");
    alice.send("OnObjectHit", {"Hall"}, objects({onBob}));
    EXPECT_FALSE(mayFix(bob));
    EXPECT_FALSE(mayFix(alice));
}

TEST_F(Guards, PlayersMoveOnlyWhatAPlayerDropped) {
    open();
    const Table cup{{"GetObjectRefId", "cup"}, {"GetObjectMpNum", 1}, {"IsObjectDroppedByPlayer", true}};
    const Table crate{{"GetObjectRefId", "crate"}, {"GetObjectMpNum", 2}};
    alice.send("OnObjectPlace", {"Hall"}, objects({cup, crate}, {{"GetObjectCount", 1}}));
    EXPECT_EQ(grab(bob, {cup}), "");
    // One object that may not be moved refuses the whole list, even the cup that passed alone.
    EXPECT_NE(grab(bob, {cup, chair}), "");
    EXPECT_NE(grab(bob, {crate}, "OnObjectRotate"), "");

    record(alice).settings.staffRank = Rank::Moderator;
    EXPECT_EQ(grab(alice, {chair}), "");
    Config::ObjectGrabPermissions& settings = game().config.objectGrabPermissions;
    // Each assignment replaces the whole struct, so fields that are not named go back to their
    // defaults. The next one therefore changes only whether the rule is enabled.
    settings = {.moderatorBypass = false, .allowPlayerDropped = false};
    EXPECT_NE(grab(alice, {cup}), "");
    settings = {.enabled = false};
    EXPECT_EQ(grab(bob, {chair}), "");
    settings = {};
    // The key is the reference number 0 and the cup's own number 1. Bob's packet still says that a
    // player dropped the cup, but without the server's record of the placing that claim counts for
    // nothing.
    game().loadedCells.find("Hall")->data.packets.place.erase({0, 1});
    EXPECT_NE(grab(bob, {cup}), "");
}

// A client names the origin and the script of its list itself, so neither frees a grab on its word. A console that
// the sender may use does, and a script that the server knows: one whose locals the clients report, such as a lift's,
// or one that the server starts itself, which alone the server runs.
TEST_F(Guards, OnlyAConsoleOrAScriptThatTheServerKnowsMovesWhatNoPlayerDropped) {
    using enum PacketOrigin;
    setSetting("synchronizedClientScriptIds", Table::array({"LiftWorks"}));
    setSetting("worldStartupScripts", Table::array({"OpeningScene"}));
    setSetting("allowConsole", false);
    open();
    // The general setting is off, so Alice's console grab at the end rests on this permission of
    // her own.
    live(alice).SetConsoleAllowed(true);
    struct Case {
        PacketOrigin origin;
        const char* script;
        bool isAllowed;
    };
    // Script and origin must fit together: LiftWorks passes as a local script but not as gameplay
    // or a server script, while OpeningScene passes as a global or a server script. Letter case
    // does not matter. The first entry names Case so that the type of the list can be deduced.
    for (const auto& [origin, script, isAllowed] : {
             Case{CLIENT_GAMEPLAY, "LiftWorks", false},
             {CLIENT_DIALOGUE, "", false},
             {SERVER_SCRIPT, "LiftWorks", false},
             {CLIENT_SCRIPT_LOCAL, "", false},
             {CLIENT_SCRIPT_GLOBAL, "Curse", false},
             {CLIENT_SCRIPT_LOCAL, "liftworks", true},
             {CLIENT_SCRIPT_GLOBAL, "OpeningScene", true},
             {SERVER_SCRIPT, "openingscene", true},
         }) {
        SCOPED_TRACE(fmt::format("{} {}", static_cast<int>(origin), script));
        for (const char* event : {"OnObjectMove", "OnObjectRotate"}) {
            EXPECT_EQ(grab(bob, {chair}, event, origin, script).empty(), isAllowed);
        }
    }
    EXPECT_EQ(grab(alice, {chair}, "OnObjectMove", CLIENT_CONSOLE), "");
}

TEST_F(Guards, OnlyTheFirstOfABurstOfDenialsIsExplained) {
    open();
    // The denials fall 0, 3, 6 and 10 seconds after the start. The last field of the answer is 1
    // when the denial is explained, and only those reach the log.
    for (const auto& [pause, isExplained] : {std::pair(0, true), {3000, false}, {3000, false}, {4000, true}}) {
        wait(pause);
        EXPECT_EQ(grab(bob, {chair}), isExplained ? "1\t1\n" : "1\t0\n");
        EXPECT_THAT(logLines(LogLevel::WARN), SizeIs(isExplained ? 1 : 0));
    }
    // The latest denial was explained with no time passed since, so only the new login can make
    // the next one explained again.
    bob.disconnect();
    logIn(bob);
    enter(bob, "Hall");
    EXPECT_EQ(grab(bob, {chair}), "1\t1\n");
}

// Both settings take their default when they are not a number, and a text is none.
TEST_F(Guards, TheLessonLimitAndTheQuietTimeTakeNoTextForANumber) {
    setSetting("trainingLimit.per npc per restart", "7");
    setSetting("objectGrabPermissions.denyQuietSeconds", "0");
    open();
    EXPECT_THAT(train(alice, {"USE\tsmith"}), ElementsAre("@@DKN_TRAIN@@STATE\tsmith\t1\t3\n"));
    EXPECT_EQ(grab(bob, {chair}), "1\t1\n");
    wait(3000);
    // A quiet time of 0 would have had this denial explained as well. The 3 at the end of the
    // lesson's answer likewise shows that the "7" was not taken.
    EXPECT_EQ(grab(bob, {chair}), "1\t0\n");
}

TEST_F(Guards, LessonsAreCountedPerAccountAndTrainerUntilARestart) {
    open();
    const auto state = [](const std::string& trainer, int count) {
        return fmt::format("@@DKN_TRAIN@@STATE\t{}\t{}\t3\n", trainer, count);
    };
    // Text after a second tab is ignored, so the second line still counts for smith. The fourth
    // USE finds the limit reached and leaves the count at 3, and QUERY reads a count without
    // raising it.
    EXPECT_THAT(
        train(alice, {"USE\tsmith", "USE\tsmith\textra", "USE\tsmith", "USE\tsmith", "QUERY\ta\\b"}),
        ElementsAre(state("smith", 1), state("smith", 2), state("smith", 3), state("smith", 3), state("a\\b", 0)));
    // None of these lines gets an answer: a name of 193 characters, a name with a line break, a
    // missing trainer, a word that only the server's answers use, and an empty line.
    EXPECT_THAT(train(alice, {"USE\t" + std::string(193, 'x'), "USE\ta\nb", "USE", "STATE\tsmith", ""}), IsEmpty());
    EXPECT_THAT(bob.inbox().messages, IsEmpty());
    EXPECT_THAT(train(bob, {"QUERY\tsmith"}), ElementsAre(state("smith", 0)));

    alice.disconnect();
    // The count belongs to the account, so neither a new connection nor other letter case in the
    // name resets it.
    logIn(alice, {{"GetName", "alice"}});
    EXPECT_THAT(train(alice, {"QUERY\tsmith"}), ElementsAre(state("smith", 3)));
    restartServer();
    logIn(alice);
    EXPECT_THAT(train(alice, {"QUERY\tsmith"}), ElementsAre(state("smith", 0)));
}

TEST_F(Guards, ATrainerIsForgottenOnceQuietAndEachPlayerKeepsOnlySoMany) {
    // With restarts on, the interval between them would decide how long a trainer is remembered,
    // and not the 600 seconds set next.
    setSetting("embeddedRestart.enabled", false);
    setSetting("trainingLimit.forget after seconds", 600);
    setSetting("trainingLimit.most trainers per player", 2);
    open();
    const auto count = [](const Client& player, const std::string& trainer) {
        const Strings answer = train(player, {"QUERY\t" + trainer});
        // Cuts the answer after its first tab, so "@@DKN_TRAIN@@STATE\tsmith\t3\t3\n" becomes
        // "smith\t3\t3\n".
        return answer.empty() ? "none" : answer.front().substr(answer.front().find('\t') + 1);
    };
    train(alice, {"USE\tsmith", "USE\tsmith", "USE\tsmith"});
    wait(599'000);
    // A lesson that the limit refuses still keeps the trainer in use.
    train(alice, {"USE\tsmith"});
    // The last granted lesson is now 1,198 seconds old, but the refused one only 599, so the count
    // still stands.
    wait(599'000);
    EXPECT_EQ(count(alice, "smith"), "smith\t3\t3\n");
    // Completes the 600 seconds since the refused lesson. The query just before did not renew
    // them, or the count would still be 3.
    wait(1000);
    EXPECT_EQ(count(alice, "smith"), "smith\t0\t3\n");

    // Trainers without end would fill the memory; the one used longest ago goes first.
    for (const char* trainer : {"a", "b", "c"}) {
        train(alice, {std::string("USE\t") + trainer});
        // Gives each trainer a different time of last use, so that "a" is clearly the oldest when
        // "c" exceeds the two allowed.
        wait(1000);
    }
    // Trainers are kept for each player apart: Bob's use of "a" neither brings back Alice's count
    // nor pushes out one of hers.
    train(bob, {"USE\ta"});
    EXPECT_EQ(count(alice, "a"), "a\t0\t3\n");
    EXPECT_EQ(count(alice, "b"), "b\t1\t3\n");
    EXPECT_EQ(count(alice, "c"), "c\t1\t3\n");
    EXPECT_EQ(count(bob, "a"), "a\t1\t3\n");
}

TEST_F(Guards, WithRestartsOnATrainerIsRememberedForTheIntervalInForce) {
    setSetting("trainingLimit.forget after seconds", 600);
    // Two hours are 7,200 seconds, twelve times the 600 set above, so a wait between the two tells
    // which one applies.
    setSetting("embeddedRestart.intervalHours", 2);
    open();
    train(alice, {"USE\tsmith", "USE\tsmith", "USE\tsmith"});
    // Past the setting, and just short of the interval: nobody has restarted, so the limit still holds.
    wait(7'100'000);
    EXPECT_THAT(train(alice, {"QUERY\tsmith"}), ElementsAre("@@DKN_TRAIN@@STATE\tsmith\t3\t3\n"));
}

}  // namespace
}  // namespace drelkan
