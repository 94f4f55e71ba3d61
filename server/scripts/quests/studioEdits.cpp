// The changes that Quest Studio can make to a definition. The comment on each gives its arguments. Limits and
// duplicate ids are left to validation, whose findings the window shows at once.
#include <fmt/format.h>

#include "lib/tableHelper.h"
#include "quests/edits.h"
#include "quests/lists.h"
#include "quests/requirements.h"
#include "quests/rewards.h"
#include "quests/studio.h"
#include "quests/text.h"

namespace drelkan::quests {
namespace {

// The arguments of these two begin with a scope and a stage.

ChoiceSource addressedSource(const Arguments& arguments) {
    // These are the scopes that Projection sends: "offer" for the offer's choices and
    // "offerChoice" for the requirements of one. An empty source stands for the offer.
    const std::string scope = arguments.text(1);
    if (scope == "offer" || scope == "offerChoice") return {};
    // A missing or unreadable number becomes stage 0. Left empty, it would mean the offer, and the
    // command would change the wrong list.
    return {arguments.number(2).value_or(0)};
}

// Finds the list in three ways: a stage's own, that of a choice of a stage, or that of a choice of
// the offer. Null means that the stage or choice does not exist. The pointer leads into the quest,
// so it must not be used after stages or choices were added or removed.
Requirements* addressedRequirements(Quest& quest, const Arguments& arguments) {
    const ChoiceSource source = addressedSource(arguments);
    if (arguments.text(1) == "stage") {
        Stage* stage = findStage(quest, source.stage);
        return stage ? &stage->requirements : nullptr;
    }
    Choices* choices = findChoices(quest, source);
    Choice* choice = choices ? findChoice(*choices, arguments.text(3)) : nullptr;
    return choice ? &choice->requirements : nullptr;
}

template <typename Entry>
bool erasePosition(std::vector<Entry>& list, std::string_view position) {
    // Positions count from 1, so "1" erases index 0. Text that is no number becomes 0 and is
    // refused like a position below 1, and the result of eraseAt covers a position past the end.
    const int number = parseInteger(position).value_or(0);
    return number >= 1 && eraseAt(&list, number - 1);
}

template <typename Entry>
void eraseId(std::vector<Entry>& list, std::string_view id) {
    // Erases every entry with that id, so duplicates go together, and an unknown id changes
    // nothing. Only the wanted id is normalized; the stored ones are compared as they are.
    std::erase_if(list, [wanted = normalizeId(id)](const Entry& entry) { return entry.id == wanted; });
}

// The entry that has the old id, or else a new one at the end.
template <typename Entry>
Entry& findOrAppend(std::vector<Entry>& list, std::string_view oldId) {
    const std::string wanted = normalizeId(oldId);
    // An old id that is no longer in the list also leads to a new entry, so saving a topic that
    // somebody else has deleted adds it again. The reference holds only until the list changes.
    Entry* found = wanted.empty() ? nullptr : findBy(list, &Entry::id, wanted);
    return found ? *found : list.emplace_back();
}

// Name, progress mode, the giver's refId, cell and uniqueIndex, initial stage.
Outcome setOverview(Quest& quest, const Arguments& arguments) {
    // The only refusal comes before the first assignment, so a refused overview leaves the quest
    // as it was.
    if (trim(arguments.text(1)).empty()) return Outcome::failure("Quest name cannot be empty");
    quest.name = arguments.text(1);
    // An unknown mode is not refused but becomes "personal".
    quest.progressMode = validProgressMode(arguments.text(2)) ? arguments.text(2) : "personal";
    quest.giver.refId = arguments.text(3);
    quest.giver.cell = arguments.text(4);
    const std::string uniqueIndex = trim(arguments.text(5));
    // An empty field clears the index altogether instead of storing an empty text.
    quest.giver.uniqueIndex = uniqueIndex.empty() ? std::nullopt : std::optional(uniqueIndex);
    // A number without a stage is passed over and the former initial stage stays.
    if (const Stage* initial = findStage(quest, arguments.number(6))) quest.initialStage = initial->index;
    return {};
}

// Old id, id, text, enabled.
Outcome upsertTopic(Quest& quest, const Arguments& arguments) {
    const std::string id = normalizeId(arguments.text(2));
    // This has to come before findOrAppend, which may add an entry at once: a later refusal would
    // leave an empty topic behind.
    if (!validId(id) || trim(arguments.text(3)).empty()) return Outcome::failure("Topic id/text is invalid");
    Topic& topic = findOrAppend(quest.topics, arguments.text(1));
    topic.id = id;
    topic.text = arguments.text(3);
    // Only the exact text "false" switches the topic off, so a missing argument leaves it on.
    topic.enabled = arguments.text(4) != "false";
    return {};
}

// Id.
Outcome deleteTopic(Quest& quest, const Arguments& arguments) {
    // An id that is not there is no error, so deleting the same topic twice succeeds both times.
    eraseId(quest.topics, arguments.text(1));
    return {};
}

// Dialogue.
Outcome setOffer(Quest& quest, const Arguments& arguments) {
    // A quest without an offer gets one here, even when the dialogue is empty.
    ensureOffer(quest).dialogue = arguments.text(1);
    return {};
}

// Scope, stage, old id, id, action, target stage, text.
Outcome upsertChoice(Quest& quest, const Arguments& arguments) {
    const std::string id = normalizeId(arguments.text(4));
    // All values are checked before ensureChoices and findOrAppend, since both may add to the
    // quest.
    if (!validId(id) || arguments.text(7).empty() || !validChoiceAction(arguments.text(5))) {
        return Outcome::failure("Choice id/text/action is invalid");
    }
    Choices* choices = ensureChoices(quest, addressedSource(arguments));
    if (!choices) return Outcome::failure("Choice stage not found");
    Choice& choice = findOrAppend(*choices, arguments.text(3));
    choice.id = id;
    choice.action = arguments.text(5);
    // An argument that is no number leaves the choice without a target stage, which differs from a
    // target of 0.
    choice.targetStage = arguments.number(6);
    choice.text = arguments.text(7);
    return {};
}

// Scope, stage, id. It is never refused, and like every accepted edit of the offer it makes one that is missing.
Outcome deleteChoice(Quest& quest, const Arguments& arguments) {
    if (Choices* choices = ensureChoices(quest, addressedSource(arguments))) eraseId(*choices, arguments.text(3));
    return {};
}

// Old index, index, journal, dialogue, initial, complete, fail.
Outcome upsertStage(Quest& quest, const Arguments& arguments) {
    const auto index = arguments.number(2);
    if (!index) return Outcome::failure("Stage index must be numeric");
    // The window sends 0 for a new stage, so a stage 0 cannot be given another number.
    const StageIndex oldIndex = arguments.number(1).value_or(0);
    Stage* old = oldIndex != 0 ? findStage(quest, oldIndex) : nullptr;
    Stage* existing = findStage(quest, index);
    // Old 10 with new 20 is refused when another stage has 20. Old 10 with new 10 finds the same
    // stage twice and passes. With old 0 there is nothing to renumber, so a stage 20 that exists
    // is edited in place.
    if (old && existing && old != existing) {
        return Outcome::failure("Another stage already uses index " + formatNumber(*index));
    }

    // `old` is used again on the next line, so renumbering must leave the stage where it is in
    // memory.
    if (old) renumberStage(quest, *old, *index);
    // An old number that is not found counts as none, so the stage with the new number is taken,
    // or one is added if there is none.
    Stage& stage = old ? *old : existing ? *existing : addStage(quest, *index, false);
    stage.journal = arguments.text(3);
    stage.dialogue = arguments.text(4);
    // The mark can only be set here. To take it from a stage, another one has to be made the
    // initial stage.
    if (arguments.text(5) == "1") quest.initialStage = *index;
    stage.complete = arguments.text(6) == "1";
    // Complete wins: when both arguments are "1", the stage is complete and not failed.
    stage.fail = !stage.complete && arguments.text(7) == "1";
    return {};
}

// Index.
Outcome deleteStage(Quest& quest, const Arguments& arguments) {
    const auto index = arguments.number(1);
    if (!index) return Outcome::failure("Invalid stage");
    // Any number is accepted here, whether or not a stage has it.
    purgeStage(quest, *index);
    return {};
}

// Stage, target stage.
template <bool isAllowed>
Outcome setTransition(Quest& quest, const Arguments& arguments) {
    Stage* stage = findStage(quest, arguments.number(1));
    const Stage* target = findStage(quest, arguments.number(2));
    // Both stages have to exist, for taking a transition away as well as for adding one.
    if (!stage || !target) return Outcome::failure("Transition target does not exist");
    if (isAllowed) {
        // Adding the same transition twice leaves one entry, and the removal below erases every
        // copy.
        tableHelper::insertValueIfMissing(stage->next, target->index);
    } else {
        std::erase(stage->next, target->index);
    }
    return {};
}

// Scope, stage, choice, type, operator, value, reference.
Outcome addRequirement(Quest& quest, const Arguments& arguments) {
    Requirements* list = addressedRequirements(quest, arguments);
    const RequirementKind* kind = findRequirementKind(arguments.text(4));
    if (!list || !kind) return Outcome::failure("Requirement target/type is invalid");
    // The operator falls back on ">=" when it is not given. The reference and the value are passed
    // on as optional, so makeRequirement can tell a missing one from an empty one.
    list->push_back(makeRequirement(*kind, {.reference = arguments.given(7),
                                            .comparison = arguments.given(5).value_or(">="),
                                            .value = arguments.given(6)}));
    return {};
}

// The window counts from 1.
std::optional<std::size_t> listedLine(std::string_view position) {
    const int number = parseInteger(position).value_or(0);
    return number >= 1 ? std::optional(static_cast<std::size_t>(number - 1)) : std::nullopt;
}

ListedEntry listedRequirement(Quest& quest, const Arguments& arguments) {
    const Requirements* list = addressedRequirements(quest, arguments);
    // Built by the same function as in Projection::requirements, since the entry is looked up
    // under that very text. If the two calls differed, no delete would find its list.
    return {studioRequirementsPlace(quest, arguments.text(1), addressedSource(arguments).stage.value_or(0),
                                    arguments.text(3)),
            list ? studioEntries(*list) : BoxContent(), listedLine(arguments.text(4)), "Requirement not found"};
}

ListedEntry listedReward(Quest& quest, const Arguments& arguments) {
    const Stage* stage = findStage(quest, arguments.number(1));
    return {studioRewardsPlace(quest, arguments.number(1).value_or(0)),
            stage ? studioEntries(stage->rewards) : BoxContent(), listedLine(arguments.text(2)), "Reward not found"};
}

// Scope, stage, choice, position.
Outcome deleteRequirement(Quest& quest, const Arguments& arguments) {
    Requirements* list = addressedRequirements(quest, arguments);
    // The position is checked again here, although runOnQuest has compared the entry with the
    // picture before it calls this.
    return list && erasePosition(*list, arguments.text(4)) ? Outcome() : Outcome::failure("Requirement not found");
}

// Stage, type, two values.
Outcome addReward(Quest& quest, const Arguments& arguments) {
    Stage* stage = findStage(quest, arguments.number(1));
    const RewardKind* kind = findRewardKind(arguments.text(2));
    // Checked before anything is added, so an unknown type leaves the rewards alone.
    if (!stage || !kind) return Outcome::failure("Reward target/type is invalid");
    stage->rewards.push_back(makeReward(*kind, arguments.given(3), arguments.given(4), RewardFields::KeyAndValue));
    return {};
}

// Stage, position.
Outcome deleteReward(Quest& quest, const Arguments& arguments) {
    Stage* stage = findStage(quest, arguments.number(1));
    return stage && erasePosition(stage->rewards, arguments.text(2)) ? Outcome() : Outcome::failure("Reward not found");
}

// Each row gives the command, the text for the audit trail and the function that applies it. A
// command that names an entry by position also needs the fourth member, as runOnQuest otherwise
// applies it without comparing the entry with the last picture. Each command must appear once,
// because findStudioEdit looks for a single match.
constexpr StudioEdit studioEdits[] = {
    {"overview", "overview updated", setOverview},
    {"topic_upsert", "topic updated", upsertTopic},
    {"topic_delete", "topic deleted", deleteTopic},
    {"offer", "offer dialogue updated", setOffer},
    {"choice_upsert", "choice updated", upsertChoice},
    {"choice_delete", "choice deleted", deleteChoice},
    {"stage_upsert", "stage updated", upsertStage},
    {"stage_delete", "stage deleted", deleteStage},
    {"next_add", "transition updated", setTransition<true>},
    {"next_delete", "transition updated", setTransition<false>},
    {"require_add", "requirement added", addRequirement},
    {"require_delete", "requirement deleted", deleteRequirement, listedRequirement},
    {"reward_add", "reward added", addReward},
    {"reward_delete", "reward deleted", deleteReward, listedReward},
};

}  // namespace

std::string studioRequirementsPlace(const Quest& quest, std::string_view scope, StageIndex stage,
                                    std::string_view choiceId) {
    // The scopes as the commands read them: a stage's own list, or that of a choice of the offer or of a stage.
    if (scope == "stage") return fmt::format("requirements\n{}\nstage {}", quest.id, formatNumber(stage));
    const bool isOffer = scope == "offer" || scope == "offerChoice";
    // The offer is written as a word instead of a number, so it is not mixed up with a stage 0.
    return fmt::format("requirements\n{}\n{}\n{}", quest.id, isOffer ? "offer" : "stage " + formatNumber(stage),
                       normalizeId(choiceId));
}

std::string studioRewardsPlace(const Quest& quest, StageIndex stage) {
    // The first word keeps this place apart from the requirements of the same stage, whose text is
    // otherwise the same.
    return fmt::format("rewards\n{}\nstage {}", quest.id, formatNumber(stage));
}

BoxContent studioEntries(const Requirements& list) {
    BoxContent entries;
    // The stored form is compared and not the short line that the window shows, so a change inside
    // a group counts even though the window does not show its members.
    for (const Requirement& entry : list) entries.lines.push_back(storedFormOf(entry));
    return entries;
}

BoxContent studioEntries(const std::vector<Reward>& list) {
    BoxContent entries;
    for (const Reward& entry : list) entries.lines.push_back(storedFormOf(entry));
    return entries;
}

const StudioEdit* findStudioEdit(std::string_view command) {
    // The pointer leads into a constant table that lasts as long as the program, so it can be
    // kept.
    return findBy(studioEdits, &StudioEdit::command, command);
}

}  // namespace drelkan::quests
