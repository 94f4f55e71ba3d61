/*
 * Drives the spell side of a character through client packets and judges what the server kept or
 * sent on. The two senders below build the getter answers of one spellbook or active-spells
 * packet, and effectsSeenBy flattens what a client was told into comparable strings. Most
 * expectations are checked after the player has left, often across a restart, so they read stored
 * state and not just what the server had in memory. Clients connect after startServer, so files
 * and settings that a test plants beforehand are in place when the server starts.
 */
#include <cmath>

#include "host/enumerations.h"
#include "progress/fixture.h"

namespace drelkan {
namespace {

using enum SpellbookAction;
using SpellsTest = ProgressTest;

// The size comes from the table itself, so a repeated id counts as an entry of its own and the
// server has to deal with the duplicate.
void changeSpellbook(const Client& player, SpellbookAction action, const Table& spellIds) {
    player.send("OnPlayerSpellbook", {},
                {{"GetSpellbookChangesAction", wire(action)},
                 {"GetSpellbookChangesSize", spellIds.size()},
                 {"GetSpellId", spellIds}});
}

// One instance, with an effect for each of the times.
void changeActive(const Client& player, SpellbookAction action, std::string_view spellId,
                  std::initializer_list<Value> timesLeft, bool isStacking = false) {
    // The times are nested one level deeper than the other answers: the outer index 1 is the
    // packet's single spell, the inner one its effects. An empty list sends an effect count of 0,
    // which is enough for a removal.
    player.send("OnPlayerSpellsActive", {},
                {{"GetSpellsActiveChangesAction", wire(action)},
                 {"GetSpellsActiveChangesSize", 1},
                 {"GetSpellsActiveId", spellId},
                 {"GetSpellsActiveStackingState", isStacking},
                 {"GetSpellsActiveEffectCount", timesLeft.size()},
                 {"GetSpellsActiveEffectTimeLeft", Table{{1, Table::array(timesLeft)}}}});
}

// Each effect that the client was told of, as "spell seconds".
Strings effectsSeenBy(const Client& player) {
    // Entries keep the order in which they arrived, so tests can check the order of instances as
    // well as the times left.
    Strings effects;
    for (const Table& spell : player.entries("SendSpellsActiveChanges")) {
        for (const auto& [position, effect] : *spell["AddSpellActiveEffect"].table()) {
            effects.push_back(spell["spellId"].toString() + " " + effect["timeLeft"].toString());
        }
    }
    return effects;
}

TEST_F(SpellsTest, TheSpellbookHoldsEachSpellOnce) {
    startServer();
    Client alice = join("Alice");
    changeSpellbook(alice, ADD, Table::array({"lost"}));
    // SET replaces the book: "lost" goes, and the second "heal" adds nothing.
    changeSpellbook(alice, SET, Table::array({"heal", "spark", "heal"}));
    changeSpellbook(alice, ADD, Table::array({"spark", "$drelk_spell_1", "ward"}));
    // An id that the book lacks, "unknown" here, is passed over and does not stop the removal of
    // the others.
    changeSpellbook(alice, REMOVE, Table::array({"heal", "unknown", "$drelk_spell_1"}));
    // An action of -1 has to leave the book alone, so "nonsense" must not show up below.
    changeSpellbook(alice, SpellbookAction{-1}, Table::array({"nonsense"}));

    comeBackAfterRestart(alice);
    EXPECT_THAT(alice.lastPacket("SendSpellbookChanges").column("spellId"), ElementsAre("spark", "ward"));
}

TEST_F(SpellsTest, ForgettingAGeneratedSpellOfAnOldFileDropsItsLink) {
    // The link is planted from both sides, in the record store here and in Alice's account below,
    // as removal has to work on a link that this run did not make.
    writeJson("recordstore/spell.json", json(R"({"generatedRecords": {"$drelk_spell_1": {"name": "Spark"}},
        "recordLinks": {"$drelk_spell_1": {"players": ["Alice"]}}})"));
    startServer();
    Client alice = join("Alice");
    comeBackWith(alice, json(R"({"spellbook": [{"spellId": "heal"}, {"spellId": "$drelk_spell_1"}],
        "recordLinks": {"spell": ["$drelk_spell_1"]}})"));

    changeSpellbook(alice, REMOVE, Table::array({"$drelk_spell_1"}));
    alice.disconnect();
    // The entry that stays was loaded as a table with a spellId and is written back as a plain
    // string.
    EXPECT_EQ(account(alice)["spellbook"], Table::array({"heal"}));
    EXPECT_TRUE(account(alice)["recordLinks"]["spell"][1].isNil());
}

TEST_F(SpellsTest, ForgettingASpellThatAnOldFileKnowsTwiceTakesOneCopyForEachName) {
    startServer();
    Client alice = join("Alice");
    comeBackWith(alice, json(R"({"spellbook": ["heal", "spark", "heal", "ward", "heal"]})"));

    // Each "heal" takes one of the three copies, the first "ward" takes the only one and the
    // second finds none. What remains is "spark" and then "heal", so the copy in front of "spark"
    // was among those taken.
    changeSpellbook(alice, REMOVE, Table::array({"heal", "ward", "ward", "heal"}));
    alice.disconnect();
    EXPECT_EQ(account(alice)["spellbook"], Table::array({"spark", "heal"}));
}

TEST_F(SpellsTest, OnlyStackingSpellsPileUpAndTheOldestEndsFirst) {
    startServer();
    Client alice = join("Alice");
    changeActive(alice, ADD, "lost", {5});
    // SET wipes "lost". The next "ward" does not stack, so its 20 seconds replace the 10.
    changeActive(alice, SET, "ward", {10});
    changeActive(alice, ADD, "ward", {20});
    for (const int seconds : {30, 40, 50}) changeActive(alice, ADD, "tonic", {seconds}, true);
    // Of the three tonics, 30, 40 and 50, one removal ends only the oldest, which leaves 40 and
    // 50.
    changeActive(alice, REMOVE, "tonic", {});
    changeActive(alice, SpellbookAction{9}, "nonsense", {60});

    alice.disconnect();
    restartServer();
    // Bob joins before Alice logs in, so he too is told of the spells that she brings back.
    Client bob = join("Bob");
    logIn(alice);
    EXPECT_THAT(effectsSeenBy(alice), ElementsAre("tonic 40", "tonic 50", "ward 20"));
    EXPECT_EQ(effectsSeenBy(bob), effectsSeenBy(alice));
}

TEST_F(SpellsTest, AnInstanceWithMoreEffectsThanASpellMayHaveRefusesItsPacket) {
    setSetting("packetBounds.most effects per spell", 2);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // Two effects sit exactly at the bound and are kept. Three pass it, and the whole packet is
    // dropped rather than cut to its first two effects.
    changeActive(alice, ADD, "ward", {10, 20});
    changeActive(alice, ADD, "curse", {10, 20, 30});
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("[Drelkan Core] Alice (0) sent 3 entries in one packet, more than "
                                                   "most effects per spell (2); discarding"));

