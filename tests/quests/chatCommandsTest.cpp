/*
 * Drives a quest server through typed chat commands and checks the replies, then the quest files,
 * stored player states and world variables left behind. Most tests go through expectNotices, which
 * compares the whole reply, so the wording of a notice is part of what is tested. Quests and
 * settings are put in place before startServer, except where a reload is what is tested. Commands
 * name a player by PID, counted from 0 in the order of joining, so reordering the join calls
 * changes whom a command reaches. Each TEST_F gets a fresh fixture, and no test relies on what
 * another one did.
 */
#include "core/controlLine.h"
#include "player/base.h"
#include "quests/questTest.h"

namespace drelkan::quests {
namespace {

// The same refusal answers publishing, starting and advancing, so the tests compare all three
// against this one text.
constexpr const char* approvalRequired =
    "Administrator approval is required for setServerVariable/setVanillaJournal rewards";

// A typed line and the notice that answers it.
using Exchanges = std::vector<std::pair<std::string, std::string>>;

// Plays the lines in order on one client. Later lines may depend on what earlier ones changed, so
// a list of exchanges reads as a script and can't be shuffled freely.
void expectNotices(const Client& player, const Exchanges& exchanges) {
    for (const auto& [line, notice] : exchanges) {
        // Clears what the client has received so far; otherwise chatText would still hold earlier
        // answers and the exact comparison would fail from the second line on.
        player.forget();
        player.say(line);
        // Equality, not a substring match: a second notice or a missing newline fails too. The
        // typed line is printed on failure to show which exchange broke.
        EXPECT_EQ(player.chatText(), "[Quest] " + notice + "\n") << line;
    }
}

class QuestCommands : public QuestTest {
protected:
    // Runs before the test body, so the setting is there when startServer is called. An extra
    // notification in the chat would break the exact match in expectNotices.
    QuestCommands() { setSetting("serverQuests.chatNotificationsEnabled", false); }
};

// Builds a quest from nothing by commands alone. The script also pins how input is normalised: ids
// are lowercased, the name ends at the pipe with its double space collapsed, 20.0 means stage 20,
// and "yes" does not count as true for the complete flag while "TRUE" does.
TEST_F(QuestCommands, AModeratorWritesAndPublishesAQuestThatOutlivesARestart) {
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    const Client alice = join("Alice");
    expectNotices(mod, {
                           {"/quest NEW Ring The  lost ring | ignored", "Created draft ring"},
                           {"/quest publish ring", "Cannot publish: 4 validation error(s)"},
                           {"/quest giver RING elder Old Hall", "Giver updated"},
                           {"/quest topic ring Ask first try", "Green topic saved: first try"},
                           {"/quest topic ring ask the ring", "Green topic saved: the ring"},
                           {"/quest stage ring 20 Begun.", "Stage 20 saved"},
                           {"/quest stage ring 10 Found.", "Stage 10 saved"},
                           {"/quest stage ring 20.0 Find it.", "Stage 20 saved"},
                           {"/quest dialogue ring 20 Go now.", "Dialogue saved"},
                           {"/quest choice ring OFFER Yes START - I will.", "Choice yes saved"},
                           {"/quest offer ring Help me?", "Quest offer saved"},
                           {"/quest choice ring 20 give advance 10 Here it is.", "Choice give saved"},
                           {"/quest next ring 20 10", "Transition added"},
                           {"/quest next ring 20 10", "Transition added"},
                           {"/quest complete ring 20 yes", "Complete flag = false"},
                           {"/quest complete ring 10 TRUE", "Complete flag = true"},
                           {"/quest publish ring", "Published The lost ring with 1 warning(s)"},
                       });
    // Version 16 is one step per successful command: creation is 1, the fourteen edits bring it to
    // 15, and the final publish makes 16. The refused publish adds nothing, while a repeated edit
    // such as the second transition still counts. Stages come out sorted by index although 20 was
    // entered first.
    EXPECT_THAT(questFile("ring"), Holds(json(R"({
        "name": "The lost ring", "author": "Mod", "status": "published", "version": 16, "initialStage": 20,
        "giver": {"refId": "elder", "cell": "Old Hall"},
        "offer": {"dialogue": "Help me?", "choices": [{"id": "yes", "action": "start", "text": "I will."}]},
        "stages": [{"index": 10, "journal": "Found.", "complete": true},
                   {"index": 20, "journal": "Find it.", "dialogue": "Go now.", "complete": false,
                    "choices": [{"id": "give", "action": "advance", "targetStage": 10}]}]})")));
    // Lists count from 1 here, so stages[2] is stage 20. Adding the transition twice leaves a
    // single 10 in it.
    EXPECT_EQ(questFile("ring")["stages"][2]["next"], Value(Table::array({10})));
    // The first transition is the twelfth successful command, which makes it audit entry 12.
    EXPECT_THAT(questFile("ring")["audit"][12], Holds({{"by", "Mod"}, {"action", "transition 20 -> 10"}}));

    mod.say("/quest validate ring");
    EXPECT_EQ(mod.lastDialog().label,
              "Validation for ring\nErrors: 0\nWarnings: 1\nWARN: Stage 10 has no dialogue text");

    // From here on the quest can come only from what was saved, since the server starts anew.
    restartServer();
    logIn(alice);
    expectNotices(
        alice, {{"/quests SYNC", "Server quest topics resynced. Reopen the NPC dialogue if it was already closed."}});
    // Alice never started the quest, hence not_started and stage 0. The topic carries "the ring",
    // because the second save of the same topic id replaced "first try".
    EXPECT_THAT(questLines(alice, "QUEST"),
                ElementsAre("QUEST|ring|elder|Old Hall|ask|the ring|not_started|0|Help me?|The lost ring"));
}

// Feeds one line per requirement and reward type, then reads the saved stage. The replies are not
// looked at, so a refused line shows up as a missing entry in the lists below.
TEST_F(QuestCommands, TheWordsOfEachKindOfRequirementAndRewardReachTheirFields) {
    addQuest("ring");
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    for (const char* words :
         {"level >= 5", "item Ring_Ref < 2", "questState Other == completed", "questCompleted Other",
          "global Flag == true", "vanillaJournal A1_Main > 3", "cell Old Hall"}) {
        mod.say(fmt::format("/quest require ring 10 {}", words));
    }
    for (const char* words :
         {"gold 50", "takeItem ring many", "messageBox Well done", "setPlayerVariable seen false",
          "addSpell frost bolt", "setBounty 7", "teleport Old Hall", "setVanillaJournal A1_Main 20"}) {
        mod.say(fmt::format("/quest reward ring 10 {}", words));
    }

    const Value stage = questFile("ring")["stages"][1];
    // Case is handled by type: questState and questCompleted lowercase the quest id, so Other
    // becomes other, while item, global and vanillaJournal keep what was typed. An item's number
    // is stored as both count and value, and cell gets the operator == without one being typed.
    EXPECT_EQ(stage["requirements"], Value(json(R"([
        {"type": "level", "operator": ">=", "value": 5},
        {"type": "item", "refId": "Ring_Ref", "operator": "<", "count": 2, "value": 2},
        {"type": "questState", "questId": "other", "operator": "==", "value": "completed"},
        {"type": "questCompleted", "questId": "other"},
        {"type": "global", "key": "Flag", "operator": "==", "value": true},
        {"type": "vanillaJournal", "questId": "A1_Main", "operator": ">", "value": 3},
        {"type": "cell", "operator": "==", "value": "Old Hall"}])")));
    // "many" is no number, so the takeItem count falls back to 1. addSpell keeps just the first
    // word, frost, whereas messageBox and teleport take the rest of the line, spaces included.
    EXPECT_EQ(stage["rewards"], Value(json(R"([
        {"type": "gold", "amount": 50},
        {"type": "takeItem", "refId": "ring", "count": 1},
        {"type": "messageBox", "text": "Well done"},
        {"type": "setPlayerVariable", "key": "seen", "value": false},
        {"type": "addSpell", "refId": "frost"},
        {"type": "setBounty", "value": 7},
        {"type": "teleport", "cell": "Old Hall"},
        {"type": "setVanillaJournal", "questId": "A1_Main", "index": 20}])")));
}

// Collects refusals and proves that none of them changes the quest or writes a file. The commands
// are mostly near misses of valid ones, so each notice shows which check answered.
TEST_F(QuestCommands, ARefusalLeavesALiveQuestAsItIs) {
    setSetting("serverQuests.moderatorsCanPublish", false);
    addQuest("ring");
    addQuest("full", R"({"status": "draft"})");
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    const Client alice = join("Alice");
    // Connected but not joined like the others: PID 2 is taken, yet start and reset answer that
    // the player is not online.
    const Client stranger = connect("Stranger");
    // Fills the loaded quest to its limits directly, so that the next new topic or stage is the
    // one refused.
    quest("full").topics.resize(MAX_TOPICS);
    quest("full").stages.resize(MAX_STAGES);
    // Taken before the first refused command; the end of the test compares the quest with this
    // text.
    const std::string before = encodeQuest(quest("ring"));
    forget();

    // One usage text answers three mistakes: no text after the dash, a stage 30 that does not
    // exist, and a place that is neither offer nor a number.
    const std::string choiceUsage = "Usage: /quest choice ID offer|STAGE CHOICE_ID start|advance|none TARGET|- TEXT";
    const std::string invalidRequirement = "Invalid requirement. Use /quest help for examples";
    // Order of checks shows in the replies. "/quest frob" without an id yields "Unknown quest", so
    // the quest is looked up before the subcommand is judged. Requirement types are
    // case-sensitive: "Level" is unknown although "level" works.
    expectNotices(
        mod, {
                 {"/quest frob", "Unknown quest"},
                 {"/quest frob ring", "Unknown subcommand. Use /quest help"},
                 {"/quest new ../ring Name", "Use id like drelk_missing_ring"},
                 {"/quest new index Name", "Use id like drelk_missing_ring"},
                 {"/quest new " + std::string(247, 'x') + " Name", "Use id like drelk_missing_ring"},
                 {"/quest new other", "Quest name is required"},
                 {"/quest new ring Name", "Quest already exists"},
                 {"/quest topic ring a/b text", "Usage: /quest topic ID TOPIC_ID TEXT"},
                 {"/quest topic ring ask \t", "Usage: /quest topic ID TOPIC_ID TEXT"},
                 {"/quest topic full more text", "Topic limit reached"},
                 {"/quest stage ring nan text", "Usage: /quest stage ID INDEX JOURNAL_TEXT"},
                 {"/quest stage full 30 text", "Stage limit reached"},
                 {"/quest choice ring offer yes start -", choiceUsage},
                 {"/quest choice ring 30 yes start - Text", choiceUsage},
                 {"/quest choice ring first yes start - Text", choiceUsage},
                 {"/quest dialogue ring", "Stage not found"},
                 {"/quest next ring 10 30", "FROM or TO stage not found"},
                 {"/quest require ring 10 Level >= 5", "Unknown requirement type; use Quest Studio or /quest help"},
                 {"/quest require ring 10 item ring >= many", invalidRequirement},
                 {"/quest require ring 10 faction guild", invalidRequirement},
                 {"/quest reward ring 10", "Unknown reward type; use Quest Studio or /quest help"},
                 {"/quest publish ring", "Administrator approval is required to publish"},
                 {"/quest delete ring", "Only an administrator can delete quest definitions"},
                 {"/quest start ring 2", "Target player is not online"},
                 {"/quest start ring 1.5", "Target player is not online"},
                 {"/quest advance ring 20 1e30", "Usage: /quest advance ID STAGE [PID]"},
                 {"/quest advance ring 20 2", "Quest is not started"},
                 {"/quest reset ring 2", "Target player is not online"},
                 {"/quest reset ring 1", "Only an administrator can reset another player"},
                 {"/quest rewardresolve ring", "Only an administrator can resolve interrupted rewards"},
             });
    // Alice has no staff rank, so editing is refused before anything else about the command
    // matters. The /addmoderator hint contains her own PID, 1.
    expectNotices(alice, {
                             {"/quest disable ring", "Only moderators and administrators can edit quests"},
                             {"/quest legacy", "Only moderators and administrators can edit quests"},
                             {"/quests caius", "Caius test quest definition is not loaded"},
                             {"/queststudio",
                              "Quest Studio requires Moderator/Admin (staffRank >= 1). Your staffRank=0. "
                              "Server owner can use /addmoderator 1. Use /quests to view your player quests."},
                         });
    EXPECT_EQ(encodeQuest(quest("ring")), before);
    // Comparing the loaded quest would miss a refusal that saved the file unchanged; the write
    // count catches that.
    EXPECT_EQ(files.writes(), 0);
}

// Separates writing a reward from running it. A moderator may add a setServerVariable reward, but
// publishing, starting or advancing is refused until an administrator has published the quest.
TEST_F(QuestCommands, AModeratorCannotRunRewardsThatNoAdministratorApproved) {
    addQuest("ring");
    startServer();
    const Client admin = join("Admin", Rank::Admin);
    const Client mod = join("Mod", Rank::Moderator);
    join("Alice");
    expectNotices(mod, {
                           {"/quest start ring", "Test quest started"},
                           {"/quest reward ring 20 setServerVariable gate open", "Reward added"},
                           {"/quest publish ring", approvalRequired},
                           {"/quest advance ring 20", approvalRequired},
                           {"/quest start ring 2", approvalRequired},
                       });
    // The moderator started the quest before the reward was added, and the refused advance must
    // leave that state at stage 10.
    EXPECT_THAT(storedState(mod, "ring"), Holds({{"stage", 10}}));
    // The admin is PID 0. Nothing stored for them shows that a command without a PID acts on the
    // one who typed it, not on player 0.
    EXPECT_TRUE(storedState(admin, "ring").isNil());

    expectNotices(admin, {{"/quest publish ring", "Published Ring with 1 warning(s)"}});
    // The refusal must not cost the live quest its approval.
    expectNotices(mod, {{"/quest publish ring", approvalRequired}, {"/quest advance ring 20", "Quest advanced"}});
    // The reward of stage 20 really ran once the admin had published, on the moderator's own
    // advance.
    EXPECT_EQ(worldFile()["customVariables"]["gate"], Value("open"));

    // Any edit withdraws the approval, even a line of dialogue on a stage without the reward, so
    // the next start is refused again.
    expectNotices(mod, {
                           {"/quest reset ring", "Quest state reset for Mod (1)"},
                           {"/quest dialogue ring 10 Changed.", "Dialogue saved"},
                           {"/quest start ring", approvalRequired},
                       });
    EXPECT_TRUE(storedState(mod, "ring").isNil());
    // An administrator can start the still unapproved quest for the moderator who was just
    // refused.
    expectNotices(admin, {{"/quest start ring 1", "Test quest started"}});
}

// Stage 1 gives 10 gold and then takes 25, so starting it stops halfway and leaves a pending
// reward to resolve. The lines also fix the argument order, PID before skip or retry, and that a
// misspelt word gets the usage text instead of falling back to skip.
TEST_F(QuestCommands, AnAdministratorRetriesOrSkipsInterruptedRewardsWithOrWithoutAPid) {
    addQuest("ring", R"({"stages": [{"index": 1, "rewards": [{"type": "gold", "amount": 10},
                                    {"type": "takeItem", "refId": "gold_001", "count": 25}]}]})");
    startServer();
    const Client admin = join("Admin", Rank::Admin);
    const Client alice = join("Alice");
    const std::string usage = "Usage: /quest rewardresolve ID [PID] skip|retry";
    // With neither word given, the command skips: the last line resolves Alice's reward without
    // retrying it.
    expectNotices(admin, {
                             {"/quest start ring", "Reward error: not enough gold_001"},
                             {"/quest start ring 1", "Reward error: not enough gold_001"},
                             {"/quest rewardresolve ring Alice retry", usage},
                             {"/quest rewardresolve ring skip 1", usage},
                             {"/quest rewardresolve ring 1 typo", usage},
                             {"/quest rewardresolve ring 0 retyr", usage},
                             {"/quest rewardresolve ring RETRY", "not enough gold_001"},
                             {"/quest rewardresolve ring 0 retry", "Pending reward retried"},
                             {"/quest rewardresolve ring", "No pending reward transaction"},
                             {"/quest rewardresolve ring 7", "Target player is not online"},
                             {"/quest rewardresolve ring 1", "Pending reward marked resolved without retry"},
                         });
    // A retry runs the rewards again from the first one. The start gives 10, the first retry makes
    // 20, still short of 25, and the second makes 30 and takes 25, leaving 5.
    EXPECT_EQ(gold(admin), 5);
    // Alice keeps the 10 gold paid before the error, since skipping neither takes it back nor runs
    // the rest.
    EXPECT_EQ(gold(alice), 10);
    EXPECT_THAT(storedState(alice, "ring"), Holds({{"rewardError", "resolved by admin as skipped"}}));
}

// Twenty nines don't fit a double exactly and round to 1e20. The notice and the editor line must
// both spell that out in digits, not as an exponent.
TEST_F(QuestCommands, AWholeNumberIsWrittenWithAllItsDigits) {
    addQuest("ring");
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    expectNotices(mod, {{"/quest stage ring 99999999999999999999 Far.", "Stage 100000000000000000000 saved"}});
    mod.forget();
    mod.say("/quest studio");
    EXPECT_THAT(questLines(mod, "EDITOR_STAGE"), Contains("EDITOR_STAGE|ring|100000000000000000000|Far.||0|0"));
}

// Each command that fails to save must also be undone in memory. Otherwise a later successful save
// would carry the failed changes into the file with it.
TEST_F(QuestCommands, AFailedSaveIsShownAndUndoneAndTheNextOneWritesOnlyItself) {
    addQuest("ring");
    startServer();
    const Client admin = join("Admin", Rank::Admin);
    admin.say("/quest list");
    // The list as it stood before any failure, kept to compare with the one shown afterwards.
    const std::string listed = admin.lastDialog().detail;
    files.failWrites("quests/");
    const std::string failure =
        "Could not save custom/quests/ring.json: the file could not be written. The quest stays "
        "as it was; try again later";
    expectNotices(admin, {
                             {"/quest giver ring smith", failure},
                             {"/quest publish ring", failure},
                             {"/quest disable ring", failure},
                             {"/quest delete ring", failure},
                             {"/quest new other Other", replaceAll(failure, "ring", "other")},
                         });

    admin.forget();
    admin.say("/quest list");
    // An unchanged list shows that the failed disable, delete and creation left no trace in the
    // loaded quests.
    EXPECT_EQ(admin.lastDialog().detail, listed);

    files.stopFailing();
    expectNotices(admin, {{"/quest delete ring", "Quest soft-deleted (file retained for audit)"},
                          {"/quest new other Other", "Created draft other"}});
    // Deleting only marks the quest: the file stays, with status disabled and a deleted flag.
    EXPECT_THAT(questFile("ring"), Holds(json(R"({"status": "disabled", "deleted": true})")));
    // The delete wrote the whole quest, so a giver left over from the failed edit would have
    // surfaced here.
    EXPECT_NE(questFile("ring")["giver"]["refId"], Value("smith"));
}

TEST_F(QuestCommands, AReloadFindsNewFilesAndTheTestQuestReportsOnItself) {
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    // Added after the server has started, so the start below can succeed only if the reload picked
    // the file up. Empty name and author make the definition invalid on purpose.
    addQuest("drelk_caius_drink", R"({"name": "", "author": ""})");
    expectNotices(mod, {
                           {"/quest reload", "Quest definitions reloaded from disk"},
                           {"/quest start drelk_caius_drink", "Test quest started"},
                           {"/quests caius",
                            "Caius test quest: status=published, state=active stage=10, definition=invalid: "
                            "Quest name is empty; Quest author is empty. "
                            "If completed/failed, staff can use /quest reset drelk_caius_drink 0"},
                       });
    // Active for this player, yet no QUEST line is sent, since its definition is invalid.
    EXPECT_THAT(questLines(mod), ElementsAre("CLEAR", "END"));
}

// The owner's name is where every right comes from: whoever writes it owns the server at the next login.
TEST_F(QuestCommands, NoRewardWritesTheOwnersName) {
    // The second key differs by a leading space and capitals. Both must be recognised as the
    // owner's name, which is why publishing reports 2 errors.
    addQuest("ring", R"({"stages": [{"index": 10, "rewards": [
        {"type": "setServerVariable", "key": "drelkanServerOwner", "value": "Admin"},
        {"type": "setServerVariable", "key": " DRELKANSERVEROWNER", "value": "Admin"}]}, {"index": 20}]})");
    startServer();
    const Client admin = join("Admin", Rank::Admin);
    const Value owner = worldFile()["customVariables"]["drelkanServerOwner"];
    // Without this, a missing owner would make the later comparison one of nil with nil.
    ASSERT_FALSE(owner.isNil());

    expectNotices(admin, {{"/quest publish ring", "Cannot publish: 2 validation error(s)"}});
    // The reply is not checked; what counts is the world file after the restart.
    admin.say("/quest start ring");
    restartServer();
    logIn(admin);
    EXPECT_THAT(worldFile()["customVariables"], Holds({{"drelkanServerOwner", owner}}));
    // Exactly one variable: the variant spelling must not have been stored under a key of its own
    // either.
    EXPECT_EQ(worldFile()["customVariables"].table()->size(), 1U);
    EXPECT_EQ(account(admin)["settings"]["staffRank"], 2);
}

