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

Hands handsOf(PacketOrigin origin) {
    return LogicHandler::DoesPacketOriginRequireLoadedCell(origin) ? Hands::Own : Hands::Far;
}

}  // namespace drelkan
