// The commands of Quest Studio.
#include "quests/studio.h"

#include "core/shownBoxes.h"
#include "logic/game.h"
#include "player/base.h"
#include "quests/definitions.h"
#include "quests/edits.h"
#include "quests/messages.h"
#include "quests/text.h"
#include "quests/transport.h"

namespace drelkan::quests {
namespace {

// With the change "topic updated" this gives "topic updated from Quest Studio". In runOnQuest the
// same text is both the audit entry and the notice.
std::string auditAction(std::string_view change) {
    return fmt::format("{} from Quest Studio", change);
}

}  // namespace

void Studio::handleQuestStudioCommand(const BasePlayer& staff, std::string_view data) {
    // The rank is tested for each command and not only when the window opens, so a moderator who
    // loses the rank loses the commands too.
    if (!staff.IsModerator()) return;
    const Strings fields = splitTabsDecoded(data);
    const Arguments line(fields);
    if (line.text(1) != "EDITOR_CMD") return;
    const std::string command = line.text(2);
    // Each `after` makes the numbering start again at 1. In EDITOR_CMD, topic_delete, quest,
    // topic, the quest is argument 1 here, and after the second shift in this method the topic is
    // argument 1 for the edit.
    const Arguments arguments = line.after(2);

    if (command == "select" || command == "refresh") return SyncEditor(staff, arguments.given(1));
    if (command == "new") return create(staff, arguments);
    if (command == "clone") return clone(staff, arguments);

    // The commands above work without an existing quest. From here on the first argument has to
    // name one.
    Quest* quest = definitions.find(arguments.text(1));
    if (!quest) return SyncEditor(staff, std::nullopt, "Unknown quest");
    // Only sets a flag and sends a message, so the window gets no new picture for it.
    if (command == "pick_giver") return armGiverPicker(staff, *quest);
    // Refusals come back as a notice too, so the window is redrawn after a failed command as well
    // and shows the state that really holds.
    const std::string notice = runOnQuest(staff, *quest, command, arguments.after(1));
    SyncEditor(staff, quest->id, notice);
}

void Studio::create(const BasePlayer& staff, const Arguments& arguments) {
    // newQuest takes its two values as one text, so `a` and `b` are passed as "a | b".
    const Outcome created = edits.newQuest(staff, arguments.text(1) + " | " + arguments.text(2));
    // No id is passed, so the picture shows the quest in the editor state. Both it and the notice
    // rely on newQuest having stored the draft's id there.
    SyncEditor(staff, std::nullopt, created ? "Created draft " + edits.editorState(staff.pid).questId : created.reason);
}

void Studio::clone(const BasePlayer& staff, const Arguments& arguments) {
    // Both ids are normalized first, so that the lookup, the selection and the notice use the same
    // spelling.
    const std::string sourceId = normalizeId(arguments.text(1));
    const std::string newId = normalizeId(arguments.text(2));
    const Outcome cloned = edits.cloneQuest(staff, sourceId, newId, arguments.text(3));
    if (cloned) return SyncEditor(staff, newId, fmt::format("Cloned {} -> {}", sourceId, newId));
    // After a refusal the window shows the source if there is one, or else keeps its selection.
    SyncEditor(staff, definitions.find(sourceId) ? std::optional(sourceId) : std::nullopt, cloned.reason);
}

void Studio::armGiverPicker(const BasePlayer& staff, const Quest& quest) {
    // Kept by the pid of the staff member, and dropped through dropEditorState when that pid
    // connects or disconnects.
    EditorRecord& record = edits.editorState(staff.pid);
    record.questId = quest.id;
    record.pickGiver = true;
    send(staff, "Giver picker armed. Activate the desired NPC once.");
}

std::string Studio::runOnQuest(const BasePlayer& staff, Quest& quest, const std::string& command,
                               const Arguments& arguments) {
    if (const StudioEdit* edit = findStudioEdit(command)) {
        // The comparison has to come before the edit, because a position says nothing about which
        // entry is meant. Once somebody deletes entry 1, the former entry 2 is at position 1, and
        // a command from an older picture would hit the wrong one.
        if (edit->listed) {
            const ListedEntry entry = edit->listed(quest, arguments);
            const ShownBoxes::Pick pick =
                game.shownBoxes.take(staff.pid, BoxKind::QuestStudioList, entry.line, entry.now, entry.place);
            // A changed list gets its own notice, and the other failures share the one that the
            // entry brings along.
            if (pick.verdict == ShownBoxes::Verdict::Changed) {
                return "That entry is no longer at that place; the list shows what is there now";
            }
            if (!pick) return std::string(entry.notFound);
        }
        // A refused edit returns before markEdited, so it leaves no trace in the audit trail.
        if (const Outcome applied = edit->apply(quest, arguments); !applied) return applied.reason;
        const std::string action = auditAction(edit->change);
        return edits.markEdited(staff, quest, action).reasonOr(action);
    }
    if (command == "validate") return validate(quest);
    if (command == "publish") return publish(staff, quest);
    if (command == "disable") return disable(staff, quest, "disabled", "Quest disabled");
    if (command == "delete") {
        // Moderators reach every other command, and this one asks for a higher rank on top.
        if (!staff.IsAdmin()) return "Administrator rank required";
        // Takes the same path as `disable` and differs from it only in the rank, the audit entry
        // and the notice.
        return disable(staff, quest, "soft-deleted", "Quest disabled (soft delete); file retained for recovery");
    }
    return "Unknown editor command: " + command;
}

std::string Studio::validate(const Quest& quest) {
    // The definition is checked anew, so the counts do not come from an earlier result.
    const Validation& validation = definitions.revalidate(quest);
    return fmt::format("Validation: {} error(s), {} warning(s)", validation.errors.size(), validation.warnings.size());
}

std::string Studio::publish(const BasePlayer& staff, Quest& quest) {
    using Result = Publication::Result;
    const Publication publication = edits.publish(staff, quest, auditAction("published"));
    // The window lists the stored errors, and a change of the settings may have outdated them.
    if (publication.result == Result::Invalid) definitions.revalidate(quest);
    return publication.result == Result::Published ? "Published " + quest.name : publication.reason;
}

std::string Studio::disable(const BasePlayer& staff, Quest& quest, std::string_view change, const std::string& notice) {
    return edits.disable(staff, quest, auditAction(change)).reasonOr(notice);
}

}  // namespace drelkan::quests
