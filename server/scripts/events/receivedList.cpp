#include "events/receivedList.h"

#include "core/packetBounds.h"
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

bool admitsListSize(Game& game, const BasePlayer& sender) {
    const auto size = static_cast<std::size_t>(std::max(game.vantor.GetObjectListSize(), 0));
    return PacketBounds(game.config, game.log).admitsPacket(Bound::ObjectsPerPacket, sender.chatName(), size);
}

Hands handsOf(PacketOrigin origin) {
    return LogicHandler::DoesPacketOriginRequireLoadedCell(origin) ? Hands::Own : Hands::Far;
}

}  // namespace drelkan
