/*
 * Opens a received object list, bounds its size and turns its origin into the reach its changes
 * get. openList comes first, since admitsListSize takes the size from the list that openList has
 * the host read.
 */
#include "events/receivedList.h"

#include "core/config.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "records/cellPackets.h"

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
    // A negative size counts as 0, because the cast would turn -1 into a huge number.
    const auto size = static_cast<std::size_t>(std::max(game.vantor.GetObjectListSize(), 0));
    return PacketBounds(game.config, game.log).admitsPacket(Bound::ObjectsPerPacket, sender.chatName(), size);
}

Hands handsOf(PacketOrigin origin) {
    return LogicHandler::IsPacketFromConsole(origin) ? Hands::Far : Hands::Own;
}

Hands handsOfLocals(const Config& config, PacketOrigin origin, const ObjectPacket& packet) {
    // An empty list leaves here, or the loop below would pass it unexamined and answer Far.
    if (!LogicHandler::IsPacketFromClientScript(origin) || packet.objects.empty()) return handsOf(origin);
    for (const auto& [uniqueIndex, object] : packet.objects) {
        const std::string scriptId = object.clientScriptId.value_or("");
        // One object without a synchronized script's id takes the further reach from the whole
        // packet.
        if (scriptId.empty() ||
            !tableHelper::containsCaseInsensitiveString(config.synchronizedClientScriptIds, scriptId)) {
            return handsOf(origin);
        }
    }
    return Hands::Far;
}

}  // namespace drelkan
