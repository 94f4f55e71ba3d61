/*
 * Answers by a chain of early returns, in which the order matters: another account's private copy
 * is refused before any kind of hands can grant access, and a present visitor passes before
 * lateness is considered.
 */
#include "logic/cellGate.h"

#include "cell/base.h"
#include "core/config.h"
#include "core/log.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/ports.h"
#include "player/base.h"

namespace drelkan {

CellAccess admitToCell(Game& game, const BasePlayer& sender, std::string_view cellDescription, Hands hands,
                       std::string_view packetName) {
    if (game.privateCells.IsCopyOfAnother(sender.accountName, cellDescription)) {
        game.log.warn("Refused {} from {} about {}, which is the private copy of another account", packetName,
                      sender.chatName(), cellDescription);
        return CellAccess::OthersCopy;
    }
    if (hands == Hands::Far) return CellAccess::Granted;

    const BaseCell* cell = game.loadedCells.find(cellDescription);
    if (cell && cell->hasVisitor(sender.pid)) return CellAccess::Granted;
    // Followers may always be late and `Own` never.
    const bool mayComeLate =
        hands == Hands::Follower || (hands == Hands::LateOwn && game.config.allowOnContainerForUnloadedCells);
    if (mayComeLate && sender.hasJustLeft(cellDescription)) return CellAccess::Granted;
    // Not logged, unlike the refusal below. A follower never gets this answer: late beyond
    // `hasJustLeft`, it is refused as not visiting even when the cell is unloaded.
    if (!cell && (hands == Hands::Own || hands == Hands::LateOwn)) return CellAccess::Unloaded;
    game.log.warn("Refused {} from {} about {}, which they do not have loaded", packetName, sender.chatName(),
                  cellDescription);
    return CellAccess::NotVisiting;
}

}  // namespace drelkan
