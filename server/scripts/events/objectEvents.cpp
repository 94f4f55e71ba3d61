// The packets that arrive as a list of objects: changes to objects, script locals and console commands. Containers
// arrive in a list of their own (containerEvents.cpp).
#include <optional>

#include "cell/base.h"
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "events/consoleGuard.h"
#include "events/eventHandler.h"
#include "events/objectLists.h"
#include "events/receivedList.h"
#include "host/vantor.h"
#include "instancing/questItemPhasing.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/namedFields.h"
#include "logic/packetReader.h"
#include "player/base.h"

namespace drelkan {
namespace {

using ObjectEvent = CellEvent<ObjectPacket&>;

constexpr std::pair<ObjectPacketType, ObjectEvent CustomEventHooks::*> objectEvents[] = {
    {ObjectPacketType::ObjectActivate, &CustomEventHooks::OnObjectActivate},
    {ObjectPacketType::ObjectHit, &CustomEventHooks::OnObjectHit},
    {ObjectPacketType::ObjectSound, &CustomEventHooks::OnObjectSound},
    {ObjectPacketType::ObjectPlace, &CustomEventHooks::OnObjectPlace},
    {ObjectPacketType::ObjectSpawn, &CustomEventHooks::OnObjectSpawn},
    {ObjectPacketType::ObjectDelete, &CustomEventHooks::OnObjectDelete},
    {ObjectPacketType::ObjectMove, &CustomEventHooks::OnObjectMove},
    {ObjectPacketType::ObjectRotate, &CustomEventHooks::OnObjectRotate},
    {ObjectPacketType::ObjectLock, &CustomEventHooks::OnObjectLock},
    {ObjectPacketType::ObjectDialogueChoice, &CustomEventHooks::OnObjectDialogueChoice},
    {ObjectPacketType::ObjectMiscellaneous, &CustomEventHooks::OnObjectMiscellaneous},
    {ObjectPacketType::ObjectRestock, &CustomEventHooks::OnObjectRestock},
    {ObjectPacketType::ObjectTrap, &CustomEventHooks::OnObjectTrap},
    {ObjectPacketType::ObjectScale, &CustomEventHooks::OnObjectScale},
    {ObjectPacketType::ObjectState, &CustomEventHooks::OnObjectState},
    {ObjectPacketType::DoorState, &CustomEventHooks::OnDoorState},
};

const ObjectEvent& eventOf(const CustomEventHooks& hooks, ObjectPacketType packetType) {
    for (const auto& [type, event] : objectEvents) {
        if (type == packetType) return hooks.*event;
    }
    throw std::invalid_argument("script locals and console commands have handlers of their own");
}

std::string_view packetNameOf(const ObjectEvent& event) {
    return event.name().substr(std::string_view("On").size());
}

std::string describeTargets(const LogicHandler& logicHandler, const ObjectPacket& packet) {
    Strings objects;
    for (const auto& [uniqueIndex, object] : packet.objects) objects.push_back(labelOf(object));
    Strings players;
    for (const auto& [pid, target] : packet.players) players.push_back(logicHandler.GetChatName(pid));

    return (objects.empty() ? "" : "objects: " + join(objects, ", ")) +
           (players.empty() ? "" : "players: " + join(players, ", "));
}

// The packets whose objects the cell keeps.
bool isRecorded(ObjectPacketType packetType) {
    using enum ObjectPacketType;
    return packetType != ObjectActivate && packetType != ObjectHit && packetType != ObjectSound &&
           packetType != ObjectDialogueChoice && packetType != ObjectRestock;
}

// Takes the quest items out of a pickup: they vanish for the taker alone, and the cell keeps them for the others.
void claimQuestItems(Game& game, QuestItemPhasing& phasing, Pid pid, const std::string& cellDescription,
                     ObjectPacket& packet) {
    QuestItemPhasing::WorldClaims sorted = phasing.ClaimWorld(pid, cellDescription, packet);
    for (const auto& [uniqueIndex, object] : sorted.refused.objects) packet.objects.erase(uniqueIndex);
    if (sorted.claimed.objects.empty()) return;
    for (const auto& [uniqueIndex, object] : sorted.claimed.objects) packet.objects.erase(uniqueIndex);
    phasing.SendWorldDelete(pid, cellDescription, sorted.claimed);
    game.customEventHooks.OnObjectDelete.triggerHandlers({false, false}, pid, cellDescription, sorted.claimed);
}

// The locals of the sender's own character that the packet holds, if any. Nobody reports another's.
const PacketObject* characterLocals(Game& game, const BasePlayer& sender, const ObjectPacket& packet) {
    constexpr NameRule characters = ruleOf("GetObjectPid", "ClientScriptLocal");
    const PacketObject* own = nullptr;
    for (const auto& [pid, target] : packet.players) {
        if (!mayName(game, characters, sender, nullptr, pid)) {
            game.log.warn("Rejected ClientScriptLocal from {} about another player's scripts", sender.chatName());
        } else if (const PacketObject& locals = target->asTarget;
                   locals.clientScriptId && !locals.clientScriptId->empty() && locals.variables) {
            own = &locals;
        }
    }
    return own;
}

// Whether the cell takes the objects' locals from this sender at all, bounds aside.
bool takesObjectLocals(Game& game, const BasePlayer& sender, const BaseCell& cell, PacketOrigin origin) {
    if (!game.config.enforceScriptAuthority || cell.GetAuthority() == sender.pid ||
        LogicHandler::IsPacketFromConsole(origin)) {
        return true;
    }
    game.log.info("Ignored ClientScriptLocal from {} about {} because they are not the authority there",
                  sender.chatName(), cell.description);
    return false;
}

void acceptConsoleCommand(Game& game, BasePlayer& sender, const std::string& cellDescription,
                          const std::string& command, const ObjectPacket& packet) {
    std::string targets;
    for (const auto& [uniqueIndex, object] : packet.objects) targets += "\n- object target: " + labelOf(object);
    for (const auto& [pid, target] : packet.players) {
        targets += "\n- player target: " + game.logicHandler.GetChatName(pid);
    }

    Strings& queue = sender.consoleCommandsQueued;
    const auto queued = std::ranges::find(queue, command);
    const bool wasRequested = queued != queue.end();
    if (wasRequested) queue.erase(queued);

    game.log.info(
        "Accepted ConsoleCommand from {} about {}\n- consoleCommand: {}{}\n- was a console command executed {}",
        sender.chatName(), cellDescription, command, targets,
        wasRequested ? "at the server's request" : "unilaterally from the client");
}

// The players that a packet names besides its sender: those it shows, hits or has heard, and whoever it says activated,
// hit or summoned something. A summoner that the sender may not name is dropped, and the creature is only spawned;
// any other such name refuses the packet whole.
bool namesOnlyWhomItMay(const Game& game, const BasePlayer& sender, const BaseCell& cell, ObjectPacketType packetType,
                        std::string_view packetName, ObjectPacket& packet) {
    constexpr NameRule shown = ruleOf("GetObjectPid");
    constexpr NameRule activators = ruleOf("GetObjectActivatingPid");
    constexpr NameRule hitters = ruleOf("GetObjectHittingPid");
    constexpr NameRule summoners = ruleOf("GetObjectSummonerPid");
    const auto refuse = [&](std::string_view role, Pid named) {
        game.log.warn("Rejected {} from {} about {}: it names {} as {}, whom it may not name", packetName,
                      sender.chatName(), cell.description, game.logicHandler.GetChatName(named), role);
        return false;
    };
    const auto admits = [&](const PacketObject& entry) {
        if (packetType == ObjectPacketType::ObjectActivate && entry.activatingPid &&
            !mayName(game, activators, sender, &cell, *entry.activatingPid)) {
            return refuse("the activator", *entry.activatingPid);
        }
        if (packetType == ObjectPacketType::ObjectHit && entry.hittingPid &&
            !mayName(game, hitters, sender, &cell, *entry.hittingPid)) {
            return refuse("the hitter", *entry.hittingPid);
        }
        return true;
    };

    for (const auto& [pid, target] : packet.players) {
        if (!mayName(game, shown, sender, &cell, pid)) {
            game.log.warn("Rejected {} from {} about {}: its target {} is neither in {} nor beside it", packetName,
                          sender.chatName(), cell.description, game.logicHandler.GetChatName(pid), cell.description);
            return false;
        }
        if (!admits(target->asTarget)) return false;
    }
    for (auto& [uniqueIndex, object] : packet.objects) {
        if (!admits(object)) return false;
        if (!object.summon || !object.summon->summoner.pid ||
            mayName(game, summoners, sender, &cell, *object.summon->summoner.pid)) {
            continue;
        }
        game.log.warn(
            "Dropped the player summoner {} of {} from the ObjectSpawn of {} about {}: only a player's own "
            "client names it as summoner",
            game.logicHandler.GetChatName(*object.summon->summoner.pid), uniqueIndex, sender.chatName(),
            cell.description);
        object.summon.reset();
    }
    return true;
}

// An object that the cell keeps by its place lies inside the cell's square, or a replay would discard it. A move out of
// it is refused as a place there is: neither stored nor sent on, so that the file and the clients agree. So is the
// move of any other object made at run time, which was placed or spawned inside a square too: one that the cell holds
// by other packets alone, or not at all.
void dropStrayMoves(const Game& game, const BaseCell& cell, ObjectPacket& packet) {
    const PacketLists& lists = cell.data.packets;
    for (auto next = packet.objects.begin(); next != packet.objects.end();) {
        const auto& [uniqueIndex, moved] = *next;
        const std::optional<Location>& to = moved.location;
        const bool staysInside =
            uniqueIndex.mpNum != 0 || lists.place.contains(uniqueIndex) || lists.spawn.contains(uniqueIndex);
        if (!staysInside || (to && to->posX && to->posY && cell.ContainsPosition(*to->posX, *to->posY))) {
            ++next;
            continue;
        }
        game.log.appendInfo("- Rejected the move of {} out of {}", labelOf(moved), cell.description);
        next = packet.objects.erase(next);
    }
}

// A dialogue happens face to face. A choice about a cell that its sender does not have loaded is forged, and would
// otherwise bring that cell into being, file and all.
bool isOutOfEarshot(const Game& game, Pid pid, const std::string& cellDescription, ObjectPacketType packetType) {
    if (packetType != ObjectPacketType::ObjectDialogueChoice) return false;
    const BaseCell* cell = game.loadedCells.find(cellDescription);
    return !cell || !cell->hasVisitor(pid);
}

}  // namespace

void EventHandler::OnGenericObjectEvent(Pid pid, const std::string& cellDescription, ObjectPacketType packetType) {
    const BasePlayer* sender = openList(game, pid);
    if (!sender) return;
    const std::optional<PacketOrigin> origin = readAllowedOrigin(game, pid);
    if (!origin || !admitsListSize(game, *sender)) return;
    if (LogicHandler::IsPacketFromClientScript(*origin)) {
        game.log.appendInfo("- clientScript was {}", game.vantor.GetObjectListClientScript());
    }

    const ObjectEvent& event = eventOf(game.customEventHooks, packetType);
    const CellAccess access = admitToCell(game, *sender, cellDescription, handsOf(*origin), packetNameOf(event));
    if (access == CellAccess::Unloaded) {
        game.log.warn("Invalid {} from {} used impossible packetOrigin for unloaded {}", packetNameOf(event),
                      sender->chatName(), cellDescription);
    }
    if (access != CellAccess::Granted) return;
    if (isOutOfEarshot(game, pid, cellDescription, packetType)) {
        game.log.warn("Ignored ObjectDialogueChoice from {} about {}, which they do not have loaded",
                      sender->chatName(), cellDescription);
        return;
    }

    ObjectPacket packet = game.packetReader.GetObjectPacketTables(packetType);
    // A client names the origin itself, so only a console that it may use deletes a quest item for everyone.
    if (packetType == ObjectPacketType::ObjectDelete && !LogicHandler::IsPacketFromConsole(*origin)) {
        claimQuestItems(game, features.questItemPhasing, pid, cellDescription, packet);
    }
    if (packet.objects.empty() && packet.players.empty()) return;

    const TemporaryCell cell(game, cellDescription);
    // A deletion leaves at most a marker of what the cell held, so that the objects that it names take nothing more.
    const BaseCell::Change change =
        packetType == ObjectPacketType::ObjectDelete ? BaseCell::Change::OnlyShrinks : BaseCell::Change::MayGrow;
    if (!cell ||
        (isRecorded(packetType) && !cell->admitsObjects(sender->chatName(), indexesOf(packet.objects), change)) ||
        !namesOnlyWhomItMay(game, *sender, *cell, packetType, packetNameOf(event), packet)) {
        return;
    }
    if (packetType == ObjectPacketType::ObjectPlace || packetType == ObjectPacketType::ObjectSpawn) {
        Strings refIds;
        for (const auto& [uniqueIndex, object] : packet.objects) refIds.push_back(*object.refId);
        if (!cell->admitsLinks(sender->chatName(), refIds)) return;
    }
    if (packetType == ObjectPacketType::ObjectMove) {
        dropStrayMoves(game, *cell, packet);
        if (packet.objects.empty()) return;
    }
    event.raise(pid, cellDescription, packet, [&] {
        game.log.info("Accepted {} from {} about {} for {}", packetNameOf(event), sender->chatName(), cellDescription,
                      describeTargets(game.logicHandler, packet));
        cell->SaveObjectsByPacketType(packetType, packet);
        // What the cell keeps is in its file before the call returns: a pickup that waited for the cell's next save
        // would lie there again after a crash, beside the copy in the taker's inventory.
        if (isRecorded(packetType)) cell->QuicksaveToDrive();
        cell->LoadObjectsByPacketType(packetType, pid, packet, true);
    });
}

void EventHandler::OnClientScriptLocal(Pid pid, const std::string& cellDescription) {
    BasePlayer* sender = openList(game, pid);
    if (!sender) return;
    const PacketOrigin origin = game.vantor.GetObjectListOrigin();
    if (!admitOrigin(game, pid, origin) || !admitsListSize(game, *sender)) return;

    ObjectPacket packet = game.packetReader.GetObjectPacketTables(ObjectPacketType::ClientScriptLocal);
    const ObjectEvent& event = game.customEventHooks.OnClientScriptLocal;
    EventStatus status = event.triggerValidators(pid, cellDescription, packet);

    if (status.validDefaultHandler) {
        // The character's half and the objects' half go to two holders, the account and the cell. Both are measured
        // against their bounds before either keeps anything, so that a packet refused at one changes neither.
        const PacketObject* own = game.config.syncPlayerScriptLocals ? characterLocals(game, *sender, packet) : nullptr;
        std::optional<TemporaryCell> cell;
        if (!packet.objects.empty()) {
            const Hands hands = handsOfLocals(game.config, origin, packet);
            const CellAccess access = admitToCell(game, *sender, cellDescription, hands, "ClientScriptLocal");
            if (access == CellAccess::Unloaded) {
                game.log.warn("Invalid ClientScriptLocal from {} for unloaded {}", sender->chatName(), cellDescription);
            }
            // As before any bound is asked: the character's half stands on its own then.
            if (access != CellAccess::Granted) {
                if (own) {
                    game.log.info("Saving script locals of {} to the profile of {}", *own->clientScriptId,
                                  sender->chatName());
                    sender->SaveClientScriptLocal(*own->clientScriptId, *own->variables);
                }
                return;
            }
            cell.emplace(game, cellDescription);
            if (!*cell || !takesObjectLocals(game, *sender, **cell, origin)) cell.reset();
        }
        const bool fits = (!own || sender->admitsClientScriptLocal(*own->clientScriptId, *own->variables)) &&
                          (!cell || ((*cell)->admitsObjects(sender->chatName(), indexesOf(packet.objects)) &&
                                     (*cell)->admitsScriptLocals(sender->chatName(), packet)));
        if (!fits) return;
        if (own) {
            game.log.info("Saving script locals of {} to the profile of {}", *own->clientScriptId, sender->chatName());
            sender->SaveClientScriptLocal(*own->clientScriptId, *own->variables);
        }
        if (cell) {
            game.log.info("Accepted ClientScriptLocal from {} about {}", sender->chatName(), cellDescription);
            (*cell)->SaveClientScriptLocals(packet);
            (*cell)->QuicksaveToDrive();
            // From the record, so that everyone gets all the variables and not only those that changed.
            (*cell)->LoadObjectsByPacketType(ObjectPacketType::ClientScriptLocal, sender->pid,
                                             indexesOf(packet.objects), true);
        }
    }
    event.triggerHandlers(status, pid, cellDescription, packet);
}

void EventHandler::OnConsoleCommand(Pid pid, const std::string& cellDescription) {
    BasePlayer* sender = openList(game, pid);
    if (!sender) return;

    ObjectPacket packet = game.packetReader.GetObjectPacketTables(ObjectPacketType::ConsoleCommand);
    const std::string command = game.vantor.GetObjectListConsoleCommand();
    game.customEventHooks.OnConsoleCommand.raise(pid, cellDescription, command, packet, [&] {
        acceptConsoleCommand(game, *sender, cellDescription, command, packet);
    });
}

}  // namespace drelkan
