// The kinds of requirement: what each needs, how it is typed, and whether a player meets it. They are tested against
// the player's own stored record, whatever the sharing switches say.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quests/outcome.h"
#include "quests/quest.h"

namespace drelkan {
class BasePlayer;
struct Game;
}  // namespace drelkan

namespace drelkan::quests {

// What a leaf names, beside the operator and the value that it compares with.
enum class RequirementShape {
    // Nothing.
    Number,
    // Nothing, and the value is a name that may hold blanks.
    Name,
    // `refId`, with the value in `count`.
    Item,
    // `questId`.
    Quest,
    // `questId`, without an operator or a value.
    QuestOnly,
    // `key`.
    Variable,
    // `key`, or else `refId`.
    Stat,
    // One of the game's own quests: `questId`, or else `key`.
    GameQuest,
};

struct RequirementTest;

struct RequirementKind {
    std::string_view name;
    RequirementShape shape;
    // Of the dictionary's text that tells a player what is missing.
    std::string_view textKey;
    Outcome (*test)(const RequirementTest&);
    // The message-box editor takes only these.
    bool isBasic = false;
};

// Null for an unknown type. Letter case counts.
const RequirementKind* findRequirementKind(std::string_view type);

// What staff gave for a new requirement. A kind ignores what it has no use for.
struct TypedRequirement {
    std::optional<std::string> reference;
    std::optional<std::string> comparison;
    std::optional<std::string> value;
};
Requirement makeRequirement(const RequirementKind& kind, const TypedRequirement& typed);
// From the words after the type, which are `[reference] [operator value]` or a name. Nothing when the kind compares
// and the operator or the value is missing.
std::optional<Requirement> parseRequirement(const RequirementKind& kind, std::span<const std::string> words);
// What validation says of a leaf, to follow the name of its owner.
std::optional<std::string> findFlaw(const Requirement& leaf);

// As numbers when both read as one, else as texts. False for an unknown operator.
bool compareValues(const Value& left, std::string_view comparison, const Value& right);
// One leaf; a group is taken for a leaf too, and fails for its want of a type.
Outcome checkRequirement(Game& game, BasePlayer& player, const Requirement& leaf);
// Passes when every node does.
Outcome checkRequirementList(Game& game, BasePlayer& player, const Requirements& requirements);
// In the player's language.
std::string requirementText(Game& game, const BasePlayer& player, const Requirement& requirement);

inline constexpr const char* goldRefId = "gold_001";

// Of all stacks of that id, ignoring case.
double inventoryCount(const BasePlayer& player, std::string_view refId);
// Such a requirement may fail only because the stored inventory lags behind the client's.
bool requirementIsInventoryBased(const Requirement& requirement);
// Asks the client for its whole inventory. False when the host cannot.
bool requestInventoryResync(Game& game, const BasePlayer& player);

}  // namespace drelkan::quests
