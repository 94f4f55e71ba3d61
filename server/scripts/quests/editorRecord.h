// Where each staff member is in the editors. Quest Studio, the message-box editor and the giver picker share it, and
// it ends with the connection. A selection is an id, so another's edit may leave it naming nothing, but never another
// element.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lib/utils.h"
#include "quests/quest.h"

namespace drelkan::quests {

namespace box {
struct Prompt;
}

// Whose answers: those of a stage or, without one, those of the offer.
struct ChoiceSource {
    std::optional<StageIndex> stage;

    bool isOffer() const { return !stage; }
};

enum class RequirementOwner { Stage, Choice };

struct EditorRecord {
    std::string questId;
    // The next object that the staff member activates becomes the quest's giver.
    bool pickGiver = false;

    // The message-box editor's own. What each line of its boxes stood for is kept with the server's other boxes.
    const box::Prompt* input = nullptr;
    std::optional<std::string> topicId;
    std::optional<ChoiceSource> choiceSource;
    std::optional<std::string> choiceId;
    std::optional<StageIndex> stageIndex;
    RequirementOwner requirementOwner = RequirementOwner::Stage;
};

}  // namespace drelkan::quests
