// The message-box editor's screens about the stages, their flags and the transitions between them.
#include <fmt/format.h>

#include "lib/tableHelper.h"
#include "quests/arguments.h"
#include "quests/boxScreens.h"
#include "quests/edits.h"
#include "quests/text.h"

namespace drelkan::quests::box {

// All stages.

namespace {

std::string stagesText(Turn& turn) {
    const Quest& quest = turn.quest();
    return fmt::format("Quest stages\nCount: {}\nInitial stage: {}", quest.stages.size(),
                       formatNumber(quest.initialStage));
}

// Adds a stage or edits the one that already has the typed index. For "20 | New text" with a stage
// 20 in the quest, its journal is replaced and its dialogue stays, because a field that was not
// given falls back to the stored text. A refused index changes neither the quest nor the
// selection, so the detail screen that follows shows whatever was selected before.
void putStage(Turn& turn, const std::string& typed) {
    const Strings fields = splitPipe(typed);
    const Arguments parts(fields);
    const auto index = parts.number(1);
    if (!index) return turn.notify("Invalid stage index");

    Stage* existing = findStage(turn.quest(), index);
    // The reference is taken only after addStage has run, since adding to the vector can move the
    // stages it already holds.
    Stage& stage = existing ? *existing : addStage(turn.quest(), *index, true);
    stage.journal = parts.given(2).value_or(stage.journal);
    stage.dialogue = parts.given(3).value_or(stage.dialogue);
    // The prompt leads on to the stage detail, which shows the selected stage, so the new or
    // edited one must be selected here. If saving fails and a new stage is undone, that screen
    // finds no subject and the stage menu opens instead.
    turn.record().stageIndex = index;
    turn.save("stage added/edited from editor v2");
}

// If both flags are set, complete wins and only "[complete]" is shown.
std::string formatStage(const Stage& stage) {
    const char* ending = stage.complete ? " [complete]" : stage.fail ? " [failed]" : "";
    return fmt::format("#{}{} - {}", formatNumber(stage.index), ending, stage.journal);
}

// One line for each stage, in the order of the vector. selectStage relies on this order, because
// it gets nothing but the line's position. The key is the stage index, not the text, so that it
// names the stage itself.
Lines stageLines(Turn& turn) {
    return keyedLinesOf(&turn.quest().stages, formatStage,
                        [](const Stage& stage) { return formatNumber(stage.index); });
}

// The line needs no range check here: a list calls its pick only while the entry is still the one
// shown. The selection is kept as a stage index and not as a pointer, which would not outlive the
// next save.
void selectStage(Turn& turn, std::size_t line) {
    turn.record().stageIndex = turn.quest().stages[line].index;
    turn.go(&stageDetail);
}

const Prompt newStagePrompt{"Add quest stage", "Enter: index | Journal text | NPC dialogue", putStage, &stageDetail};

}  // namespace

const Menu stagesMenu{
    .id = &Ids::questEditorStages,
    .text = stagesText,
    .buttons = {{"Add", &newStagePrompt}, {"Select/Edit", &stageList}, {"Back", &questDetails}},
};

// It has no follow-up step because picking a line opens the stage detail itself. An answer that
// names no line therefore opens nothing.
const List stageList{
    .id = &Ids::questEditorStageList,
    .title = "Select quest stage",
    .lines = stageLines,
    .pick = selectStage,
    .emptyNotice = "Quest has no stages",
    .whenEmpty = &stagesMenu,
};

// One stage.

namespace {

// Dereferences the stage unchecked. That holds because the menu names hasStage as its subject
// check and opens the stage menu when there is none. The requirements, choices, rewards and
// transitions appear as counts only.
std::string stageText(Turn& turn) {
    const Stage& stage = *turn.stage();
    return fmt::format(
        "Stage #{}\n\nJournal:\n{}\n\nNPC dialogue:\n{}\n\n"
        "Requirements: {}  Choices: {}\nRewards: {}  Next: {}\nComplete: {}  Fail: {}",
        formatNumber(stage.index), stage.journal, stage.dialogue, stage.requirements.size(), stage.choices.size(),
        stage.rewards.size(), stage.next.size(), stage.complete, stage.fail);
}

// The text arrives some time after the prompt was opened, and a prompt has no subject check of its
// own, so the stage is looked up again here. The edit is saved without being sent to the players,
// unlike the dialogue below.
void setJournal(Turn& turn, const std::string& typed) {
    if (!hasStage(turn)) return;
    turn.stage()->journal = typed;
    turn.save("stage journal edited");
}

void setDialogue(Turn& turn, const std::string& typed) {
    if (!hasStage(turn)) return;
    turn.stage()->dialogue = typed;
    turn.saveAndSync("stage dialogue edited");
}

void openStageRequirements(Turn& turn) {
    openRequirements(turn, RequirementOwner::Stage);
}

// A choice source that carries a stage index means that stage's choices; one without an index
// means the quest's offer.
void openStageChoices(Turn& turn) {
    openChoices(turn, {turn.stage()->index});
}

// The index is read while the stage still exists, and the selection is cleared before the next
// screen opens, so nothing goes on naming the removed stage. The stage menu comes next because it
// needs no selected stage.
void deleteStage(Turn& turn) {
    removeStage(turn.quest(), turn.stage()->index);
    turn.record().stageIndex.reset();
    turn.saveAndSync("stage deleted");
    turn.go(&stagesMenu);
}

const Prompt journalPrompt{"Stage journal entry", "Enter journal text", setJournal, &stageDetail};
const Prompt dialoguePrompt{"Stage NPC dialogue", "Enter NPC response text", setDialogue, &stageDetail};

}  // namespace

// Its handlers, deleteStage among them, use the selected stage without a check. They depend on
// actsOnSubject, which has the stage looked for again when a button is pressed and not only when
// the box is shown.
const Menu stageDetail{
    .id = &Ids::questEditorStageDetail,
    .text = stageText,
    .buttons = {{"Journal", &journalPrompt},
                {"Dialogue", &dialoguePrompt},
                {"Requirements", openStageRequirements},
                {"Choices", openStageChoices},
                {"Rewards", &rewardsMenu},
                {"Transitions", &transitionsMenu},
                {"Flags", &stageFlags},
                {"Delete", deleteStage},
                {"Back", &stagesMenu}},
    .hasSubject = hasStage,
    .fallback = &stagesMenu,
    .actsOnSubject = true,
};

// Its flags.

namespace {

std::string flagsText(Turn& turn) {
    const Stage& stage = *turn.stage();
    return fmt::format("Stage flags #{}\nInitial stage: {}\nComplete: {}\nFail: {}", formatNumber(stage.index),
                       turn.quest().initialStage == stage.index, stage.complete, stage.fail);
}

// The quest holds the index of its initial stage, so choosing another replaces the old one and no
// flag has to be cleared elsewhere.
void makeInitial(Turn& turn) {
    turn.quest().initialStage = turn.stage()->index;
    turn.save("initial stage changed");
    turn.go(&stageFlags);
}

// A stage ends the quest in one way at most.
void toggleEnding(Turn& turn, bool& ending, bool& opposite, std::string_view action) {
    // With complete off and fail on, toggling complete turns it on and fail off. Toggling it once
    // more leaves both off, because switching an ending off does not bring the other back.
    ending = !ending;
    if (ending) opposite = false;
    // Both references point into the selected stage, which is good only until this save, so they
    // must not be used after it.
    turn.save(action);
    turn.go(&stageFlags);
}

void toggleComplete(Turn& turn) {
    toggleEnding(turn, turn.stage()->complete, turn.stage()->fail, "stage complete toggled");
}

void toggleFail(Turn& turn) {
    toggleEnding(turn, turn.stage()->fail, turn.stage()->complete, "stage fail toggled");
}

}  // namespace

const Menu stageFlags{
    .id = &Ids::questEditorStageFlags,
    .text = flagsText,
    .buttons = {{"Set initial", makeInitial},
                {"Toggle complete", toggleComplete},
                {"Toggle fail", toggleFail},
                {"Back", &stageDetail}},
    .hasSubject = hasStage,
    .fallback = &stagesMenu,
    .actsOnSubject = true,
};

// Its transitions.

namespace {

// Null when no stage is selected. linesOf and keyedLinesOf turn that into an empty list, so their
// callers need no check.
std::vector<StageIndex>* transitions(Turn& turn) {
    return hasStage(turn) ? &turn.stage()->next : nullptr;
}

std::string transitionsText(Turn& turn) {
    const std::string targets = join(linesOf(transitions(turn), formatNumber), ", ");
    return fmt::format("Transitions from stage #{}\n{}", formatNumber(turn.stage()->index), orElse(targets, "<none>"));
}

// A list has no subject check. If the stage is gone, the lines are empty, the list's notice is
// given and the transitions menu is opened, which in turn falls back to the stage menu.
Lines transitionLines(Turn& turn) {
    return keyedLinesOf(
        transitions(turn), [](StageIndex target) { return "Stage #" + formatNumber(target); }, formatNumber);
}

void addTransition(Turn& turn, const std::string& typed) {
    std::vector<StageIndex>* next = transitions(turn);
    // Only the first field counts, so "20 | anything" means stage 20. The target is looked up in
    // the quest, which keeps a transition from being added to a stage that is not there.
    const Stage* target = findStage(turn.quest(), parseNumber(splitPipe(typed).front()));
    if (!next || !target) return turn.notify("Target stage does not exist");
    // A target that is already listed is not added twice, and then nothing is saved either.
    if (tableHelper::insertValueIfMissing(*next, target->index)) turn.save("transition added from editor v2");
}

// The line is used directly as the position in the vector, which is right because transitionLines
// gives one line per target in the same order.
void deleteTransition(Turn& turn, std::size_t line) {
    if (eraseAt(transitions(turn), line)) turn.save("transition deleted");
}

const Prompt transitionPrompt{"Add stage transition", "Enter target stage index", addTransition, &transitionsMenu};

}  // namespace

// Unlike the two menus above, it does not set actsOnSubject: no button here touches the stage
// directly, and the screens they open cope with a missing one themselves.
const Menu transitionsMenu{
    .id = &Ids::questEditorTransitions,
    .text = transitionsText,
    .buttons = {{"Add", &transitionPrompt}, {"Delete selected", &transitionList}, {"Back", &stageDetail}},
    .hasSubject = hasStage,
    .fallback = &stagesMenu,
};

const List transitionList{
    .id = &Ids::questEditorTransitionList,
    .title = "Select transition to delete",
    .lines = transitionLines,
    .pick = deleteTransition,
    .emptyNotice = "No transitions",
    .whenEmpty = &transitionsMenu,
    .then = &transitionsMenu,
};

}  // namespace drelkan::quests::box
