// Starting, advancing and paying.
#include "quests/runtime.h"

#include "logic/game.h"
#include "player/base.h"
#include "quests/definitions.h"
#include "quests/messages.h"
#include "quests/requirements.h"
#include "quests/rewards.h"

namespace drelkan::quests {
namespace {

// Moves a player through a quest's stages and pays what each stage owes. Starting and advancing
// both make their refusals before any change, then share one path that records the stage and its
// journal line, pays, saves the account and syncs the client. Payment hangs on a marker in the
// player's quest state, set and saved before the first reward and closed after the last. While it
// names a stage, that stage is not paid again until staff retry or skip it.
constexpr const char* nothingPending = "No pending reward transaction";

}  // namespace

std::optional<QuestState> Runtime::GetPlayerState(BasePlayer& player, std::string_view questId) {
    ensurePlayerData(player);
    QuestState state(player, questId);
    return state.isStarted() ? std::optional(std::move(state)) : std::nullopt;
}

Outcome Runtime::CheckRequirement(BasePlayer& player, const Requirement& leaf) {
    return checkRequirement(game, player, leaf);
}

Outcome Runtime::CheckStageRequirements(BasePlayer& player, const Stage& stage) {
    return checkRequirementList(game, player, stage.requirements);
}

// Puts a prefix on the reason but passes `unmet` through untouched, so callers can still tell
// which requirement was to blame.
Outcome Runtime::mayEnter(BasePlayer& player, const Stage& stage) {
    const Outcome met = CheckStageRequirements(player, stage);
    return met ? Outcome() : Outcome::failure("Requirements failed: " + met.reason, met.unmet);
}

Outcome Runtime::StartQuest(BasePlayer& player, std::string_view questId, MoveOptions options) {
    QuestState state(player, questId);
    const Quest* quest = definitions.find(questId);
    if (!quest) return Outcome::failure("Unknown quest " + state.questId());
    // Force lifts these two tests and the requirements below, but not the ones for an unknown
    // quest, a missing initial stage or a quest already started.
    if (!options.force) {
        if (!quest->isPublished()) return Outcome::failure("Quest is not published");
        if (!definitions.isLive(*quest)) return Outcome::failure("Quest is runtime-disabled by validation errors");
    }
    // A failed quest is the one started state that may be started again.
    if (state.isStarted() && state.word() != stateWord::failed) return Outcome::failure("Quest already started");
    const Stage* stage = findStage(*quest, quest->initialStage);
    if (!stage) return Outcome::failure("Initial stage is missing");
    if (Outcome allowed = mayEnter(player, *stage); !allowed && !options.force) return allowed;

    // Every refusal has to come before this line, since from here on the player's state changes. A
    // reward that fails in `enterStage` leaves the quest started at its initial stage.
    state.start(game.clock.now());
    Outcome entered = enterStage(player, *quest, state, *stage);
    if (entered && !options.silent) announce(player, *quest, state, "quest_started");
    return entered;
}

Outcome Runtime::AdvanceQuest(BasePlayer& player, std::string_view questId, StageIndex targetStage,
                              MoveOptions options) {
    QuestState state(player, questId);
    const Quest* quest = definitions.find(questId);
    if (!quest) return Outcome::failure("Unknown quest");
    if (!state.isStarted()) return Outcome::failure("Quest is not started");
    if (!state.isActive() && !options.force) return Outcome::failure("Quest is not active");
    const Stage* target = findStage(*quest, targetStage);
    if (!target) return Outcome::failure("Target stage does not exist");
    if (!options.force) {
        const Stage* current = findStage(*quest, state.stage());
        // When the player's present stage is no longer in the definition, `current` is null and
        // the transition test is passed over, so the player can still move on to an existing
        // stage.
        if (current && !current->mayLeadTo(targetStage)) return Outcome::failure("Stage transition is not allowed");
        if (Outcome allowed = mayEnter(player, *target); !allowed) return allowed;
    }

    Outcome entered = enterStage(player, *quest, state, *target);
    if (entered && !options.silent) {
        // Read after `enterStage`, because entering the target may leave the quest no longer
        // active, and then the notice takes the other text.
        announce(player, *quest, state, state.isActive() ? "quest_advanced" : "quest_advanced_state");
    }
    return entered;
}

// Callers have made all the tests by now. The one `now` serves the move, the journal entry and the
// settling, so the three agree.
Outcome Runtime::enterStage(BasePlayer& player, const Quest& quest, QuestState& state, const Stage& stage) {
    const Timestamp now = game.clock.now();
    state.moveTo(quest, stage.index, now);
    if (!stage.journal.empty())
        state.appendJournal({stage.index, stage.journal, now, vanillaJournalEntryCount(player)});

    const Outcome paid = applyStageRewardsAtMostOnce(player, state, stage);
    if (paid) state.settle(stage, now);
    // Runs whether or not the rewards were paid, so that the new stage, the pending marker and the
    // error text are kept after a failure too.
    player.QuicksaveToDrive();
    if (!paid) return Outcome::failure("Reward error: " + paid.reason);
    SyncPlayer(player);
    return {};
}

// The marker reaches the file before the first reward, so a server that stops halfway refuses rather than pays twice.
Outcome Runtime::applyStageRewardsAtMostOnce(BasePlayer& player, QuestState& state, const Stage& stage) {
    // A stage already paid counts as success, so a player who comes back to it gets through
    // without a second payment.
    if (state.isRewarded(stage.index)) return {};
    if (state.pendingRewardStage() == stage.index) {
        return Outcome::failure(
            fmt::format("reward transaction for stage {} is pending manual review after an interrupted save",
                        formatNumber(stage.index)));
    }
    // There is one marker. The stage that loses it may have been paid in part, and a loop would pay that part again.
    state.closePendingRewards();
    state.setPendingRewardStage(stage.index);
    // The result matters only when there is something to pay: after a failed save the first reward
    // is refused, while a stage with an empty list goes through.
    const bool isMarked = player.quicksaveNow();

    for (const Reward& reward : stage.rewards) {
        Outcome applied = isMarked ? applyReward({game, groupHelper}, player, reward)
                                   : Outcome::failure("the account could not be saved");
        // The marker stays set on this way out. With rewards A, B and C where B fails, A has been
        // given, C is not tried, and the stage is refused from then on; a retry starts again from
        // A.
        if (!applied) {
            state.setRewardError(applied.reason);
            return applied;
        }
    }
    state.closePendingRewards();
    state.setRewardError(std::nullopt);
    return {};
}

void Runtime::announce(const BasePlayer& player, const Quest& quest, const QuestState& state,
                       std::string_view textKey) {
    const Placeholders values{
        {"name", GetLocalizedQuest(player, quest).name}, {"stage", state.stage().value_or(0)}, {"state", state.word()}};
    sendRuntime(game, player, questText(game, player, textKey, values), NoticeCategory::Progress);
}

void Runtime::resetQuest(BasePlayer& player, const Quest& quest) {
    QuestState(player, quest.id).erase();
    player.QuicksaveToDrive();
}

Outcome Runtime::retryPendingRewards(BasePlayer& player, const Quest& quest) {
    QuestState state(player, quest.id);
    const auto pending = state.pendingRewardStage();
    if (!pending) return Outcome::failure(nothingPending);
    const Stage* stage = findStage(quest, pending);
    // The marker stays here as well. Skipping still works, as it does not look the stage up.
    if (!stage) return Outcome::failure(fmt::format("Pending stage {} no longer exists", formatNumber(*pending)));

    // The marker has to go first, or `applyStageRewardsAtMostOnce` would refuse the stage as still
    // pending. It then sets the marker afresh.
    state.setPendingRewardStage(std::nullopt);
    Outcome paid = applyStageRewardsAtMostOnce(player, state, *stage);
    player.QuicksaveToDrive();
    return paid;
}

Outcome Runtime::skipPendingRewards(BasePlayer& player, const Quest& quest) {
    QuestState state(player, quest.id);
    if (!state.pendingRewardStage()) return Outcome::failure(nothingPending);
    state.closePendingRewards();
    state.setRewardError("resolved by admin as skipped");
    player.QuicksaveToDrive();
    return {};
}

}  // namespace drelkan::quests
