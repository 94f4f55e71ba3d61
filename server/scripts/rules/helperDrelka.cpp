#include "rules/helperDrelka.h"

#include "core/color.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

HelperDrelka::HelperDrelka(Game& game) : game(game) {
    game.customEventHooks.OnPlayerEndCharGen.registerHandler([this, &game](EventStatus&, Pid pid) {
        BasePlayer* player = game.players.findLoggedIn(pid);
        if (!player) return;
        // After a refused creation the name is still free, and whoever registered it next would be the owner.
        if (player->HasAccount()) claimIfVacant(*player);
        applyConsoleState(*player);
    });
    game.customEventHooks.OnPlayerFinishLogin.registerHandler([this, &game](EventStatus&, Pid pid) {
        BasePlayer* player = game.players.findLoggedIn(pid);
        if (!player) return;
        // A server whose owner was made by hand, with rank 3 in the account alone.
        if (player->data.settings.staffRank == Rank::Owner) claimIfVacant(*player);
        applyConsoleState(*player);
    });
    game.customCommandHooks.registerCommand("owner", [this](Pid pid, const Strings&) { tellOwner(pid); });
}

std::optional<std::string> HelperDrelka::GetOwnerName() const {
    return game.worldInstance.ownerName();
}

void HelperDrelka::claimIfVacant(const BasePlayer& player) {
    BaseWorld& world = game.worldInstance;
    if (GetOwnerName() || !world.HasEntry()) return;
    world.data.customVariables.set(ownerKey, player.accountName);
    world.SaveToDrive();
    game.log.warn("[Drelkan Core] {} is the first registered account and is now the server owner", player.accountName);
}

void HelperDrelka::applyConsoleState(BasePlayer& player) {
    PlayerSettings& settings = player.data.settings;
    const bool owns = player.IsServerOwner();
    // Nobody's rank is lowered here: an account given rank 3 by hand keeps it, with the rights of that rank, though
    // only the recorded owner is named the owner.
    if (owns && settings.staffRank != Rank::Owner) {
        settings.staffRank = Rank::Owner;
        game.log.info("[Drelkan Core] restored owner rank for {}", player.accountName);
    }
    settings.consoleAllowed = owns || settings.consoleAllowed == true;
    game.vantor.SetConsoleAllowed(player.pid, *settings.consoleAllowed);
    game.vantor.SendSettings(player.pid);
    player.QuicksaveToDrive();
}

void HelperDrelka::tellOwner(Pid pid) const {
    const std::optional<std::string> owner = GetOwnerName();
    const std::string answer = owner ? "Server owner: " + *owner : "No server owner has been assigned yet.";
    game.output.SendMessage(pid, fmt::format("{}{}\n", color::Yellow, answer));
}

}  // namespace drelkan
