// The message-box editor's screens about requirements and rewards. It lists and deletes every kind, but only the basic
// ones can be typed here and are spelled out in full.
#include <fmt/format.h>

#include "quests/arguments.h"
#include "quests/boxScreens.h"
#include "quests/requirements.h"
#include "quests/rewards.h"
#include "quests/text.h"

namespace drelkan::quests::box {
namespace {

// Limits the lines in the menus of requirements and rewards; the count above them is still that of
// the whole list, and the delete lists show every entry.
constexpr std::size_t entriesInMenu = 6;

// Tells an absent field, shown as "nil", from one that holds an empty text.
std::string shown(const std::optional<std::string>& field) {
    return field.value_or("nil");
}

}  // namespace

// Requirements, of a stage or of an answer.

namespace {

// Null for an unknown type and for a known one that is not basic. Formatting and typing both go
// through here, so what cannot be typed is also not spelled out.
const RequirementKind* basicRequirementKind(std::string_view type) {
    const RequirementKind* kind = findRequirementKind(type);
    return kind && kind->isBasic ? kind : nullptr;
}

// "level | >= | 5" comes back as "level >= 5", and an item has its refId after the type.
std::string formatRequirement(const Requirement& requirement) {
    if (requirement.form == Requirement::Form::NotARecord) return "<invalid requirement>";
    const std::string type = shown(requirement.type);
    const auto line = [&](const std::string& subject, const Value& value) {
        return fmt::format("{} {} {}", subject, shown(requirement.operator_), value.toString());
    };
    const RequirementKind* kind = basicRequirementKind(type);
    // Without a basic kind the entry is treated as a number: its type, operator and value are
    // shown, and fields such as refId or key are left out.
    switch (kind ? kind->shape : RequirementShape::Number) {
        case RequirementShape::Item:
            return line(type + " " + shown(requirement.refId), either(requirement.count, requirement.value));
        case RequirementShape::Quest: return line(type + " " + shown(requirement.questId), requirement.value);
        case RequirementShape::Variable: return line(type + " " + shown(requirement.key), requirement.value);
        default: return line(type, requirement.value);
    }
}

bool isAboutChoice(Turn& turn) {
    return turn.record().requirementOwner == RequirementOwner::Choice;
}

// Finds the list anew on each call, from the choice or the stage according to the recorded owner.
// Null if that owner is gone; hasRequirementOwner is the test for it.
Requirements* requirements(Turn& turn) {
    if (isAboutChoice(turn)) return turn.choice() ? &turn.choice()->requirements : nullptr;
    return hasStage(turn) ? &turn.stage()->requirements : nullptr;
}

bool hasRequirementOwner(Turn& turn) {
    return requirements(turn) != nullptr;
}

// A requirement has no id, so its whole stored form is the key. An entry that was edited in the
// meantime therefore no longer matches the list that was shown.
Lines requirementLines(Turn& turn) {
    return keyedLinesOf(requirements(turn), formatRequirement,
                        [](const Requirement& requirement) { return storedFormOf(requirement); });
}

std::string requirementsText(Turn& turn) {
    return "Requirements\n" + preview(linesOf(requirements(turn), formatRequirement), entriesInMenu);
}

// Nothing is added unless the kind is basic, the rest can be parsed and the owner still exists.
// The owner is checked here because prompt answers do not pass the menu's subject check.
void addRequirement(Turn& turn, const std::string& typed) {
    const Strings parts = splitPipe(typed);
    const RequirementKind* kind = basicRequirementKind(parts.front());
    // For "item | ring_ref | >= | 1" the first field has chosen the kind, and from(2) passes on
    // ring_ref, >= and 1. That is a view into parts, which must live until the parsing is done.
    const auto requirement = kind ? parseRequirement(*kind, Arguments(parts).from(2)) : std::nullopt;
    if (!requirement || !hasRequirementOwner(turn)) return turn.notify("Invalid requirement format");
    requirements(turn)->push_back(*requirement);
    turn.save("requirement added from editor v2");
}

// Saves only if eraseAt reports that an entry went. The list's own step then returns to the menu.
void deleteRequirement(Turn& turn, std::size_t line) {
    if (eraseAt(requirements(turn), line)) turn.saveAndSync("requirement deleted");
}

void returnFromRequirements(Turn& turn) {
    turn.go(isAboutChoice(turn) ? &choiceDetail : &stageDetail);
}

const Prompt requirementPrompt{"Add requirement", "Examples: level | >= | 5   OR   item | ring_ref | >= | 1",
                               addRequirement, &requirementsMenu};

}  // namespace

// The owner must be recorded before go, since requirementsMenu finds its subject by it.
void openRequirements(Turn& turn, RequirementOwner owner) {
    turn.record().requirementOwner = owner;
    turn.go(&requirementsMenu);
}

const Menu requirementsMenu{
    .id = &Ids::questEditorRequirements,
    .text = requirementsText,
    .buttons = {{"Add", &requirementPrompt}, {"Delete selected", &requirementList}, {"Back", returnFromRequirements}},
    .hasSubject = hasRequirementOwner,
    .fallback = &questDetails,
};

// Leads back to the menu after a deletion, and also when there is nothing to delete.
const List requirementList{
    .id = &Ids::questEditorRequirementList,
    .title = "Select requirement to delete",
    .lines = requirementLines,
    .pick = deleteRequirement,
    .emptyNotice = "No requirements",
    .whenEmpty = &requirementsMenu,
    .then = &requirementsMenu,
};

// A stage's rewards.

namespace {

// The counterpart of basicRequirementKind, with the same null for unknown types and for those
// beyond the basic tier.
const RewardKind* basicRewardKind(std::string_view type) {
    const RewardKind* kind = findRewardKind(type);
    return kind && kind->tier == RewardTier::Basic ? kind : nullptr;
}

// Gold of 250 reads "gold 250", and an item without a count "item potion_ref x1". A kind that is
// not basic is shown as an amount, without its other fields.
std::string formatReward(const Reward& reward) {
    if (!reward.stray.isNil()) return "<invalid reward>";
    const std::string type = shown(reward.type);
    const RewardKind* kind = basicRewardKind(type);
    switch (kind ? kind->shape : RewardShape::Amount) {
        case RewardShape::Item:
            return fmt::format("{} {} x{}", type, shown(reward.refId), toText(either(reward.count, 1)));
        case RewardShape::Text: return fmt::format("{}: {}", type, reward.text.value_or(""));
        default: return fmt::format("{} {}", type, toText(reward.amount));
    }
}

std::vector<Reward>* rewards(Turn& turn) {
    return hasStage(turn) ? &turn.stage()->rewards : nullptr;
}

// As with requirements, the stored form serves as the key for want of an id.
Lines rewardLines(Turn& turn) {
    return keyedLinesOf(rewards(turn), formatReward, [](const Reward& reward) { return storedFormOf(reward); });
}

// May dereference the stage because rewardsMenu has hasStage as its subject check.
std::string rewardsText(Turn& turn) {
    return fmt::format("Rewards / actions for stage #{}\n{}", formatNumber(turn.stage()->index),
                       preview(linesOf(rewards(turn), formatReward), entriesInMenu));
}

// Uses given instead of text, so makeReward can tell an absent field from an empty one: "item |
// potion_ref" passes no third value at all. The stage is checked before rewards is dereferenced,
// as it may have gone while the prompt was open.
void addReward(Turn& turn, const std::string& typed) {
    const Strings fields = splitPipe(typed);
    const Arguments parts(fields);
    const RewardKind* kind = basicRewardKind(parts.text(1));
    if (!kind || !hasStage(turn)) return turn.notify("Invalid reward format");
    rewards(turn)->push_back(makeReward(*kind, parts.given(2), parts.given(3)));
    turn.save("reward added from editor v2");
}

void deleteReward(Turn& turn, std::size_t line) {
    if (eraseAt(rewards(turn), line)) turn.saveAndSync("reward deleted");
}

const Prompt rewardPrompt{"Add reward/action", "Examples: gold | 250   OR   xp | 125   OR   item | potion_ref | 1",
                          addReward, &rewardsMenu};

}  // namespace

// Rewards belong to a stage alone, so Back needs no choice between owners, and a lost stage leads
// to the list of stages.
const Menu rewardsMenu{
    .id = &Ids::questEditorRewards,
    .text = rewardsText,
    .buttons = {{"Add", &rewardPrompt}, {"Delete selected", &rewardList}, {"Back", &stageDetail}},
    .hasSubject = hasStage,
    .fallback = &stagesMenu,
};

const List rewardList{
    .id = &Ids::questEditorRewardList,
    .title = "Select reward to delete",
    .lines = rewardLines,
    .pick = deleteReward,
    .emptyNotice = "No rewards",
    .whenEmpty = &rewardsMenu,
    .then = &rewardsMenu,
};

}  // namespace drelkan::quests::box
