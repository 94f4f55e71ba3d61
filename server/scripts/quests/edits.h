// The edit operations that the chat commands, Quest Studio and the message-box editor share. An editor checks the rank
// and its own input, changes the definition in memory, and ends with `markEdited`. A save keeps the `Quest` in place
// but not its parts: look stages, topics and answers up again after it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "host/ids.h"
#include "quests/editorRecord.h"
#include "quests/outcome.h"
#include "quests/quest.h"
#include "quests/validation.h"

namespace drelkan {
class BasePlayer;
struct Core;
}  // namespace drelkan

namespace drelkan::quests {

class Definitions;

// Changes in memory.

// Even an empty offer changes what players are shown, so ask for it only in an edit that has been accepted.
Offer& ensureOffer(Quest& quest);
// Null for a stage or an offer that does not exist.
Choices* findChoices(Quest& quest, ChoiceSource source);
// The same, but it makes the offer.
Choices* ensureChoices(Quest& quest, ChoiceSource source);
// Normalised. A target that is no number, such as "-", is none.
Choice makeChoice(std::string_view id, std::string_view action, std::string_view target, std::string_view text);

// Gives the topic of that id the text, or appends one.
Topic& putTopic(Quest& quest, std::string_view id, std::string_view text);

// An empty stage, which becomes the initial one if `firstIsInitial` and it is the only one.
Stage& addStage(Quest& quest, StageIndex index, bool firstIsInitial);
// The initial stage, transitions and answers follow it; requirements do not.
void renumberStage(Quest& quest, Stage& stage, StageIndex index);
// The first stage of that index and the transitions to it. If it was the initial one, the lowest takes that place.
void removeStage(Quest& quest, StageIndex index);
// As `removeStage`, for every stage of that index, and the answers that led there lose their target.
void purgeStage(Quest& quest, StageIndex index);

// How a publication ended.
struct Publication {
    enum class Result {
        Published,
        // The quest has rewards that only an administrator may approve, or its file could not be written.
        Refused,
        Invalid,
        // The settings keep publishing from moderators.
        NeedsAdministrator,
    };

    Result result;
    // Why not, unless it was published.
    std::string reason;
    Validation validation;
};

// Names the quest, and counts its warnings if it has any.
std::string publishedNotice(const Quest& quest, const Validation& validation);

// Changes that are saved. `action` goes into the audit trail, and a failure's reason is for the staff member to see.
class Edits {
public:
    Edits(Core& core, Definitions& definitions) : core(core), definitions(definitions) {}

    // Makes a draft from "id | name", and on success selects it in a fresh editor record.
    Outcome newQuest(const BasePlayer& staff, std::string_view idAndName);
    Outcome cloneQuest(const BasePlayer& staff, std::string_view sourceId, std::string_view newId,
                       std::string_view newName);
    // Raises the version, takes back publication and approval, and saves.
    Outcome markEdited(const BasePlayer& staff, Quest& quest, std::string_view action);
    Publication publish(const BasePlayer& staff, Quest& quest, std::string_view action);
    // Also the soft delete: nothing removes a definition or its file.
    Outcome disable(const BasePlayer& staff, Quest& quest, std::string_view action);

    bool canPublish(const BasePlayer& staff) const;
    // A forced start or advance skips validation, which is what keeps unapproved rewards from running.
    static Outcome mayForce(const BasePlayer& staff, const Quest& quest);

    // Made when missing.
    EditorRecord& editorState(Pid pid) { return editor[pid]; }
    // The selected quest, or null.
    Quest* getCurrentQuest(Pid pid);
    void dropEditorState(Pid pid) { editor.erase(pid); }

private:
    Outcome saveAsNew(const BasePlayer& staff, Quest quest, std::string_view action);
    Outcome saveNextVersion(const BasePlayer& staff, Quest& quest, std::string_view action);

    Core& core;
    Definitions& definitions;
    std::map<Pid, EditorRecord> editor;
};

}  // namespace drelkan::quests
