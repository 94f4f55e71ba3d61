// Moves players through the quests, pays each stage's rewards at most once, and tells each client what it may see.
// A refusal changes nothing, except that a reward which fails leaves the player at its stage until staff resolve it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quests/outcome.h"
#include "quests/quest.h"
#include "quests/questState.h"

namespace drelkan {
class GroupHelper;
class PrivateCellInstances;
struct Game;
}  // namespace drelkan

namespace drelkan::quests {

class Definitions;

struct MoveOptions {
    // Skips the tests of status, validity, transitions and requirements. Ask `Edits::mayForce` first.
    bool force = false;
    // Without the notice of progress.
    bool silent = false;
};

// What the giver says now, in the player's language.
struct Dialogue {
    std::string questId;
    std::string questName;
    // 0 for the offer.
    StageIndex stage = 0;
    std::string text;
    // One of `stateWord`.
    std::string state;
    std::vector<StageIndex> next;
    // Those whose requirements the player meets.
    Choices choices;
    // Also true when requirements hide them all.
    bool definesChoices = false;
};

struct AvailableTopic {
    std::string questId;
    std::string topicId;
    std::string text;
    bool green = true;
    StageIndex stage = 0;
};

class Runtime {
public:
    Runtime(Game& game, Definitions& definitions, GroupHelper& groupHelper,
            const PrivateCellInstances& privateCellInstances)
        : game(game), definitions(definitions), groupHelper(groupHelper), privateCellInstances(privateCellInstances) {}

    Outcome StartQuest(BasePlayer& player, std::string_view questId, MoveOptions options = {});
    Outcome AdvanceQuest(BasePlayer& player, std::string_view questId, StageIndex targetStage,
                         MoveOptions options = {});
    // Forgets the player's progress, and with it which rewards were paid. Sends nothing.
    void resetQuest(BasePlayer& player, const Quest& quest);

    // The two ways out of a reward that failed or was interrupted. A retry pays the stage's whole list again.
    Outcome retryPendingRewards(BasePlayer& player, const Quest& quest);
    Outcome skipPendingRewards(BasePlayer& player, const Quest& quest);

    // Nothing when the player has not started the quest. Gives the account its quest maps when it lacks them.
    std::optional<QuestState> GetPlayerState(BasePlayer& player, std::string_view questId);
    // A requirement that fails names itself, or the leaf inside it that is to blame, as unmet.
    Outcome CheckRequirement(BasePlayer& player, const Requirement& leaf);
    Outcome CheckStageRequirements(BasePlayer& player, const Stage& stage);

    // Good until the quest's next save.
    const Quest& GetLocalizedQuest(const BasePlayer& player, const Quest& quest);
    // Nothing when the quest, or the stage that it would show, does not exist.
    std::optional<Dialogue> GetCurrentDialogue(BasePlayer& player, std::string_view questId);
    std::vector<AvailableTopic> GetAvailableTopics(BasePlayer& player, std::string_view actorRefId,
                                                   const std::string& cellDescription);
    // Whether that actor, in that cell, gives the quest.
    bool isGiver(const Quest& quest, std::string_view actorRefId, const std::string& cellDescription) const;

    // A whole set of lines, which replaces the one that the client has.
    void SyncPlayer(BasePlayer& player);
    void SyncAll();

private:
    Outcome mayEnter(BasePlayer& player, const Stage& stage);
    Outcome enterStage(BasePlayer& player, const Quest& quest, QuestState& state, const Stage& stage);
    Outcome applyStageRewardsAtMostOnce(BasePlayer& player, QuestState& state, const Stage& stage);
    void announce(const BasePlayer& player, const Quest& quest, const QuestState& state, std::string_view textKey);

    std::string normalizeQuestCell(const std::string& cellDescription) const;
    std::int64_t vanillaJournalEntryCount(const BasePlayer& player) const;
    void migrateLegacyJournalAnchors(BasePlayer& player);
    void sendProgress(const BasePlayer& player, const Quest& view, const QuestState& state);
    void sendTopics(const BasePlayer& player, const Quest& view, const QuestState& state);

    Game& game;
    Definitions& definitions;
    GroupHelper& groupHelper;
    const PrivateCellInstances& privateCellInstances;
};

}  // namespace drelkan::quests
