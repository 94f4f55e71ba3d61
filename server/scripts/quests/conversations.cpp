/*
 * Turns a player's clicks on quest topics and answers into quest progress, and sends back the
 * giver's line. A click arrives as a token inside an object packet and, once it fits a live quest,
 * an enabled topic and a giver in that cell, goes to `openTopic` or `ApplyChoice`, which start or
 * advance the quest through the runtime. An answer that fails on an inventory requirement waits in
 * `pendingChoice`, one per player, and is tried again when an inventory arrives.
 */
#include "quests/conversations.h"

#include "core/config.h"
#include "core/dknCore.h"
#include "core/output.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "player/base.h"
#include "quests/definitions.h"
#include "quests/dialogueToken.h"
#include "quests/messages.h"
#include "quests/requirements.h"
#include "quests/runtime.h"
#include "quests/transport.h"
#include "records/cellPackets.h"

namespace drelkan::quests {
namespace {

// Passed to the runtime with starts and advances; the journal news of a move is sent from here, by
// `notifyJournalUpdate`.
constexpr MoveOptions silently{.silent = true};

// `speaker` refers into the packet, so a click must not outlive it.
struct Click {
    const PacketObject& speaker;
    DialogueToken token;
};

std::optional<Click> findClick(const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, object] : packet.objects) {
        // Objects with another kind of choice, without a topic, or whose topic does not parse are
        // passed over. A click therefore has a `dialogueTopic`, which the rejection log relies on
        // when it dereferences it.
        if (object.dialogueChoiceType != DialogueChoice::TOPIC || !object.dialogueTopic) continue;
        if (auto token = parseDialogueToken(*object.dialogueTopic)) return Click{object, std::move(*token)};
    }
    return std::nullopt;
}

bool offersTopic(const Quest& quest, std::string_view topicId) {
    const Topic* topic = findTopic(quest, topicId);
    return topic && topic->enabled;
}

}  // namespace

// Shares `findClick` with the handler, so both agree on what counts as a token.
bool carriesQuestToken(const ObjectPacket& packet) {
    return findClick(packet).has_value();
}

void Conversations::handleServerQuestDialogue(BasePlayer& player, const std::string& cellDescription,
                                              const ObjectPacket& packet) {
    const auto click = findClick(packet);
    if (!click) return;
    const auto& [questId, topicId, choiceId] = click->token;

    const Quest* quest = definitions.find(questId);
    // The null test comes first because `isLive` looks the quest up by its id. A speaker without a
    // refId is checked as an empty one.
    if (!quest || !definitions.isLive(*quest) || !offersTopic(*quest, topicId) ||
        !runtime.isGiver(*quest, click->speaker.refId.value_or(""), cellDescription)) {
        game.dknCore.LogWarn(
            fmt::format("Rejected server quest token {} from pid {}", *click->speaker.dialogueTopic, player.pid));
        // The client may be showing a topic that is gone.
        return runtime.SyncPlayer(player);
    }

    // A topic token has no choice id: after its prefix, "a:b" opens topic b of quest a, while a
    // choice token "a:b:c" gives answer c there.
    if (!choiceId) return openTopic(player, *quest, topicId);
    ApplyChoice(player, *quest, topicId, *choiceId, true);
}

void Conversations::onObjectActivateQuestResync(BasePlayer& player, const std::string& cellDescription,
                                                const ObjectPacket& packet) {
    const std::vector<const Quest*> quests = definitions.live();
    const auto givesQuest = [&](const auto& entry) {
        const std::string refId = entry.second.refId.value_or("");
        return std::ranges::any_of(quests,
                                   [&](const Quest* quest) { return runtime.isGiver(*quest, refId, cellDescription); });
    };
    // One matching object is enough for one full sync, however many givers the packet holds. With
    // no live quests nothing matches, and nothing is sent.
    if (std::ranges::none_of(packet.objects, givesQuest)) return;

    game.dknCore.LogInfo(fmt::format("JIT topic sync for pid {} in {}", player.pid, cellDescription));
    runtime.SyncPlayer(player);
    requestInventoryResync(game, player);
}

void Conversations::onPlayerInventoryResync(BasePlayer& player) {
    // Taken out before any check, so an answer is replayed at most once, and one that is too old
    // or whose quest has gone is forgotten as well.
    const auto waiting = pendingChoice.extract(player.pid);
    if (!waiting) return;
    const auto& [questId, topicId, choiceId, since] = waiting.mapped();
    // With the limit at 20, an answer stored at 100 is still replayed at 120 and dropped at 121.
    if (game.clock.now() - since > PENDING_CHOICE_TIMEOUT) return;
    const Quest* quest = definitions.find(questId);
    // The quest may have been withdrawn while the answer waited.
    if (!quest || !definitions.isLive(*quest)) return;

    const Outcome replayed = ApplyChoice(player, *quest, topicId, choiceId, false);
    game.dknCore.LogInfo(fmt::format("replayed choice {} for {}{} after inventory resync (pid {})", choiceId, questId,
                                     replayed ? "" : " still fails", player.pid));
    respondAndSync(player, *quest, topicId, replayed ? AnswerList::Open : AnswerList::Closed);
}

