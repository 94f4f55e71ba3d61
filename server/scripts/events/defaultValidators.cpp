// What the server itself refuses. One offending entry refuses the whole packet.
#include <cmath>

#include "cell/base.h"
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/serverClock.h"
#include "events/eventHandler.h"
#include "events/objectLists.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/clientVariableScopes.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "rules/objectPlacementPermissions.h"

namespace drelkan {
namespace {

using ObjectEvent = CellEvent<ObjectPacket&>;
// Logs why, when it answers true.
using Objection = std::function<bool(const BaseCell& cell, const PacketObject& object)>;

constexpr Verdict refusal = makeEventStatus(false, false);

// The records that the settings keep out of one kind of packet.
struct DisallowedList {
    ObjectEvent CustomEventHooks::*event;
    Strings Config::*refIds;
    std::string_view action;
};

constexpr DisallowedList disallowedLists[] = {
    {&CustomEventHooks::OnObjectPlace, &Config::disallowedCreateRefIds, "creating"},
    {&CustomEventHooks::OnObjectSpawn, &Config::disallowedCreateRefIds, "creating"},
    {&CustomEventHooks::OnObjectLock, &Config::disallowedLockRefIds, "changing lock for"},
    {&CustomEventHooks::OnObjectTrap, &Config::disallowedTrapRefIds, "changing trap for"},
    {&CustomEventHooks::OnObjectState, &Config::disallowedStateRefIds, "changing state for"},
    {&CustomEventHooks::OnDoorState, &Config::disallowedDoorStateRefIds, "changing door state for"},
};

void refuseObjects(Game& game, ObjectEvent& event, Objection objection) {
    event.registerValidator([&game, objection = std::move(objection)](
                                EventStatus&, Pid, const std::string& cellDescription, ObjectPacket& packet) {
        // An earlier validator may have dropped the cell.
        const BaseCell* cell = game.loadedCells.find(cellDescription);
        if (!cell) return refusal;
        for (const auto& [uniqueIndex, object] : packet.objects) {
            if (objection(*cell, object)) return refusal;
        }
        return Verdict{};
    });
}

bool reject(const Game& game, std::string_view action, const PacketObject& object, std::string_view reason) {
    game.log.appendInfo("- Rejected attempt at {} {} because it {}", action, labelOf(object), reason);
    return true;
}

bool isDisallowed(const Game& game, const Strings& refIds, std::string_view action, const PacketObject& object) {
    return tableHelper::containsValue(refIds, object.refId) &&
           reject(game, action, object, "is disallowed in the server config");
}

// An object of the content files that the cell holds as deleted, or one made at run time that the cell no longer holds.
// Of the latter, a cell that knew one only by other packets, as after a reset, holds its delete as it would hold one of
// the content files'.
bool isGone(const Game& game, const BaseCell& cell, std::string_view action, const PacketObject& object) {
    const UniqueIndex uniqueIndex = object.uniqueIndex;
    const PacketLists& lists = cell.data.packets;
    if (uniqueIndex.refNum != 0 && lists.delete_.contains(uniqueIndex)) {
        return reject(game, action, object, "is a preexisting object that is already tracked as being deleted");
    }
    const bool isKeptDeleted =
        lists.delete_.contains(uniqueIndex) && !lists.place.contains(uniqueIndex) && !lists.spawn.contains(uniqueIndex);
    if (uniqueIndex.mpNum != 0 && (!cell.findEntry(uniqueIndex) || isKeptDeleted)) {
        return reject(game, action, object, "is a server-created object that is no longer supposed to exist");
    }
    return false;
}

// A second delete of what is gone already would hand one item to a second client.
bool isUndeletable(const Game& game, const BaseCell& cell, const PacketObject& object) {
    return cell.unusableContainerUniqueIndexes.contains(object.uniqueIndex) || isGone(game, cell, "deleting", object) ||
           isDisallowed(game, game.config.disallowedDeleteRefIds, "deleting", object);
}

bool isOversized(const Game& game, const BaseCell&, const PacketObject& object) {
    const double scale = object.scale.value_or(1);
    if (std::isfinite(scale) && scale <= game.config.maximumObjectScale) return false;
    game.log.appendInfo("- Rejected attempt at setting scale of {} to {} because it exceeds the server's maximum of {}",
                        labelOf(object), formatNumber(scale), formatNumber(game.config.maximumObjectScale));
    return true;
}

// Activating an item picks it up, so the second of two players who reach for it must be turned away.
bool isBeyondActivation(const Game& game, const BaseCell& cell, const PacketObject& object) {
    return isGone(game, cell, "activating", object) ||
           isDisallowed(game, game.config.disallowedActivateRefIds, "activating", object);
}

// Nor may the second of two who reach for one placed item before its delete comes: the first activation that the
// server echoed holds it.
Verdict refuseHeldPickup(const Game& game, EventStatus&, Pid pid, const std::string& cellDescription,
                         ObjectPacket& packet) {
    const BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!cell) return refusal;
    const double now = serverSeconds(game);
    for (const auto& [uniqueIndex, object] : packet.objects) {
        const auto held = cell->pickupsHeld.find(uniqueIndex);
        if (held == cell->pickupsHeld.end() || held->second.pid == pid || held->second.until <= now) continue;
        reject(game, "activating", object, "is being picked up by another player");
        return refusal;
    }
    return {};
}

Verdict refuseProtectedGrab(ObjectPlacementPermissions& permissions, EventStatus&, Pid pid,
                            const std::string& cellDescription, ObjectPacket& packet) {
    if (permissions.IsAllowed(pid, cellDescription, packet)) return {};
    permissions.Deny(pid, cellDescription);
    return refusal;
}

Verdict refuseIgnoredGlobals(const Game& game, EventStatus&, Pid, const ClientGlobals& variables) {
    for (const auto& [id, variable] : variables) {
        if (!game.clientVariableScopes.isIgnored(id)) continue;
        game.log.appendInfo(
            "- Ignoring attempt at setting global variable {} because it is listed as an ignored variable in "
            "clientVariableScopes",
            id);
        return refusal;
    }
    return {};
}

Verdict refuseUnaskedCommand(const Game& game, EventStatus&, Pid pid, const std::string& cellDescription,
                             const std::string& command, ObjectPacket&) {
    const BasePlayer* sender = game.players.find(pid);
    if (!sender) return refusal;
    if (game.logicHandler.IsPlayerAllowedConsole(pid)) return {};
    if (tableHelper::containsValue(sender->consoleCommandsQueued, command)) return {};

    game.log.info(
        "Rejected ConsoleCommand from {} about {} and kicked them due to them not being allowed to use the console\n"
        "- consoleCommand: {}",
        sender->chatName(), cellDescription, command);
    game.vantor.Kick(pid);
    return refusal;
}

}  // namespace

