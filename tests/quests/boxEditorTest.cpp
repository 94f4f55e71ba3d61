/*
 * Drives the quest editor made of dialog boxes as staff members would, by chat command, button,
 * list line and typed text. The tests compare the boxes shown, the notices in the chat and the
 * quest that results, both in memory and in its file. Most start a server with the quest "ring"
 * and walk from its details to the screen in question. Several let a second staff member change
 * the quest while a box of the first is still open, or withdraw the right or the means to save.
 */
#include "core/config.h"
#include "logic/game.h"
#include "player/base.h"
#include "quests/questTest.h"

namespace drelkan::quests {
namespace {

// Holds the steps that the tests share. Steps are given by the text on a button or line, so a test
// doesn't depend on its position.
class QuestBoxEditor : public QuestTest {
protected:
    // Each step names a button or a line, or is the text for an input dialog.
    static void walk(const Client& staff, const Strings& steps) {
        for (const std::string& step : steps) {
            // Looked up anew for each step, because the answer to one step decides which box the
            // next one meets.
            if (staff.lastDialog().function == "InputDialog") {
                staff.answer(step);
            } else {
                staff.choose(step);
            }
        }
    }

    // From the details of the quest "ring".
    static void open(const Client& staff, const Strings& steps = {}) {
        // Clears what the client received so far, so a test that reads the chat after this sees
        // just what the walk caused.
        staff.forget();
        staff.say("/quest list");
        // The id in brackets finds the quest whatever its name is, so this still works after a
        // test has renamed it.
        staff.choose("(ring)");
        walk(staff, steps);
    }

    // The text, and under it the buttons, the lines or the note.
    static std::string screen(const Client& staff) {
        return staff.lastDialog().label + "\n--\n" + staff.lastDialog().detail;
    }

    // Answers a box that was open before the edits of others sent this staff member their hidden lines.
    static void answerBox(const Client& staff, const ShownDialog& box, std::string_view text) {
        // The choices come from the saved box and not from the last one shown, so the row sent is
        // the one the entry had back then.
        const Strings choices = box.choices();
        const auto chosen =
            std::ranges::find_if(choices, [&](const std::string& choice) { return contains(choice, text); });
        // A failed assertion ends this helper but not the test that called it.
        ASSERT_NE(chosen, choices.end()) << text;
        // Sent directly with the old id and row, since choose would go by the box that is open
        // now.
        staff.send("OnGUIAction", {box.id, static_cast<int>(chosen - choices.begin())});
    }

    Client startWithModerator(std::string_view changes = "{}") {
        // Progress messages would mix with the notices of the editor, and the tests compare the
        // chat as a whole. The setting and the quest have to be in place before the server starts.
        setSetting("serverQuests.chatProgressMessages", false);
        addQuest("ring", changes);
        startServer();
        return join("Mod", Rank::Moderator);
    }
};

// One quest with the shapes that the screens must cope with: a topic switched off, a line feed in
// a journal, plain strings among requirements and rewards, a nested "any", a type of reward that
// the editor refuses, and a "note" that no screen shows. The tests that use it rely on the order
// of its entries.
constexpr const char* fullQuest = R"({
    "giver": {"refId": "elder", "cell": "Hall", "uniqueIndex": "7-0"},
    "topics": [{"id": "ask", "text": "the ring"}, {"id": "old", "text": "rumours", "enabled": false}],
    "offer": {"dialogue": "Help?", "choices": [{"id": "yes", "text": "Yes", "action": "start"}]},
    "stages": [
        {"index": 10, "journal": "Find\nit.", "dialogue": "Go.", "next": [20, 30],
         "choices": [{"id": "go", "text": "Here", "action": "advance", "targetStage": 20, "note": "kept",
                      "requirements": [{"type": "level", "operator": ">", "value": 2}]}],
         "requirements": [{"type": "item", "refId": "key", "operator": ">=", "count": 2, "value": 9},
                          {"type": "questStage", "questId": "other", "operator": "==", "value": 5},
                          {"type": "playerVariable", "key": "met", "operator": "==", "value": true},
                          {"type": "questCompleted", "questId": "other"}, "stray",
                          {"any": [{"type": "level", "value": 2}]}, {"type": "gold", "operator": "<", "value": 1.5}],
         "rewards": [{"type": "gold", "amount": 5}, {"type": "takeItem", "refId": "key"},
                     {"type": "message", "text": "Well done"}, {"type": "giveItem", "refId": "ring"}, "stray"]},
        {"index": 20, "journal": "Found.", "dialogue": "Thanks.", "complete": true},
        {"index": 30, "journal": "Lost.", "fail": true}]})";

