#include "quests/dialogueToken.h"

#include "quests/text.h"

namespace drelkan::quests {
namespace {

bool hasTokenPrefix(std::string_view text) {
    return text.starts_with(QUEST_TOPIC_PREFIX) || text.starts_with(QUEST_CHOICE_PREFIX);
}

// A client may send two tokens joined by a bar, of which the first counts.
std::string_view normalizeQuestWireToken(std::string_view text) {
    const std::size_t bar = text.find('|');
    return bar != std::string_view::npos && hasTokenPrefix(text.substr(bar + 1)) ? text.substr(0, bar) : text;
}

// Removes the id before the next colon, and the colon.
std::optional<std::string> takeId(std::string_view& body) {
    const std::size_t colon = body.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string id = normalizeId(body.substr(0, colon));
    body.remove_prefix(colon + 1);
    return id;
}

}  // namespace

std::optional<DialogueToken> parseDialogueToken(std::string_view topic) {
    if (!hasTokenPrefix(topic)) return std::nullopt;
    const bool isChoice = topic.starts_with(QUEST_CHOICE_PREFIX);
    std::string_view body = normalizeQuestWireToken(topic);
    body.remove_prefix((isChoice ? QUEST_CHOICE_PREFIX : QUEST_TOPIC_PREFIX).size());

    const auto questId = takeId(body);
    if (!questId) return std::nullopt;
    if (!isChoice) return DialogueToken{*questId, normalizeId(body), std::nullopt};
    const auto topicId = takeId(body);
    if (!topicId) return std::nullopt;
    return DialogueToken{*questId, *topicId, normalizeId(body)};
}

}  // namespace drelkan::quests
