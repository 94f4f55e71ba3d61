// The kinds of reward and action: what each needs, how it is typed, and what it does to a player.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quests/outcome.h"
#include "quests/quest.h"

namespace drelkan {
class BasePlayer;
class GroupHelper;
struct Config;
struct Game;
}  // namespace drelkan

namespace drelkan::quests {

// What a reward is given, in the order in which staff type it.
enum class RewardShape {
    // `amount`.
    Amount,
    // `value`.
    Number,
    // `refId` and `count`.
    Item,
    // `refId`.
    Spell,
    // `refId`, which validation does not ask for.
    Sound,
    // `key` and `value`.
    Variable,
    // `text`, which may hold blanks.
    Text,
    // `cell`, which may hold blanks.
    Cell,
    // One of the game's own quests: `questId` and `index`.
    GameQuest,
};

enum class RewardTier {
    // The message-box editor takes only these.
    Basic,
    Full,
    // Usable only in a definition that an administrator has approved.
    AdminOnly,
};

// What rewards are paid through.
struct Payer {
    Game& game;
    GroupHelper& groupHelper;
};

struct RewardKind {
    std::string_view name;
    RewardShape shape;
    RewardTier tier;
    Outcome (*apply)(const Payer&, BasePlayer&, const Reward&);
};

// Null for an unknown type. Letter case counts.
const RewardKind* findRewardKind(std::string_view type);
bool isAdminOnly(const Reward& reward);
bool questUsesAdminOnlyRewards(const Quest& quest);

// Quest Studio shows no `cell`, `questId` or `index`, so it keeps them in `key` and `value`, which serve as well.
enum class RewardFields { Own, KeyAndValue };
// From the one or two values that staff gave. What is missing is left for validation to report.
Reward makeReward(const RewardKind& kind, const std::optional<std::string>& first,
                  const std::optional<std::string>& second, RewardFields fields = RewardFields::Own);
// What validation says of a reward, to follow the name of its stage.
std::optional<std::string> findFlaw(const Reward& reward, const Config& config);

// Changes the record and tells the client; the caller saves the account. A reward that fails changes nothing.
Outcome applyReward(const Payer& payer, BasePlayer& player, const Reward& reward);

}  // namespace drelkan::quests
