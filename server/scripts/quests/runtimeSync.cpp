// What a player may see of the quests.
#include "core/config.h"
#include "instancing/privateCellInstances.h"
#include "lib/time.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "quests/definitions.h"
#include "quests/messages.h"
#include "quests/requirements.h"
#include "quests/runtime.h"
#include "quests/transport.h"
#include "world/base.h"

namespace drelkan::quests {
namespace {

// The offer or the stage whose dialogue the giver speaks.
struct DialogueSource {
    // 0 for the offer. The text, choices and next stages below are views into the quest that was
    // searched, so this must not outlive that quest.
    StageIndex stage;
    const std::string& text;
    const Choices& choices;
    std::span<const StageIndex> next;
};

// A player who has not started gets the offer, or the initial stage when the quest has none; a
// player who has started gets the present stage. With initial stage 10 and no offer, a newcomer
// hears stage 10. Nothing comes back when that stage is not in the definition.
std::optional<DialogueSource> findDialogueSource(const Quest& quest, const QuestState& state) {
    if (!state.isStarted() && quest.offer) return DialogueSource{0, quest.offer->dialogue, quest.offer->choices};
    const Stage* stage = findStage(quest, state.isStarted() ? state.stage() : quest.initialStage);
    if (!stage) return std::nullopt;
    return DialogueSource{stage->index, stage->dialogue, stage->choices, stage->next};
}

// A quest that was started and is no longer active offers no topics, though its progress and
// journal are still sent.
bool offersTopics(const QuestState& state) {
    return !state.isStarted() || state.isActive();
}

}  // namespace

const Quest& Runtime::GetLocalizedQuest(const BasePlayer& player, const Quest& quest) {
    return definitions.GetLocalizedQuest(game.localization.GetLanguage(player.pid), quest);
}

std::optional<Dialogue> Runtime::GetCurrentDialogue(BasePlayer& player, std::string_view questId) {
    const Quest* quest = definitions.find(questId);
    if (!quest) return std::nullopt;
    const Quest& view = GetLocalizedQuest(player, *quest);
    const QuestState state(player, view.id);
    const auto source = findDialogueSource(view, state);
    if (!source) return std::nullopt;

    // Copies everything out of the view, so the result stays good after the definition changes.
    // `definesChoices` looks at the unfiltered list: with three choices and none of them met,
    // `choices` is empty and the flag is true.
    Dialogue dialogue{.questId = view.id,
                      .questName = view.name,
                      .stage = source->stage,
                      .text = source->text,
                      .state = state.word(),
                      .next = {source->next.begin(), source->next.end()},
                      .definesChoices = !source->choices.empty()};
    for (const Choice& choice : source->choices) {
        if (checkRequirementList(game, player, choice.requirements)) dialogue.choices.push_back(choice);
    }
    return dialogue;
}

std::vector<AvailableTopic> Runtime::GetAvailableTopics(BasePlayer& player, std::string_view actorRefId,
                                                        const std::string& cellDescription) {
    std::vector<AvailableTopic> topics;
    for (const Quest* quest : definitions.live()) {
        const QuestState state(player, quest->id);
        if (!isGiver(*quest, actorRefId, cellDescription) || !offersTopics(state)) continue;
        // Before the start this is the initial stage, even when the quest has an offer, whereas
        // the `QUEST` lines of `sendTopics` carry 0 for an offer.
        const StageIndex stage = state.stage().value_or(quest->initialStage);
        for (const Topic& topic : GetLocalizedQuest(player, *quest).topics) {
            if (topic.enabled) topics.push_back({quest->id, topic.id, topic.text, topic.green, stage});
        }
    }
    return topics;
}

// The actor is compared without regard to letter case. A giver with no cell matches in every cell;
// otherwise both cells go through the same normalizing, so a private copy matches its base.
bool Runtime::isGiver(const Quest& quest, std::string_view actorRefId, const std::string& cellDescription) const {
    const Giver& giver = quest.giver;
    return ciEqual(giver.refId, actorRefId) &&
           (giver.cell.empty() || normalizeQuestCell(giver.cell) == normalizeQuestCell(cellDescription));
}

std::string Runtime::normalizeQuestCell(const std::string& cellDescription) const {
    // A giver who was written for an interior stands in every private copy of it.
    return toLower(trim(privateCellInstances.GetBaseCellDescription(trim(cellDescription))));
}

void Runtime::SyncPlayer(BasePlayer& player) {
    // Nothing is sent while server quests are off or before login, so callers need not test for
    // either.
    if (!game.config.serverQuests.enabled || !player.IsLoggedIn()) return;
    // Comes before the lines are built, so that old journal entries go out with an anchor.
    migrateLegacyJournalAnchors(player);

    const Language language = game.localization.GetLanguage(player.pid);
    // `CLEAR` and `END` enclose the whole set. A quest that is no longer live gets no lines
    // between them, and so drops out of what the client shows.
    sendTransport(game, player, "CLEAR");
    for (const Quest* quest : definitions.live()) {
        const Quest& view = definitions.GetLocalizedQuest(language, *quest);
        const QuestState state(player, view.id);
        if (state.isStarted()) sendProgress(player, view, state);
        if (offersTopics(state)) sendTopics(player, view, state);
    }
    sendTransport(game, player, "END");
}

void Runtime::SyncAll() {
    for (BasePlayer* player : game.players.allLoggedIn()) SyncPlayer(*player);
}

// The `STATE` line goes first, then one `JOURNAL` line for each stored entry.
void Runtime::sendProgress(const BasePlayer& player, const Quest& view, const QuestState& state) {
    sendTransport(game, player,
                  transportLine("STATE", {view.id, view.name, view.giver.refId, view.giver.cell, state.word(),
                                          state.stage().value_or(0)}));
    for (const JournalEntry& entry : state.journal()) {
        // The stored text only stands in for one that the definition no longer has.
        const Stage* stage = findStage(view, entry.stage);
        // Taking the text from the localized view shows old entries in the player's present
        // language and with later edits. A stage that is gone, or whose journal is blank, falls
        // back to the stored text.
        const std::string& text = stage && !trim(stage->journal).empty() ? stage->journal : entry.text;
        // An entry without a time is shown with the present time, but its raw time goes out as 0.
        // A missing anchor goes out as -1.
        sendTransport(
            game, player,
            transportLine("JOURNAL", {view.id, entry.stage, time::formatLocal(entry.time.value_or(game.clock.now())),
                                      text, entry.vanillaAnchor.value_or(-1), entry.time.value_or(0)}));
    }
}

// Sends one line for each enabled topic. All topics of a quest carry the same dialogue text, that
// of the offer or stage found here.
void Runtime::sendTopics(const BasePlayer& player, const Quest& view, const QuestState& state) {
    const auto source = findDialogueSource(view, state);
    if (!source) return;
    for (const Topic& topic : view.topics) {
        if (!topic.enabled) continue;
        sendTransport(game, player,
                      transportLine("QUEST", {view.id, view.giver.refId, view.giver.cell, topic.id, topic.text,
                                              state.word(), source->stage, source->text, view.name}));
    }
}

// Counts in the journal that is in use, the world's when it is shared and the player's own when it
// is not. Items of other types are left out, so the number is a position among entries alone.
std::int64_t Runtime::vanillaJournalEntryCount(const BasePlayer& player) const {
    const Journal& journal = game.config.shareJournal ? game.worldInstance.data.journal : player.data.journal;
    return std::ranges::count(journal, JournalItemType::ENTRY, &JournalItem::type);
}

// An entry from before there were anchors goes just ahead of the newest entry of the game's journal.
void Runtime::migrateLegacyJournalAnchors(BasePlayer& player) {
    // With 12 entries the anchor is 11. With none it is held at 0, as -1 is what `sendProgress`
    // sends for an entry without an anchor.
    const std::int64_t anchor = std::max<std::int64_t>(0, vanillaJournalEntryCount(player) - 1);
    for (QuestState& state : QuestState::allOf(player)) {
        // Saves only when `anchorJournal` reports a change, so a sync with nothing to migrate does
        // not write the account.
        if (state.anchorJournal(anchor)) player.QuicksaveToDrive();
    }
}

}  // namespace drelkan::quests
