/*
 * Two triggers, the `playerlistui` command and the authentication event, lead to the same method,
 * which packs the viewer's roster and a localized header into one `PLAYERS` control line. The
 * roster is built afresh for each request, so nothing is kept between calls.
 */
#include "chat/playerListHelper.h"

#include "chat/chatText.h"
#include "chat/guiHelper.h"
#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/output.h"
#include "host/vantor.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/players.h"

namespace drelkan {

PlayerListHelper::PlayerListHelper(Game& game, GuiHelper& guiHelper) : game(game), guiHelper(guiHelper) {
    // Both handlers capture `this`, so the helper has to stay alive and in place for as long as
    // they are registered.
    game.customCommandHooks.registerCommand("playerlistui", [this](Pid pid, const Strings&) { SendState(pid); });
    game.customEventHooks.OnPlayerAuthentified.registerHandler([this](EventStatus&, Pid pid) { SendState(pid); });
}

void PlayerListHelper::SendState(Pid pid) const {
    if (!game.players.findLoggedIn(pid)) return;
    const std::string ownCell = game.vantor.GetCell(pid);
    std::vector<Strings> records;
    for (const PlayerListEntry& entry : guiHelper.playerListEntries(pid)) {
        // The viewer's own entry would match its own cell, so it is ruled out first; other players
        // in that cell get " *" after the label.
        const bool isNear = entry.pid != pid && game.vantor.GetCell(entry.pid) == ownCell;
        records.push_back({entry.name, entry.block, withoutColorCodes(entry.label) + (isNear ? " *" : "")});
    }
    const std::string header = game.localization.Get(pid, "coreChat", "players_online", {{"count", records.size()}});
    game.output.SendMessage(pid, ControlLine("PLAYERS").text("STATE").recordText(header).records(records).line());
}

}  // namespace drelkan
