// How a client says that a quest's topic or answer was clicked: by a token in place of the topic of a dialogue choice.
// A token is only a claim; its ids may be empty or name nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drelkan::quests {

inline constexpr std::string_view QUEST_TOPIC_PREFIX = "@DrelkQuest:";
inline constexpr std::string_view QUEST_CHOICE_PREFIX = "@DrelkQuestChoice:";

// The ids are normalised.
struct DialogueToken {
    std::string questId;
    std::string topicId;
    // Only for an answer.
    std::optional<std::string> choiceId;
};

// Nothing for one of the game's own topics.
std::optional<DialogueToken> parseDialogueToken(std::string_view topic);

}  // namespace drelkan::quests