TEST_F(QuestBoxEditor, EveryScreenShowsItsPartAndLookingChangesNothing) {
    const Client mod = startWithModerator(fullQuest);
    // The whole file, to be compared at the end, after all the screens have been opened.
    const Value before = questFile("ring");
    // One line for each of the seven requirements, in order. The item shows its count 2 and not
    // its value 9, a missing field reads nil, the plain string is called invalid, and the nested
    // "any" has no field of its own to show.
    const std::string requirements =
        "item key >= 2\nquestStage other == 5\nplayerVariable met == true\nquestCompleted nil nil\n"
        "<invalid requirement>\nnil nil nil\ngold < 1.5";

    // Each row has the steps from the details of the quest and the beginning of the screen they
    // lead to. Steps that end in "Back" check where that button leads. Just the beginning is
    // compared, so hints further down may change freely.
    const std::vector<std::pair<Strings, std::string>> screens = {
        {{},
         "Ring\nring\n\nStatus: published  v1\nGiver: elder @ Hall [7-0]\nTopics: 2   Stages: 3\n"
         "Validation: 2 error(s), 1 warning(s)\n--\nName;Giver;Topics;Offer;Stages;Validate;Disable;Test me;Back"},
        {{"Back", "Quests"}, "Drelkan Server Quests\n--\n[published] Ring (ring)"},
        {{"Validate"}, "Validation for ring\nErrors: 2\nWarnings: 1\nERROR: "},
        {{"Giver"}, "Quest giver\n\nRefId: elder\nCell: Hall\nUnique index: 7-0\n\n"},
        {{"Topics"}, "Green dialogue topics\nCount: 2\n1. the ring\n2. [off] rumours\n--\nAdd;Select/Edit;Back"},
        {{"Topics", "Select"}, "Select green topic\n--\nthe ring (ask)\n[off] rumours (old)"},
        {{"Topics", "Select", "(old)"}, "rumours\nID: old\nEnabled: false\nColor: green\n"},
        {{"Offer", "Choices", "Back"}, "Quest offer\n\nNPC text:\nHelp?\n\nChoices: 1\n"},
        {{"Offer", "Choices"}, "Choices for offer\nCount: 1\n"},
        {{"Offer", "Choices", "Select", "[start] Yes"}, "Yes\n\nID: yes\nAction: start\nTarget stage: -\n"},
        {{"Stages"}, "Quest stages\nCount: 3\nInitial stage: 10\n"},
        {{"Stages", "Select"}, "Select quest stage\n--\n#10 - Find it.\n#20 [complete] - Found.\n#30 [failed] - Lost."},
        {{"Stages", "Select", "#10", "Choices", "Back", "Requirements", "Back"},
         "Stage #10\n\nJournal:\nFind\nit.\n\nNPC dialogue:\nGo.\n\nRequirements: 7  Choices: 1\nRewards: 5  Next: 2\n"
         "Complete: false  Fail: false\n"},
        {{"Stages", "Select", "#10", "Choices", "Select", "[advance -> 20] Here", "Requirements", "Back"},
         "Here\n\nID: go\nAction: advance\nTarget stage: 20\nRequirements: 1\n"},
        {{"Stages", "Select", "#10", "Requirements", "Delete"}, "Select requirement to delete\n--\n" + requirements},
        {{"Stages", "Select", "#10", "Rewards"},
         "Rewards / actions for stage #10\nCount: 5\n1. gold 5\n2. takeItem key x1\n3. message: Well done\n"
         "4. giveItem \n5. <invalid reward>\n--\n"},
        {{"Stages", "Select", "#10", "Transitions"}, "Transitions from stage #10\n20, 30\n"},
        {{"Stages", "Select", "#20", "Transitions"}, "Transitions from stage #20\n<none>\n"},
        {{"Stages", "Select", "#20", "Flags"}, "Stage flags #20\nInitial stage: false\nComplete: true\nFail: false\n"},
    };
    for (const auto& [steps, start] : screens) {
        // Each row starts again from the list of quests, so none depends on where the one before
        // ended.
        open(mod, steps);
        EXPECT_THAT(screen(mod), StartsWith(start));
    }
    open(mod, {"Stages", "Select", "#10", "Requirements"});
    // The overview stops after six requirements although there are seven. The list for deleting,
    // checked above, shows them all.
    EXPECT_THAT(mod.lastDialog().label, EndsWith("\n6. nil nil nil"));
    EXPECT_EQ(questFile("ring"), before);
}

