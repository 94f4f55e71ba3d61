// The bookkeeping that follows object events and deaths, and the echoes that a client waits for before it acts.
#include <algorithm>
#include <iterator>

#include "cell/base.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "core/serverClock.h"
#include "events/eventHandler.h"
#include "events/objectLists.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "rules/fixCombatGuard.h"
#include "world/base.h"

namespace drelkan {
namespace {

// How often a client may disable one object again before the object is taken from it, and before it is kicked.
constexpr int stateSpamToDelete = 5;
constexpr int stateSpamToKick = 25;

// Only a visitor is asked about a cell's containers: anybody else would never answer, and nothing would end the
// question, which a later holder of the pid could then answer with whatever contents it likes.
BaseCell* cellVisitedBy(Game& game, Pid pid, const std::string& cellDescription) {
    BaseCell* cell = game.loadedCells.find(cellDescription);
    return cell && cell->hasVisitor(pid) ? cell : nullptr;
}

void requestContainers(Game& game, Pid pid, const std::string& cellDescription, BaseCell::Indexes containers) {
    // A request that names none would have this client's view replace every container of the cell.
    if (containers.empty()) return;
    if (BaseCell* cell = cellVisitedBy(game, pid, cellDescription)) cell->RequestContainers(pid, containers);
}

// The handlers that act on refused packets too: the sender's client has already done what they report.

void countKills(Game& game, EventStatus&, Pid pid, const std::string& cellDescription, ActorPacket& packet) {
    BaseCell* cell = cellVisitedBy(game, pid, cellDescription);
    game.vantor.ClearKillChanges();
    const PacketBounds bounds(game.config, game.log);
    std::map<std::string, int>& kills = game.worldInstance.data.kills;
    // Once the world is full, further new kinds are refused without another line in the log.
    bool isFull = false;
    for (const auto& [uniqueIndex, actor] : packet.actors) {
        if (cell) cell->unusableContainerUniqueIndexes.insert_or_assign(uniqueIndex, pid);
        // A count under no name would reach every player and stay in the world file.
        if (actor.refId.empty()) {
            game.log.warn("Rejected a kill from {} of {} without a refId", game.logicHandler.GetChatName(pid),
                          uniqueIndex.text());
            continue;
        }
        if (!kills.contains(actor.refId)) {
            isFull =
                isFull ||
                !bounds.admitsHolding(Bound::KillKindsInWorld, game.logicHandler.GetChatName(pid), kills.size(), 1) ||
                !game.worldInstance.admitsPacketBytes(game.logicHandler.GetChatName(pid));
            if (isFull) continue;
        }
        int& total = kills[actor.refId];
        total = saturate<int>(total + 1.0);
        game.worldInstance.QuicksaveToDrive();
        game.vantor.AddKill(actor.refId, total);
    }
    game.vantor.SendWorldKillCount(pid, true, false);
    requestContainers(game, pid, cellDescription, indexesOf(packet.actors));
}

void requestPlacedContainers(Game& game, EventStatus&, Pid pid, const std::string& cellDescription,
                             ObjectPacket& packet) {
    std::vector<UniqueIndex> containers;
    for (const auto& [uniqueIndex, object] : packet.objects) {
        if (object.hasContainer) containers.push_back(uniqueIndex);
    }
    requestContainers(game, pid, cellDescription, containers);
}

void requestSpawnedContainers(Game& game, EventStatus&, Pid pid, const std::string& cellDescription,
                              ObjectPacket& packet) {
    requestContainers(game, pid, cellDescription, indexesOf(packet.objects));
}

// Some of the game's scripts disable their object on every frame.
void stopStateSpam(Game& game, EventStatus&, Pid pid, const std::string& cellDescription, ObjectPacket& packet) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    for (const auto& [uniqueIndex, object] : packet.objects) {
        if (object.state != false) continue;
        const auto [counter, isFirst] = player->stateSpam.try_emplace(uniqueIndex, 0);
        if (isFirst) continue;

        const int repeats = ++counter->second;
        if (repeats >= stateSpamToKick) {
            player->Kick();
            game.log.appendInfo("- Kicked player {} for continuing state spam", player->chatName());
            return;
        }
        if (repeats >= stateSpamToDelete) {
            game.logicHandler.DeleteObjectForPlayer(pid, cellDescription, uniqueIndex);
            game.log.appendInfo("- Deleting state spam object");
        }
    }
}

// The handlers of accepted packets.

std::string nameOfAgent(const Game& game, std::optional<Pid> pid, const std::optional<std::string>& refId,
                        std::optional<UniqueIndex> uniqueIndex) {
    if (pid) return game.logicHandler.GetChatName(*pid);
    return fmt::format("{} {}", refId.value_or(""), uniqueIndex.value_or(UniqueIndex{}));
}

// Calls `visit` with each entry and its name: an object's index or a player's chat name.
template <typename Visit>
void forEachTarget(const Game& game, const ObjectPacket& packet, Visit visit) {
    for (const auto& [uniqueIndex, object] : packet.objects) visit(uniqueIndex.text(), object);
    for (const auto& [pid, target] : packet.players) visit(game.logicHandler.GetChatName(pid), target->asTarget);
}

void echoActivation(Game& game, const ObjectPacket& packet) {
    forEachTarget(game, packet, [&](const std::string& name, const PacketObject& target) {
        game.log.appendInfo(
            "- {} has been activated by {}", name,
            nameOfAgent(game, target.activatingPid, target.activatingRefId, target.activatingUniqueIndex));
    });
    game.vantor.CopyReceivedObjectListToStore();
    game.vantor.SendObjectActivate(false, false);
}

// The kinds of record that a player carries.
bool isItemKind(RecordType type) {
    using enum RecordType;
    constexpr RecordType items[] = {APPARATUS,     ARMOR,  BOOK,  CLOTHING, INGREDIENT, LOCKPICK,
                                    MISCELLANEOUS, POTION, PROBE, REPAIR,   WEAPON};
    return std::ranges::find(items, type) != std::end(items);
}

// What the server knows to be a single placed item, which its activation picks up. A record that the server made says
// what kind the object is; otherwise the cell's record shows an item where a player dropped it, or where it has what
// only an item has. A chest, a chair or whatever else staff or a script placed is only used, and no delete follows its
// activation, so holding it would keep every other player from it for nothing. Contents are no sign of a chest: any
// client may report them for any object, and a dropped dagger with contents is still picked up whole.
bool isPlacedItem(Game& game, const BaseCell& cell, UniqueIndex uniqueIndex) {
    const ObjectData* object = cell.findEntry(uniqueIndex);
    if (uniqueIndex.mpNum == 0 || !object || !object->refId || !cell.data.packets.place.contains(uniqueIndex)) {
        return false;
    }
    if (const std::optional<RecordType> type = game.logicHandler.GetRecordTypeByRecordId(*object->refId)) {
        return isItemKind(*type);
    }
    return object->droppedByPlayer == true || object->count || object->charge || object->enchantmentCharge ||
           object->soul || object->poisonId || object->goldValue;
}

// Until its delete comes, a placed item is held for the player whose activation was echoed.
void holdPickups(Game& game, Pid pid, const std::string& cellDescription, const ObjectPacket& packet) {
    BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!cell) return;
    const double now = serverSeconds(game);
    std::erase_if(cell->pickupsHeld, [now](const auto& held) { return held.second.until <= now; });
    const double until = now + BaseCell::PickupHeld::seconds;
    for (const auto& [uniqueIndex, object] : packet.objects) {
        if (isPlacedItem(game, *cell, uniqueIndex)) {
            cell->pickupsHeld[uniqueIndex] = {pid, until};
        }
    }
}