void EventHandler::InitializeDefaultValidators() {
    CustomEventHooks& hooks = game.customEventHooks;

    for (const DisallowedList& list : disallowedLists) {
        refuseObjects(game, hooks.*list.event, [this, &list](const BaseCell&, const PacketObject& object) {
            return isDisallowed(game, game.config.*list.refIds, list.action, object);
        });
    }
    refuseObjects(game, hooks.OnObjectDelete, std::bind_front(isUndeletable, std::cref(game)));
    refuseObjects(game, hooks.OnObjectScale, std::bind_front(isOversized, std::cref(game)));
    refuseObjects(game, hooks.OnObjectActivate, std::bind_front(isBeyondActivation, std::cref(game)));
    hooks.OnObjectActivate.registerValidator(std::bind_front(refuseHeldPickup, std::cref(game)));
    for (ObjectEvent* grab : {&hooks.OnObjectMove, &hooks.OnObjectRotate}) {
        grab->registerValidator(std::bind_front(refuseProtectedGrab, std::ref(features.objectPlacementPermissions)));
    }
    hooks.OnClientScriptGlobal.registerValidator(std::bind_front(refuseIgnoredGlobals, std::cref(game)));
    hooks.OnConsoleCommand.registerValidator(std::bind_front(refuseUnaskedCommand, std::cref(game)));
}

}  // namespace drelkan
