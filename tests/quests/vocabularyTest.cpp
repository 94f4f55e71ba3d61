/*
 * Decodes small JSON requirements and rewards and runs them against a player's record on a started
 * server. Requirements go through checkRequirementList, and its reason, joined with the text of
 * requirementText, is compared with one expected string. Rewards are paid in two ways: as the
 * stage of a quest that is started, and one at a time through applyReward. Their effects are read
 * from the saved account, the world file and whatever reached the client. Settings and quests are
 * put in place before startServer, record data after the player has joined.
 */
#include <fmt/format.h>

#include "core/moduleRegistry.h"
#include "logic/game.h"
#include "party/groupHelper.h"
#include "player/base.h"
#include "quests/questTest.h"
#include "quests/requirements.h"
#include "quests/rewards.h"
#include "world/base.h"

namespace drelkan::quests {
namespace {

// Wraps the elements in a quest of one stage and returns that stage by value, so it outlives the
// decoded quest. Doubled braces are how fmt writes a literal brace: stageOf("rewards", X) decodes
// {"stages": [{"rewards": [X]}]}.
Stage stageOf(std::string_view list, std::string_view elements) {
    return decodeQuest(json(fmt::format(R"({{"stages": [{{"{}": [{}]}}]}})", list, elements)), 0).stages[0];
}

TEST_F(QuestTest, EachKindOfRequirementReadsThePlayersRecord) {
    addQuest("ring");
    startServer();
    const Client alice = join("Alice");
    start(alice, "ring");
    // Ring reaches stage 20 before the clock runs on by 5000 milliseconds, so a cooldown of 5 on
    // it has passed and one of 6 has not.
    advance(alice, "ring", 20);
    wait(5000);
    PlayerRecord& data = record(alice).data;
    data.stats.level = 5;
    // Both spellings of ring count as one item: 2 plus the default count of 1 meets the 3 asked
    // for as RING. For an item, count outranks value (3, not 9); for gold, value outranks count
    // (40, not 99).
    data.inventory = {{.refId = "Ring", .count = 2}, {.refId = "ring"}, {.refId = "gold_001", .count = 40}};
    data.skills = {{"Sneak", {.base = 30}}};
    data.attributes = {{"Luck", {.base = 45}}};
    data.factionRanks = {{"Guild", 2}};
    data.fame = {.bounty = 7, .reputation = 3};
    data.character.race = "Elf";
    data.character.class_ = "Scout";
    data.location.cell = "Great Hall";
    // Asked for as MAIN, the journal has to give 30; the entry of 10 under another spelling does
    // not replace it.
    data.journal = {{.index = 30, .quest = "Main"}, {.index = 10, .quest = "main"}};
    playerVariables(record(alice)).set("mood", "calm");
    game().worldInstance.data.customVariables.set("war", true);
    game().worldInstance.clientGlobals()["tide"].floatValue = 0.5;

    // The requirement, then why it fails and what the player is told.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "level", "value": "5"}, {"type": "level", "operator": "<", "value": 10})", ""},
        {R"({"type": "level", "operator": ">", "value": 5})", "level: level >5"},
        {R"({"type": "level", "operator": "=>", "value": 5})", "level: level =>5"},
        {R"({"type": "item", "refId": "RING", "count": 3, "value": 9}, {"type": "gold", "value": 40, "count": 99})",
         ""},
        {R"({"type": "item", "refId": "key"})", R"(item: item "key": need 1, you have 0)"},
        {R"({"type": "gold", "count": 41.5})", "gold: gold: need >=41, you have 40"},
        {R"({"type": "questStage", "questId": "Ring", "operator": "=", "value": 20},
            {"type": "questStage", "questId": "other", "operator": "==", "value": -1},
            {"type": "questState", "questId": "other", "operator": "==", "value": "not_started"},
            {"type": "questCompleted", "questId": "ring"}, {"type": "questNotStarted", "questId": "other"})",
         ""},
        {R"({"type": "questState", "questId": "ring", "operator": "~=", "value": "completed"})",
         "questState: quest ring ~=completed"},
        {R"({"type": "questCompleted", "questId": "other"})", "questCompleted: finish quest other first"},
        {R"({"type": "questNotStarted", "questId": "ring"})", "questNotStarted: questNotStarted >="},
        {R"({"type": "playerVariable", "key": "mood", "operator": "==", "value": "calm"},
            {"type": "playerVariable", "key": "Mood", "operator": "==", "value": ""},
            {"type": "serverVariable", "key": "war", "operator": "==", "value": "true"})",
         ""},
        {R"({"type": "playerVariable", "key": "unset", "value": 5})", "playerVariable: playerVariable >=5"},
        {R"({"type": "staffRank", "value": 1})", "staffRank: staffRank >=1"},
        {R"({"type": "skill", "key": "sneak", "value": 30}, {"type": "attribute", "refId": "luck", "value": 45},
            {"type": "faction", "key": "guild"}, {"type": "factionRank", "key": "guild", "value": 2},
            {"type": "reputation", "operator": "==", "value": 3}, {"type": "bounty", "operator": "==", "value": 7})",
         ""},
        {R"({"type": "skill", "key": "Flying", "value": 1})", "skill (unknown): skill Flying >=1"},
        {R"({"type": "factionRank", "key": "Temple", "value": 0})", "factionRank (not a member): faction Temple >=0"},
        {R"({"type": "race", "value": "ELF"}, {"type": "class", "operator": "!=", "value": "mage"},
            {"type": "cell", "value": "great hall"})",
         ""},
        {R"({"type": "race", "value": "Dwarf"})", "race: race >=Dwarf"},
        {R"({"type": "global", "key": "Tide", "value": 0.5}, {"type": "realTime", "value": 1700000005},
            {"type": "vanillaJournal", "key": "MAIN", "operator": "==", "value": 30},
            {"type": "cooldown", "questId": "ring", "value": 5}, {"type": "cooldown", "questId": "other", "value": 9})",
         ""},
        {R"({"type": "global", "key": "moon"})", "global (unset): global >="},
        {R"({"type": "cooldown", "questId": "ring", "count": 6})", "cooldown: cooldown >="},
        {R"({"any": [{"type": "luck"}, {"all": [{"not": {"type": "bounty", "value": 8}}]}]})", ""},
        {R"({"any": [{"type": "luck"}, {"type": "level", "value": 9}]})", "level: level >=9"},
        {R"({"not": {"type": "level", "value": 1}})", "not level: ? >="},
        {R"({"any": []})", "empty any"},
        {"7", "invalid requirement"},
    };
    // The elements of a case form one list with one outcome. Without an operator the comparison is
    // >=, and an unknown operator such as => fails even where the level is equal.
    for (const auto& [nodes, expected] : cases) {
        const Stage stage = stageOf("requirements", nodes);
        const Outcome outcome = checkRequirementList(game(), record(alice), stage.requirements);
        // A bare 7 or an any without members names no unmet requirement, so the reason stands
        // alone. Otherwise the text follows: level 5 against > 5 gives "level", ": " and "level
        // >5". When both branches of an any fail, the last is reported: luck, then level 9, gives
        // "level: level >=9".
        const std::string told = outcome.unmet ? ": " + requirementText(game(), record(alice), *outcome.unmet) : "";
        EXPECT_EQ(outcome.reason + told, expected) << nodes;
    }
}

