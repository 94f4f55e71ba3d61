/*
 * Drives the quest editor as a staff client does: each command goes out as one GUI message, and
 * the answer is a picture, a run of EDITOR_ lines between EDITOR_CLEAR and EDITOR_END. The head of
 * the picture, EDITOR_META, ends with the selected quest and a notice, and most tests check just
 * that. The rest look at the quest files, at the live definitions and at what other clients were
 * sent. The selection and the last picture belong to one staff member's session, so the order of
 * the commands matters throughout.
 */
#include "core/controlLine.h"
#include "lib/codec.h"
#include "player/base.h"
#include "quests/questTest.h"
#include "standin/play.h"

namespace drelkan::quests {
namespace {

class QuestStudio : public QuestTest {
protected:
    // The command is written with "|" for the tabs.
    static void command(const Client& staff, std::string_view fields) {
        // Clearing the inbox first leaves only the answer to this command for the caller to read.
        // As each "|" becomes a tab, a bar that belongs to a field has to be written as %7C.
        staff.forget();
        staff.send("OnGUIAction", {questTransportGuiId, "EDITOR_CMD\t" + replaceAll(fields, "|", "\t")});
    }

    // Each command is answered by one picture, whose head ends as given: with the selection and the notice.
    static void expectAnswers(const Client& staff, const std::vector<std::pair<std::string, std::string>>& exchanges) {
        for (const auto& [fields, answer] : exchanges) {
            command(staff, fields);
            // An answer such as "ring|" means that "ring" is selected and the notice is empty.
            // ElementsAre with one matcher also fails when there is no picture, or more than one.
            EXPECT_THAT(questLines(staff, "EDITOR_META"), ElementsAre(EndsWith("|" + answer))) << fields;
        }
    }

    // Runs edits that are all expected to succeed. It checks the common end of their notices and
    // not which edit was named, so the tests look at the resulting quest afterwards.
    static void edit(const Client& staff, const Strings& commands) {
        for (const std::string& fields : commands) {
            command(staff, fields);
            EXPECT_THAT(questLines(staff, "EDITOR_META"), ElementsAre(EndsWith(" from Quest Studio"))) << fields;
        }
    }
};

TEST_F(QuestStudio, ThePictureListsEveryQuestAndAllThePartsOfTheSelectedOne) {
    setSetting("serverQuests.moderatorsCanPublish", false);
    // This quest is added first but listed second, so the list goes by id. Its offer text is left
    // out of its line because it is not the selected quest.
    addQuest("second", R"({"status": "disabled", "offer": {"dialogue": "Not shown"}})");
    // The parts are chosen for their edges: a tab inside a text, a nested "any", a requirement
    // that is not a table, a target stage of 0 and a transition to a stage that does not exist.
    addQuest("ring", R"({
        "giver": {"refId": "elder", "cell": "Hall", "uniqueIndex": "7-0"},
        "topics": [{"id": "ask", "text": "a\tb", "enabled": false}],
        "offer": {"dialogue": "Help?", "choices": [{"id": "yes", "text": "Yes", "action": "start",
                  "requirements": [{"any": [{"type": "level", "value": 2}]}]}]},
        "stages": [{"index": 10, "journal": "J", "next": [30], "fail": true,
                    "requirements": [{"type": "item", "refId": "key", "count": 2, "value": 9}, "stray"],
                    "choices": [{"id": "go", "text": "Go", "targetStage": 0,
                                 "requirements": [{"type": "global", "key": "k", "operator": "<", "value": 1.5}]}],
                    "rewards": [{"type": "gold", "amount": 5}, {"type": "item", "refId": "ring", "count": 1}]}]})");
    startServer();
    const Client mod = join("Mod", Rank::Moderator);

