#include "events/receivedList.h"

#include "host/vantor.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

BasePlayer* openList(Game& game, Pid pid) {
    BasePlayer* sender = game.players.findLoggedIn(pid);
    if (sender) {
        game.vantor.ReadReceivedObjectList();
    } else {
        game.vantor.Kick(pid);
    }
    return sender;
}

bool isOutOfReach(const Game& game, const std::string& cellDescription, PacketOrigin origin) {
    return LogicHandler::DoesPacketOriginRequireLoadedCell(origin) && !game.logicHandler.IsCellLoaded(cellDescription);
}

}  // namespace drelkan
