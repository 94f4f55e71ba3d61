// Players load and unload cells, and the host drops those that nobody has loaded.
#include "core/customEventHooks.h"
#include "core/log.h"
#include "events/eventHandler.h"
#include "instancing/questItemPhasing.h"
#include "logic/cellGate.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

void EventHandler::OnCellLoad(Pid pid, const std::string& cellDescription) {
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) {
        game.log.warn("Undefined behavior: invalid player {} loaded cell {}", pid, cellDescription);
        return;
    }
    // Loading is what makes a visitor, so only the owner's rule applies.
    if (admitToCell(game, *sender, cellDescription, Hands::Far, "CellLoad") != CellAccess::Granted) return;
    game.customEventHooks.OnCellLoad.raise(pid, cellDescription, [&] {
        // A validator may have kicked the player, and nothing would ever remove that visitor again.
        if (!game.players.findLoggedIn(pid)) return;
        game.logicHandler.LoadCellForPlayer(pid, cellDescription);
        features.questItemPhasing.LoadWorldClaims(pid, cellDescription);
    });
}

void EventHandler::OnCellUnload(Pid pid, const std::string& cellDescription) {
    if (!game.players.findLoggedIn(pid)) return;
    game.customEventHooks.OnCellUnload.raise(pid, cellDescription,
                                             [&] { game.logicHandler.UnloadCellForPlayer(pid, cellDescription); });
}

void EventHandler::OnCellDeletion(const std::string& cellDescription) {
    game.customEventHooks.OnCellDeletion.raise(cellDescription, [&] { game.logicHandler.UnloadCell(cellDescription); });
}

}  // namespace drelkan
