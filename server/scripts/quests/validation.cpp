/*
 * Checks one quest definition and collects the problems it meets instead of stopping at the first.
 * ValidateQuest builds a Validator that walks the overview fields, the topics, the offer, the
 * stages and last the transitions, adding texts to one shared result in which errors and warnings
 * stay apart. Choices go through the same checks in the offer as in a stage, and a context string
 * grows on the way down, so that a message from deep inside the quest tells where it applies.
 * validationReport then turns the result into text.
 */
#include "quests/validation.h"

#include <fmt/format.h>

#include <set>

#include "quests/quest.h"
#include "quests/requirements.h"
#include "quests/rewards.h"
#include "quests/text.h"

namespace drelkan::quests {
namespace {

constexpr StageIndex highestStageIndex = 100000;

std::string nameOf(const Stage& stage) {
    return "Stage " + formatNumber(stage.index);
}

// A `context` names the part of the quest that an error begins with.
class Validator {
public:
    Validator(const Quest& quest, const Config& config) : quest(quest), config(config) {}

    // Callable only on an expiring validator, because the result is moved out at the end and a
    // second run would start from what was left.
    Validation run() && {
        checkOverview();
        checkTopics();
        if (quest.offer) {
            if (quest.offer->dialogue.empty()) result.warnings.push_back("Quest offer has no dialogue text");
            // Null in place of a stage: the offer has no list of next stages, so a target here
            // need only exist.
            checkChoices(quest.offer->choices, "Quest offer", nullptr);
        }
        checkStages();
        checkTransitions();
        return std::move(result);
    }

private:
    void error(std::string text) { result.errors.push_back(std::move(text)); }

    void checkOverview() {
        if (!validQuestId(quest.id)) error("Invalid quest id");
        if (quest.name.empty()) error("Quest name is empty");
        if (quest.author.empty()) error("Quest author is empty");
        if (!validProgressMode(quest.progressMode)) error("progressMode must be personal, party or server");
        if (quest.status != status::draft && quest.status != status::published && quest.status != status::disabled) {
            error("status must be draft, published or disabled");
        }
        if (quest.giver.refId.empty()) error("Quest giver refId is missing");
        if (quest.topics.empty()) error("Quest has no dialogue topic");
        if (quest.topics.size() > MAX_TOPICS) error("Too many topics");
        if (quest.stages.empty()) error("Quest has no stages");
        if (quest.stages.size() > MAX_STAGES) error("Too many stages");
    }

    void checkTopics() {
        // Holds views into the topics' own ids, so the topics must not change during the walk.
        // With ids a, b, a the third insert fails and is reported.
        std::set<std::string_view> seen;
        for (const Topic& topic : quest.topics) {
            if (!validId(topic.id)) error("Invalid topic id: " + topic.id);
            if (topic.text.empty()) error("Topic " + topic.id + " has empty text");
            if (!seen.insert(topic.id).second) error("Duplicate topic id: " + topic.id);
        }
    }

    void checkStages() {
        std::set<StageIndex> seen;
        for (const Stage& stage : quest.stages) {
            // An index out of range is not put into the set: two stages at 100001 give two range
            // errors and no duplicate error. Both 0 and 100000 are accepted.
            if (stage.index < 0 || stage.index > highestStageIndex) {
                error("Invalid stage index: " + formatNumber(stage.index));
            } else if (!seen.insert(stage.index).second) {
                error("Duplicate stage index: " + formatNumber(stage.index));
            }
            const std::string context = nameOf(stage);
            if (stage.journal.empty()) result.warnings.push_back(context + " has no journal text");
            if (stage.dialogue.empty()) result.warnings.push_back(context + " has no dialogue text");
            checkRequirements(stage.requirements, context, 0);
            checkChoices(stage.choices, context, &stage);
            for (const Reward& reward : stage.rewards) checkReward(reward, context);
        }
    }

    void checkTransitions() {
        if (!findStage(quest, quest.initialStage)) error("initialStage does not exist");
        for (const Stage& stage : quest.stages) {
            for (const StageIndex target : stage.next) {
                if (!findStage(quest, target))
                    error(nameOf(stage) + " points to missing stage " + formatNumber(target));
            }
        }
    }