    // All of these open the same picture. The id after /queststudio does not select anything:
    // "ring", the first in the list, is selected in each case.
    for (const char* line : {"/quest", "/quest EDITOR", "/quests studio", "/queststudio second"}) {
        mod.forget();
        mod.say(line);
        EXPECT_EQ(mod.chatText(), "[Quest] Opening Quest Studio...\n") << line;
        // The last two fields of a choice tell whether it has a target and which: "go" with the
        // target 0 ends in 1|0, while "yes" without one ends in 0|0. The item requirement holds a
        // count of 2 and a value of 9 and shows the 2. The "any" and the "stray" keep their places
        // in the list with an empty type, so the places of the others still hold.
        EXPECT_EQ(drelkan::join(questLines(mod), "\n"),
                  "EDITOR_CLEAR\n"
                  "EDITOR_META|0|0|ring|\n"
                  "EDITOR_QUEST|ring|Ring|published|Ann|personal|1|elder|Hall|7-0|10|Help?\n"
                  "EDITOR_QUEST|second|Ring|disabled|Ann|personal|1|elder|||10|\n"
                  "EDITOR_TOPIC|ring|ask|a\tb|0\n"
                  "EDITOR_CHOICE|ring|offer|0|yes|Yes|start|0|0\n"
                  "EDITOR_REQ|ring|offerChoice|0|yes|1||>=||||\n"
                  "EDITOR_STAGE|ring|10|J||0|1\n"
                  "EDITOR_NEXT|ring|10|30\n"
                  "EDITOR_REQ|ring|stage|10||1|item|>=|2|key||\n"
                  "EDITOR_REQ|ring|stage|10||2||>=||||\n"
                  "EDITOR_CHOICE|ring|stage|10|go|Go|none|1|0\n"
                  "EDITOR_REQ|ring|stageChoice|10|go|1|global|<|1.5|||k\n"
                  "EDITOR_REWARD|ring|10|1|gold|5|||||\n"
                  "EDITOR_REWARD|ring|10|2|item||ring|1|||\n"
                  "EDITOR_VALID|ring|E|Stage 10 has a non-table requirement\n"
                  "EDITOR_VALID|ring|E|Stage 10 points to missing stage 30\n"
                  "EDITOR_VALID|ring|W|Stage 10 has no dialogue text\n"
                  "EDITOR_END");
    }
    // A selection ignores case and spaces around the id, and it outlasts a refresh and a refused
    // command. Selecting nothing goes back to the first quest.
    expectAnswers(mod, {{"select| Second", "second|"},
                        {"refresh", "second|"},
                        {"publish|nothing", "second|Unknown quest"},
                        {"select|", "ring|"}});
}

TEST_F(QuestStudio, AQuestIsWrittenFromNothingAndPublished) {
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    const Client alice = join("Alice");
    // With no quest at all the picture is just its head and its end, and the selection is empty.
    command(mod, "refresh");
    EXPECT_THAT(questLines(mod), ElementsAre("EDITOR_CLEAR", "EDITOR_META|1|0||", "EDITOR_END"));

    // The id is made from the first field, "Lost Ring" becoming lost_ring, and the new draft is
    // selected at once. %7C puts a bar into the name without splitting the field.
    expectAnswers(mod, {{"new|Lost Ring|Draft %7C ignored", "lost_ring|Created draft lost_ring"}});
    // The steps build on one another. Topic "first" is found as FIRST and becomes "ask"; choice
    // "ok" becomes "yes" and keeps the requirement that it was given before. The transition to 20
    // is added twice but kept once. The first requirement of stage 20, gold, is deleted, which
    // leaves level and item.
    edit(mod, {
                  "stage_upsert|lost_ring|0|10| Find it. |Go.",
                  "stage_upsert|lost_ring||20|Found.|Thanks.|0|1|1",
                  "topic_upsert|lost_ring||first|text|false",
                  "topic_upsert|lost_ring|FIRST|ask|the%09ring|0",
                  "topic_upsert|lost_ring||spare|text",
                  "topic_delete|lost_ring|Spare",
                  "offer|lost_ring|Help?",
                  "choice_upsert|lost_ring|offer|||ok|none||Fine",
                  "require_add|lost_ring|offerChoice|0|OK|race||| Nord ",
                  "choice_upsert|lost_ring|offerChoice|0|ok|yes|start|x|I will",
                  "choice_upsert|lost_ring|stage|10||no|none||No",
                  "choice_delete|lost_ring|stage|10|no",
                  "next_add|lost_ring|10|10",
                  "next_add|lost_ring|10|20",
                  "next_add|lost_ring|10|20",
                  "next_delete|lost_ring|10|10",
                  "require_add|lost_ring|stage|20||gold|>|1",
                  "require_add|lost_ring|stage|20||level",
                  "require_add|lost_ring|stage|20||item||2|ring",
                  "require_delete|lost_ring|stage|20||1",
                  "reward_add|lost_ring|20|teleport| Hall ",
                  "reward_add|lost_ring|20|setVanillaJournal|main|5",
                  "reward_add|lost_ring|20|item|ring|some",
              });
    // This is the picture that the last edit brought. The number 2 is the place of the reward,
    // counted from 1, and the deletion below uses it.
    EXPECT_THAT(questLines(mod), Contains("EDITOR_REWARD|lost_ring|20|2|setVanillaJournal||||main|5|"));
    // The moderator may publish, but not a quest with a setVanillaJournal reward, so that one goes
    // first; then the validation errors stand in the way. The second overview clears the unique
    // index with a blank field and asks for an initial stage 99, which does not exist, so the file
    // below keeps 10.
    expectAnswers(mod, {
                           {"publish|lost_ring",
                            "Administrator approval is required for setServerVariable/setVanillaJournal rewards"},
                           {"reward_delete|lost_ring|20|2", "reward deleted from Quest Studio"},
                           {"validate|lost_ring", "Validation: 2 error(s), 0 warning(s)"},
                           {"publish|lost_ring", "Fix validation errors before publishing"},
                           {"overview|lost_ring|Ring|guild| elder ||7-0|10", "overview updated from Quest Studio"},
                           {"overview|lost_ring|Ring|party|elder|Hall| |99", "overview updated from Quest Studio"},
                           {"publish|lost_ring", "Published Ring"},
                       });

    // Publishing reaches a player who is already online, and the %09 of the topic arrives as a
    // real tab inside its field.
    EXPECT_THAT(questLines(alice), Contains("QUEST|lost_ring|elder|Hall|ask|the\tring|not_started|0|Help?|Ring"));
    const Value file = questFile("lost_ring");
    // The version counts each change that was accepted: 1 for the new draft, 23 edits, the
    // reward's deletion, two overviews and the publishing make 28. The validation and the refused
    // attempts to publish add nothing.
    EXPECT_THAT(file,
                Holds({{"status", "published"}, {"version", 28}, {"progressMode", "party"}, {"initialStage", 10}}));
    EXPECT_EQ(file["giver"], Value(json(R"({"refId": "elder", "cell": "Hall"})")));
    EXPECT_EQ(file["topics"], Value(json(R"([{"id": "ask", "text": "the\tring", "enabled": true, "green": true}])")));
    // The choice's target "x" is not a number and is dropped. The race requirement was sent with
    // an empty operator and is stored with "==", its value trimmed to "Nord".
    EXPECT_EQ(file["offer"]["choices"], Value(json(R"([{"id": "yes", "text": "I will", "action": "start",
        "requirements": [{"type": "race", "operator": "==", "value": "Nord"}]}])")));
    // The level requirement, sent without an operator, gets ">=". The item requirement holds its
    // number both as count and as value, and the reward's amount "some" is no number and becomes a
    // count of 1.
    EXPECT_EQ(file["stages"], Value(json(R"([
        {"index": 10, "journal": "Find it.", "dialogue": "Go.", "complete": false, "fail": false, "next": [20],
         "choices": [], "requirements": [], "rewards": []},
        {"index": 20, "journal": "Found.", "dialogue": "Thanks.", "complete": true, "fail": false, "next": [],
         "choices": [],
         "requirements": [{"type": "level", "operator": ">="},
                          {"type": "item", "refId": "ring", "operator": "", "count": 2, "value": 2}],
         "rewards": [{"type": "teleport", "value": "Hall"}, {"type": "item", "refId": "ring", "count": 1}]}])")));
}

TEST_F(QuestStudio, WhatLeadsToAStageFollowsItsNewNumberAndEndsWithIt) {
    // Stage 10 is named in every place that can lead to a stage: the initial stage, a choice of
    // the offer, a transition and a choice of another stage.
    addQuest("ring", R"({"initialStage": 10,
        "offer": {"choices": [{"id": "a", "text": "A", "action": "advance", "targetStage": 10}]},
        "stages": [{"index": 0}, {"index": 10},
                   {"index": 20, "next": [10, 0], "choices": [{"id": "b", "text": "B", "targetStage": 10}]}]})");
    startServer();
    const Client mod = join("Mod", Rank::Moderator);

    // The first number is the stage to change and the second its new index. 10 to 30 moves the
    // stage and all four references with it. A first number of 0 means a new stage: stage 0 stays
    // where it is and 40 is added.
    edit(mod, {"stage_upsert|ring|10|30|Moved", "stage_upsert|ring|0|40|New"});
    // The edits also turn the published quest back into a draft, and the stages are kept in the
    // order of their indexes.
    EXPECT_THAT(questFile("ring"), Holds(json(R"({
        "status": "draft", "initialStage": 30, "offer": {"choices": [{"targetStage": 30}]},
        "stages": [{"index": 0}, {"index": 20, "next": [30, 0], "choices": [{"targetStage": 30}]},
                   {"index": 30, "journal": "Moved"}, {"index": 40}]})")));

    // Nothing may lead to a deleted stage. The initial stage falls back to 0, the transitions [30,
    // 0] shrink to [0], and both choices lose their target, so they end in 0|0.
    edit(mod, {"stage_delete|ring|30"});
    EXPECT_EQ(questFile("ring")["initialStage"], Value(0));
    EXPECT_THAT(questLines(mod, "EDITOR_NEXT"), ElementsAre("EDITOR_NEXT|ring|20|0"));
    EXPECT_THAT(questLines(mod, "EDITOR_CHOICE"), ElementsAre(EndsWith("|A|advance|0|0"), EndsWith("|B|none|0|0")));
}

TEST_F(QuestStudio, RefusedAndMalformedCommandsLeaveALiveQuestAsItIs) {
    setSetting("serverQuests.moderatorsCanPublish", false);
    addQuest("ring", R"({"stages": [{"index": 10, "rewards": [{"type": "gold", "amount": 1}]}, {"index": 20}]})");
    // This file is neither listed nor readable as a quest, yet it occupies its id. "new" and
    // "clone" must both refuse the id "broken", or they would write over the file.
    writeText("custom/quests/broken.json", "{ not JSON");
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    const Client alice = join("Alice");
    const Client stranger = connect("Stranger");
    // The encoded quest and the number of writes are compared at the end, so a refused command
    // that changed something without saying so would still be noticed.
    const std::string before = encodeQuest(quest("ring"));
    forget();

    // One notice covers every reason for which a clone is refused: an id already taken, an id that
    // is a path once %2F is decoded, a blank name and missing fields.
    const std::string cloneFailed = "ring|Clone failed: invalid or duplicate quest id";
    // Command names and types are matched exactly, so "Publish", "Start" and "Level" are refused
    // although ids ignore case. "inf" is not taken as a stage index. Places count from 1 and must
    // be whole: with a single reward, 0, 1.5 and 2 all find nothing. Broken percent escapes and
    // missing fields end in an ordinary notice as well.
    expectAnswers(mod, {
                           {"", "Unknown quest"},
                           {"%|%4|%zz%00", "Unknown quest"},
                           {"Publish|ring", "Unknown editor command: Publish"},
                           {"new", "Use id like drelk_missing_ring"},
                           {"new|broken|Name", "Quest already exists"},
                           {"clone|ring|broken|Name", cloneFailed},
                           {"clone|ring|..%2Fout|Name", cloneFailed},
                           {"clone|ring|copy| ", cloneFailed},
                           {"clone", cloneFailed},
                           {"delete|ring", "Administrator rank required"},
                           {"publish|ring", "Admin approval required"},
                           {"overview|ring| |party", "Quest name cannot be empty"},
                           {"topic_upsert|ring||ask", "Topic id/text is invalid"},
                           {"choice_upsert|ring|offer|0||yes|Start||Text", "Choice id/text/action is invalid"},
                           {"choice_upsert|ring|stage|x||yes|start||Text", "Choice stage not found"},
                           {"stage_upsert|ring|10|inf", "Stage index must be numeric"},
                           {"stage_upsert|ring|10|20", "Another stage already uses index 20"},
                           {"stage_delete|ring", "Invalid stage"},
                           {"next_delete|ring|10|30", "Transition target does not exist"},
                           {"require_add|ring|offerChoice|0|yes|level|>|1", "Requirement target/type is invalid"},
                           {"require_add|ring|stage|10||Level|>|1", "Requirement target/type is invalid"},
                           {"require_delete|ring|offerChoice|0|yes|1", "Requirement not found"},
                           {"reward_add|ring|30|gold|1", "Reward target/type is invalid"},
                           {"reward_delete|ring|10|0", "Reward not found"},
                           {"reward_delete|ring|10|1.5", "Reward not found"},
                           {"reward_delete|ring|10|2", "Reward not found"},
                       });

    // A player without staff rank and a client that has connected but not joined get no picture at
    // all, not even a refusal, which is why expectAnswers does not serve here.
    for (const Client& outsider : {alice, stranger}) {
        command(outsider, "disable|ring");
        EXPECT_THAT(questLines(outsider), IsEmpty());
    }
    mod.forget();
    // The first field has to be exactly EDITOR_CMD. Empty data, bare tabs and a longer word that
    // merely begins with it bring no answer, even for a moderator.
    for (const char* data : {"", "\t\t", "EDITOR_CMDX\tdisable\tring"})
        mod.send("OnGUIAction", {questTransportGuiId, data});
    EXPECT_THAT(questLines(mod), IsEmpty());
    EXPECT_EQ(encodeQuest(quest("ring")), before);
    EXPECT_EQ(files.writes(), 0);
}

// Reading what a player holds of a quest that was edited writes nothing into the record, even of one who is still
// creating a character and so holds no quest progress at all.
TEST_F(QuestStudio, AnEditLeavesTheRecordsOfThoseOnlineAsTheyWere) {
    addQuest("ring");
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    const Client alice = join("Alice");
    const Client newcomer = client("Newcomer");
    // The newcomer gives the password and goes no further, so the server has a live record for
    // this client before the character is finished.
    newcomer.connect();
    newcomer.answer(usualPassword);
    // Encoding the whole record catches any change in it, even an empty table added by a read.
    const auto recordOf = [&](const Client& player) { return codec::encode(live(player).data); };
    const std::string aliceBefore = recordOf(alice);
    const std::string newcomerBefore = recordOf(newcomer);

    // The edits and the publishing go through the code that tells those online about a quest, so
    // the records are compared after both.
    edit(mod, {"overview|ring|Ring|party|elder|Hall| |10", "offer|ring|Help?"});
    expectAnswers(mod, {{"publish|ring", "Published Ring"}});
    EXPECT_EQ(recordOf(alice), aliceBefore);
    EXPECT_EQ(recordOf(newcomer), newcomerBefore);
}

TEST_F(QuestStudio, ACloneIsANewDraftAndADeletionKeepsTheFile) {
    addQuest("ring", R"({"version": 9, "note": "kept", "audit": [{"action": "old"}]})");
    startServer();
    const Client admin = join("Admin", Rank::Admin);
    // The clone is found under "RING", gets the id my_copy and is selected. Disabling and deleting
    // then act on the original and leave the file in place.
    expectAnswers(admin, {{"clone|RING|My Copy| Copy ", "1|my_copy|Cloned ring -> my_copy"},
                          {"disable|ring", "ring|Quest disabled"},
                          {"delete|ring", "ring|Quest disabled (soft delete); file retained for recovery"}});
    // A member that the editor does not know, "note", is copied along. The version starts again at
    // 1, and the audit holds the cloning alone, not the entry of the original.
    EXPECT_THAT(questFile("my_copy"), Holds(json(R"({"name": "Copy", "status": "draft", "version": 1, "author": "Admin",
                                                     "note": "kept", "audit": [{"action": "cloned from ring"}]})")));
    // Two changes take the version from 9 to 11, the disabling and the deletion; being cloned does
    // not count.
    EXPECT_THAT(questFile("ring"), Holds({{"status", "disabled"}, {"version", 11}}));

    // From here every write to a quest file fails, and each command that would save has to say so
    // in its notice and not report success.
    files.failWrites("quests/");
    for (const char* fields : {"offer|ring|Text", "publish|ring", "disable|ring", "new|a|A", "clone|ring|b|B"}) {
        command(admin, fields);
        EXPECT_THAT(questLines(admin, "EDITOR_META"), ElementsAre(HasSubstr("|Could not save custom/quests/")))
            << fields;
    }
}

TEST_F(QuestStudio, TheSelectionAndAnArmedPickerEndWithTheConnection) {
    addQuest("first");
    addQuest("ring");
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    // Arming the picker answers in the chat and sends no picture, but it does select the quest, as
    // the refresh shows: "ring" and not "first".
    command(mod, "pick_giver|ring");
    EXPECT_EQ(mod.chatText(), "[Quest] Giver picker armed. Activate the desired NPC once.\n");
    EXPECT_THAT(questLines(mod), IsEmpty());
    expectAnswers(mod, {{"refresh", "ring|"}});
    EXPECT_TRUE(system().edits.editorState(mod.pid).pickGiver);

    // The editor's state is looked up by pid and must end with the connection. After the new login
    // the selection is back at the first quest and the picker is no longer armed.
    mod.disconnect();
    logIn(mod);
    expectAnswers(mod, {{"refresh", "first|"}});
    EXPECT_FALSE(system().edits.editorState(mod.pid).pickGiver);
}

// The window names a requirement or a reward by its place in the last picture that it was sent, and another staff
// member's delete moves the entries behind it up.
TEST_F(QuestStudio, ADeleteByPlaceTakesOnlyWhatTheWindowShowedThere) {
    addQuest("ring", R"({"stages": [{"index": 20, "journal": "J",
        "requirements": [{"type": "level", "operator": ">", "value": 2}, {"type": "gold", "operator": ">", "value": 9}],
        "rewards": [{"type": "takeItem", "refId": "silver_ring", "count": 1}, {"type": "gold", "amount": 50},
                    {"type": "xp", "amount": 100}]}]})");
    startServer();
    const Client boris = join("Boris", Rank::Moderator);
    const Client alice = join("Alice", Rank::Moderator);
    const std::string moved = "ring|That entry is no longer at that place; the list shows what is there now";
    // Boris is shown takeItem, gold and xp at the places 1, 2 and 3. Then Alice deletes place 2,
    // and xp moves up to it without a new picture for Boris.
    command(boris, "select|ring");
    expectAnswers(alice,
                  {{"select|ring", "ring|"}, {"reward_delete|ring|20|2", "ring|reward deleted from Quest Studio"}});