TEST_F(QuestBoxEditor, ATopicOrAnAnswerWithoutTextShowsItsId) {
    // One topic and one answer lack a text, and the answer "yes" lacks an action, which the last
    // list shows as none.
    const Client mod = startWithModerator(R"({"topics": [{"id": "ask", "text": "the ring"}, {"id": "mute"}],
        "offer": {"dialogue": "Help?", "choices": [{"id": "silent", "action": "start"}, {"id": "yes", "text": "Yes"}]}})");
    open(mod, {"Topics"});
    EXPECT_THAT(mod.lastDialog().label, EndsWith("\n1. the ring\n2. mute"));
    open(mod, {"Topics", "Select"});
    // The id stands in for the text and is still added in brackets, hence "mute (mute)".
    EXPECT_EQ(mod.lastDialog().detail, "the ring (ask)\nmute (mute)");
    open(mod, {"Offer", "Choices", "Select"});
    EXPECT_EQ(mod.lastDialog().detail, "[start] silent\n[none] Yes");
}

TEST_F(QuestBoxEditor, AModeratorWritesPublishesAndTestsAQuestFromNothing) {
    // Set up by hand instead of through startWithModerator, because this test needs a server
    // without any quest.
    setSetting("serverQuests.chatProgressMessages", false);
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    mod.say("/quest list");
    EXPECT_EQ(mod.chatText(), "[Quest] No server quests yet\n");

    mod.forget();
    mod.say("/quest legacy");
    // Blanks around the id and the name are dropped and the id is put in small letters, so the
    // quest is stored as "ring" and named "The ring". The first "Publish" comes too early and
    // yields the first notice expected below.
    walk(mod, {"New quest", " Ring | Draft", "Name", " The ring ", "Publish", "Giver", "Manual", "elder | Hall"});
    // The id "Ask About" becomes "ask_about", which the next selection already relies on.
    walk(mod, {"Topics", "Add", "Ask About | ring", "Select", "(ask_about)", "Edit", "the ring", "Back", "Back"});
    // The two flags exclude each other: fail is switched on first, then complete, and the file
    // below has complete true and fail false.
    walk(mod, {"Stages", "Add", "20 | Found. | Thanks.", "Flags", "Toggle fail", "Toggle complete", "Back"});
    walk(mod, {"Requirements", "Add", "item | ring | >= | 1", "Add", "questState | Old One | == | active", "Back"});
    // The stage that was added second is made the first of the quest, so the initial stage must
    // follow this choice and not the order of adding.
    walk(mod, {"Back", "Add", "10", "Journal", "Find it.", "Flags", "Set initial", "Back"});
    // Adding 20 twice leaves one transition, as the file shows with "next": [20]. A reward of an
    // item without a count gets 1.
    walk(mod, {"Transitions", "Add", "20", "Add", "20", "Back", "Rewards", "Add", "gold | 25", "Add", "item | map"});
    // The action may be written in capitals, and what follows the fourth field is dropped: "cut"
    // appears nowhere in the stored choice.
    walk(mod, {"Back", "Choices", "Add", "Give | ADVANCE | 20 | Here | cut", "Requirements", "Add", "level | >= | 5"});
    // A dash stands for no target stage, and the blanks around the bars may be left out.
    walk(mod, {"Back", "Back", "Back", "Back", "Back", "Offer", "Edit", "Help?", "Choices", "Add", "yes|start|-|Yes"});
    walk(mod, {"Back", "Back", "Back", "Publish", "Test me", "Test me"});

    EXPECT_EQ(mod.chatText(),
              "[Quest] Fix validation errors before publishing\n[Quest] Published The ring with 1 warning(s)\n"
              "[Quest] Test state reset and quest started\n[Quest] Test state reset and quest started\n");
    // Each of the two tests resets the state and starts the quest again, so the 25 gold of stage
    // 10 are paid twice.
    EXPECT_EQ(gold(mod), 50);
    // What is checked from here on has outlived the server that wrote it.
    restartServer();
    const Value file = questFile("ring");
    EXPECT_THAT(file, Holds(json(R"({"name": "The ring", "status": "published", "version": 21, "initialStage": 10,
        "giver": {"refId": "elder", "cell": "Hall"},
        "topics": [{"id": "ask_about", "text": "the ring", "enabled": true, "green": true}],
        "offer": {"dialogue": "Help?", "choices": [{"id": "yes", "text": "Yes", "action": "start", "requirements": []}]}
    })")));
    // Lists in a Value count from one. Stage 10 comes first although it was added after stage 20.
    EXPECT_THAT(file["stages"][1], Holds(json(R"({"index": 10, "journal": "Find it.", "next": [20],
        "rewards": [{"type": "gold", "amount": 25}, {"type": "item", "refId": "map", "count": 1}],
        "choices": [{"id": "give", "text": "Here", "action": "advance", "targetStage": 20,
                     "requirements": [{"type": "level", "operator": ">=", "value": 5}]}]})")));
    // For an item the amount is stored both as count and as value.
    EXPECT_THAT(file["stages"][2], Holds(json(R"({"dialogue": "Thanks.", "complete": true, "fail": false,
        "requirements": [{"type": "item", "refId": "ring", "operator": ">=", "count": 1, "value": 1},
                         {"type": "questState", "questId": "old_one", "operator": "==", "value": "active"}]})")));
}

TEST_F(QuestBoxEditor, EditsAndDeletionsTouchOnlyWhatTheyName) {
    const Client mod = startWithModerator(fullQuest);
    // "Clear" takes away the unique index but leaves the refId and the cell, as the check of the
    // giver shows. "Toggle" switches the disabled topic on, and the stored topic also gains its
    // "green" field.
    open(mod, {"Giver", "Clear", "Back", "Topics", "Select", "(old)", "Toggle", "Back", "Select", "(ask)", "Delete"});
    open(mod, {"Offer", "Choices", "Select", "Yes", "Delete"});
    // Adding a stage whose index exists edits that stage. An empty field empties the text, so
    // stage 30 loses its journal, while a field left out changes nothing: stage 10 keeps its
    // journal, its rewards and its choices.
    open(mod, {"Stages", "Add", "30 | | Pity.", "Back", "Add", "10", "Dialogue", "Hurry."});
    walk(mod, {"Requirements", "Delete", "questStage", "Back", "Rewards", "Delete", "gold", "Back"});
    // The answer gets a new id and a new text here, yet has to keep its requirement and the "note"
    // that the editor doesn't know.
    walk(mod, {"Transitions", "Delete", "#30", "Back", "Choices", "Select", "Here", "Edit", "give|advance|20|Take it"});
    // Transitions to a deleted stage go with it. Stage 10 had 20 and 30: the line above removes
    // 30, this removes 20, and the list checked below is empty. The answer that aims at 20 keeps
    // its target.
    open(mod, {"Stages", "Select", "#20", "Delete"});

    const Value file = questFile("ring");
    // The quest was published before, so the edits have turned it back into a draft.
    EXPECT_EQ(file["status"], Value("draft"));
    EXPECT_EQ(file["giver"], Value(json(R"({"refId": "elder", "cell": "Hall"})")));
    EXPECT_EQ(file["topics"], Value(json(R"([{"id": "old", "text": "rumours", "enabled": true, "green": true}])")));
    EXPECT_THAT(quest("ring").offer->choices, IsEmpty());
    // With stage 20 gone, stage 30 has moved up to the second place.
    EXPECT_THAT(file["stages"][2], Holds({{"index", 30}, {"journal", ""}, {"dialogue", "Pity."}}));

    const Stage& first = quest("ring").stages.front();
    EXPECT_EQ(first.journal + first.dialogue, "Find\nit.Hurry.");
    // The second requirement was the questStage one; the one behind it has moved into its place.
    EXPECT_EQ(first.requirements[1].type, "playerVariable");
    EXPECT_EQ(first.rewards[0].type, "takeItem");
    EXPECT_THAT(first.next, IsEmpty());
    EXPECT_THAT(file["stages"][1]["choices"][1], Holds({{"id", "give"}, {"targetStage", 20}, {"note", "kept"}}));
    EXPECT_THAT(first.choices[0].requirements, SizeIs(1));
}

TEST_F(QuestBoxEditor, RefusalsAndEmptyListsLeaveALiveQuestAsItIs) {
    const Client mod = startWithModerator();
    // The encoded quest holds all that could change, its status included, so one comparison at the
    // end covers the whole table.
    const std::string before = encodeQuest(quest("ring"));
    // Takes the steps by value, so it can put the way to stage 20 in front of them.
    const auto inStage = [](Strings steps) {
        steps.insert(steps.begin(), {"Stages", "Select", "#20"});
        return steps;
    };
    // In each row the last step is the one refused. The notice is the whole chat, so the steps
    // before it must pass without a word, and the screen after it is the one from which the player
    // can try again.
    const struct {
        Strings steps;
        std::string notice;
        std::string nextScreen;
    } cases[] = {
        {{"Back", "New quest", "ring | Again"}, "Quest already exists", "New server quest"},
        {{"Stages", "Add", "ten | Text"}, "Invalid stage index", "Quest stages"},
        {{"Name", "  "}, "Quest name cannot be empty", "Ring\n"},
        {{"Topics", "Add", "a/b | Text"}, "Invalid topic input", "Green dialogue topics"},
        {{"Topics", "Add", "ask"}, "Invalid topic input", "Green dialogue topics"},
        {{"Offer", "Choices", "Select"}, "No choices yet", "Choices for offer\nCount: 0"},
        {{"Offer", "Choices", "Add", "yes | jump | - | Yes"}, "Invalid choice format", "Choices for offer"},
        {{"Offer", "Choices", "Add", "yes | start | -"}, "Invalid choice format", "Choices for offer"},
        {inStage({"Requirements", "Add", "race | == | elf"}), "Invalid requirement format", "Requirements"},
        {inStage({"Requirements", "Add", "item | key | >= | two"}), "Invalid requirement format", "Requirements"},
        {inStage({"Requirements", "Add", "level | >="}), "Invalid requirement format", "Requirements"},
        {inStage({"Requirements", "Delete"}), "No requirements", "Requirements"},
        {inStage({"Rewards", "Add", "giveItem | ring | 1"}), "Invalid reward format", "Rewards"},
        {inStage({"Rewards", "Add", ""}), "Invalid reward format", "Rewards"},
        {inStage({"Rewards", "Delete"}), "No rewards", "Rewards"},
        {inStage({"Transitions", "Add", "30"}), "Target stage does not exist", "Transitions"},
        {inStage({"Transitions", "Delete"}), "No transitions", "Transitions"},
    };
    // The quest isn't restored between rows. A refusal that changed something would still show in
    // the comparison after the loop.
    for (const auto& [steps, notice, nextScreen] : cases) {
        open(mod, steps);
        EXPECT_EQ(mod.chatText(), "[Quest] " + notice + "\n") << steps.back();
        EXPECT_THAT(screen(mod), StartsWith(nextScreen)) << steps.back();
    }
    EXPECT_EQ(encodeQuest(quest("ring")), before);
}

TEST_F(QuestBoxEditor, NoAnswerHarmsWhenItsSubjectIsGoneAndNoneIsTakenFromAPlayer) {
    const Client mod = startWithModerator(fullQuest);
    const Client other = join("Other", Rank::Moderator);
    const auto& ids = game().config.customMenuIds;
    // Answers each box of the editor, whether or not it is open, with nine kinds of data: rows
    // that may exist, a row likely past the end, a negative one, a fraction, a number beyond a
    // signed 64-bit integer, and nothing.
    const auto answerEverything = [&] {
        for (const char* data : {"0", "1", "2", "3", "7", "-1", "1.5", "18446744073709551615", ""}) {
            // Counts down through the ids, so those of the editor have to follow each other
            // without a gap, with the main box lowest and the list of transitions highest.
            for (int id = ids.questEditorTransitionList; id >= ids.questEditorMain; --id) {
                mod.send("OnGUIAction", {id, data});
            }
        }
    };

    // One moderator has the flags of stage 10 open while the other deletes that stage. The late
    // answer then leads to the list of stages, where the initial stage has become 20.
    open(mod, {"Stages", "Select", "#10", "Flags"});
    open(other, {"Stages", "Select", "#10", "Delete"});
    mod.send("OnGUIAction", {ids.questEditorStageFlags, "0"});
    EXPECT_THAT(screen(mod), StartsWith("Quest stages\nCount: 2\nInitial stage: 20\n"));

    // The same for a text typed for a topic that is gone: it leads back to the list of topics and
    // changes none of those left.
    open(mod, {"Topics", "Select", "(old)", "Edit"});
    open(other, {"Topics", "Select", "(old)", "Delete"});
    mod.send("OnGUIAction", {ids.questEditorInput, "Too late"});
    EXPECT_THAT(screen(mod), StartsWith("Green dialogue topics\nCount: 1\n1. the ring\n"));

    const Value before = questFile("ring");
    // Leaves an input box open at the moment the rank is lost, so that a typed answer has
    // something to act on.
    open(mod, {"Name"});
    // The rank is changed in the record itself, so the client still has its box and its selection
    // from its time as staff.
    record(mod).data.settings.staffRank = Rank::Player;
    mod.forget();
    answerEverything();
    // No box may open and the file must be as before, whichever id was answered.
    EXPECT_THAT(mod.inbox().dialogs, IsEmpty());
    EXPECT_EQ(questFile("ring"), before);

    record(mod).data.settings.staffRank = Rank::Moderator;
    // With the rank restored these answers may really edit the quest, so its file is not compared
    // again. What counts is that the server goes on answering.
    answerEverything();
    open(mod, {"Back", "Quests"});
    // The list is emptied on disk and reloaded by the other moderator, so the box that is open
    // here still shows a quest that no longer exists.
    writeJson("custom/quests/index.json", json(R"({"quests": []})"));
    other.say("/quest reload");
    mod.send("OnGUIAction", {ids.questEditorList, "0"});
    EXPECT_THAT(mod.chatText(), EndsWith("[Quest] No server quests yet\n"));
    mod.send("OnGUIAction", {ids.questEditorDetail, "0"});
    EXPECT_EQ(mod.lastDialog().id, ids.questEditorMain);
    // The last round runs without any quest, and passes if the server gets through it.
    answerEverything();
}

TEST_F(QuestBoxEditor, AModeratorCanNeitherTestNorPublishUnapprovedRewards) {
    // The gold shows whether a test run took place: each one that starts pays 5. The other reward
    // is the kind that needs an administrator.
    const Client mod = startWithModerator(R"({"status": "draft", "stages": [{"index": 10, "journal": "J",
        "dialogue": "D", "rewards": [{"type": "gold", "amount": 5}, {"type": "setServerVariable", "key": "k"}]}]})");
    const std::string refusal =
        "[Quest] Administrator approval is required for setServerVariable/setVanillaJournal rewards\n";
    // The draft was never approved, so both steps are refused with the same words.
    open(mod, {"Test me", "Publish"});
    EXPECT_EQ(mod.chatText(), refusal + refusal);
    EXPECT_EQ(gold(mod), 0);

    // Publishing by an administrator approves the rewards. Disabling it afterwards gives the
    // moderator a "Publish" button to try.
    open(join("Admin", Rank::Admin), {"Publish", "Disable"});
    // The approval lets a moderator test the quest but not publish it: the first step is refused,
    // the second starts the quest.
    open(mod, {"Publish", "Test me"});
    EXPECT_EQ(mod.chatText(), refusal + "[Quest] Test state reset and quest started\n");

    // An edit, even of the name alone, ends the approval, so the same test is refused again.
    open(mod, {"Name", "Changed", "Test me"});
    EXPECT_EQ(mod.chatText(), refusal);
    // Still 5, from the one test that was allowed. The refused one also leaves the stored state at
    // stage 10 instead of resetting it.
    EXPECT_EQ(gold(mod), 5);
    EXPECT_THAT(storedState(mod, "ring"), Holds({{"stage", 10}}));
}

