/*
 * Exercises the quest runtime from the server's side: starting and advancing quests, testing
 * requirements, paying rewards, keeping progress and choosing the text a player sees. The tests
 * write quests, start the server, move a player with start or advance, and compare the returned
 * reason with the lines sent to the client, the gold held and the account file. Many then kill or
 * restart the server or make writes fail, since a reward must be neither paid twice nor paid
 * without a record of it. The order of those steps is what each such test is about.
 */
#include "lib/time.h"
#include "player/base.h"
#include "quests/questTest.h"

namespace drelkan::quests {
namespace {

// Passed as the options of start or advance, this gets past publication, validation, the allowed
// transitions and requirements, but not past a missing stage or a quest in the wrong state.
constexpr MoveOptions forced{.force = true};

// Stage 1 pays and then fails for want of a key; stage 2 pays; either leads to the other.
constexpr std::string_view loop = R"({"stages": [
    {"index": 1, "rewards": [{"type": "gold", "amount": 100}, {"type": "takeItem", "refId": "key"}]},
    {"index": 2, "rewards": [{"type": "gold", "amount": 5}]}]})";
// The answer when a player is moved to stage 1 again while its reward is still unsettled, whether
// a reward failed or the server stopped in between.
const std::string pending =
    "Reward error: reward transaction for stage 1 is pending manual review after an interrupted save";

TEST_F(QuestTest, APlayerIsShownTheQuestFromItsOfferToItsEnd) {
    setSetting("serverQuests.chatProgressMessages", true);
    addQuest("ring", R"({"offer": {"dialogue": "Help?"},
                         "topics": [{"id": "ask", "text": "the ring"}, {"id": "off", "text": "t", "enabled": false}]})");
    // The draft and the flawed quest are there to be left out: the login below sends a single
    // QUEST line, for "ring", and that line names the topic "ask" but not the disabled "off".
    addQuest("draft", R"({"status": "draft"})");
    addQuest("flawed", R"({"author": ""})");
    startServer();
    const Client alice = join("Alice");
    alice.disconnect();
    logIn(alice);
    EXPECT_THAT(questLines(alice),
                ElementsAre("CLEAR", "QUEST|ring|elder||ask|the ring|not_started|0|Help?|Ring", "END"));
    EXPECT_THAT(calls("RequestInventory"), SizeIs(1));

    alice.forget();
    // The expected time is formed from now() before the quest starts, so the comparison relies on
    // the test clock standing still.
    const std::string firstEntry = "JOURNAL|ring|10|" + time::formatLocal(now()) + "|Find it.|0|1700000000";
    // The id is given with a space and a capital, and still finds "ring".
    EXPECT_EQ(start(alice, " Ring"), "ok");
    // Starting changes the QUEST line from not_started, 0 and the offer's "Help?" to active, 10
    // and the dialogue of stage 10, "Go.".
    EXPECT_THAT(questLines(alice), ElementsAre("CLEAR", "STATE|ring|Ring|elder||active|10", firstEntry,
                                               "QUEST|ring|elder||ask|the ring|active|10|Go.|Ring", "END"));
    EXPECT_EQ(advance(alice, "ring", 20), "ok");
    EXPECT_EQ(alice.chatText(), "[Quest] Started: Ring (stage 10)\n[Quest] Ring -> stage 20 [completed]\n");

    // The server is killed, not stopped, so the progress has to be in the file already. The
    // completed quest comes back with its STATE and both JOURNAL lines but without a QUEST line,
    // as there is nothing left to talk about.
    killServer();
    startServer();
    logIn(alice);
    EXPECT_THAT(questLines(alice),
                ElementsAre("CLEAR", "STATE|ring|Ring|elder||completed|20", firstEntry, HasSubstr("|Found.|"), "END"));
}

