/*
 * Sends every change of mode through `SetMode`, which asks the host first, then updates the
 * setting and last, if wanted, the players. The start and the reload use the same path and differ
 * in how they meet a refusal.
 */
#include "rules/friendlyFire.h"

#include <fmt/core.h>

#include <stdexcept>

#include "core/config.h"
#include "core/dknCore.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

void FriendlyFire::Initialize() {
    const std::string_view mode = friendlyFireModeName(game.config.friendlyFireMode);
    if (!SetMode(mode, false))
        throw std::runtime_error(fmt::format("Unable to initialize friendly fire mode: {}", mode));
}

void FriendlyFire::applyReloadedMode() {
    const std::string_view mode = friendlyFireModeName(game.config.friendlyFireMode);
    // The players are not sent their settings from here.
    if (SetMode(mode, false)) return;
    game.dknCore.LogError(fmt::format("Unable to change friendly fire mode to {}", mode));
    // The host still runs its former mode, so its answer is what the setting must return to.
    if (const auto kept = parseFriendlyFireMode(GetMode())) game.config.setFriendlyFireMode(*kept);
}

bool FriendlyFire::SetMode(std::string_view mode, bool sendToPlayers) {
    const std::optional<FriendlyFireMode> parsed = parseFriendlyFireMode(mode);
    // The host gets the mode's own name, whichever alias was given. It is asked before the setting
    // is touched, so a refusal leaves both as they were.
    if (!parsed || !game.vantor.SetFriendlyFireMode(friendlyFireModeName(*parsed))) return false;
    game.config.setFriendlyFireMode(*parsed);
    if (sendToPlayers) {
        for (BasePlayer* player : game.players.allLoggedIn()) player->LoadSettings();
    }
    return true;
}

std::string FriendlyFire::GetMode() const {
    return game.vantor.GetFriendlyFireMode();
}

bool FriendlyFire::ArePlayersGrouped(Pid first, Pid second) const {
    return game.vantor.ArePlayersAllied(first, second);
}

bool FriendlyFire::CanDamage(Pid attacker, Pid target) const {
    return game.vantor.IsFriendlyFireAllowed(attacker, target);
}

}  // namespace drelkan