TEST_F(QuestBoxEditor, AFailedSaveIsShownAndUndoneAndThePlayersHearNothingOfIt) {
    const Client mod = startWithModerator();
    const Client alice = join("Alice");
    // From here on writes below this path fail, while the quest in memory stays within reach of
    // the editor.
    files.failWrites("quests/");
    // "Disable" comes twice on purpose. Had the first failure left its change in memory, the
    // second walk would not meet a published quest to disable.
    for (const Strings& steps : std::vector<Strings>{{"Disable"}, {"Disable"}, {"Topics", "Add", "more | More"}}) {
        alice.forget();
        open(mod, steps);
        EXPECT_THAT(mod.chatText(), StartsWith("[Quest] Could not save custom/quests/ring.json")) << steps.front();
        // Players would hear of a quest that ends, so a line here would mean that they were told
        // before the save had succeeded.
        EXPECT_THAT(questLines(alice, "END"), IsEmpty()) << steps.front();
    }
}

TEST_F(QuestBoxEditor, ItLeadsToTheGiverPickerAndToThePlayersViews) {
    const Client mod = startWithModerator();
    enter(mod, "Hall");
    // The test run gives the moderator an active quest, without which the two views would have
    // nothing to show.
    open(mod, {"Test me", "Back", "My quests"});
    EXPECT_EQ(mod.lastDialog().detail, "[active] Ring - stage 10");
    open(mod, {"Back", "Journal"});
    EXPECT_EQ(mod.lastDialog().label, "Ring [active]\n  #10  Find it.");
    open(mod, {"Back", "Help"});
    EXPECT_THAT(mod.lastDialog().label, HasSubstr("/quest legacy"));

    // After this step the next object that the moderator activates becomes the giver, so the
    // activation has to follow directly.
    open(mod, {"Giver", "Pick in game"});
    mod.send("OnObjectActivate", {"Hall"}, objects({{{"GetObjectRefId", "smith"}, {"GetObjectRefNum", 11}}}));
    // The unique index is made of refNum and mpNum. The object names no mpNum, which counts as 0,
    // hence "11-0".
    EXPECT_THAT(questFile("ring")["giver"], Holds({{"refId", "smith"}, {"uniqueIndex", "11-0"}}));
}