TEST_F(QuestTest, ScriptsReadAPlayersProgressAndTestRequirements) {
    addQuest("ring", R"({"stages": [{"index": 10, "next": [20]}, {"index": 20,
        "requirements": [{"type": "level", "value": 1}, {"not": {"type": "level", "value": 1}}, "stray"]}]})");
    startServer();
    const Client alice = join("Alice");
    BasePlayer& player = record(alice);
    Runtime& runtime = system().runtime;
    // With the variables emptied, reading the state finds no progress, yet it leaves an empty
    // serverQuests table behind in the live record.
    player.data.customVariables = {};
    EXPECT_FALSE(runtime.GetPlayerState(player, "ring"));
    EXPECT_TRUE(player.data.customVariables["serverQuests"].table());
    // Force is needed because "stray" is not a table, which counts as a validation error and would
    // keep the quest from starting.
    EXPECT_EQ(start(alice, "ring", forced), "ok");
    const auto state = runtime.GetPlayerState(player, " RING ");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->stage(), 10);
    EXPECT_TRUE(state->isActive());

    // This refers to the list inside the live quest. The address compared below matches only
    // because the outcome points into that same list and not into a copy.
    const Requirements& requirements = findStage(quest("ring"), 20)->requirements;
    // The check stops at the first requirement that is not met. Level 1 passes, "not level 1"
    // fails and gives the reason, and "stray" behind it is never reported.
    const Outcome met = runtime.CheckStageRequirements(player, *findStage(quest("ring"), 20));
    EXPECT_EQ(met.reason, "not level");
    EXPECT_EQ(met.unmet, &requirements[1]);
    EXPECT_TRUE(runtime.CheckRequirement(player, requirements[0]));
    // Checked on its own, a "not" wrapper has no type of its own, hence the empty type at the end
    // of the reason. The check of the whole stage is what understands the wrapper.
    EXPECT_EQ(runtime.CheckRequirement(player, requirements[1]).reason, "unknown requirement type ");
    EXPECT_EQ(runtime.CheckRequirement(player, requirements[2]).reason, "invalid requirement");
    EXPECT_TRUE(runtime.CheckStageRequirements(player, *findStage(quest("ring"), 10)));
}

TEST_F(QuestTest, OnlyForceGetsPastTheGates) {
    setSetting("serverQuests.chatNotificationsEnabled", false);
    // Each quest stands for another gate: "draft" is unpublished, "flawed" starts at a stage 5
    // that it lacks, and "ring" has a stage outside the allowed transitions (30), one with a
    // requirement (20) and one that fails the quest (40).
    addQuest("draft", R"({"status": "draft"})");
    addQuest("flawed", R"({"initialStage": 5})");
    addQuest("ring", R"({"stages": [{"index": 10, "next": [20, 40]}, {"index": 30, "complete": true},
        {"index": 20, "requirements": [{"type": "level", "value": 9}]}, {"index": 40, "fail": true}]})");
    startServer();
    const Client alice = join("Alice");
    EXPECT_EQ(start(alice, "No such"), "Unknown quest no_such");
    EXPECT_EQ(start(alice, "draft"), "Quest is not published");
    EXPECT_EQ(start(alice, "flawed"), "Quest is runtime-disabled by validation errors");
    // Force skips the validation gate, but the start still needs the stage to exist, so the reason
    // changes instead of going away.
    EXPECT_EQ(start(alice, "flawed", forced), "Initial stage is missing");
    EXPECT_EQ(advance(alice, "ring", 20, forced), "Quest is not started");
    EXPECT_EQ(start(alice, "ring"), "ok");
    EXPECT_EQ(advance(alice, "ring", 25, forced), "Target stage does not exist");
    // Stage 10 leads to 20 and 40. Stage 30 is therefore refused as a transition, while 20 gets as
    // far as its requirement, level 9.
    EXPECT_EQ(advance(alice, "ring", 30), "Stage transition is not allowed");
    EXPECT_EQ(advance(alice, "ring", 20), "Requirements failed: level");
    // Stage 40 fails the quest, which ends it: a further advance is refused, but an ordinary start
    // may begin it again.
    EXPECT_EQ(advance(alice, "ring", 40), "ok");
    EXPECT_EQ(advance(alice, "ring", 10), "Quest is not active");
    EXPECT_EQ(start(alice, "ring"), "ok");
    // Force reaches stage 30, which completes the quest. A completed quest, unlike a failed one,
    // cannot be started again even by force.
    EXPECT_EQ(advance(alice, "ring", 30, forced), "ok");
    EXPECT_EQ(start(alice, "ring", forced), "Quest already started");
    // A forced advance does reopen a completed quest. It becomes active at stage 20, and the time
    // of its completion stays in the record.
    EXPECT_EQ(advance(alice, "ring", 20, forced), "ok");
    EXPECT_THAT(storedState(alice, "ring"), Holds({{"state", "active"}, {"stage", 20}, {"completedAt", now()}}));
    EXPECT_THAT(alice.chat(), IsEmpty());
}