    void checkChoices(const Choices& choices, const std::string& context, const Stage* source) {
        std::set<std::string_view> seen;
        for (const Choice& choice : choices) {
            const std::string own = context + " choice " + choice.id;
            if (!validId(choice.id)) error(context + " has invalid choice id");
            if (choice.text.empty()) error(own + " has empty text");
            if (!seen.insert(choice.id).second) error(context + " has duplicate choice id " + choice.id);
            if (!validChoiceAction(choice.action)) error(own + " has invalid action " + choice.action);
            if (choice.action == action::advance) checkTarget(choice.targetStage, own, source);
            checkRequirements(choice.requirements, own, 0);
        }
    }

    // The tests run from absent to unknown to unlisted, so at most one is reported and the target
    // is dereferenced only once it is known to be set. A choice of stage 10 aimed at an existing
    // stage 30 fails if stage 10 may lead only to 20; the same choice in the offer passes.
    void checkTarget(std::optional<StageIndex> target, const std::string& context, const Stage* source) {
        if (!target) {
            error(context + " has no targetStage");
        } else if (!findStage(quest, target)) {
            error(context + " points to missing stage " + formatNumber(*target));
        } else if (source && !source->mayLeadTo(*target)) {
            error(context + " target is not listed in stage.next");
        }
    }

    void checkRequirements(const Requirements& nodes, const std::string& context, int depth) {
        for (const Requirement& node : nodes) checkRequirement(node, context, depth);
    }

    void checkRequirement(const Requirement& node, const std::string& context, int depth) {
        using Form = Requirement::Form;
        // Depth counts the groups around a node. With a limit of 2, a node inside three groups is
        // reported and its members are not visited, which bounds the recursion. A node that is not
        // a record goes on to the switch and gets its own message at whatever depth.
        if (node.form != Form::NotARecord && depth > maxRequirementDepth) {
            return error(fmt::format("{} nests requirements more than {} levels deep", context, maxRequirementDepth));
        }
        switch (node.form) {
            case Form::NotARecord: return error(context + " has a non-table requirement");
            case Form::AllWithoutList: return error(context + " has an all group that is not a list");
            case Form::All: return checkRequirements(node.members, context + " all", depth + 1);
            case Form::Any:
                // Reported here because walking an empty group adds no error of its own.
                if (node.members.empty()) error(context + " has an empty any group");
                return checkRequirements(node.members, context + " any", depth + 1);
            case Form::Not: return checkRequirements(node.members, context + " not", depth + 1);
            case Form::Leaf:
                if (const auto flaw = findFlaw(node)) error(context + " " + *flaw);
        }
    }

    void checkReward(const Reward& reward, const std::string& context) {
        if (const auto flaw = findFlaw(reward, config)) error(context + " " + *flaw);
        // The same reward gives a warning in an approved quest and an error in any other, so
        // approval alone can decide whether a definition has errors.
        if (!isAdminOnly(reward)) return;
        if (quest.isApproved()) {
            result.warnings.push_back(context + " uses Administrator-approved reward " + *reward.type);
        } else {
            error(fmt::format("{} uses Administrator-only reward {}; an administrator must publish this draft", context,
                              *reward.type));
        }
    }

    const Quest& quest;
    const Config& config;
    Validation result;
};

}  // namespace

Validation ValidateQuest(const Quest& quest, const Config& config) {
    return Validator(quest, config).run();
}

std::string validationReport(const Quest& quest, const Validation& validation) {
    // Each entry brings its own leading line break, so the report ends without one.
    std::string report = fmt::format("Validation for {}\nErrors: {}\nWarnings: {}", quest.id, validation.errors.size(),
                                     validation.warnings.size());
    for (const std::string& error : validation.errors) report += "\nERROR: " + error;
    for (const std::string& warning : validation.warnings) report += "\nWARN: " + warning;
    return report;
}

}  // namespace drelkan::quests