// Approval belongs to one quest in the form an administrator published. The three quests lose or
// never gain it in different ways: a clone, a later edit and a publication that failed.
TEST_F(QuestCommands, ACloneOrARefusedPublicationCarriesNoApproval) {
    addQuest("ring", R"({"status": "draft", "stages": [{"index": 10}, {"index": 20,
                         "rewards": [{"type": "setServerVariable", "key": "gate", "value": "open"}]}]})");
    // Stage 10 points to stage 99, which does not exist. That is the single error that makes
    // publishing fail.
    addQuest("errand", R"({"status": "draft", "stages": [{"index": 10, "next": [99],
                         "rewards": [{"type": "setServerVariable", "key": "gate", "value": "shut"}]}, {"index": 20}]})");
    startServer();
    const Client admin = join("Admin", Rank::Admin);
    const Client mod = join("Mod", Rank::Moderator);
    expectNotices(admin, {{"/quest publish ring", "Published Ring with 5 warning(s)"}});
    // Must come while ring is still approved, before the edit below, or the clone would have no
    // approval to inherit and the test would prove nothing.
    mod.send("OnGUIAction", {questTransportGuiId, "EDITOR_CMD\tclone\tring\ttwin\tTwin"});
    EXPECT_TRUE(questFile("twin")["adminApprovedDangerousRewards"].isNil());
    expectNotices(admin, {{"/quest dialogue ring 10 Changed.", "Dialogue saved"},
                          {"/quest publish errand", "Cannot publish: 1 validation error(s)"}});

    expectNotices(mod, {{"/quest start twin", approvalRequired},
                        {"/quest start ring", approvalRequired},
                        {"/quest start errand", approvalRequired}});
    // No variable at all, so none of the refused starts ran its rewards first.
    EXPECT_TRUE(worldFile()["customVariables"]["gate"].isNil());
    EXPECT_TRUE(storedState(mod, "twin").isNil());
}

