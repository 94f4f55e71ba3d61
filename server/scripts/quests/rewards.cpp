/*
 * Carries out quest rewards, and also builds them from typed input and validates them. The `kinds`
 * table gives each type its shape, its tier and the function that applies it. `applyReward()`
 * finds the row and lets `missingSubject()` check the needed fields before it calls that function,
 * which may therefore dereference them without a test of its own. Most of the functions change the
 * stored record first and then tell the client. `findFlaw()` relies on the same subject check, so
 * validation and payment agree on what is missing.
 */
#include "quests/rewards.h"

#include "core/config.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "party/groupHelper.h"
#include "player/base.h"
#include "quests/lists.h"
#include "quests/messages.h"
#include "quests/questState.h"
#include "quests/requirements.h"
#include "quests/text.h"
#include "records/inventoryHelper.h"
#include "world/base.h"

namespace drelkan::quests {
namespace {

using Shape = RewardShape;
using Tier = RewardTier;

bool isBlank(const std::optional<std::string>& text) {
    return !text || trim(*text).empty();
}

// Whatever does not read as a number counts as 0, so an unreadable amount does not stop a reward
// from being applied.
double numberOf(const Value& value) {
    return value.toNumber().value_or(0);
}

std::string orValue(const std::optional<std::string>& field, const Reward& reward) {
    return field.value_or(toText(reward.value));
}

// A cell name may stand in `cell` or in `value`, and `makeReward()` writes either form. A blank
// `cell` does not hide a usable `value`.
std::string destinationOf(const Reward& reward) {
    return isBlank(reward.cell) ? trim(toText(reward.value)) : trim(*reward.cell);
}

// `questId` wins over `key`, and `index` below wins over `value`. These are the two pairs of
// fields that `makeReward()` can fill for a game quest.
std::string gameQuestOf(const Reward& reward) {
    return trim(isBlank(reward.questId) ? reward.key.value_or("") : *reward.questId);
}

std::optional<double> gameQuestIndexOf(const Reward& reward) {
    return either(reward.index, reward.value).toNumber();
}

bool isWhitelisted(const Config& config, std::string_view gameQuest) {
    return tableHelper::containsCaseInsensitiveString(config.serverQuestVanillaJournalWhitelist, gameQuest);
}

// What is missing for the reward to have anything to act on.
std::optional<std::string> missingSubject(const Reward& reward, const RewardKind& kind) {
    const auto lack = [&](bool isMissing, std::string_view what) {
        return isMissing ? std::optional(fmt::format("{} {}", kind.name, what)) : std::nullopt;
    };
    switch (kind.shape) {
        case Shape::Item:
        case Shape::Spell: return lack(isBlank(reward.refId), "has no refId");
        case Shape::Variable: return lack(isBlank(reward.key), "has no key");
        case Shape::Cell: return lack(destinationOf(reward).empty(), "has no cell");
        // Both parts are needed, and `setGameJournal()` dereferences the index on the strength of
        // this test. The shapes that are not listed need no subject.
        case Shape::GameQuest:
            return lack(gameQuestOf(reward).empty() || !gameQuestIndexOf(reward), "needs questId and index");
        default: return std::nullopt;
    }
}

// An older host may lack these functions. The record changes all the same.
bool offers(Game& game, std::initializer_list<std::string_view> functions) {
    return std::ranges::all_of(functions, [&](std::string_view function) { return game.vantor.Offers(function); });
}

std::int64_t itemCountOf(const Reward& reward) {
    // Only an absent count means 1. One that is present but not a number becomes 0.
    return reward.count.isNil() ? 1 : saturate<std::int64_t>(numberOf(reward.count));
}

Outcome giveInventory(LogicHandler& logicHandler, BasePlayer& player, const std::string& refId, std::int64_t count) {
    Item item{.refId = refId,
              .count = count,
              .charge = -1,
              .enchantmentCharge = -1,
              .soul = "",
              .poisonId = "",
              .poisonCharges = 0};
    // The count is cut to what the inventory can still take. When nothing fits, the reward
    // succeeds without giving anything.
    item.count = inventoryHelper::roomFor(player.data.inventory, item);
    if (item.count <= 0) return {};
    // The client must know a generated item before it gets one, and the record must outlive every holder's last one.
    logicHandler.handOverGeneratedRecord(player, item.refId);
    inventoryHelper::addItem(player.data.inventory, item);
    // The client is sent the reduced count, the same one that was added to the record.
    player.LoadItemChanges({item}, InventoryAction::ADD);
    return {};
}

Outcome giveGold(const Payer& payer, BasePlayer& player, const Reward& reward) {
    // `amount` comes before `value` here, as for experience; reputation and bounty look at them
    // the other way round.
    return giveInventory(payer.game.logicHandler, player, goldRefId,
                         saturate<std::int64_t>(numberOf(either(reward.amount, reward.value))));
}

Outcome giveItem(const Payer& payer, BasePlayer& player, const Reward& reward) {
    return giveInventory(payer.game.logicHandler, player, *reward.refId, itemCountOf(reward));
}

Outcome takeItem(const Payer& payer, BasePlayer& player, const Reward& reward) {
    const Item wanted{.refId = *reward.refId, .count = itemCountOf(reward)};
    if (wanted.count <= 0) return {};
    // The total over all stacks is checked before anything is removed, so a player who has too few
    // loses none.
    if (inventoryCount(player, wanted.refId) < static_cast<double>(wanted.count)) {
        return Outcome::failure("not enough " + wanted.refId);
    }

    // The count ignores case and the removal does not, so each stack is asked for in its own spelling.
    std::int64_t owed = wanted.count;
    // Walks a copy, because removing items changes the inventory underneath. To take 5 from stacks
    // of 3 and 4, the first gives 3 and the second min(2, 4) = 2.
    for (const Item& stack : Inventory(player.data.inventory)) {
        const std::int64_t taken = std::min(owed, stack.count);
        // Once nothing is owed, `taken` is 0 and the remaining stacks are passed over.
        if (taken <= 0 || !ciEqual(stack.refId, wanted.refId)) continue;
        inventoryHelper::removeClosestItem(player.data.inventory, {.refId = stack.refId, .count = taken});
        payer.game.logicHandler.releaseGeneratedRecord(player, stack.refId);
        owed -= taken;
    }
    // The client hears of the whole count in a single change, spelled as in the reward, and not
    // stack by stack.
    player.LoadItemChanges({wanted}, InventoryAction::REMOVE);
    return {};
}

Outcome awardExperience(const Payer& payer, BasePlayer& player, const Reward& reward) {
    // Only an explicit false turns the server's multiplier off; a missing flag leaves it on. With
    // a multiplier of 2, an amount of 100 awards 200, or 100 when `scaled` is false.
    const double rate = reward.scaled == Value(false) ? 1 : payer.game.config.xpLeveling.xpGainMultiplier;
    const double amount = numberOf(either(reward.amount, reward.value)) * rate;
    // Zero or less awards nothing but still counts as success, so experience is never taken away
    // here.
    if (amount <= 0) return {};
    payer.groupHelper.AwardServerQuestXp(player.pid, amount, "Server quest reward");
    return {};
}

Outcome setPlayerVariable(const Payer&, BasePlayer& player, const Reward& reward) {
    Table& variables = playerVariables(player);
    // Reuses the key under which the variable already lies. Writing a text key beside an existing
    // number key would leave two entries for one name.
    variables.set(storedKey(variables, *reward.key), reward.value);
    return {};
}

std::string reservedKeyFlaw(const Reward& reward) {
    return fmt::format("setServerVariable key {} is reserved for the server", *reward.key);
}

Outcome setServerVariable(const Payer& payer, BasePlayer&, const Reward& reward) {
    // Also for a forced start, which skips validation.
    if (BaseWorld::isReservedKey(*reward.key)) return Outcome::failure(reservedKeyFlaw(reward));
    Table& variables = payer.game.worldInstance.data.customVariables;
    variables.set(storedKey(variables, *reward.key), reward.value);
    // The variable belongs to the world and not to the player, so the world is what gets saved
    // here.
    payer.game.worldInstance.QuicksaveToDrive();
    return {};
}

Outcome sendSpellChange(Game& game, Pid pid, SpellbookAction action, const std::string& spellId) {
    // All four functions must be there, since the change is sent as one sequence: clear, choose
    // the action, add the spell, send. The callers have changed the spellbook by now, so a host
    // without them still counts as success.
    if (!offers(game, {"ClearSpellbookChanges", "SetSpellbookChangesAction", "AddSpell", "SendSpellbookChanges"})) {
        return {};
    }
    game.vantor.ClearSpellbookChanges(pid);
    game.vantor.SetSpellbookChangesAction(pid, action);
    game.vantor.AddSpell(pid, spellId);
    game.vantor.SendSpellbookChanges(pid);
    return {};
}

Outcome addSpell(const Payer& payer, BasePlayer& player, const Reward& reward) {
    // Keeps the spellbook free of duplicates. The client is told even when the spell was already
    // there.
    tableHelper::insertValueIfMissing(player.data.spellbook, *reward.refId);
    return sendSpellChange(payer.game, player.pid, SpellbookAction::ADD, *reward.refId);
}

Outcome removeSpell(const Payer& payer, BasePlayer& player, const Reward& reward) {
    // Drops every entry equal to the id, with letter case counting. A spell that the player does
    // not have is no failure.
    std::erase(player.data.spellbook, *reward.refId);
    return sendSpellChange(payer.game, player.pid, SpellbookAction::REMOVE, *reward.refId);
}

// Saturating keeps a huge number at the limit of an `int` instead of letting the conversion
// overflow.
int fameOf(const Reward& reward) {
    return saturate<int>(numberOf(either(reward.value, reward.amount)));
}

Outcome setReputation(const Payer& payer, BasePlayer& player, const Reward& reward) {
    // The value replaces the old one and is not added to it. It may be negative, unlike the
    // bounty, which is held at 0 or above.
    player.data.fame.reputation = fameOf(reward);
    if (offers(payer.game, {"SetReputation", "SendReputation"})) player.LoadReputation(player.pid);
    return {};
}

Outcome setBounty(const Payer& payer, BasePlayer& player, const Reward& reward) {
    player.data.fame.bounty = std::max(0, fameOf(reward));
    if (offers(payer.game, {"SetBounty", "SendBounty"})) player.LoadBounty(player.pid);
    return {};
}

Outcome teleport(const Payer& payer, BasePlayer& player, const Reward& reward) {
    // A coordinate or rotation that is missing is sent as 0.
    payer.game.logicHandler.TeleportToCell(player.pid, {.cell = destinationOf(reward),
                                                        .posX = numberOf(reward.posX),
                                                        .posY = numberOf(reward.posY),
                                                        .posZ = numberOf(reward.posZ),
                                                        .rotX = numberOf(reward.rotX),
                                                        .rotZ = numberOf(reward.rotZ)});
    return {};
}

Outcome playSound(const Payer& payer, BasePlayer& player, const Reward& reward) {
    // A sound leaves no trace in the record, so without the host's function nothing would have
    // happened, and that is reported as a failure.
    if (!offers(payer.game, {"PlaySpeech"})) return Outcome::failure("playSound");
    payer.game.vantor.PlaySpeech(player.pid, orValue(reward.refId, reward));
    return {};
}

Outcome showMessage(const Payer& payer, BasePlayer& player, const Reward& reward) {
    sendRuntime(payer.game, player, orValue(reward.text, reward), NoticeCategory::Reward);
    return {};
}

Outcome showMessageBox(const Payer& payer, BasePlayer& player, const Reward& reward) {
    payer.game.output.CustomMessageBox(player.pid, Output::noticeId, orValue(reward.text, reward), "Ok");
    return {};
}

Outcome setGameJournal(const Payer& payer, BasePlayer& player, const Reward& reward) {
    Game& game = payer.game;
    const std::string target = gameQuestOf(reward);
    // Checked again at payment, because a forced start skips the validation in which `findFlaw()`
    // makes the same test.
    if (!isWhitelisted(game.config, target)) {
        return Outcome::failure(fmt::format("setVanillaJournal target {} is not whitelisted", target));
    }
    if (!offers(game, {"ClearJournalChanges", "AddJournalEntry", "SendJournalChanges"})) return {};
    game.vantor.ClearJournalChanges(player.pid);
    // The index is present because `applyReward()` has already run `missingSubject()`.
    game.vantor.AddJournalEntry(player.pid, target, saturate<int>(*gameQuestIndexOf(reward)), "");
    game.vantor.SendJournalChanges(player.pid, false, false);
    return {};
}

// "item" and "giveItem" do the same and differ only in tier. `isAdminOnly()` reads the tier, and
// `findFlaw()` recognises "setServerVariable" by its function, so giving another row that function
// would bring the reserved-key test with it.
constexpr RewardKind kinds[] = {
    {"gold", Shape::Amount, Tier::Basic, giveGold},
    {"xp", Shape::Amount, Tier::Basic, awardExperience},
    {"item", Shape::Item, Tier::Basic, giveItem},
    {"giveItem", Shape::Item, Tier::Full, giveItem},
    {"takeItem", Shape::Item, Tier::Basic, takeItem},
    {"setPlayerVariable", Shape::Variable, Tier::Full, setPlayerVariable},
    {"setServerVariable", Shape::Variable, Tier::AdminOnly, setServerVariable},
    {"message", Shape::Text, Tier::Basic, showMessage},
    {"messageBox", Shape::Text, Tier::Full, showMessageBox},
    {"addSpell", Shape::Spell, Tier::Full, addSpell},
    {"removeSpell", Shape::Spell, Tier::Full, removeSpell},
    {"setReputation", Shape::Number, Tier::Full, setReputation},
    {"setBounty", Shape::Number, Tier::Full, setBounty},
    {"teleport", Shape::Cell, Tier::Full, teleport},
    {"playSound", Shape::Sound, Tier::Full, playSound},
    {"setVanillaJournal", Shape::GameQuest, Tier::AdminOnly, setGameJournal},
};

const RewardKind* kindOf(const Reward& reward) {
    return findRewardKind(reward.type.value_or(""));
}

// Absent or unreadable input becomes an empty value rather than 0. `findFlaw()` can then report an
// amount typed as "abc" as not numeric, and an item's count can fall back on 1.
Value typedNumber(const std::optional<std::string>& text) {
    const auto number = parseNumber(text.value_or(""));
    return number ? Value(*number) : Value();
}

}  // namespace

const RewardKind* findRewardKind(std::string_view type) {
    return findBy(kinds, &RewardKind::name, type);
}

bool isAdminOnly(const Reward& reward) {
    const RewardKind* kind = kindOf(reward);
    return kind && kind->tier == Tier::AdminOnly;
}

bool questUsesAdminOnlyRewards(const Quest& quest) {
    return std::ranges::any_of(quest.stages,
                               [](const Stage& stage) { return std::ranges::any_of(stage.rewards, isAdminOnly); });
}

// Builds a reward from two typed texts, whose meaning depends on the shape. For an item, "ring"
// and "3" give the id and the count. `fields` matters only for cells and game quests, where it
// chooses between the fields named for them and the general `key` and `value`. The readers above
// accept both forms.
Reward makeReward(const RewardKind& kind, const std::optional<std::string>& first,
                  const std::optional<std::string>& second, RewardFields fields) {
    const std::string type(kind.name);
    const std::string name = trim(first.value_or(""));
    const bool hasOwnFields = fields == RewardFields::Own;
    switch (kind.shape) {
        case Shape::Amount: return {.type = type, .amount = typedNumber(first)};
        case Shape::Number: return {.type = type, .value = typedNumber(first)};
        case Shape::Item: return {.type = type, .count = either(typedNumber(second), 1), .refId = name};
        case Shape::Spell:
        case Shape::Sound: return {.type = type, .refId = name};
        case Shape::Variable: return {.type = type, .value = second ? parseValue(*second) : Value(), .key = name};
        // Taken from `first` and not from the trimmed name, so blanks at either end of a message
        // survive.
        case Shape::Text: return {.type = type, .text = first.value_or("")};
        case Shape::Cell:
            return hasOwnFields ? Reward{.type = type, .cell = name} : Reward{.type = type, .value = name};
        case Shape::GameQuest:
            return hasOwnFields ? Reward{.type = type, .questId = name, .index = typedNumber(second)}
                                : Reward{.type = type, .value = typedNumber(second), .key = name};
    }
    return {.type = type};
}

std::optional<std::string> findFlaw(const Reward& reward, const Config& config) {
    const RewardKind* kind = kindOf(reward);
    if (!kind) return "has unknown reward type " + reward.type.value_or("");
    // This must come first, as the tests below dereference the key that it vouches for.
    if (auto missing = missingSubject(reward, *kind)) {
        return kind->shape == Shape::Item ? "item reward/action has no refId" : missing;
    }
    if (kind->shape == Shape::Amount && !either(reward.amount, reward.value).toNumber()) {
        return *reward.type + " reward has no numeric amount";
    }
    // Comparing the function singles out server variables. Player variables have the same shape,
    // but their keys are not restricted.
    if (kind->apply == setServerVariable && BaseWorld::isReservedKey(*reward.key)) return reservedKeyFlaw(reward);
    if (kind->shape == Shape::GameQuest && !isWhitelisted(config, gameQuestOf(reward))) {
        return fmt::format("setVanillaJournal target {} is not in config.serverQuestVanillaJournalWhitelist",
                           gameQuestOf(reward));
    }
    return std::nullopt;
}

Outcome applyReward(const Payer& payer, BasePlayer& player, const Reward& reward) {
    const RewardKind* kind = kindOf(reward);
    if (!kind) return Outcome::failure("unknown reward type " + reward.type.value_or(""));
    // Repeated here for rewards that were never validated. A missing amount is not caught at this
    // point and simply counts as 0.
    if (const auto missing = missingSubject(reward, *kind)) return Outcome::failure(*missing);
    return kind->apply(payer, player, reward);
}

}  // namespace drelkan::quests