TEST_F(QuestTest, EachKindOfRewardChangesTheRecordAndTellsTheClient) {
    // Doubles the first xp reward from 10 to 20; the second, marked as not scaled, stays at 7.
    setSetting("drelkXpRateMultiplier", 2);
    setSetting("serverQuests.chatRewardMessages", true);
    // Spelled Main here and main in the reward, which still has to count as whitelisted.
    setSetting("serverQuestVanillaJournalWhitelist", Table::array({"Main"}));
    // Values are adjusted on the way: 25.9 gold becomes 25, a bounty of -5 becomes 0, posZ given
    // as the string "3" becomes a number and the absent posY becomes 0. The key "007" has to stay
    // text and not turn into 7.
    addQuest("all", R"({"adminApprovedDangerousRewards": true, "stages": [{"index": 1, "rewards": [
        {"type": "gold", "value": 25.9}, {"type": "item", "refId": "gem"}, {"type": "giveItem", "refId": "gem", "count": 2},
        {"type": "takeItem", "refId": "RING", "count": 3}, {"type": "xp", "amount": 10},
        {"type": "xp", "amount": 7, "scaled": false}, {"type": "setPlayerVariable", "key": "007", "value": "spy"},
        {"type": "setServerVariable", "key": "war", "value": true}, {"type": "message", "text": "Well done"},
        {"type": "messageBox", "value": "Look"}, {"type": "addSpell", "refId": "heal"},
        {"type": "removeSpell", "refId": "curse"}, {"type": "setReputation", "amount": 4},
        {"type": "setBounty", "value": -5}, {"type": "teleport", "cell": "Cave", "posX": 1, "posZ": "3"},
        {"type": "playSound", "value": "horn.wav"}, {"type": "setVanillaJournal", "key": "main", "value": 50}]}]})");
    startServer();
    const Client alice = join("Alice");
    PlayerRecord& data = record(alice).data;
    // Taking 3 has to cross both stacks: one is used up and 1 of the other's 2 remains.
    data.inventory = {{.refId = "Ring", .count = 2}, {.refId = "ring", .count = 2}};
    data.spellbook = {{"curse", "light", "curse"}};
    data.fame.bounty = 9;
    // Drops what joining has sent, so the counts below cover the rewards alone.
    forget();

    ASSERT_EQ(start(alice, "all", {.silent = true}), "ok");
    EXPECT_THAT(account(alice), Holds(json(R"({
        "inventory": [{"refId": "ring", "count": 1}, {"refId": "gold_001", "count": 25}, {"refId": "gem", "count": 3}],
        "spellbook": ["light", "heal"], "fame": {"reputation": 4, "bounty": 0},
        "customVariables": {"serverQuestVariables": {"007": "spy"}}})")));
    EXPECT_EQ(worldFile()["customVariables"]["war"], Value(true));
    // One packet for each reward that touches the inventory: the gold, the single gem, the two
    // gems and the rings, though the last changes two stacks.
    EXPECT_THAT(alice.packets("SendInventoryChanges"), SizeIs(4));
    EXPECT_THAT(alice.hiddenLines("@@DKN_XP@@"),
                ElementsAre(StartsWith("@@DKN_XP@@20.000000\t0\tquest\tServer quest reward"),
                            StartsWith("@@DKN_XP@@7.000000\t0")));
    EXPECT_EQ(alice.chatText(), "[Quest] Well done\n");
    EXPECT_EQ(alice.lastDialog().label, "Look");
    const std::pair<const char*, Values> lastCalls[] = {
        {"SetSpellbookChangesAction", {0, 2}},
        {"AddSpell", {0, "curse"}},
        {"SetReputation", {0, 4}},
        {"SetBounty", {0, 0}},
        {"SetCell", {0, "Cave"}},
        {"SetPos", {0, 1, 0, 3}},
        {"PlaySpeech", {0, "horn.wav"}},
        {"AddJournalEntry", {0, "main", 50, ""}},
    };
    for (const auto& [function, args] : lastCalls) EXPECT_THAT(calls(function), Contains(args)) << function;
}

