// What an account remembers of the quests. It lies under `customVariables`, where scripts may write too, so these are
// views that read leniently and change only the members that they name. Nothing here writes a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quests/quest.h"

namespace drelkan {
class BasePlayer;
}

namespace drelkan::quests {

namespace stateWord {
inline constexpr std::string_view notStarted = "not_started";
inline constexpr std::string_view active = "active";
inline constexpr std::string_view completed = "completed";
inline constexpr std::string_view failed = "failed";
}  // namespace stateWord

struct JournalEntry {
    StageIndex stage = 0;
    // In the quest's own language, as it stood then.
    std::string text;
    std::optional<Timestamp> time;
    // How many entries the game's own journal had; the client places the line among them by it.
    std::optional<std::int64_t> vanillaAnchor;
};

// One player's progress in one quest, started or not. It always shows the account as it is now.
class QuestState {
public:
    // Normalises the id.
    QuestState(BasePlayer& player, std::string_view questId);
    // One for each quest that the player has started.
    static std::vector<QuestState> allOf(BasePlayer& player);

    const std::string& questId() const { return id; }
    bool isStarted() const { return record().table() != nullptr; }
    // One of `stateWord`.
    std::string word() const;
    bool isActive() const { return word() == stateWord::active; }
    std::optional<StageIndex> stage() const { return record()["stage"].toNumber(); }
    std::optional<double> completedAt() const { return record()["completedAt"].toNumber(); }
    std::vector<JournalEntry> journal() const;

    // Takes the place of any earlier progress.
    void start(Timestamp now);
    void moveTo(const Quest& quest, StageIndex stage, Timestamp now);
    // Completed, failed or active, as the stage's flags say.
    void settle(const Stage& stage, Timestamp now);
    void erase();
    void appendJournal(const JournalEntry& entry);
    // Gives the anchor to each entry that has none, and answers whether there was one.
    bool anchorJournal(std::int64_t anchor);

    bool isRewarded(StageIndex stage) const;
    // The stage whose rewards were begun and not finished.
    std::optional<StageIndex> pendingRewardStage() const { return record()["pendingRewardStage"].toNumber(); }
    void setPendingRewardStage(std::optional<StageIndex> stage);
    // Counts the pending stage, if there is one, as rewarded.
    void closePendingRewards();
    void setRewardError(std::optional<std::string_view> reason);

private:
    const Value& record() const;
    Table& changeRecord();

    Table* customVariables;
    std::string id;
};

// Gives the account its two maps, of quests and of variables, when it lacks them.
void ensurePlayerData(BasePlayer& player);
Table& playerVariables(BasePlayer& player);

// The key under which the table holds that name. Older files have a name such as "1" as a position in a list.
Key storedKey(const Table& table, const std::string& name);

}  // namespace drelkan::quests