// The picked giver's cell is the name that the picker's client gave its cell, and other staff read it and the name.
TEST_F(QuestBoxEditor, APickedGiversCellAndTheNameStayOnOneLineOnEveryScreen) {
    // The raw string needs a delimiter of its own, because the name ends in a bracket and a quote,
    // which would close a plain one.
    const Client mod = startWithModerator(R"j({"name": "Ring\r\n[published] Forged (x)"})j");
    const std::string cell = "Hall\nGiver: forged\r@@DKN_RESTART@@0\x1b[2J\a";
    enter(mod, cell);
    open(mod, {"Giver", "Pick in game"});
    mod.send("OnObjectActivate", {cell}, objects({{{"GetObjectRefId", "smith"}, {"GetObjectRefNum", 11}}}));
    // The cell is stored exactly as the client named it. The control characters are replaced when
    // it is shown, so the checks below look at the screens.
    ASSERT_THAT(questFile("ring")["giver"], Holds({{"cell", cell}}));

    const Client admin = join("Admin", Rank::Admin);
    // Each control character becomes one blank: the line feed, the carriage return, the escape and
    // the bell, which leaves a blank at the end. The marker stays readable but no longer begins a
    // line.
    const std::string shown = "Hall Giver: forged @@DKN_RESTART@@0 [2J ";
    open(admin);
    EXPECT_THAT(admin.lastDialog().label, HasSubstr("\nGiver: smith @ " + shown + " [11-0]\nTopics: "));
    open(admin, {"Giver"});
    EXPECT_THAT(admin.lastDialog().label, HasSubstr("\nCell: " + shown + "\nUnique index: 11-0\n"));
    open(admin, {"Back", "Quests"});
    // The carriage return and the line feed make two blanks, so the forged entry remains a part of
    // the one real line.
    EXPECT_EQ(admin.lastDialog().detail, "[draft] Ring  [published] Forged (x) (ring)");
}

