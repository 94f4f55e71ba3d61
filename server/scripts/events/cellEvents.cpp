// Players load and unload cells, and the host drops those that nobody has loaded.
#include "cell/base.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "events/eventHandler.h"
#include "instancing/questItemPhasing.h"
#include "logic/cellGate.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

// Every cell that a client holds stays in memory until it lets go, and is looked through by what happens in others.
bool admitsAnotherCell(Game& game, const BasePlayer& sender, const std::string& cellDescription) {
    const BaseCell* loaded = game.loadedCells.find(cellDescription);
    if (loaded && loaded->hasVisitor(sender.pid)) return true;
    return PacketBounds(game.config, game.log)
        .admitsHolding(Bound::CellsLoaded, sender.chatName(), sender.cellsLoaded.size(), 1);
}

}  // namespace

void EventHandler::OnCellLoad(Pid pid, const std::string& cellDescription) {
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) {
        game.log.warn("Undefined behavior: invalid player {} loaded cell {}", pid, cellDescription);
        return;
    }
    // Loading is what makes a visitor, so only the owner's rule applies.
    if (admitToCell(game, *sender, cellDescription, Hands::Far, "CellLoad") != CellAccess::Granted ||
        !admitsAnotherCell(game, *sender, cellDescription)) {
        return;
    }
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