void Conversations::openTopic(BasePlayer& player, const Quest& quest, const std::string& topicId) {
    // Where there are answers, only they move the quest: else a click would get round the requirements that hide them.
    const auto dialogue = runtime.GetCurrentDialogue(player, quest.id);
    // `definesChoices` is tested, not whether `choices` is empty, since requirements may have
    // hidden all the answers. Nothing has changed here, so no sync follows.
    if (dialogue && dialogue->definesChoices) return sendDialogueResponse(player, quest, topicId, AnswerList::Open);

    const QuestState state(player, quest.id);
    // A quest that was started but is no longer active takes neither branch; the player just gets
    // its current line.
    if (state.isActive()) {
        advanceByTopic(player, quest);
    } else if (!state.isStarted() && !startByTopic(player, quest)) {
        return runtime.SyncPlayer(player);
    }
    respondAndSync(player, quest, topicId, AnswerList::Open);
}

bool Conversations::startByTopic(BasePlayer& player, const Quest& quest) {
    const Outcome started = runtime.StartQuest(player, quest.id, silently);
    if (started) {
        notifyJournalUpdate(player, quest, quest.initialStage);
    } else {
        // An unmet requirement is put into words for the player; any other failure shows its plain
        // reason.
        const Placeholders values{
            {"name", runtime.GetLocalizedQuest(player, quest).name},
            {"reason", started.unmet ? requirementText(game, player, *started.unmet) : started.reason}};
        sendRuntime(game, player, questText(game, player, "quest_cannot_start", values), NoticeCategory::Error);
    }
    return started.ok;
}

void Conversations::advanceByTopic(BasePlayer& player, const Quest& quest) {
    const Stage* target = findEligibleNextStage(player, quest);
    // Without an eligible stage the quest stays where it is, and `openTopic` still answers with
    // the current line.
    if (!target) return;
    const Outcome advanced = runtime.AdvanceQuest(player, quest.id, target->index, silently);
    if (advanced) return notifyJournalUpdate(player, quest, target->index);
    game.dknCore.LogWarn(fmt::format("Failed server quest transition {}: {}", quest.id, advanced.reason));
}

const Stage* Conversations::findEligibleNextStage(BasePlayer& player, const Quest& quest) {
    const Stage* current = findStage(quest, QuestState(player, quest.id).stage());
    if (!current) return nullptr;
    // The order of `next` decides: from a stage with next 20 and 30, 20 wins if both are open, and
    // 30 is taken only when the requirements of 20 fail. An index without a stage is skipped.
    for (const StageIndex index : current->next) {
        const Stage* stage = findStage(quest, index);
        if (stage && checkRequirementList(game, player, stage->requirements)) return stage;
    }
    return nullptr;
}

Outcome Conversations::ApplyChoice(BasePlayer& player, const Quest& quest, const std::string& topicId,
                                   const std::string& choiceId, bool announce) {
    // Looked up among the answers offered now, so one that was shown earlier but has since been
    // hidden is refused.
    const auto choice = findOfferedChoice(player, quest, choiceId);
    if (!choice) {
        game.dknCore.LogWarn(
            fmt::format("Rejected unavailable quest choice {} for {} from pid {}", choiceId, quest.id, player.pid));
        if (announce) respondAndSync(player, quest, topicId, AnswerList::Closed);
        return Outcome::failure("unavailable choice");
    }

    const QuestState state(player, quest.id);
    const auto stageBefore = state.stage();
    const Outcome outcome = act(player, quest, *choice);
    // Success alone does not mean a move: an answer with the action `none` succeeds and leaves the
    // stage as it was.
    const bool hasMoved = outcome && state.stage() != stageBefore;
    // Once an answer has succeeded, an older one still waiting must not be replayed on top of it.
    if (outcome) dropPendingChoice(player.pid);
    if (hasMoved) notifyJournalUpdate(player, quest, state.stage());
    if (!outcome) logFailedChoice(player, quest, outcome);
    if (!announce) return outcome;

    // To a player who is offered the same answer again, the click would seem to have done nothing.
    bool staysOpen = hasMoved && !findOfferedChoice(player, quest, choiceId);
    if (!outcome) {
        notifyFailedChoice(player, outcome);
        // After a failure the list stays open only while the answer waits for an inventory. The
        // time stored here starts the waiting period.
        staysOpen = awaitInventory(player, outcome, {quest.id, topicId, choiceId, game.clock.now()});
    }
    respondAndSync(player, quest, topicId, staysOpen ? AnswerList::Open : AnswerList::Closed);
    return outcome;
}