// Two moderators in one quest: what the other deleted in between moves every entry behind it up by one place.
TEST_F(QuestBoxEditor, AnAnswerActsOnTheEntryThatItsBoxShowedOrOnNothing) {
    const Client boris = startWithModerator(R"({
        "topics": [{"id": "ask", "text": "the ring"}, {"id": "old", "text": "rumours"}, {"id": "new", "text": "news"}],
        "stages": [{"index": 10, "journal": "Find it.", "next": [20, 30],
                    "choices": [{"id": "go", "text": "Go", "action": "none"}, {"id": "stay", "text": "Stay"}],
                    "requirements": [{"type": "level", "operator": ">", "value": 2},
                                     {"type": "gold", "operator": ">", "value": 9}]},
                   {"index": 20, "journal": "Found.",
                    "rewards": [{"type": "takeItem", "refId": "silver_ring", "count": 1},
                                {"type": "gold", "amount": 50}, {"type": "xp", "amount": 100}]},
                   {"index": 30, "journal": "Lost.", "fail": true}]})");
    const Client alice = join("Alice", Rank::Moderator);
    // Each row has the way to a list, what Alice deletes from it, what Boris then picks in his
    // older box, and what the box shown to him instead must contain. In the first row both pick
    // the same entry, in the others Boris picks one that has moved.
    const struct {
        Strings list;
        std::string othersPick;
        std::string pick;
        std::string stillThere;
    } cases[] = {
        {{"Stages", "Select", "#20", "Rewards", "Delete"},
         "gold",
         "gold",
         "Select reward to delete\n--\n"
         "takeItem silver_ring x1\nxp 100"},
        {{"Stages", "Select", "#10", "Requirements", "Delete"}, "level", "gold", "gold > 9"},
        {{"Stages", "Select", "#10", "Transitions", "Delete"}, "#20", "#30", "Stage #30"},
        {{"Stages", "Select", "#10", "Choices", "Select"}, "Go", "Stay", "[none] Stay"},
        {{"Topics", "Select"}, "rumours", "news", "news (new)"},
    };
    for (const auto& [list, othersPick, pick, stillThere] : cases) {
        SCOPED_TRACE(pick);
        open(boris, list);
        // Kept before Alice acts, so it has the rows as they were.
        const ShownDialog shown = boris.lastDialog();
        open(alice, list);
        alice.choose(othersPick);
        // Picking an answer or a topic merely opens it, so the deletion takes one more step. In
        // the other lists the pick itself deletes.
        if (othersPick == "Go" || othersPick == "rumours") walk(alice, {"Delete"});
        // Taken after Alice's deletion, so that the comparison below shows what Boris's answer
        // changed, which must be nothing.
        const std::string file = encodeQuest(quest("ring"));

        boris.forget();
        // In the first row gold was the second entry, and after Alice's deletion xp stands there.
        // Going by the row alone would delete xp.
        answerBox(boris, shown, pick);
        EXPECT_EQ(boris.chatText(), "[Quest] That box no longer shows what is there; here it is again\n");
        EXPECT_THAT(screen(boris), HasSubstr(stillThere));
        EXPECT_EQ(encodeQuest(quest("ring")), file);
    }
    // Of three rewards just the gold is gone, deleted by Alice and not by Boris.
    EXPECT_THAT(quest("ring").stages[1].rewards, SizeIs(2));

    // Picked again from the list as it is now, the same entry is the one acted on.
    open(boris, {"Stages", "Select", "#20", "Rewards", "Delete", "xp"});
    // Asserted rather than expected, since the next line reads the first entry.
    ASSERT_THAT(quest("ring").stages[1].rewards, SizeIs(1));
    EXPECT_EQ(quest("ring").stages[1].rewards[0].refId, "silver_ring");
}