TEST_F(QuestTest, NoStagePaysTwiceEvenInALoopOrAfterARestart) {
    // An id made of digits has to survive saving and loading as it is, zeros included; the start
    // after the restart finds the progress under it.
    addQuest("007", loop);
    startServer();
    const Client alice = join("Alice");
    // Stage 1 pays 100 and then lacks the key, so its reward stays pending and a second visit is
    // refused. Moving on to stage 2 is still possible and pays 5.
    EXPECT_EQ(start(alice, "007"), "Reward error: not enough key");
    EXPECT_EQ(advance(alice, "007", 1), pending);
    EXPECT_EQ(advance(alice, "007", 2), "ok");

    killServer();
    startServer();
    logIn(alice);
    EXPECT_EQ(start(alice, "007"), "Quest already started");
    // These visits succeed but pay nothing, as both stages have had their turn: 100 + 5 leaves
    // 105, also after the restart.
    for (const int stage : {1, 2, 1}) EXPECT_EQ(advance(alice, "007", stage), "ok");
    EXPECT_EQ(gold(alice), 105);
}

TEST_F(QuestTest, ARewardFillsAPurseNoFurtherThanAClientCanHold) {
    addQuest("ring", R"({"stages": [{"index": 1, "rewards": [{"type": "gold", "amount": 100}]}]})");
    startServer();
    const Client alice = join("Alice");
    // The client reports a purse of 2147483600, which is 47 short of the largest signed 32-bit
    // number. Of the 100 to be paid, 47 are added, and the packet must name 47 too, so that client
    // and server agree on the count.
    alice.send("OnPlayerInventory", {},
               {{"GetInventoryChangesAction", static_cast<int>(InventoryAction::ADD)},
                {"GetInventoryChangesSize", 1},
                {"GetInventoryItemRefId", "gold_001"},
                {"GetInventoryItemCount", 2147483600},
                {"GetInventoryItemCharge", -1},
                {"GetInventoryItemEnchantmentCharge", -1}});
    EXPECT_EQ(start(alice, "ring"), "ok");
    EXPECT_THAT(alice.lastPacket("SendInventoryChanges").entries, ElementsAre(Holds({{"count", 47}})));
    EXPECT_EQ(gold(alice), 2147483647);
}

TEST_F(QuestTest, AGeneratedItemPaidAsARewardBringsItsRecordsWhichLastWhileItIsHeld) {
    const std::string dagger = "$drelk_weapon_1";
    // The dagger's record names the enchantment as its own, so a client needs both records, and
    // the enchantment first. The enchantment's file holds the link back to the weapon that uses
    // it.
    writeText("recordstore/weapon.json", R"({"generatedRecords": {"$drelk_weapon_1":
                                             {"baseId": "dagger", "enchantmentId": "$drelk_enchantment_1"}}})");
    writeText("recordstore/enchantment.json", R"({"generatedRecords": {"$drelk_enchantment_1": {"subtype": 1}},
        "recordLinks": {"$drelk_enchantment_1": {"records": {"weapon": ["$drelk_weapon_1"]}}}})");
    addQuest("dagger", R"({"stages": [{"index": 1, "rewards": [{"type": "giveItem", "refId": "$drelk_weapon_1"}]},
                                      {"index": 2, "rewards": [{"type": "takeItem", "refId": "$drelk_weapon_1"}]}]})");
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    const auto changeInventory = [&](InventoryAction action) {
        const Table stack{{"GetInventoryItemRefId", dagger},
                          {"GetInventoryItemCount", 1},
                          {"GetInventoryItemCharge", -1},
                          {"GetInventoryItemEnchantmentCharge", -1}};
        bob.send("OnPlayerInventory", {},
                 listOf("GetInventoryChangesSize", {stack}, {{"GetInventoryChangesAction", static_cast<int>(action)}}));
    };
    // Collects the record ids in the order in which they were sent; entries without an id are
    // passed over.
    const auto recordsSentTo = [](const Client& player) {
        Values ids;
        for (const Table& entry : player.entries("SendRecordDynamic")) {
            if (entry["SetRecordId"].isSet()) ids.push_back(entry["SetRecordId"]);
        }
        return ids;
    };
    const auto stored = [&](const std::string& type) { return readJson("recordstore/" + type + ".json"); };

    // Bob takes the dagger up before the reward is paid, which makes him the first name in the
    // list of holders and Alice the second.
    changeInventory(InventoryAction::ADD);
    alice.forget();
    EXPECT_EQ(start(alice, "dagger"), "ok");
    EXPECT_THAT(recordsSentTo(alice), ElementsAre("$drelk_enchantment_1", dagger));
    const Strings& order = alice.inbox().order;
    // The records have to arrive before the item, or the client would be given an item that it
    // does not know yet.
    EXPECT_LT(std::ranges::find(order, "SendRecordDynamic"), std::ranges::find(order, "SendInventoryChanges"));
    EXPECT_THAT(stored("weapon")["recordLinks"][dagger], Holds(json(R"({"players": ["Bob", "Alice"]})")));

    // Bob was the first holder; once he has dropped his and everybody has gone, Alice's keeps the records alive.
    changeInventory(InventoryAction::REMOVE);
    bob.disconnect();
    alice.disconnect();
    restartServer();
    logIn(alice);
    EXPECT_THAT(recordsSentTo(alice), ElementsAre("$drelk_enchantment_1", dagger));
    // Alice's own account remembers the link as well, under the type of the record, and after the
    // restart her login brings the records again.
    EXPECT_EQ(account(alice)["recordLinks"]["weapon"], Table::array({dagger}));

    // Stage 2 takes the dagger away. That empties the link in her account, and once she
    // disconnects the weapon's record is gone from the store.
    EXPECT_EQ(advance(alice, "dagger", 2), "ok");
    EXPECT_EQ(account(alice)["recordLinks"]["weapon"], Table::array({}));
    alice.disconnect();
    EXPECT_TRUE(stored("weapon")["generatedRecords"][dagger].isNil());
    // The enchantment goes at the next clean-up, as nothing carries it any more.
    EXPECT_EQ(stored("enchantment")["unlinkedRecordsToCheck"], Table::array({"$drelk_enchantment_1"}));
}

