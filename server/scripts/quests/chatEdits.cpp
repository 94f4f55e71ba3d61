// The changes that `/quest` can make to a definition. The comment on each gives its words.
#include <fmt/format.h>

#include "lib/tableHelper.h"
#include "quests/chatCommands.h"
#include "quests/edits.h"
#include "quests/lists.h"
#include "quests/requirements.h"
#include "quests/rewards.h"
#include "quests/text.h"

namespace drelkan::quests {
namespace {

using Result = ChatEdit::Result;

// Leaves the action unset, which is how runOnQuest knows that there is nothing to record.
Result refuse(std::string notice) {
    return {.notice = std::move(notice)};
}

std::string atStage(std::string_view change, const Stage& stage) {
    return fmt::format("{} at stage {}", change, formatNumber(stage.index));
}

// For an edit whose first word names a stage.
template <Result (*edit)(Stage&, const Arguments&)>
Result onStage(Quest& quest, const Arguments& words) {
    // Takes the stage number off the words, so the edit counts from the word after it. For "/quest
    // complete ID 10 true" this gets "10 true", finds stage 10, and setComplete sees "true" as
    // word 1. As a template argument the edit needs no capture, so each instance is a plain
    // function that fits ChatEdit::apply.
    Stage* stage = findStage(quest, words.number(1));
    return stage ? edit(*stage, words.after(1)) : refuse("Stage not found");
}

// REFID [CELL]
Result setGiver(Quest& quest, const Arguments& words) {
    quest.giver.refId = words.text(1);
    // The cell takes the rest of the line because its name may contain spaces. Leaving it out
    // empties the stored cell.
    quest.giver.cell = words.textFrom(2);
    return {"Giver updated", "giver changed"};
}

// TOPIC_ID TEXT
Result setTopic(Quest& quest, const Arguments& words) {
    // The id is normalized before it is checked and looked up, so both work on the form that is
    // stored.
    const std::string id = normalizeId(words.text(1));
    const std::string text = trim(words.textFrom(2));
    if (!validId(id) || text.empty()) return refuse("Usage: /quest topic ID TOPIC_ID TEXT");
    // The limit holds back new topics only; an existing one can still be changed when the quest is
    // full.
    if (!findTopic(quest, id) && quest.topics.size() >= MAX_TOPICS) return refuse("Topic limit reached");
    putTopic(quest, id, text);
    return {"Green topic saved: " + text, fmt::format("topic {} changed", id)};
}

// TEXT
Result setOffer(Quest& quest, const Arguments& words) {
    // Creates the offer if the quest has none yet. With no text the stored dialogue becomes empty.
    ensureOffer(quest).dialogue = words.textFrom(1);
    return {"Quest offer saved", "offer dialogue changed"};
}

// offer|STAGE CHOICE_ID ACTION TARGET TEXT
Result addChoice(Quest& quest, const Arguments& words) {
    const ChoiceSource source{words.number(1)};
    // "offer" is no number and so leaves the source without a stage, which means the offer. Any
    // other word that is no number would do the same, so the word itself is tested, and a mistyped
    // source is refused instead of landing in the offer.
    const bool sourceExists = ciEqual(words.text(1), "offer") || findStage(quest, source.stage);
    const Choice choice = makeChoice(words.text(2), words.text(3), words.text(4), words.textFrom(5));
    if (!sourceExists || !validId(choice.id) || choice.text.empty()) {
        return refuse("Usage: /quest choice ID offer|STAGE CHOICE_ID start|advance|none TARGET|- TEXT");
    }
    // Reached only once the source is known to exist, so a choice list can be had for it and the
    // pointer can be used unchecked.
    ensureChoices(quest, source)->push_back(choice);
    return {fmt::format("Choice {} saved", choice.id), fmt::format("choice {} added", choice.id)};
}

// INDEX JOURNAL_TEXT
Result setStage(Quest& quest, const Arguments& words) {
    const auto index = words.number(1);
    const std::string journal = trim(words.textFrom(2));
    if (!index || journal.empty()) return refuse("Usage: /quest stage ID INDEX JOURNAL_TEXT");
    Stage* stage = findStage(quest, index);
    // As with topics, the limit concerns only a stage that would have to be added; the journal of
    // an existing one can still be replaced.
    if (!stage && quest.stages.size() >= MAX_STAGES) return refuse("Stage limit reached");
    (stage ? *stage : addStage(quest, *index, true)).journal = journal;
    const std::string number = formatNumber(*index);
    return {fmt::format("Stage {} saved", number), fmt::format("stage {} changed", number)};
}

// FROM TO
Result addTransition(Quest& quest, const Arguments& words) {
    Stage* from = findStage(quest, words.number(1));
    const Stage* to = findStage(quest, words.number(2));
    if (!from || !to) return refuse("FROM or TO stage not found");
    // Each target is listed once, so typing "10 20" twice leaves a single transition. It is stored
    // as the target's index, not as a pointer into the stages.
    tableHelper::insertValueIfMissing(from->next, to->index);
    return {"Transition added", fmt::format("transition {} -> {}", formatNumber(from->index), formatNumber(to->index))};
}

// TEXT
Result setDialogue(Stage& stage, const Arguments& words) {
    stage.dialogue = words.textFrom(1);
    return {"Dialogue saved", atStage("dialogue changed", stage)};
}

// TYPE and what it takes
Result addRequirement(Stage& stage, const Arguments& words) {
    const RequirementKind* kind = findRequirementKind(words.text(1));
    if (!kind) return refuse("Unknown requirement type; use Quest Studio or /quest help");
    // The kind found from word 1 decides how the remaining words are read. The stage is touched
    // only after they have parsed, so a refusal leaves it as it was.
    const auto requirement = parseRequirement(*kind, words.from(2));
    if (!requirement) return refuse("Invalid requirement. Use /quest help for examples");
    stage.requirements.push_back(*requirement);
    return {"Requirement added", atStage("requirement added", stage)};
}

// TYPE and what it takes
Result addReward(Stage& stage, const Arguments& words) {
    const RewardKind* kind = findRewardKind(words.text(1));
    if (!kind) return refuse("Unknown reward type; use Quest Studio or /quest help");
    // Text and cell names may contain spaces, so for these shapes "Old Mill" is kept whole and not
    // cut to "Old". For the others word 2 is the value, and word 3 is an optional addition.
    const bool takesTheRest = kind->shape == RewardShape::Text || kind->shape == RewardShape::Cell;
    stage.rewards.push_back(makeReward(*kind, takesTheRest ? words.textFrom(2) : words.text(2), words.given(3)));
    return {"Reward added", atStage("reward added", stage)};
}

// true|false
Result setComplete(Stage& stage, const Arguments& words) {
    // Anything but "true" in any case, or "1", clears the flag, and so does a missing word. The
    // notice repeats the resulting value, so the issuer can see how the word was read.
    stage.complete = ciEqual(words.text(1), "true") || words.text(1) == "1";
    return {fmt::format("Complete flag = {}", stage.complete), atStage("complete flag changed", stage)};
}

// The names are in lower case because runOnQuest is given the sub-command already lowered. It
// searches this table before its own sub-commands, so a name added here hides one of the same name
// there.
constexpr ChatEdit chatEdits[] = {
    {"giver", setGiver},
    {"topic", setTopic},
    {"offer", setOffer},
    {"choice", addChoice},
    {"stage", setStage},
    {"next", addTransition},
    {"dialogue", onStage<setDialogue>},
    {"require", onStage<addRequirement>},
    {"reward", onStage<addReward>},
    {"complete", onStage<setComplete>},
};

}  // namespace

// The pointer leads into the constant table above, so it stays good for as long as the program
// runs.
const ChatEdit* findChatEdit(std::string_view subCommand) {
    return findBy(chatEdits, &ChatEdit::subCommand, subCommand);
}

}  // namespace drelkan::quests