// A screen about one topic or answer stays about it, whatever the others do to the list around it.
TEST_F(QuestBoxEditor, ASelectedTopicOrAnswerIsKnownByItsId) {
    const Client boris = startWithModerator(R"({
        "topics": [{"id": "ask", "text": "the ring"}, {"id": "old", "text": "rumours"}, {"id": "new", "text": "news"}],
        "offer": {"dialogue": "Help?", "choices": [{"id": "yes", "text": "Yes", "action": "start"},
                                                   {"id": "no", "text": "No"}, {"id": "later", "text": "Later"}]}})");
    const Client alice = join("Alice", Rank::Moderator);
    // Boris opens a screen, Alice changes the list behind it, and Boris then answers the screen he
    // had. The first of his steps goes to the saved box, the rest to the boxes that follow.
    const auto answerAfterOthers = [&](const Strings& steps, const Strings& others, const Strings& then) {
        open(boris, steps);
        const ShownDialog shown = boris.lastDialog();
        open(alice, others);
        answerBox(boris, shown, then.front());
        walk(boris, Strings(then.begin() + 1, then.end()));
    };
    // With "ask" deleted, "old" moves from the second place to the first. The new text must still
    // land on it and not on "new", which has taken the second place.
    answerAfterOthers({"Topics", "Select", "(old)"}, {"Topics", "Select", "(ask)", "Delete"},
                      {"Edit text", "Old rumours"});
    // Done before Boris opens his screen, so "later" is second of two there. Deleting "no" then
    // makes it the first.
    open(alice, {"Offer", "Choices", "Select", "Yes", "Delete"});
    answerAfterOthers({"Offer", "Choices", "Select", "Later"}, {"Offer", "Choices", "Select", "No", "Delete"},
                      {"Edit", "soon | none | - | Soon"});

    const Quest& now = quest("ring");
    ASSERT_THAT(now.topics, SizeIs(2));
    EXPECT_EQ(now.topics[0].text + "|" + now.topics[1].text, "Old rumours|news");
    ASSERT_THAT(now.offer->choices, SizeIs(1));
    // The edit replaced the id as well, so the answer known as "later" until then is now "soon".
    EXPECT_EQ(now.offer->choices[0].id + "|" + now.offer->choices[0].text, "soon|Soon");

    // Now a deletion as the late answer: "old" goes first, and Boris's screen about "new" deletes
    // that one, which empties the list.
    answerAfterOthers({"Topics", "Select", "(new)"}, {"Topics", "Select", "(old)", "Delete"}, {"Delete"});
    EXPECT_THAT(quest("ring").topics, IsEmpty());
}

}  // namespace
}  // namespace drelkan::quests