TEST_F(QuestTest, AServerThatStopsWhilePayingRefusesToPayAgain) {
    addQuest("ring", R"({"stages": [{"index": 1, "rewards": [{"type": "gold", "amount": 100}]}]})");
    startServer();
    const Client alice = join("Alice");
    // Both steps belong in one operation. What StartQuest writes while it runs still reaches the
    // disk, and whatever is written after it returns fails, so the file is left as if the server
    // had stopped halfway through paying.
    perform([&] {
        const Outcome started = system().runtime.StartQuest(record(alice), "ring");
        files.failWrites();
        return started;
    });
    killServer();
    files.stopFailing();
    startServer();
    logIn(alice);
    // The file says that payment had begun but not that it ended. The server cannot tell whether
    // the gold arrived, so it refuses and leaves the choice to staff.
    EXPECT_EQ(advance(alice, "ring", 1), pending);
}

TEST_F(QuestTest, NothingIsPaidThatTheAccountCouldNotRemember) {
    addQuest("ring", R"({"stages": [{"index": 1}, {"index": 2, "rewards": [{"type": "gold", "amount": 100}]}]})");
    startServer();
    const Client alice = join("Alice");
    // Only paths with "player/" in them fail. Stage 1 has no reward and starts even so; stage 2
    // must have its mark saved before it pays, so it is refused and the purse stays at 0.
    files.failWrites("player/");
    EXPECT_EQ(start(alice, "ring"), "ok");
    EXPECT_EQ(advance(alice, "ring", 2), "Reward error: the account could not be saved");
    EXPECT_EQ(gold(alice), 0);

    files.stopFailing();
    // The refused reward stayed pending, so a retry pays the 100 once the account can be written
    // again.
    EXPECT_EQ(perform([&] { return system().runtime.retryPendingRewards(record(alice), quest("ring")); }), "ok");
    EXPECT_EQ(gold(alice), 100);
}

TEST_F(QuestTest, StaffResolveAFailedRewardByRetryOrSkip) {
    addQuest("ring", loop);
    startServer();
    const Client alice = join("Alice");
    const auto retry = [&] { return system().runtime.retryPendingRewards(record(alice), quest("ring")); };
    EXPECT_EQ(perform(retry), "No pending reward transaction");
    start(alice, "ring");
    // A retry runs the rewards of the stage again from the first one: the start paid 100, the
    // retry pays another 100 and then fails at the same missing key, which makes 200.
    EXPECT_EQ(perform(retry), "not enough key");
    EXPECT_EQ(gold(alice), 200);

    // The stage is taken out of the live quest while its reward is pending. A retry then has
    // nothing to run, and it leaves the pending stage and the earlier error as they were.
    removeStage(quest("ring"), 1);
    EXPECT_EQ(perform(retry), "Pending stage 1 no longer exists");
    EXPECT_THAT(storedState(alice, "ring"), Holds({{"pendingRewardStage", 1}, {"rewardError", "not enough key"}}));
    // Skipping works without the stage. It marks stage 1 as rewarded, and with that nothing is
    // pending any more.
    EXPECT_EQ(perform([&] { return system().runtime.skipPendingRewards(record(alice), quest("ring")); }), "ok");
    EXPECT_THAT(storedState(alice, "ring"), Holds({{"rewardedStages", Table{{"1", true}}}}));
    EXPECT_EQ(perform(retry), "No pending reward transaction");
}