// An amount that is zero, negative or not a number counts as paid without effect, while a missing
// target or an unknown type returns the reason.
TEST_F(QuestTest, ARewardWithNothingToGiveChangesNothing) {
    // With this host function withheld, the playSound case has to answer with its own type name.
    host.withhold("PlaySpeech");
    startServer();
    const Client alice = join("Alice");
    // A single ring, so taking 2 has to fail as a whole instead of taking the one that is there.
    record(alice).data.inventory = {{.refId = "ring"}};
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "gold", "amount": -3})", "ok"},
        {R"({"type": "xp", "amount": 0})", "ok"},
        {R"({"type": "takeItem", "refId": "ring", "count": "x"})", "ok"},
        {R"({"type": "takeItem", "refId": "ring", "count": 2})", "not enough ring"},
        {R"({"type": "item"})", "item has no refId"},
        {R"({"type": "setPlayerVariable", "value": 1})", "setPlayerVariable has no key"},
        {R"({"type": "teleport"})", "teleport has no cell"},
        {R"({"type": "playSound", "refId": "horn.wav"})", "playSound"},
        {R"({"type": "setVanillaJournal", "questId": "main", "index": 5})",
         "setVanillaJournal target main is not whitelisted"},
        {R"({"type": "wish"})", "unknown reward type wish"},
    };
    const Payer payer{game(), game().modules.feature<GroupHelper>()};
    for (const auto& [text, expected] : cases) {
        const Reward reward = stageOf("rewards", text).rewards[0];
        EXPECT_EQ(perform([&] { return applyReward(payer, record(alice), reward); }), expected) << text;
    }
    // Checked once after the loop, so a stray packet from any of the cases fails here.
    EXPECT_THAT(alice.inbox().order, IsEmpty());
    EXPECT_THAT(record(alice).data.inventory, ElementsAre(Item{.refId = "ring"}));
}

}  // namespace
}  // namespace drelkan::quests
