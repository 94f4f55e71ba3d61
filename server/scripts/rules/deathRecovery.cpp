/*
 * Keeps one window for each downed player. `Begin` opens it, a chain of one-shot timers settles
 * the experience through `Tick`, and chat requests lead to `recover`, which closes it through
 * `Cancel`. The loss is worked out from the time since the start and not from the number of ticks,
 * so a late tick changes nothing in the sum. The flag on the player and the entry in `windows`
 * belong together, and `findDowned` asks for both.
 */
#include "rules/deathRecovery.h"

#include <cmath>

#include "core/config.h"
#include "core/controlLine.h"
#include "core/customEventHooks.h"
#include "core/entryPoints.h"
#include "core/log.h"
#include "core/serverClock.h"
#include "logic/game.h"
#include "logic/players.h"
#include "party/groupHelper.h"
#include "player/base.h"
#include "player/placement.h"
#include "rules/controlRequests.h"

namespace drelkan {

namespace {

// Marks both the state lines sent to the client and the chat requests claimed from it.
constexpr const char* tag = "REVIVE";
// The timer finds its callback by this name, so the registration and `CreateTimerEx` must share
// it.
constexpr const char* tickEntryPoint = "OnDeathXpDecayTick";
// Holds the time of the last recovery by `game.clock`, in the player's custom variables.
constexpr const char* lastReviveKey = "dknLastRevive";
// Less than this counts as none.
constexpr double leastExperience = 0.001;

void sendState(const BasePlayer& player, std::string_view state, double seconds) {
    if (player.IsLoggedIn()) player.Message(ControlLine(tag).text("STATE").text(state).fixed(seconds, 1).line());
}

// Every change that this code makes to a stored experience passes through here, so that the value,
// the level and the saved progress are renewed together.
void storeExperience(BasePlayer& player, double experience) {
    player.data.stats.experience = experience;
    player.LoadLevel();
    player.PersistXpProgress(true);
}

double healthFraction(const Config::DeathRecovery& settings, Remedy remedy) {
    switch (remedy) {
        case Remedy::Touch: return settings.touchReviveHealthFraction;
        case Remedy::UnverifiablePotion: return settings.unknownPotionReviveHealthFraction;
        case Remedy::Potion: break;
    }
    // Serves `Potion`, and would serve a value outside the enumerators too.
    return settings.potionReviveHealthFraction;
}

void announceRecovery(const BasePlayer& target, const BasePlayer& rescuer, Remedy remedy, double lockout) {
    const std::string_view source = remedy == Remedy::Touch ? "healing touch" : "Restore Health potion";
    // Rounded up, so that 299.2 seconds read as 300 and the player is not told too short a time.
    const std::string note = lockout > 0 ? fmt::format(" No second recovery for {:.0f} s.", std::ceil(lockout)) : "";
    // Someone who used their own potion is both target and rescuer, and gets one message instead
    // of two.
    if (&rescuer == &target) return target.Message(fmt::format("You recovered with a {}.{}\n", source, note));
    target.Message(fmt::format("{} revived you with {}.{}\n", rescuer.chatName(), source, note));
    rescuer.Message(fmt::format("You revived {}.\n", target.chatName()));
}

}  // namespace

DeathRecovery::DeathRecovery(Game& game, GroupHelper& groupHelper)
    : game(game), groupHelper(groupHelper), potions(game) {
    freezeProgressWhileDown();
    claimControlRequests(game, tag, std::bind_front(&DeathRecovery::handleRequest, this));
    // The player is still there only when a validator has refused the disconnection's default action.
    game.customEventHooks.OnPlayerDisconnect.registerHandler([this](EventStatus&, Pid pid) {
        // Settled first, so that the experience drained since the last tick is not kept by
        // leaving.
        if (BasePlayer* player = findDowned(pid)) Cancel(*player, true);
    });
    game.entryPoints.add(tickEntryPoint, [this](Pid pid, const std::string& accountName) { Tick(pid, accountName); });
}

// A client's packets are turned away before the validators. These hold the line for events that scripts raise.
void DeathRecovery::freezeProgressWhileDown() {
    game.customEventHooks.OnPlayerLevel.registerValidator([this](EventStatus&, Pid pid, LevelPacket& packet) {
        const BasePlayer* player = findDowned(pid);
        if (!player) return;
        // The packet may lower the experience but not lift it above what is due: with 40 due, 90
        // becomes 40 and 10 stays 10. It is worked out before the next line overwrites the
        // packet's stats with the stored ones.
        const double experience = std::clamp(packet.stats.experience, 0.0, experienceDue(*player));
        packet.stats = static_cast<const LevelStats&>(player->data.stats);
        packet.stats.experience = experience;
    });
    game.customEventHooks.OnPlayerSkill.registerValidator([this](EventStatus&, Pid pid, SkillPacket&) {
        BasePlayer* player = findDowned(pid);
        if (!player) return Verdict{};
        game.log.appendWarn("[AntiAbuse] Blocked PlayerSkill while incapacitated for {}", player->chatName());
        player->RejectRecoveryProgressPacket();
        return makeEventStatus(false, false);
    });
}

// Answers the length of the window plus the penalty, or the penalty alone when a lockout denies
// the window. With a window of 60 s and 2 s per level, a level 5 character without experience gets
// 60 + 10 = 70.
double DeathRecovery::Begin(BasePlayer& player) {
    // A window still open from an earlier death is dropped without settling, so the new one starts
    // from the experience last stored.
    Cancel(player, false);
    const double experience = std::max(0.0, player.data.stats.experience);
    // Who has no experience to lose pays with time.
    const double penalty =
        experience > 0 ? 0 : game.config.xpLeveling.zeroXpDeathCooldownPerLevel * std::max(1, player.data.stats.level);

    if (const double lockout = LockoutRemaining(player); lockout > 0) {
        // Without a window there is nothing to drain over time, so all the experience goes at
        // once.
        if (experience > 0) storeExperience(player, 0);
        sendState(player, "DENY", lockout);
        player.Message(
            fmt::format("You got up too recently - no recovery this time ({:.0f} s).\n", std::ceil(lockout)));
        return penalty;
    }

    const double duration = game.config.deathRecovery.xpDecaySeconds;
    player.deathRecoveryActive = true;
    // Must be in place before `scheduleCheckpoint`, which looks the entry up with `at` and would
    // throw without it.
    windows[player.pid] = {.startedAt = serverSeconds(game), .duration = duration, .initialXp = experience};
    scheduleCheckpoint(player);
    sendState(player, "OPEN", duration);
    return duration + penalty;
}

// The order matters: settling reads the window, and the timer's id lives in it, so the entry is
// erased last. Without an open window only the flag is cleared, so a second call does no harm.
void DeathRecovery::Cancel(BasePlayer& player, bool settleXp) {
    const auto window = windows.find(player.pid);
    if (player.deathRecoveryActive && window != windows.end()) {
        if (settleXp) checkpoint(player);
        if (window->second.xpTimerId) game.vantor.StopTimer(*window->second.xpTimerId);
        windows.erase(window);
    }
    player.deathRecoveryActive = false;
}

void DeathRecovery::Tick(Pid pid, std::string_view accountName) {
    // The account name travels with the timer, so that a tick left over for one player is not
    // spent on another with the same pid.
    BasePlayer* player = game.players.findLoggedIn(pid, accountName);
    if (!player || !findDowned(pid)) return;
    // This timer has fired. Its id is forgotten so that a later `Cancel` does not stop it again.
    windows.at(pid).xpTimerId.reset();
    // Once nothing is left, an exact zero is stored, since `checkpoint` passes over differences
    // below `leastExperience`. No further timer is made, but the window stays open and the player
    // can still be revived.
    checkpoint(*player) > 0 ? scheduleCheckpoint(*player) : storeExperience(*player, 0);
}

// With a lockout of 300 s, a recovery at 1000 and the clock at 1120, 300 - 120 = 180 s remain. The
// time is kept in the player's data, hence the comparison with `game.clock` and not with
// `serverSeconds`, which the windows use.
double DeathRecovery::LockoutRemaining(BasePlayer& player) const {
    const double lockout = game.config.deathRecovery.reviveLockoutSeconds;
    // Only a number is a time: a text, even "1700000000", means that the player never got up.
    const double lastRevive = player.data.customVariables[lastReviveKey].number().value_or(0);
    if (lockout <= 0 || lastRevive <= 0) return 0;

    const auto now = static_cast<double>(game.clock.now());
    if (now >= lastRevive) return std::max(0.0, lockout - (now - lastRevive));
    // The clock was set back. One full lockout is the most that this may cost.
    player.data.customVariables.set(lastReviveKey, now);
    return lockout;
}

// Callers may use `windows.at` for the player found here, because the entry has been checked as
// well as the flag.
BasePlayer* DeathRecovery::findDowned(Pid pid) const {
    BasePlayer* player = game.players.find(pid);
    return player && player->deathRecoveryActive && windows.contains(pid) ? player : nullptr;
}

double DeathRecovery::experienceDue(const BasePlayer& player) const {
    const Window& window = windows.at(player.pid);
    const double elapsed = std::max(0.0, serverSeconds(game) - window.startedAt);
    // A straight line from the initial experience to zero: 200 at the start of a 60 s window
    // leaves 200 * (1 - 15 / 60) = 150 after 15 s. Past the end the result is negative and becomes
    // zero below.
    const double due = window.initialXp * (1 - elapsed / window.duration);
    return due < leastExperience ? 0 : due;
}

double DeathRecovery::checkpoint(BasePlayer& player) {
    const double due = experienceDue(player);
    // The amount due replaces the stored one, but a difference too small to matter costs no write.
    if (std::abs(due - std::max(0.0, player.data.stats.experience)) >= leastExperience) storeExperience(player, due);
    return due;
}

void DeathRecovery::scheduleCheckpoint(const BasePlayer& player) {
    const int delay = time::timerDelay(time::seconds(game.config.deathRecovery.xpTickSeconds));
    // In the order and types that "is" names, an integer and a string, as the entry point takes
    // them.
    const Value arguments[] = {static_cast<int>(player.pid), player.accountName};
    const TimerId timerId = game.vantor.CreateTimerEx(tickEntryPoint, delay, "is", arguments);
    // Noted before the start, so that `Cancel` can stop the timer from the first moment.
    windows.at(player.pid).xpTimerId = timerId;
    game.vantor.StartTimer(timerId);
}

// The fields depend on the action: a potion for oneself names the item, a potion for an ally names
// the ally and then the item, and a touch names the ally alone. Any other action is ignored.
void DeathRecovery::handleRequest(BasePlayer& sender, const ControlRequest& request) {
    const std::string_view action = request.action();
    if (action == "SELF_POTION") {
        // Checked before any potion is taken, so that a request that cannot succeed costs nothing.
        // `findAllyInReach` does the same for allies.
        if (mayRecover(sender)) recoverWithPotions(sender, sender, request.field(1));
    } else if (action == "ALLY_POTION") {
        if (BasePlayer* ally = findAllyInReach(sender, request.field(1))) {
            recoverWithPotions(*ally, sender, request.field(2));
        }
    } else if (action == "TOUCH" && !sender.deathRecoveryActive) {
        // A touch costs nothing, so the downed could raise themselves and each other with it.
        if (BasePlayer* ally = findAllyInReach(sender, request.field(1))) recover(*ally, sender, Remedy::Touch);
    }
}

bool DeathRecovery::mayRecover(BasePlayer& player) const {
    return player.deathRecoveryActive && LockoutRemaining(player) <= 0;
}

BasePlayer* DeathRecovery::findAllyInReach(const BasePlayer& rescuer, std::string_view name) const {
    for (BasePlayer* target : game.players.allLoggedIn()) {
        if (game.vantor.GetName(target->pid) != name) continue;
        const bool canBeHelped =
            mayRecover(*target) && groupHelper.ArePlayersInSameGroup(rescuer.pid, target->pid) &&
            areWithin(game.vantor, rescuer.pid, target->pid, game.config.deathRecovery.allyReviveDistance);
        // The first player with the name decides. When that one cannot be helped, the search ends
        // with null and does not try another.
        return canBeHelped ? target : nullptr;
    }
    return nullptr;
}

void DeathRecovery::recoverWithPotions(BasePlayer& target, BasePlayer& rescuer, std::string_view refId) {
    if (const auto remedy = potions.take(rescuer, std::string(refId), target)) recover(target, rescuer, *remedy);
}

// Reached once the remedy is settled and, for potions, paid for.
void DeathRecovery::recover(BasePlayer& target, const BasePlayer& rescuer, Remedy remedy) {
    const Config::DeathRecovery& settings = game.config.deathRecovery;
    // Comes first because settling needs the open window.
    Cancel(target, true);
    // At least one point, so that nobody rises dead: a base of 10 and a fraction of 0.05 would
    // give 0.5.
    const double health = std::max(1.0, target.data.stats.healthBase * healthFraction(settings, remedy));
    // The lockout counts from here; the save below keeps it.
    target.data.customVariables.set(lastReviveKey, game.clock.now());
    sendState(target, "LOCK", settings.reviveLockoutSeconds);

    target.stopResurrectTimer();
    if (target.data.shapeshift.isWerewolf) target.SetWerewolfState(false);
    game.contentFixes.UnequipDeadlyItems(target.pid);
    game.vantor.Resurrect(target.pid, ResurrectType::REGULAR);
    // Set after the resurrection, so that the share earned by the remedy is what stands when the
    // stats are sent.
    target.data.stats.healthCurrent = health;
    target.LoadStatsDynamic();
    target.SaveToDrive();
    announceRecovery(target, rescuer, remedy, settings.reviveLockoutSeconds);
}

}  // namespace drelkan