// The moderator is PID 1 and the admin PID 0. Start, advance and reset are refused upwards, while
// the same kind of command works downwards.
TEST_F(QuestCommands, NoStaffMemberMovesTheQuestsOfAHigherRank) {
    addQuest("ring");
    startServer();
    const Client admin = join("Admin", Rank::Admin);
    const Client mod = join("Mod", Rank::Moderator);
    constexpr const char* outOfReach = "Target player is out of your reach";
    expectNotices(mod, {{"/quest start ring 0", outOfReach},
                        {"/quest advance ring 20 0", outOfReach},
                        {"/quest reset ring 0", outOfReach}});
    // "No pending reward transaction" means the target was accepted and the command went on to
    // look for a reward.
    expectNotices(admin, {{"/quest rewardresolve ring 1 skip", "No pending reward transaction"},
                          {"/quest start ring 1", "Test quest started"}});
    EXPECT_TRUE(storedState(admin, "ring").isNil());

    // In Russian too.
    const Client ivan = join("Ivan", Rank::Moderator, {{"GetLanguage", "RU"}});
    ivan.say("/quest start ring 0");
    EXPECT_THAT(ivan.chatText(), HasSubstr("Этот игрок вне вашей власти"));
}

}  // namespace
}  // namespace drelkan::quests