    alice.disconnect();
    restartServer();
    logIn(alice);
    EXPECT_THAT(effectsSeenBy(alice), ElementsAre("ward 10", "ward 20"));
}

// The others get the packet as it came, so an effect whose time is no number keeps it from them and from the account.
TEST_F(SpellsTest, AnActiveSpellWhoseEffectIsNoNumberRefusesItsPacket) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // A good packet goes first: the one packet that Bob must have received shows that relaying
    // works and that none of the three bad ones reached him.
    changeActive(alice, ADD, "ward", {10});
    for (const double timeLeft : {double{NAN}, double{INFINITY}, -double{INFINITY}})
        changeActive(alice, ADD, "curse", {10, timeLeft});
    EXPECT_THAT(bob.packets("SendSpellsActiveChanges"), SizeIs(1));
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("Rejected PlayerSpellsActive from Alice (0): an effect of curse is not a number").Times(3));

    alice.disconnect();
    logIn(alice);
    EXPECT_THAT(effectsSeenBy(alice), ElementsAre("ward 10"));
}

TEST_F(SpellsTest, ActiveSpellsAgeOnlyByTheTimePlayed) {
    startServer();
    Client alice = join("Alice");
    changeActive(alice, ADD, "ward", {60, 300});
    changeActive(alice, ADD, "spark", {100});
    // The rest of 500 seconds outlasts the longest effect, so if time offline counted, nothing
    // would be left after the first round.
    const auto playThenRest = [&](int seconds) {
        wait(seconds * 1000);
        alice.disconnect();
        wait(500'000);
        logIn(alice);
    };

    // After 100 seconds played, the 60 of "ward" are over, its 300 are down to 200, and "spark"
    // with exactly 100 has ended too.
    playThenRest(100);
    EXPECT_THAT(effectsSeenBy(alice), ElementsAre("ward 200"));
    playThenRest(50);
    EXPECT_THAT(effectsSeenBy(alice), ElementsAre("ward 150"));
    playThenRest(150);
    // The last 150 seconds bring "ward" to zero, and then no packet is sent at all, not even an
    // empty one.
    EXPECT_THAT(alice.packets("SendSpellsActiveChanges"), IsEmpty());
}

TEST_F(SpellsTest, CooldownsTheMarkAndTheSelectedSpellComeBack) {
    startServer();
    Client alice = join("Alice");
    // Two cooldowns of the same spell on different days both stay, in the order in which they were
    // sent.
    for (const int day : {3, 4}) {
        alice.send("OnPlayerCooldowns", {},
                   {{"GetCooldownChangesSize", 1},
                    {"GetCooldownSpellId", "rage"},
                    {"GetCooldownStartDay", day},
                    {"GetCooldownStartHour", 9.5}});
    }
    alice.send("OnPlayerMiscellaneous", {}, json(R"({"GetMiscellaneousChangeType": 0, "GetMarkCell": "Hall",
        "GetMarkPosX": 1, "GetMarkPosY": 2, "GetMarkPosZ": 3, "GetMarkRotX": 4, "GetMarkRotZ": 5})"));
    // A position that is not a number must not move the mark, not even its cell: "Hall" is still
    // expected below.
    alice.send("OnPlayerMiscellaneous", {}, {{"GetMarkCell", "Nowhere"}, {"GetMarkPosY", NAN}});
    alice.send("OnPlayerMiscellaneous", {}, {{"GetMiscellaneousChangeType", 1}, {"GetSelectedSpellId", "heal"}});

    comeBackAfterRestart(alice);
    EXPECT_THAT(alice.entries("SendCooldownChanges"),
                ElementsAre(json(R"({"spellId": "rage", "startDay": 3, "startHour": 9.5})"), Holds({{"startDay", 4}})));
    EXPECT_EQ(alice.lastPacket("SendMarkLocation").fields,
              json(R"({"SetMarkCell": "Hall", "SetMarkPos": [1, 2, 3], "SetMarkRot": [4, 5]})"));
    EXPECT_EQ(alice.lastPacket("SendSelectedSpell").fields["SetSelectedSpellId"], "heal");
}

}  // namespace
}  // namespace drelkan
