/*
 * Decides whether a packet may be acted on, given where it came from. The origin is read from the
 * object list that the host currently holds, so the check belongs to the handling of that packet,
 * and a caller that gets nothing back has to stop there.
 */
#include "events/consoleGuard.h"

#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/logicHandler.h"

namespace drelkan {

namespace {

constexpr const char* consoleKickMessage =
    " has been kicked for using the console despite not having the permission to do so.\n";

}  // namespace

bool admitOrigin(Game& game, Pid sender, PacketOrigin origin) {
    // Permission matters only for console packets; any other origin passes at once.
    if (!LogicHandler::IsPacketFromConsole(origin) || game.logicHandler.IsPlayerAllowedConsole(sender)) return true;

    // The disconnection may run inside the kick and take the name with it.
    const std::string chatName = game.logicHandler.GetChatName(sender);
    game.vantor.Kick(sender);
    game.output.SendMessage(sender, chatName + consoleKickMessage, true);
    return false;
}

std::optional<PacketOrigin> readAllowedOrigin(Game& game, Pid sender) {
    const PacketOrigin origin = game.vantor.GetObjectListOrigin();
    // Logged before the check, so that refused packets leave their origin too.
    game.log.appendInfo("- packetOrigin was {}", enumerations::nameOf(origin).value_or("unknown"));
    if (!admitOrigin(game, sender, origin)) return std::nullopt;
    return origin;
}

}  // namespace drelkan