std::optional<Choice> Conversations::findOfferedChoice(BasePlayer& player, const Quest& quest,
                                                       std::string_view choiceId) {
    const auto dialogue = runtime.GetCurrentDialogue(player, quest.id);
    const Choice* choice = dialogue ? findChoice(dialogue->choices, choiceId) : nullptr;
    // Returned as a copy, because `choice` points into the local `dialogue`.
    return choice ? std::optional(*choice) : std::nullopt;
}

Outcome Conversations::act(BasePlayer& player, const Quest& quest, const Choice& choice) {
    // An empty `Outcome` counts as success.
    if (choice.action == action::none) return {};
    if (choice.action == action::start) {
        // Only staff may start a failed quest again.
        if (QuestState(player, quest.id).isStarted()) return Outcome::failure("Quest already started");
        return runtime.StartQuest(player, quest.id, silently);
    }
    if (choice.action != action::advance) return Outcome::failure("Unsupported choice action");
    // Must come before the advance, which dereferences the target.
    if (!choice.targetStage) return Outcome::failure("Target stage does not exist");
    return runtime.AdvanceQuest(player, quest.id, *choice.targetStage, silently);
}

void Conversations::logFailedChoice(const BasePlayer& player, const Quest& quest, const Outcome& failure) {
    const std::string unmet = failure.unmet ? fmt::format(" [{}]", requirementText(game, player, *failure.unmet)) : "";
    game.dknCore.LogWarn(fmt::format("Quest choice failed {}: {}{}", quest.id, failure.reason, unmet));
}

void Conversations::notifyFailedChoice(const BasePlayer& player, const Outcome& failure) {
    if (!failure.unmet) return sendRuntime(game, player, failure.reason, NoticeCategory::Error);
    const Placeholders values{{"reason", requirementText(game, player, *failure.unmet)}};
    sendRuntime(game, player, questText(game, player, "requirement_failed", values), NoticeCategory::Error);
}

bool Conversations::awaitInventory(const BasePlayer& player, const Outcome& failure, PendingChoice choice) {
    // A fresh inventory can only help a requirement that depends on it; other failures are final.
    if (!failure.unmet || !requirementIsInventoryBased(*failure.unmet)) return false;
    if (!requestInventoryResync(game, player)) return false;
    // Stored only once the request has gone through. A newer answer replaces the player's older
    // one.
    pendingChoice.insert_or_assign(player.pid, std::move(choice));
    return true;
}

void Conversations::notifyJournalUpdate(const BasePlayer& player, const Quest& quest,
                                        std::optional<StageIndex> reached) {
    // The stage is looked up in the localized quest, so that the name and the journal text come in
    // the player's language.
    const Quest& view = runtime.GetLocalizedQuest(player, quest);
    const Stage* stage = findStage(view, reached);
    const std::string text(stage ? trim(stage->journal) : "");
    // A missing stage, or a journal text of nothing but spaces, gives no notice.
    if (text.empty()) return;

    const Placeholders values{{"name", view.name}, {"text", text}};
    // The popup comes on top of the progress line below, which is sent either way.
    if (game.config.serverQuests.journalUpdatePopup && game.vantor.Offers("MessageBox"))
        game.output.MessageBox(player.pid, Output::noticeId, questText(game, player, "journal_updated", values));
    sendRuntime(game, player, questText(game, player, "journal_line", values), NoticeCategory::Progress);
}

void Conversations::sendDialogueResponse(BasePlayer& player, const Quest& quest, const std::string& topicId,
                                         AnswerList answers) {
    auto dialogue = runtime.GetCurrentDialogue(player, quest.id);
    if (!dialogue) return;
    // Must precede the building of `fields`, which takes the number of answers from this list.
    if (answers == AnswerList::Closed) dialogue->choices.clear();

    std::vector<Value> fields{quest.id,       topicId,         quest.giver.refId, quest.giver.cell,
                              dialogue->text, dialogue->state, dialogue->stage,   dialogue->choices.size()};
    // Eight fixed fields, the last being the number of answers, are followed by an id and a text
    // for each: two answers make 12 fields, a closed list 8.
    for (const Choice& choice : dialogue->choices) fields.insert(fields.end(), {choice.id, choice.text});
    sendTransport(game, player, transportLine("RESPONSE", fields));
}

void Conversations::respondAndSync(BasePlayer& player, const Quest& quest, const std::string& topicId,
                                   AnswerList answers) {
    sendDialogueResponse(player, quest, topicId, answers);
    // Runs even when there was no dialogue to send, so the topics still follow the player's
    // progress.
    runtime.SyncPlayer(player);
}

}  // namespace drelkan::quests
