// The message-box editor's main menu, and its screens about a quest as a whole.
#include <fmt/format.h>

#include "core/clientText.h"
#include "logic/game.h"
#include "player/base.h"
#include "quests/arguments.h"
#include "quests/boxScreens.h"
#include "quests/serverQuestSystem.h"
#include "quests/text.h"

namespace drelkan::quests::box {

// The main menu.

namespace {

std::string welcomeText(Turn&) {
    return "Drelkan Server Quest Editor\nDraft -> Validate -> Publish\nDefinitions are server-authoritative.";
}

// Passes the whole line on, so the id and the name are split by newQuest. The next screen depends
// on the outcome, which is why the prompt has no step of its own: a refusal ends with the notice.
void createQuest(Turn& turn, const std::string& typed) {
    const Outcome created = turn.system.edits.newQuest(turn.staff, typed);
    if (!created) return turn.notify(created.reason);
    turn.go(&questDetails);
}

const Prompt newQuestPrompt{
    .label = "New server quest",
    .note = "Enter: quest_id | Display name",
    .accept = createQuest,
    .withoutQuest = WithoutQuest::Taken,
};

// Clears the whole record, an armed giver picker included. This must come before go, because
// showing the prompt stores it in the same record and the reset would wipe it out.
void beginNewQuest(Turn& turn) {
    turn.record() = {};
    turn.go(&newQuestPrompt);
}

void showOwnQuests(Turn& turn) {
    turn.system.playerViews.showPlayerQuests(turn.staff);
}

void showOwnJournal(Turn& turn) {
    turn.system.playerViews.showJournal(turn.staff);
}

void showCommandHelp(Turn& turn) {
    turn.system.playerViews.showHelp(turn.staff);
}

// Lists the quests in the order of definitions.all(), and selectQuest uses the line as an index
// into the same sequence. The id is the key by which Turn::answer notices that the list has
// changed.
Lines questLines(Turn& turn) {
    Lines lines;
    for (const Quest* quest : turn.system.definitions.all()) {
        lines.push_back({fmt::format("[{}] {} ({})", quest->status, quest->name, quest->id), quest->id});
    }
    return lines;
}

// questDetails reads the quest without asking, so it is opened only once hasQuest confirms that
// the id leads to one.
void selectQuest(Turn& turn, std::size_t line) {
    turn.record().questId = turn.system.definitions.all()[line]->id;
    if (!turn.hasQuest()) return turn.notify("No quest selected");
    turn.go(&questDetails);
}

}  // namespace

const Menu mainMenu{
    .id = &Ids::questEditorMain,
    .text = welcomeText,
    .buttons = {{"Quests", &questList},
                {"New quest", beginNewQuest},
                {"My quests", showOwnQuests},
                {"Journal", showOwnJournal},
                {"Help", showCommandHelp},
                {"Close"}},
    .withoutQuest = WithoutQuest::Taken,
};

// Has no step for an empty list, so with no quests the staff member gets just the notice.
const List questList{
    .id = &Ids::questEditorList,
    .title = "Drelkan Server Quests",
    .lines = questLines,
    .pick = selectQuest,
    .emptyNotice = "No server quests yet",
    .withoutQuest = WithoutQuest::Taken,
};

// One quest.

namespace {

// A giver with all three parts reads "ring_seller @ Market [12-0]"; an absent cell or index is
// left out with its punctuation. The string is built at once because orElse returns a view that
// may point into a temporary.
std::string giverLine(const Giver& giver) {
    std::string line(orElse(ClientText(giver.refId).line(), "<not set>"));
    if (!giver.cell.empty()) line += " @ " + ClientText(giver.cell).line();
    if (giver.uniqueIndex) line += fmt::format(" [{}]", ClientText(*giver.uniqueIndex));
    return line;
}

// Validates anew whenever the menu is shown, so the counts follow the edits made since the last
// time.
std::string questSummary(Turn& turn) {
    const Quest& quest = turn.quest();
    const Validation validation = ValidateQuest(quest, turn.game.config);
    return fmt::format(
        "{}\n{}\n\nStatus: {}  v{}\nGiver: {}\nTopics: {}   Stages: {}\nValidation: {} error(s), {} warning(s)",
        ClientText(quest.name), ClientText(quest.id), quest.status, quest.version, giverLine(quest.giver),
        quest.topics.size(), quest.stages.size(), validation.errors.size(), validation.warnings.size());
}

// A blank name is refused, but one that passes is stored as typed. The prompt returns to
// questDetails in both cases.
void renameQuest(Turn& turn, const std::string& typed) {
    if (trim(typed).empty()) return turn.notify("Quest name cannot be empty");
    turn.quest().name = typed;
    turn.save("quest name changed");
}

const Prompt namePrompt{"Quest display name", "Enter new display name", renameQuest, &questDetails};

void showValidation(Turn& turn) {
    turn.inform(validationReport(turn.quest(), ValidateQuest(turn.quest(), turn.game.config)));
}

// Gives the text for the staff member in either case: the notice made from the validation, or the
// reason for a refusal.
std::string publish(Turn& turn) {
    const auto [result, reason, validation] =
        turn.system.edits.publish(turn.staff, turn.quest(), "published from editor v2");
    return result == Publication::Result::Published ? publishedNotice(turn.quest(), validation) : reason;
}

// The state read at the start picks the direction, and compared again at the end it tells whether
// anything happened. A draft whose publication is refused is unpublished both times, so nothing is
// synced. An answer to an outdated "Publish" does not get here as a "Disable", because the changed
// label makes Turn::answer show the menu again.
void publishOrDisable(Turn& turn) {
    const bool wasPublished = turn.quest().isPublished();
    if (wasPublished) {
        turn.notifyIfFailed(turn.system.edits.disable(turn.staff, turn.quest(), "disabled from editor v2"));
    } else {
        turn.notify(publish(turn));
    }
    // Neither a refusal nor a save that failed, and so was undone, has changed what the players may see.
    if (turn.quest().isPublished() != wasPublished) turn.system.runtime.SyncAll();
    turn.go(&questDetails);
}

// Discards the staff member's own progress in the quest and starts it anew by force.
void testOnSelf(Turn& turn) {
    Runtime& runtime = turn.system.runtime;
    // Asked before the reset, so a test that is not allowed leaves the progress as it was.
    if (const Outcome allowed = Edits::mayForce(turn.staff, turn.quest()); !allowed) {
        turn.notify(allowed.reason);
    } else {
        runtime.resetQuest(turn.staff, turn.quest());
        const Outcome started = runtime.StartQuest(turn.staff, turn.quest().id, {.force = true});
        turn.notify(started.reasonOr("Test state reset and quest started"));
        // Runs even if the start failed, since the reset has already changed this player's state.
        // The others are not affected and are not synced.
        runtime.SyncPlayer(turn.staff);
    }
    turn.go(&questDetails);
}

}  // namespace

const Menu questDetails{
    .id = &Ids::questEditorDetail,
    .text = questSummary,
    .buttons = {{"Name", &namePrompt},
                {"Giver", &giverEditor},
                {"Topics", &topicsMenu},
                {"Offer", &offerEditor},
                {"Stages", &stagesMenu},
                {"Validate", showValidation},
                {.label = "Publish", .step = publishOrDisable, .labelWhenPublished = "Disable"},
                {"Test me", testOnSelf},
                {"Back", &mainMenu}},
    .withoutQuest = WithoutQuest::OpensMainMenu,
};

// Its giver.

namespace {

// An empty cell is shown as "<any>", whereas an empty refId is shown as "<not set>".
std::string giverText(Turn& turn) {
    const Giver& giver = turn.quest().giver;
    return fmt::format(
        "Quest giver\n\nRefId: {}\nCell: {}\nUnique index: {}\n\n"
        "Pick in game captures the next object/NPC you activate.",
        orElse(ClientText(giver.refId).line(), "<not set>"), orElse(ClientText(giver.cell).line(), "<any>"),
        ClientText(giver.uniqueIndex.value_or("<not pinned>")));
}

// Replaces the giver as a whole. "ring_seller" alone sets the refId, empties the cell and removes
// the unique index, which belonged to the object chosen before. Empty input leaves a giver that is
// shown as "<not set>".
void setGiver(Turn& turn, const std::string& typed) {
    const Strings fields = splitPipe(typed);
    const Arguments parts(fields);
    Giver& giver = turn.quest().giver;
    giver.refId = parts.text(1);
    giver.cell = parts.text(2);
    giver.uniqueIndex.reset();
    turn.save("giver manually changed");
}

const Prompt giverPrompt{"Quest giver", "Enter: refId | Cell (cell may be empty)", setGiver, &questDetails};

// Sets a flag in the record and opens no further menu, because the staff member has to leave the
// editor to activate the NPC. Starting a new quest clears the flag with the rest of the record.
void armGiverPicker(Turn& turn) {
    turn.record().pickGiver = true;
    turn.notify("Giver picker armed. Close the editor and activate the NPC you want to use as quest giver.");
    turn.inform(
        "Pick giver in game\n\nActivate the desired NPC once. Drelkan will capture its refId, current cell and "
        "uniqueIndex for this quest.\n\nIf you activate the wrong object, use Pick giver again.");
}

// Keeps the refId and the cell, so the giver is still described but no longer pinned to one
// object.
void unpinGiver(Turn& turn) {
    turn.quest().giver.uniqueIndex.reset();
    turn.save("giver uniqueIndex cleared");
    turn.go(&giverEditor);
}

}  // namespace

const Menu giverEditor{
    .id = &Ids::questEditorGiver,
    .text = giverText,
    .buttons = {{"Manual", &giverPrompt},
                {"Pick in game", armGiverPicker},
                {"Clear uniqueIndex", unpinGiver},
                {"Back", &questDetails}},
};

}  // namespace drelkan::quests::box