void markCombatants(FixCombatGuard& fixCombatGuard, const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, object] : packet.objects) {
        if (object.hittingPid) fixCombatGuard.hit(*object.hittingPid);
    }
    for (const auto& [pid, target] : packet.players) {
        fixCombatGuard.hit(pid);
        if (target->asTarget.hittingPid) fixCombatGuard.hit(*target->asTarget.hittingPid);
    }
}

void logHits(Game& game, const ObjectPacket& packet) {
    const auto describe = [&](const PacketObject& target) {
        return nameOfAgent(game, target.hittingPid, target.hittingRefId, target.hittingUniqueIndex) +
               (target.hit.success ? " has successfully hit" : " has missed hitting");
    };
    for (const auto& [uniqueIndex, object] : packet.objects) {
        game.log.appendInfo("- {} {}", describe(object), labelOf(object));
    }
    for (const auto& [pid, target] : packet.players) {
        game.log.appendVerbose("- {} {}", describe(target->asTarget), game.logicHandler.GetChatName(pid));
    }
}

void relaySound(Game& game, const ObjectPacket& packet) {
    forEachTarget(game, packet, [&](const std::string& name, const PacketObject& target) {
        game.log.appendInfo("- {} played sound {}", name, target.soundId);
    });
    game.vantor.CopyReceivedObjectListToStore();
    game.vantor.SendObjectSound(true, true);
}

