/*
 * Settles whether a received object list may move what it names, and answers a list that was
 * refused. The decision goes from the settings and the sender's rank to the list's origin, and
 * last to the cell's own records; it changes nothing. A refusal stamps its time under the player's
 * pid, and that stamp decides whether the next refusal is explained. A stamp stays until `Clear`
 * drops it.
 */
#include "rules/objectPlacementPermissions.h"

#include "cell/base.h"
#include "core/config.h"
#include "core/controlLine.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

// The mark on the object is not enough: the cell must also list the same index among its placed
// objects.
bool wasDroppedByPlayer(const BaseCell& cell, UniqueIndex uniqueIndex) {
    const ObjectData* object = cell.findEntry(uniqueIndex);
    return object && object->droppedByPlayer == true && cell.data.packets.place.contains(uniqueIndex);
}

}  // namespace

bool ObjectPlacementPermissions::IsAllowed(Pid pid, const std::string& cellDescription,
                                           const ObjectPacket& packet) const {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return false;
    const Config::ObjectGrabPermissions& settings = game.config.objectGrabPermissions;
    if (!settings.enabled || (settings.moderatorBypass && player->IsModerator())) return true;
    // A claimed origin alone frees no grab. A console that the sender may use does, and a script that the server
    // knows, such as one that works a lift or a crank.
    if (game.logicHandler.IsOriginVouchedFor(pid, game.vantor.GetObjectListOrigin())) return true;

    const BaseCell* cell = game.loadedCells.find(cellDescription);
    // Without a loaded cell nothing can be proved, so the answer is no.
    return cell && std::ranges::all_of(packet.objects, [&](const auto& entry) {
               return settings.allowPlayerDropped && wasDroppedByPlayer(*cell, entry.first);
           });
}

void ObjectPlacementPermissions::Deny(Pid pid, const std::string& cellDescription) {
    const Timestamp now = game.clock.now();
    const auto [latest, isFirst] = latestRefusals.try_emplace(pid, now);
    // Each refusal moves the stamp, so the quiet time runs from the latest one, explained or not.
    // With a quiet time of 5, refusals at 100, 103 and 107 explain only the first.
    const auto quietSeconds = static_cast<double>(now - std::exchange(latest->second, now));
    const bool explains = isFirst || quietSeconds >= game.config.objectGrabPermissions.denyQuietSeconds;
    if (explains) {
        game.log.warn("Rejected protected world-object grab from {} in {}", game.logicHandler.GetChatName(pid),
                      cellDescription);
    }
    game.output.SendMessage(pid, ControlLine("PLACE_DENY").flag(true).flag(explains).line());
}

}  // namespace drelkan
