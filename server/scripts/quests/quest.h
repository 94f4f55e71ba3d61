// The definition of a quest, as its file holds it. A definition may be invalid, so the words that validation checks
// (status, action, the type of a requirement or reward) are texts, and unknown members are written back at every level.
#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/clock.h"
#include "lib/table.h"

namespace drelkan::quests {

inline constexpr int SCHEMA_VERSION = 1;
inline constexpr std::size_t MAX_AUDIT = 64;
inline constexpr std::size_t MAX_TOPICS = 64;
inline constexpr std::size_t MAX_STAGES = 256;
// Of groups of requirements, below the list that a stage or an answer holds.
inline constexpr int maxRequirementDepth = 8;

// Any number, since the editors take any. Write it with `formatNumber`.
using StageIndex = double;

namespace status {
inline constexpr std::string_view draft = "draft";
inline constexpr std::string_view published = "published";
inline constexpr std::string_view disabled = "disabled";
}  // namespace status

namespace action {
inline constexpr std::string_view none = "none";
inline constexpr std::string_view start = "start";
inline constexpr std::string_view advance = "advance";
}  // namespace action

bool validChoiceAction(std::string_view word);
bool validProgressMode(std::string_view word);

// A leaf that tests one thing, or a group of requirements.
struct Requirement {
    enum class Form { Leaf, All, Any, Not, AllWithoutList, NotARecord };

    std::optional<std::string> type;
    std::optional<std::string> operator_;
    Value value;
    Value count;
    std::optional<std::string> refId;
    std::optional<std::string> questId;
    std::optional<std::string> key;
    Table unknown;

    // No editor changes a group, so it is written back from `unknown`; these two are only read from it.
    Form form = Form::Leaf;
    std::vector<Requirement> members;
    // What the file holds in place of a record.
    Value stray;

    std::string operatorOrDefault() const { return operator_.value_or(">="); }
};
BOOST_DESCRIBE_STRUCT(Requirement, (), (type, operator_, value, count, refId, questId, key))

using Requirements = std::vector<Requirement>;

struct Reward {
    std::optional<std::string> type;
    Value amount;
    Value value;
    Value count;
    std::optional<std::string> refId;
    std::optional<std::string> key;
    std::optional<std::string> text;
    std::optional<std::string> questId;
    Value index;
    std::optional<std::string> cell;
    Value posX;
    Value posY;
    Value posZ;
    Value rotX;
    Value rotZ;
    // False: experience is not multiplied by the server's rate.
    Value scaled;
    Table unknown;

    // What the file holds in place of a record.
    Value stray;
};
BOOST_DESCRIBE_STRUCT(Reward, (),
                      (type, amount, value, count, refId, key, text, questId, index, cell, posX, posY, posZ, rotX, rotZ,
                       scaled))

// An answer that the player can give.
struct Choice {
    std::string id;
    std::string text;
    std::string action{action::none};
    std::optional<StageIndex> targetStage;
    Requirements requirements;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Choice, (), (id, text, action, targetStage, requirements))

using Choices = std::vector<Choice>;

struct Topic {
    std::string id;
    std::string text;
    bool enabled = true;
    bool green = true;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Topic, (), (id, text, enabled, green))

// What the giver says before the quest is started.
struct Offer {
    std::string dialogue;
    Choices choices;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Offer, (), (dialogue, choices))

struct Stage {
    StageIndex index = 0;
    std::string journal;
    std::string dialogue;
    Requirements requirements;
    std::vector<Reward> rewards;
    Choices choices;
    // Empty allows every stage.
    std::vector<StageIndex> next;
    bool complete = false;
    bool fail = false;
    Table unknown;

    bool mayLeadTo(StageIndex target) const;
};
BOOST_DESCRIBE_STRUCT(Stage, (), (index, journal, dialogue, requirements, rewards, choices, next, complete, fail))

struct Giver {
    std::string refId;
    // Empty for any cell.
    std::string cell;
    // Only shown to staff.
    std::optional<std::string> uniqueIndex;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Giver, (), (refId, cell, uniqueIndex))

struct Quest {
    int schemaVersion = SCHEMA_VERSION;
    std::string id;
    std::string name;
    std::string author;
    std::string status{status::draft};
    // Validated, but progress is personal in every mode.
    std::string progressMode = "personal";
    std::int64_t version = 1;
    Timestamp createdAt = 0;
    Timestamp updatedAt = 0;
    Giver giver;
    std::vector<Topic> topics;
    std::optional<Offer> offer;
    // By ascending index.
    std::vector<Stage> stages;
    StageIndex initialStage = 0;
    // Entries of `time`, `by` and `action`, oldest first. Only people read them.
    std::vector<Value> audit;
    std::string sourceLanguage = "RU";
    // By language code, the texts that take the place of the quest's own.
    Value translations;
    std::optional<bool> adminApprovedDangerousRewards;
    std::optional<bool> deleted;
    Table unknown;

    bool isPublished() const { return status == status::published; }
    bool isApproved() const { return adminApprovedDangerousRewards.value_or(false); }
};
BOOST_DESCRIBE_STRUCT(Quest, (),
                      (schemaVersion, id, name, author, status, progressMode, version, createdAt, updatedAt, giver,
                       topics, offer, stages, initialStage, audit, sourceLanguage, translations,
                       adminApprovedDangerousRewards, deleted))

// These give the first match, or null. They normalise the id that they are asked for.
const Stage* findStage(const Quest& quest, std::optional<StageIndex> index);
Stage* findStage(Quest& quest, std::optional<StageIndex> index);
const Topic* findTopic(const Quest& quest, std::string_view id);
Topic* findTopic(Quest& quest, std::string_view id);
const Choice* findChoice(const Choices& choices, std::string_view id);
Choice* findChoice(Choices& choices, std::string_view id);

// Trims the texts, normalises the ids and sorts the stages, so a pointer to a stage may mean another one afterwards.
void normalizeQuest(Quest& quest);
void normalizeChoice(Choice& choice);
void appendAudit(Quest& quest, Timestamp now, std::string_view actor, std::string_view action);
// A copy with each text that the block of translations has for it.
Quest translate(const Quest& quest, const Value& block);

// Normalised. Throws `JsonError` for a part of the wrong kind that has neither a default nor a validation error.
Quest decodeQuest(const Value& document, Timestamp now);
std::string encodeQuest(const Quest& quest);
// One entry as the file holds it, so that an editor can tell whether the entry at a place is still the one it showed.
std::string storedFormOf(const Requirement& requirement);
std::string storedFormOf(const Reward& reward);

}  // namespace drelkan::quests