TEST_F(QuestTest, ProgressThatAnOlderServerWroteStillCounts) {
    addQuest("1", loop);
    startServer();
    const Client alice = join("Alice");
    // The account file is edited while the server is down, since a running one could write its own
    // copy over it.
    stopServer();
    Table stored = *account(alice).table();
    stored.set("journal", json(R"([{"type": 0, "quest": "a"}, {"type": 1, "quest": "a"}, {"type": 0, "quest": "b"}])"));
    // Here the progress is held in arrays, counted from 1: the first element belongs to quest "1",
    // and the two true values stand for stages 1 and 2. The 7 in the journal is not an entry and
    // must be passed over.
    stored.set("customVariables", json(R"({"serverQuests": [
        {"state": "active", "stage": 2, "rewardedStages": [true, true], "journal": [7, {"stage": 9, "text": "Old."}]}]})"));
    writeJson("player/Alice.json", stored);
    setSetting("shareJournal", false);
    startServer();
    logIn(alice);
    EXPECT_THAT(questLines(alice, "JOURNAL"), ElementsAre(EndsWith("|Old.|1|0")));
    EXPECT_EQ(account(alice)["customVariables"]["serverQuests"][1]["journal"][2]["vanillaAnchor"], Value(1));
    // Stage 1 would pay 100 and then fail for want of the key. It succeeds with 0 gold because the
    // first true value marks it as rewarded.
    EXPECT_EQ(advance(alice, "1", 1), "ok");
    EXPECT_EQ(gold(alice), 0);
}

TEST_F(QuestTest, TheDialogueIsInThePlayersLanguageAndHidesUnmetAnswers) {
    addQuest("ring", R"({"giver": {"refId": "elder", "cell": "Hall"},
        "offer": {"dialogue": "Help?", "choices": [{"id": "yes", "text": "Yes"},
                  {"id": "pay", "text": "Pay", "requirements": [{"type": "level", "value": 9}]}]},
        "translations": {"ru": {"name": "Кольцо", "topics": {"ask": "кольцо"},
            "offer": {"dialogue": "", "choices": {"yes": "Да"}}, "stages": {"10": {"journal": "Найди."}}}}})");
    startServer();
    const Client boris = joinInRussian("Boris");
    Runtime& runtime = system().runtime;
    // The translation of the offer's dialogue is empty, so the source text "Help?" is used, while
    // "yes" has its translation. "pay" asks for level 9 and is left out of the choices.
    const Dialogue offer = runtime.GetCurrentDialogue(record(boris), "ring").value();
    EXPECT_EQ(offer.text, "Help?");
    EXPECT_THAT(offer.choices, ElementsAre(testing::Field(&Choice::text, "Да")));
    // The giver and the cell are matched without regard to case. The same giver in another cell
    // offers no topic.
    EXPECT_THAT(runtime.GetAvailableTopics(record(boris), "Elder", "hall"),
                ElementsAre(testing::Field(&AvailableTopic::text, "кольцо")));
    EXPECT_THAT(runtime.GetAvailableTopics(record(boris), "elder", "Cave"), IsEmpty());

    start(boris, "ring");
    // The journal line is translated as it is sent. The account keeps the source text, so the
    // stored entry does not depend on the player's language.
    EXPECT_THAT(questLines(boris, "JOURNAL"), ElementsAre(HasSubstr("|Найди.|")));
    EXPECT_EQ(storedState(boris, "ring")["journal"][1]["text"], Value("Find it."));

    boris.forget();
    quest("ring").giver.refId = "priest";
    // Saving the definition sends the progress again to a player who is online, with the new giver
    // and the translated name, and without a new login.
    system().definitions.SaveQuest(quest("ring"), "Ann", "moved");
    EXPECT_THAT(questLines(boris, "STATE"), ElementsAre("STATE|ring|Кольцо|priest|Hall|active|10"));
}

TEST_F(QuestTest, SwitchedOffTheSystemTouchesNothing) {
    setSetting("serverQuests.enabled", false);
    startServer();
    const Client alice = join("Alice");
    alice.disconnect();
    logIn(alice);
    EXPECT_THAT(questLines(alice), IsEmpty());
    // Switched off, the system does not even create its index file.
    EXPECT_FALSE(hasFile("custom/quests/index.json"));
}

}  // namespace
}  // namespace drelkan::quests
