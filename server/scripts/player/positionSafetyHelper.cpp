/*
 * Decides which positions read from the host reach a player's record, and sends the saved place
 * back to a client whose character drops after the login. The constructor ties StartLoginGuard to
 * authentication and the guard timer to ReassertLoginPosition, which is scheduled once for each
 * configured delay. Both share the player's loginPositionGuard with CacheCurrentPosition, which
 * keeps a fall out of the record while the guard is active. The guard ends when the character
 * walks away, when a timer finds it in another cell or when the last timer has run.
 */
#include "player/positionSafetyHelper.h"

#include <cmath>

#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/entryPoints.h"
#include "core/log.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "player/placement.h"

namespace drelkan {

namespace {

using Settings = Config::PositionSafety;

constexpr const char* guardTimer = "Drelkan_PositionGuardTimer";

Place readTransform(Vantor& vantor, Pid pid) {
    return {{}, vantor.GetPosX(pid), vantor.GetPosY(pid), vantor.GetPosZ(pid), vantor.GetRotX(pid), vantor.GetRotZ(pid),
            {}};
}

// NaN fails the comparison too.
bool areCoordinates(std::initializer_list<double> values, const Settings& settings) {
    return std::ranges::all_of(values, [&](double value) { return std::abs(value) <= settings.maxAbsCoordinate; });
}

bool isValidTransform(const Place& place, const Settings& settings) {
    return areCoordinates({place.posX, place.posY, place.posZ, place.rotX, place.rotZ}, settings);
}

// Measures along X and Y only, so a straight drop is not taken for walking. A move of 30 on X and
// 40 on Y makes 50, which counts at a cancel distance of 50 or less.
bool hasWalkedAway(const Place& current, const Place& saved, const Settings& settings) {
    return std::hypot(current.posX - saved.posX, current.posY - saved.posY) >= settings.loginGuardMoveCancelDistance;
}

// The threshold itself is still no fall: with 100 allowed and 500 saved, 400 passes and 399 has
// fallen.
bool hasFallen(const Place& current, const Place& saved, const Settings& settings) {
    return current.posZ < saved.posZ - settings.loginGuardFallThreshold;
}

LoginPositionGuard* activeGuard(BasePlayer& player) {
    return player.loginPositionGuard && player.loginPositionGuard->active ? &*player.loginPositionGuard : nullptr;
}

}  // namespace

PositionSafetyHelper::PositionSafetyHelper(Game& game) : game(game) {
    game.customEventHooks.OnPlayerAuthentified.registerHandler([this](EventStatus&, Pid pid) { StartLoginGuard(pid); });
    game.entryPoints.add(guardTimer,
                         [this](Pid pid, const std::string& accountName) { ReassertLoginPosition(pid, accountName); });
}

bool PositionSafetyHelper::CacheCurrentPosition(Pid pid) {
    const Settings& settings = game.config.positionSafety;
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!settings.enabled || !player || player->privateCellLoginRestore) return false;

    const Place current = readTransform(game.vantor, pid);
    if (!isValidTransform(current, settings)) {
        game.log.appendWarn("[Drelkan Core] Rejected invalid position packet for {}", player->accountName);
        return false;
    }
    // The guard judges only while the record still names its cell, as the saved height says
    // nothing about another one.
    if (LoginPositionGuard* guard = activeGuard(*player); guard && guard->location.cell == player->data.location.cell) {
        if (hasWalkedAway(current, guard->location, settings)) {
            guard->active = false;
        } else if (hasFallen(current, guard->location, settings)) {
            // The record keeps its old place, so a save in mid-fall does not store the low point.
            return false;
        }
    }
    storeTransform(player->data.location, current);

    const Timestamp now = game.clock.now();
    if (player->hasAccount &&
        static_cast<double>(now - player->positionLastQuicksaveTime) >= settings.autosaveSeconds) {
        player->QuicksaveToDrive();
        player->positionLastQuicksaveTime = now;
    }
    return true;
}

bool PositionSafetyHelper::FlushCachedPosition(Pid pid) const {
    return game.players.findLoggedIn(pid) != nullptr;
}

bool PositionSafetyHelper::StartLoginGuard(Pid pid) {
    const Settings& settings = game.config.positionSafety;
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!settings.enabled || !settings.loginGuardEnabled || !player) return false;

    const PlayerLocation& saved = player->data.location;
    if (saved.cell.empty() || !saved.hasPosition || !saved.hasRotation || !isValidTransform(saved, settings)) {
        return false;
    }
    // The guard gets its own copy of the place, so later updates of the record do not move its
    // target.
    player->loginPositionGuard = {.location = saved,
                                  .remainingTimers = static_cast<int>(settings.loginGuardDelaysMs.size())};
    const Value arguments[] = {static_cast<int>(pid), player->accountName};
    for (const int delay : settings.loginGuardDelaysMs) {
        game.vantor.StartTimer(game.vantor.CreateTimerEx(guardTimer, delay, "is", arguments));
    }
    return true;
}

bool PositionSafetyHelper::ReassertLoginPosition(Pid pid, std::string_view accountName) {
    const Settings& settings = game.config.positionSafety;
    BasePlayer* player = game.players.findLoggedIn(pid, accountName);
    LoginPositionGuard* guard = player ? activeGuard(*player) : nullptr;
    if (!settings.enabled || !settings.loginGuardEnabled || !guard) return false;

    // The last timer turns the guard off before the checks, yet this step goes on with the pointer
    // that it already has. With three delays the count runs 2, 1, 0, and the third step can still
    // send.
    guard->remainingTimers = std::max(0, guard->remainingTimers - 1);
    guard->active = guard->remainingTimers > 0;
    if (player->privateCellLoginRestore) return false;

    const Place& saved = guard->location;
    Place current = readTransform(game.vantor, pid);
    // Unusable coordinates count as the saved place, so they neither cancel the guard nor look
    // like a fall.
    if (!areCoordinates({current.posX, current.posY, current.posZ}, settings)) current = saved;
    if (game.vantor.GetCell(pid) != saved.cell || hasWalkedAway(current, saved, settings)) {
        guard->active = false;
        return false;
    }
    // The first step that gets this far sends without waiting for a fall; later ones send only
    // after a drop.
    if (guard->sentOnce && !hasFallen(current, saved, settings)) return false;

    sendTransform(game.vantor, pid, saved);
    guard->sentOnce = true;
    game.log.appendInfo("[Drelkan Core] Reasserted login transform for {} in {}", player->accountName, saved.cell);
    return true;
}

}  // namespace drelkan
