// Where each staff member is in the editors. Quest Studio, the message-box editor and the giver picker share it, and
// it ends with the connection. A selection is an id or a position, so it may name nothing after another's edit.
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

    // The message-box editor's own. The lists say what each line of the last list box stood for; positions count from
    // 0.
    const box::Prompt* input = nullptr;
    Strings list;
    std::vector<std::size_t> topicList;
    std::optional<std::size_t> topicIndex;
    std::optional<ChoiceSource> choiceSource;
    std::optional<std::size_t> choiceIndex;
    std::vector<StageIndex> stageList;
    std::optional<StageIndex> stageIndex;
    RequirementOwner requirementOwner = RequirementOwner::Stage;
};

}  // namespace drelkan::quests
