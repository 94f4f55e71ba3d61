/*
 * Carries a staff member's dialogs from one answer to the next. BoxEditor::onGuiAction matches the
 * dialog's id to a menu, a list or the text prompt and passes the answer to a Turn made for that
 * one event. Showing a menu or list remembers its content and the current selection in
 * game.shownBoxes. Answering compares them with what the box would hold now, then follows the
 * button's step, runs the list's pick or shows the box again. The selection itself lives in the
 * EditorRecord, which the screens change before they call go.
 */
#include "quests/boxEditor.h"

#include <fmt/format.h>

#include "core/clientText.h"
#include "core/output.h"
#include "core/shownBoxes.h"
#include "logic/game.h"
#include "player/base.h"
#include "quests/boxScreens.h"
#include "quests/messages.h"
#include "quests/serverQuestSystem.h"

namespace drelkan::quests {
namespace box {
namespace {

// onGuiAction finds screens through these two tables alone, so a new menu or list must be entered
// here or its answers are ignored.
constexpr const Menu* menus[] = {
    &mainMenu,     &questDetails, &giverEditor, &topicsMenu, &topicDetail,      &offerEditor, &choicesMenu,
    &choiceDetail, &stagesMenu,   &stageDetail, &stageFlags, &requirementsMenu, &rewardsMenu, &transitionsMenu,
};
constexpr const List* lists[] = {
    &questList, &topicList, &choiceList, &stageList, &requirementList, &rewardList, &transitionList,
};

}  // namespace

// A step is a function, a screen or prompt to show, or nothing. With nothing no new box opens, as
// for the "Close" button of the main menu.
void Turn::go(const Step& step) {
    std::visit(
        [this]<class Target>(Target target) {
            // Functions must be tested first: a function pointer is a pointer too, and would
            // otherwise reach show, which has no overload for it.
            if constexpr (std::is_invocable_v<Target, Turn&>) {
                target(*this);
            } else if constexpr (std::is_pointer_v<Target>) {
                show(*target);
            }
        },
        step);
}

// Used both to show a menu and to check its answer, so the two label lists differ only if the
// quest did. Publishing a quest while its details are open turns "Publish" into "Disable". The
// main menu has no need of a quest, hence hasQuest first.
Strings Turn::labelsOf(const Menu& menu) {
    const bool isPublished = hasQuest() && quest().isPublished();
    Strings labels;
    for (const Button& button : menu.buttons) {
        const bool isRenamed = !button.labelWhenPublished.empty() && isPublished;
        labels.emplace_back(isRenamed ? button.labelWhenPublished : button.label);
    }
    return labels;
}

// Every screen is about the quest and the parts of it that the staff member has selected; an answer that comes after
// the selection moved, as a pick in Quest Studio moves it, was about something else.
std::string Turn::selection() {
    // For quest lost_ring with stage 20 selected and nothing else, the lines are lost_ring, 20, -,
    // -, - and stage. The dashes hold the places, so a choice and a topic with the same id do not
    // look alike.
    const EditorRecord& selected = record();
    const auto source = selected.choiceSource;
    return fmt::format("{}\n{}\n{}\n{}\n{}\n{}", selected.questId,
                       selected.stageIndex ? formatNumber(*selected.stageIndex) : "-",
                       !source             ? "-"
                       : source->isOffer() ? "offer"
                                           : formatNumber(*source->stage),
                       selected.choiceId.value_or("-"), selected.topicId.value_or("-"),
                       selected.requirementOwner == RequirementOwner::Choice ? "choice" : "stage");
}

// All menus share one BoxKind and all lists another; the dialog's id tells the screens within a
// kind apart.
std::string Turn::placeOf(DialogId id) const {
    return std::to_string(game.config.customMenuIds.*id);
}

template <class Screen>
void Turn::showAgain(const Screen& screen) {
    notify("That box no longer shows what is there; here it is again");
    show(screen);
}

// The subject is checked before the text is made, because the text functions dereference it. A
// fallback is checked in its turn: choiceDetail may lead to choicesMenu, and that to questDetails,
// which needs no subject.
void Turn::show(const Menu& menu) {
    if (menu.hasSubject && !menu.hasSubject(*this)) return show(*menu.fallback);
    Strings labels = labelsOf(menu);
    const std::string text = menu.text(*this);
    game.shownBoxes.remember(staff.pid, BoxKind::QuestEditorMenu, {labels, selection()}, placeOf(menu.id));
    // The semicolon separates the buttons, so a label must not contain one.
    game.output.CustomMessageBox(staff.pid, game.config.customMenuIds.*menu.id, text, join(labels, ";"));
}

// An empty list opens no box and remembers nothing. It gives its notice and takes the whenEmpty
// step, if there is one.
void Turn::show(const List& list) {
    Lines lines = list.lines(*this);
    if (lines.empty()) {
        notify(list.emptyNotice);
        return go(list.whenEmpty);
    }
    BoxContent shown{.subject = selection()};
    Strings texts;
    for (Line& line : lines) {
        shown.lines.push_back(std::move(line.key));
        // A text of several lines would shift those after it, and the answer would name the wrong entry.
        texts.push_back(ClientText(line.text).line());
    }
    game.shownBoxes.remember(staff.pid, BoxKind::QuestEditorList, std::move(shown), placeOf(list.id));
    game.output.ListBox(staff.pid, game.config.customMenuIds.*list.id, list.title, join(texts, "\n"));
}

// All prompts share one dialog id, so this pointer alone tells which of them an answer belongs to.
// It stays valid because the prompts are constants that live as long as the program. A newer
// prompt replaces the older.
void Turn::show(const Prompt& prompt) {
    record().input = &prompt;
    game.output.InputDialog(staff.pid, game.config.customMenuIds.questEditorInput, prompt.label, prompt.note);
}

// Without a quest a screen is either answered all the same, replaced by the main menu, or left
// without any reaction.
bool Turn::admitsAnswer(WithoutQuest rule) {
    if (rule == WithoutQuest::Taken || hasQuest()) return true;
    if (rule == WithoutQuest::OpensMainMenu) show(mainMenu);
    return false;
}

// admitsAnswer has to come before hasSubject, since the subject checks read the quest and would
// dereference null without one.
void Turn::answer(const Menu& menu, std::optional<std::size_t> button) {
    const ShownBoxes::Pick pick = game.shownBoxes.take(staff.pid, BoxKind::QuestEditorMenu, button,
                                                       {labelsOf(menu), selection()}, placeOf(menu.id));
    if (!admitsAnswer(menu.withoutQuest)) return;
    if (menu.actsOnSubject && !menu.hasSubject(*this)) return show(*menu.fallback);
    if (pick.verdict == ShownBoxes::Verdict::Changed) return showAgain(menu);
    if (pick) go(menu.buttons.begin()[pick.line].step);
}

void Turn::answer(const List& list, std::optional<std::size_t> line) {
    // Built from the keys, just as show(const List&) builds it, so the two contents can be
    // compared.
    const auto now = [&] {
        BoxContent content{.subject = selection()};
        for (Line& entry : list.lines(*this)) content.lines.push_back(std::move(entry.key));
        return content;
    };
    // The lines of most lists read the quest. Without one, an empty content is handed over and
    // admitsAnswer then decides.
    const bool isAnswerable = list.withoutQuest == WithoutQuest::Taken || hasQuest();
    const ShownBoxes::Pick pick = game.shownBoxes.take(staff.pid, BoxKind::QuestEditorList, line,
                                                       isAnswerable ? now() : BoxContent(), placeOf(list.id));
    if (!admitsAnswer(list.withoutQuest)) return;
    if (pick.verdict == ShownBoxes::Verdict::Changed) return showAgain(list);
    // The then step is taken whether or not a line was picked. Lists whose pick opens the next
    // screen itself leave it unset.
    if (pick) list.pick(*this, pick.line);
    go(list.then);
}

// The prompt is cleared before its function runs, so a second answer to the same dialog finds none
// and only leads back to the quest or the main menu.
void Turn::answerPrompt(const std::string& typed) {
    const Prompt* prompt = std::exchange(record().input, nullptr);
    if (!prompt) return show(hasQuest() ? questDetails : mainMenu);
    if (!admitsAnswer(prompt->withoutQuest)) return;
    prompt->accept(*this, typed);
    go(prompt->then);
}

EditorRecord& Turn::record() {
    return system.edits.editorState(staff.pid);
}

bool Turn::hasQuest() {
    return system.edits.getCurrentQuest(staff.pid) != nullptr;
}

// Needs hasQuest; without a quest this dereferences null.
Quest& Turn::quest() {
    return *system.edits.getCurrentQuest(staff.pid);
}

Stage* Turn::stage() {
    return findStage(quest(), record().stageIndex);
}

Choices* Turn::choices() {
    const auto source = record().choiceSource;
    return source ? findChoices(quest(), *source) : nullptr;
}

// Needs both a source and an id, and looks the id up in that source's list alone. Null if either
// is unset or the choice is gone.
Choice* Turn::choice() {
    Choices* listed = choices();
    const std::optional<std::string>& id = record().choiceId;
    return listed && id ? findChoice(*listed, *id) : nullptr;
}

// Called after the quest has been changed. A failure is told to the staff member here, so callers
// need not report it.
bool Turn::save(std::string_view action) {
    const Outcome saved = system.edits.markEdited(staff, quest(), action);
    notifyIfFailed(saved);
    return saved.ok;
}

void Turn::saveAndSync(std::string_view action) {
    // A save that failed has changed nothing.
    if (save(action)) system.runtime.SyncAll();
}

void Turn::notify(std::string_view notice) {
    send(staff, notice);
}

void Turn::notifyIfFailed(const Outcome& outcome) {
    if (!outcome) notify(outcome.reason);
}

void Turn::inform(std::string_view text) {
    system.playerViews.showText(staff, text);
}

// With three lines and a limit of two the text is "Count: 3", "1. a" and "2. b".
std::string preview(const Strings& lines, std::size_t most) {
    std::string text = fmt::format("Count: {}", lines.size());
    for (std::size_t i = 0; i < std::min(most, lines.size()); ++i) text += fmt::format("\n{}. {}", i + 1, lines[i]);
    return text;
}

// Returns a view of one of its arguments, so a temporary passed in must be copied or formatted
// within the same statement.
std::string_view orElse(std::string_view text, std::string_view placeholder) {
    return text.empty() ? placeholder : text;
}

bool hasStage(Turn& turn) {
    return turn.stage() != nullptr;
}

}  // namespace box

void BoxEditor::showMain(BasePlayer& staff) {
    box::Turn(game, system, staff).go(&box::mainMenu);
}

void BoxEditor::showQuestList(BasePlayer& staff) {
    box::Turn(game, system, staff).go(&box::questList);
}

// The rank is checked for each answer, as it may have changed since the box was opened.
void BoxEditor::onGuiAction(BasePlayer& player, int idGui, const std::string& data) {
    if (!player.IsModerator()) return;
    box::Turn turn(game, system, player);
    const box::Ids& ids = game.config.customMenuIds;
    for (const box::Menu* menu : box::menus) {
        if (idGui == ids.*menu->id) return turn.answer(*menu, answeredLine(data));
    }
    for (const box::List* list : box::lists) {
        if (idGui == ids.*list->id) return turn.answer(*list, answeredLine(data));
    }
    if (idGui == ids.questEditorInput) turn.answerPrompt(data);
}

}  // namespace drelkan::quests
