// Keeps the host's friendly-fire rule, the setting and what the clients are told in step.
#pragma once

#include <string>
#include <string_view>

#include "host/ids.h"

namespace drelkan {

struct Game;

class FriendlyFire {
public:
    explicit FriendlyFire(Game& game) : game(game) {}

    // Hands the mode of the settings to the host. Throws when the host refuses it.
    void Initialize();
    // The same after a reload, except that a refusal is logged and the setting goes back to the host's mode.
    void applyReloadedMode();
    // Takes any alias of a mode. False, with nothing changed, for any other text and when the host refuses.
    bool SetMode(std::string_view mode, bool sendToPlayers = true);

    std::string GetMode() const;
    // Whether the host counts the two as allies.
    bool ArePlayersGrouped(Pid first, Pid second) const;
    // For scripted damage.
    bool CanDamage(Pid attacker, Pid target) const;

private:
    Game& game;
};

}  // namespace drelkan
