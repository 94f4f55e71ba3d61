/*
 * Changes quest definitions in memory and saves them through `Definitions`, which also finds them
 * and knows the ids in use. The free functions touch only the `Quest` they are given, so an edit
 * made with them has to end in a call that saves. `markEdited`, `publish` and `disable` go through
 * `saveNextVersion`, while a new quest and a clone go through `saveAsNew`. The state kept here is
 * the editor record of each staff member, by pid, and its quest id is looked up anew whenever the
 * current quest is asked for.
 */
#include "quests/edits.h"

#include <fmt/format.h>

#include <limits>

#include "core/config.h"
#include "core/core.h"
#include "player/base.h"
#include "quests/definitions.h"
#include "quests/rewards.h"
#include "quests/text.h"

namespace drelkan::quests {
namespace {

constexpr const char* approvalRequired =
    "Administrator approval is required for setServerVariable/setVanillaJournal rewards";

// Covers the answers of the offer as well as those of the stages. An answer without a target never
// equals `from`, so it stays without one.
void retargetChoices(Quest& quest, StageIndex from, std::optional<StageIndex> to) {
    const auto retarget = [&](Choices& choices) {
        for (Choice& choice : choices) {
            if (choice.targetStage == from) choice.targetStage = to;
        }
    };
    if (quest.offer) retarget(quest.offer->choices);
    for (Stage& stage : quest.stages) retarget(stage.choices);
}

void forgetStage(Quest& quest, StageIndex index) {
    for (Stage& stage : quest.stages) std::erase(stage.next, index);
    // Runs after the stage has left the list, since the first of those that remain takes its
    // place. With stages 10, 20 and 30 and 10 removed, that is 20; with none left it is 0.
    if (quest.initialStage == index) quest.initialStage = quest.stages.empty() ? 0 : quest.stages.front().index;
}

}  // namespace

Offer& ensureOffer(Quest& quest) {
    return quest.offer ? *quest.offer : quest.offer.emplace();
}

Choices* findChoices(Quest& quest, ChoiceSource source) {
    if (source.isOffer()) return quest.offer ? &quest.offer->choices : nullptr;
    Stage* stage = findStage(quest, source.stage);
    return stage ? &stage->choices : nullptr;
}

Choices* ensureChoices(Quest& quest, ChoiceSource source) {
    if (source.isOffer()) ensureOffer(quest);
    return findChoices(quest, source);
}

Choice makeChoice(std::string_view id, std::string_view action, std::string_view target, std::string_view text) {
    Choice choice{.id = std::string(id),
                  .text = std::string(text),
                  .action = std::string(action),
                  .targetStage = parseNumber(target)};
    normalizeChoice(choice);
    return choice;
}

Topic& putTopic(Quest& quest, std::string_view id, std::string_view text) {
    Topic* topic = findTopic(quest, id);
    // `findTopic` normalises the id for its search, but a new topic has to be stored under the
    // normalised form, or later searches would miss it.
    if (!topic) topic = &quest.topics.emplace_back(Topic{.id = normalizeId(id)});
    topic->text = text;
    return *topic;
}

Stage& addStage(Quest& quest, StageIndex index, bool firstIsInitial) {
    // The test for an empty list has to come before the append. The stage goes to the end whatever
    // its index; `normalizeQuest` does the sorting.
    if (firstIsInitial && quest.stages.empty()) quest.initialStage = index;
    return quest.stages.emplace_back(Stage{.index = index});
}

// With 10 becoming 15, a `next` of 10 and 20 turns into 15 and 20, and an answer that led to 10
// leads to 15. The old index is kept because the references are still found by it.
void renumberStage(Quest& quest, Stage& stage, StageIndex index) {
    const StageIndex old = std::exchange(stage.index, index);
    if (quest.initialStage == old) quest.initialStage = index;
    for (Stage& other : quest.stages) std::ranges::replace(other.next, old, index);
    retargetChoices(quest, old, index);
}

void removeStage(Quest& quest, StageIndex index) {
    const auto found = std::ranges::find(quest.stages, index, &Stage::index);
    if (found != quest.stages.end()) quest.stages.erase(found);
    forgetStage(quest, index);
}

void purgeStage(Quest& quest, StageIndex index) {
    std::erase_if(quest.stages, [&](const Stage& stage) { return stage.index == index; });
    forgetStage(quest, index);
    retargetChoices(quest, index, std::nullopt);
}

std::string publishedNotice(const Quest& quest, const Validation& validation) {
    const std::size_t warnings = validation.warnings.size();
    return "Published " + quest.name + (warnings == 0 ? "" : fmt::format(" with {} warning(s)", warnings));
}

Outcome Edits::newQuest(const BasePlayer& staff, std::string_view idAndName) {
    const Strings parts = splitPipe(idAndName);
    const std::string id = normalizeId(parts.front());
    if (!validQuestId(id)) return Outcome::failure("Use id like drelk_missing_ring");
    if (parts.size() < 2 || parts[1].empty()) return Outcome::failure("Quest name is required");
    if (definitions.isTaken(id)) return Outcome::failure("Quest already exists");

    Outcome saved = saveAsNew(staff, {.id = id, .name = parts[1]}, "created");
    // Replaces the whole record, so earlier selections and an armed giver pick are gone. After a
    // failed save the earlier record stays.
    if (saved) editor[staff.pid] = {.questId = id};
    return saved;
}

Outcome Edits::cloneQuest(const BasePlayer& staff, std::string_view sourceId, std::string_view newId,
                          std::string_view newName) {
    const Quest* source = definitions.find(sourceId);
    const std::string id = normalizeId(newId);
    if (!source || !validQuestId(id) || trim(newName).empty() || definitions.isTaken(id)) {
        return Outcome::failure("Clone failed: invalid or duplicate quest id");
    }
    Quest clone = *source;
    clone.id = id;
    clone.name = newName;
    // A copy is a new quest, and an approval is of the one definition that an administrator read.
    clone.adminApprovedDangerousRewards.reset();
    return saveAsNew(staff, std::move(clone), "cloned from " + source->id);
}

// Resets what a clone brought along from its source, so a copy of a published quest starts as a
// draft at version 1 with its trail emptied.
Outcome Edits::saveAsNew(const BasePlayer& staff, Quest quest, std::string_view action) {
    quest.author = staff.accountName;
    quest.status = status::draft;
    quest.version = 1;
    quest.createdAt = core.clock.now();
    quest.audit.clear();
    return definitions.SaveQuest(quest, staff.accountName, action);
}

Outcome Edits::saveNextVersion(const BasePlayer& staff, Quest& quest, std::string_view action) {
    // At the largest value the version stays where it is, because signed overflow is undefined.
    if (quest.version < std::numeric_limits<std::int64_t>::max()) ++quest.version;
    return definitions.SaveQuest(quest, staff.accountName, action);
}

Outcome Edits::markEdited(const BasePlayer& staff, Quest& quest, std::string_view action) {
    // A disabled quest stays disabled; only a published one falls back to draft.
    if (quest.isPublished()) quest.status = status::draft;
    quest.adminApprovedDangerousRewards.reset();
    return saveNextVersion(staff, quest, action);
}

Publication Edits::publish(const BasePlayer& staff, Quest& quest, std::string_view action) {
    using Result = Publication::Result;
    // Looked at before validation, and an approval already on the quest does not count: a
    // moderator is refused here even where moderators may publish.
    const bool needsApproval = questUsesAdminOnlyRewards(quest);
    if (needsApproval && !staff.IsAdmin()) return {Result::Refused, approvalRequired};

    // Validated as approved, but approved only once it is published: a refused publication grants nothing.
    Quest approved = quest;
    if (needsApproval) approved.adminApprovedDangerousRewards = true;
    const Validation validation = ValidateQuest(approved, core.config);
    if (!validation.errors.empty()) return {Result::Invalid, "Fix validation errors before publishing", validation};
    // Comes after validation, so a moderator learns of errors first.
    if (!canPublish(staff)) return {Result::NeedsAdministrator, "Admin approval required", validation};

    // Without such rewards, an approval left from before is cleared.
    quest.adminApprovedDangerousRewards = needsApproval ? std::optional(true) : std::nullopt;
    quest.status = status::published;
    const Outcome saved = saveNextVersion(staff, quest, action);
    return {saved ? Result::Published : Result::Refused, saved.reason, validation};
}

Outcome Edits::disable(const BasePlayer& staff, Quest& quest, std::string_view action) {
    quest.status = status::disabled;
    return saveNextVersion(staff, quest, action);
}

bool Edits::canPublish(const BasePlayer& staff) const {
    return staff.IsAdmin() || core.config.serverQuests.moderatorsCanPublish;
}

Outcome Edits::mayForce(const BasePlayer& staff, const Quest& quest) {
    const bool isAllowed = staff.IsAdmin() || quest.isApproved() || !questUsesAdminOnlyRewards(quest);
    return isAllowed ? Outcome() : Outcome::failure(approvalRequired);
}

Quest* Edits::getCurrentQuest(Pid pid) {
    // A plain `editor[pid]` would make a record for anyone who is asked about.
    const auto found = editor.find(pid);
    return found == editor.end() ? nullptr : definitions.find(found->second.questId);
}

}  // namespace drelkan::quests