    // His place 2 still means gold, but xp is there now, so nothing is deleted. The refusal brings
    // a new picture, and from then on place 2 means xp for him.
    expectAnswers(boris, {{"reward_delete|ring|20|2", moved}});
    EXPECT_THAT(questLines(boris, "EDITOR_REWARD"), ElementsAre(HasSubstr("|1|takeItem|"), HasSubstr("|2|xp|100|")));
    expectAnswers(alice, {{"require_delete|ring|stage|20||1", "ring|requirement deleted from Quest Studio"}});
    // Requirements behave alike: he was shown gold at place 2, which has moved to 1, so the
    // request is refused. The reward at place 2 is xp both in his latest picture and in the quest,
    // and this time the deletion goes through.
    expectAnswers(boris, {{"require_delete|ring|stage|20||2", moved},
                          {"reward_delete|ring|20|2", "ring|reward deleted from Quest Studio"}});
    // What remains is what nobody asked to delete under its right place: the takeItem reward and
    // the gold requirement.
    const Stage& stage = quest("ring").stages[0];
    ASSERT_THAT(stage.rewards, SizeIs(1));
    EXPECT_EQ(stage.rewards[0].type, "takeItem");
    ASSERT_THAT(stage.requirements, SizeIs(1));
    EXPECT_EQ(stage.requirements[0].type, "gold");

    // A window that was never shown the quest names no place in it.
    const Client cara = join("Cara", Rank::Moderator);
    // There is a reward at place 1, but Cara has had no picture that showed it, so the answer is
    // the same as for a place that does not exist, and the reward stays.
    expectAnswers(cara, {{"reward_delete|ring|20|1", "ring|Reward not found"}});
    EXPECT_THAT(quest("ring").stages[0].rewards, SizeIs(1));
}

}  // namespace
}  // namespace drelkan::quests
