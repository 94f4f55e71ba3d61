/*
 * Stands in front of another chat sink and decides for each line which readers it is passed on to.
 * Control lines skip the role-play test, broadcasts are split up per reader, and other lines are
 * dropped if their one reader hides them.
 */
#include "chat/rolePlayFilter.h"

#include "chat/coreChat.h"
#include "core/controlLine.h"
#include "logic/players.h"

namespace drelkan {

void RolePlayFilter::SendMessage(Pid pid, std::string_view message, bool sendToOtherPlayers, bool skipAttachedPlayer) {
    // Tested before the broadcast flag, so a control line goes to `pid` alone even when the caller
    // asked for everyone.
    if (isControlLine(message)) return next.SendMessage(pid, message, false, skipAttachedPlayer);
    if (sendToOtherPlayers) return broadcast(pid, message, skipAttachedPlayer);
    if (!hidesFrom(pid)) next.SendMessage(pid, message, false, skipAttachedPlayer);
}

bool RolePlayFilter::hidesFrom(Pid pid) const {
    BasePlayer* player = players.findLoggedIn(pid);
    // A pid without a logged-in player hides nothing.
    return CoreChat::config.hideSystemChatInRP && player && ChatProfile(*player).isRolePlaying();
}

void RolePlayFilter::broadcast(Pid pid, std::string_view message, bool skipAttachedPlayer) {
    for (const Pid reader : players.pids()) {
        if (!(skipAttachedPlayer && reader == pid) && !hidesFrom(reader)) next.SendMessage(reader, message);
    }
    // A connection that is being turned away never enters the registry.
    if (!skipAttachedPlayer && !players.find(pid)) next.SendMessage(pid, message);
}

}  // namespace drelkan
