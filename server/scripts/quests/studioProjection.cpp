// The picture that Quest Studio shows: one line for each definition, and all the parts of the selected one.
#include "core/config.h"
#include "core/shownBoxes.h"
#include "logic/game.h"
#include "player/base.h"
#include "quests/definitions.h"
#include "quests/edits.h"
#include "quests/messages.h"
#include "quests/studio.h"
#include "quests/text.h"
#include "quests/transport.h"

namespace drelkan::quests {
namespace {

// A plain `false` would be sent as an empty field.
int flag(bool isSet) {
    return isSet ? 1 : 0;
}

class Projection {
public:
    Projection(Game& game, const BasePlayer& staff) : game(game), staff(staff) {}

    void line(std::string_view kind, std::initializer_list<Value> fields = {}) const {
        // Each line is sent at once and nothing is gathered, so the client is sent the lines in
        // the order of these calls.
        sendTransport(game, staff, transportLine(kind, fields));
    }

    void summary(const Quest& quest, bool isSelected) const {
        // Values that are absent are sent as empty text, so the fields behind them keep their
        // places. The offer's dialogue goes out only with the selected quest, which keeps the
        // lines of the others short.
        line("EDITOR_QUEST", {quest.id, quest.name, quest.status, quest.author, quest.progressMode, quest.version,
                              quest.giver.refId, quest.giver.cell, quest.giver.uniqueIndex.value_or(""),
                              quest.initialStage, isSelected && quest.offer ? quest.offer->dialogue : ""});
    }

    void details(const Quest& quest, const Validation& validation) const {
        for (const Topic& topic : quest.topics) {
            line("EDITOR_TOPIC", {quest.id, topic.id, topic.text, flag(topic.enabled)});
        }
        // The offer has no stage number, so 0 fills the field, and the scope tells it from a real
        // stage 0.
        if (quest.offer) choices(quest, "offer", 0, quest.offer->choices);
        for (const Stage& each : quest.stages) stage(quest, each);
        for (const std::string& error : validation.errors) line("EDITOR_VALID", {quest.id, "E", error});
        for (const std::string& warning : validation.warnings) line("EDITOR_VALID", {quest.id, "W", warning});
    }

private:
    void stage(const Quest& quest, const Stage& stage) const {
        line("EDITOR_STAGE",
             {quest.id, stage.index, stage.journal, stage.dialogue, flag(stage.complete), flag(stage.fail)});
        for (const StageIndex target : stage.next) line("EDITOR_NEXT", {quest.id, stage.index, target});
        requirements(quest, "stage", stage.index, "", stage.requirements);
        choices(quest, "stage", stage.index, stage.choices);
        remember(studioRewardsPlace(quest, stage.index), studioEntries(stage.rewards));
        // Positions start at 1 and follow the stored order, and listedLine turns them back into an
        // index. Sorting or skipping rewards here would make a delete hit another one.
        for (int position = 0; const Reward& reward : stage.rewards) {
            line("EDITOR_REWARD",
                 {quest.id, stage.index, ++position, reward.type.value_or(""), reward.amount, reward.refId.value_or(""),
                  reward.count, reward.key.value_or(""), reward.value, reward.text.value_or("")});
        }
    }

    void choices(const Quest& quest, const std::string& scope, StageIndex stage, const Choices& list) const {
        for (const Choice& choice : list) {
            // A flag goes ahead of the number because 0 can be a real stage: a target of 0 is sent
            // as 1 and 0, no target as 0 and 0.
            line("EDITOR_CHOICE", {quest.id, scope, stage, choice.id, choice.text, choice.action,
                                   flag(choice.targetStage.has_value()), choice.targetStage.value_or(0)});
            // Makes "offerChoice" or "stageChoice" out of the scope, which tells a choice's
            // requirements from the stage's own under plain "stage".
            requirements(quest, scope + "Choice", stage, choice.id, choice.requirements);
        }
    }

    // The window edits only the top level, so a group is one line without its members.
    void requirements(const Quest& quest, std::string_view scope, StageIndex stage, std::string_view choiceId,
                      const Requirements& list) const {
        remember(studioRequirementsPlace(quest, scope, stage, choiceId), studioEntries(list));
        // The whole list is numbered, strays included, so that a position here means the same
        // entry as in the stored list.
        for (int position = 0; const Requirement& entry : list) {
            line("EDITOR_REQ", {quest.id, scope, stage, choiceId, ++position, entry.type.value_or(""),
                                entry.operatorOrDefault(), either(entry.count, entry.value), entry.refId.value_or(""),
                                entry.questId.value_or(""), entry.key.value_or("")});
        }
    }

    // Its deletes name an entry by its place in this picture.
    void remember(std::string place, BoxContent entries) const {
        // An empty list has no entry that a delete could name, so nothing is kept for it.
        if (!entries.lines.empty()) game.shownBoxes.remember(staff.pid, BoxKind::QuestStudioList, entries, place);
    }

    Game& game;
    // Held by reference, so a Projection must not outlive the call that made it.
    const BasePlayer& staff;
};

}  // namespace

void Studio::SyncEditor(const BasePlayer& staff, const std::optional<std::string>& selectedId,
                        std::string_view notice) {
    // The conditions are tested here again, since other parts call this directly and not only
    // through a command. When one fails, nothing is sent.
    if (!game.config.serverQuests.enabled || !staff.IsLoggedIn() || !staff.IsModerator()) return;
    // The selection comes first, because the EDITOR_META line already carries its id.
    const Quest* selected = select(staff, selectedId);

    const Projection projection(game, staff);
    // Has to come before `details`, which remembers the lists of the new picture. Done later, it
    // would close those as well, and no delete could be matched.
    game.shownBoxes.closeAll(staff.pid, BoxKind::QuestStudioList);
    projection.line("EDITOR_CLEAR");
    projection.line("EDITOR_META",
                    {flag(edits.canPublish(staff)), flag(staff.IsAdmin()), selected ? selected->id : "", notice});
    // Comparing the addresses is enough, as both pointers come from the same definitions.
    for (const Quest* quest : definitions.all()) projection.summary(*quest, quest == selected);
    if (selected) projection.details(*selected, definitions.validationOf(*selected));
    projection.line("EDITOR_END");
}

const Quest* Studio::select(const BasePlayer& staff, const std::optional<std::string>& id) {
    EditorRecord& record = edits.editorState(staff.pid);
    // Without an id the stored selection is looked up. An id that is given but unknown does not
    // fall back on it: with `a` stored and an unknown `x` asked for, the first quest is shown.
    const Quest* quest = definitions.find(id.value_or(record.questId));
    if (const std::vector<Quest*> all = definitions.all(); !quest && !all.empty()) quest = all.front();
    // The quest that is really shown is stored, also after a fallback, so the next refresh without
    // an id stays on it. With no quests at all the selection is emptied.
    record.questId = quest ? quest->id : "";
    return quest;
}

}  // namespace drelkan::quests