// What the restock changes reaches the others as a container packet of its own.
void echoRestock(Game& game, const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, object] : packet.objects) {
        game.log.appendInfo("- Accepting restock request for {}", labelOf(object));
    }
    game.vantor.CopyReceivedObjectListToStore();
    game.vantor.SendObjectRestock(false, false);
}

// The client answers the echo with the merchant's new contents, which nobody else may write.
void approveRestock(Game& game, EventStatus& status, Pid pid, const std::string& cellDescription,
                    ObjectPacket& packet) {
    BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!status.validDefaultHandler || !cell) return;
    for (const UniqueIndex merchant : indexesOf(packet.objects)) cell->restocksApproved.insert_or_assign(merchant, pid);
}

void echoDialogueChoice(Game& game, const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, object] : packet.objects) {
        const DialogueChoice type = object.dialogueChoiceType.value_or(DialogueChoice::TOPIC);
        game.log.appendInfo("- Accepting dialogue choice type {} for {}",
                            enumerations::nameOf(type).value_or("unknown"), labelOf(object));
        if (type == DialogueChoice::TOPIC) game.log.appendInfo("- topic was {}", object.dialogueTopic.value_or(""));
    }
    game.vantor.CopyReceivedObjectListToStore();
    game.vantor.SendObjectDialogueChoice(false, false);
}

void whenAccepted(Game& game, CellEvent<ObjectPacket&>& event, std::function<void(Game&, const ObjectPacket&)> handle) {
    event.registerHandler(
        [&game, handle = std::move(handle)](EventStatus& status, Pid, const std::string&, ObjectPacket& packet) {
            if (status.validDefaultHandler) handle(game, packet);
        });
}

}  // namespace

void EventHandler::InitializeDefaultHandlers() {
    CustomEventHooks& hooks = game.customEventHooks;

    hooks.OnActorDeath.registerHandler(std::bind_front(countKills, std::ref(game)));
    hooks.OnObjectPlace.registerHandler(std::bind_front(requestPlacedContainers, std::ref(game)));
    hooks.OnObjectSpawn.registerHandler(std::bind_front(requestSpawnedContainers, std::ref(game)));
    hooks.OnObjectState.registerHandler(std::bind_front(stopStateSpam, std::ref(game)));
    hooks.OnObjectRestock.registerHandler(std::bind_front(approveRestock, std::ref(game)));

    whenAccepted(game, hooks.OnObjectActivate, echoActivation);
    hooks.OnObjectActivate.registerHandler(
        [this](EventStatus& status, Pid pid, const std::string& cellDescription, ObjectPacket& packet) {
            if (status.validDefaultHandler) holdPickups(game, pid, cellDescription, packet);
        });
    whenAccepted(game, hooks.OnObjectHit, [this](Game&, const ObjectPacket& packet) {
        markCombatants(features.fixCombatGuard, packet);
        logHits(game, packet);
    });
    whenAccepted(game, hooks.OnObjectSound, relaySound);
    whenAccepted(game, hooks.OnObjectRestock, echoRestock);
    whenAccepted(game, hooks.OnObjectDialogueChoice, echoDialogueChoice);
}

}  // namespace drelkan
