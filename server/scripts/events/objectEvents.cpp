// The packets that arrive as a list of objects: changes to objects, script locals, console commands and containers.
#include "cell/base.h"
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "events/consoleGuard.h"
#include "events/eventHandler.h"
#include "events/objectLists.h"
#include "host/vantor.h"
#include "instancing/questItemPhasing.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/packetReader.h"
#include "logic/players.h"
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

// Takes the quest items out of a pickup: they vanish for the taker alone, and the cell keeps them for the others.
void claimQuestItems(Game& game, QuestItemPhasing& phasing, Pid pid, const std::string& cellDescription,
                     ObjectPacket& packet) {
    ObjectPacket claimed;
    for (const auto& [uniqueIndex, object] : packet.objects) {
        if (!phasing.ClaimWorld(pid, cellDescription, object)) continue;
        phasing.SendWorldDelete(pid, cellDescription, object);
        claimed.objects.emplace(uniqueIndex, object);
    }
    if (claimed.objects.empty()) return;
    for (const auto& [uniqueIndex, object] : claimed.objects) packet.objects.erase(uniqueIndex);
    game.customEventHooks.OnObjectDelete.triggerHandlers({false, false}, pid, cellDescription, claimed);
}

void saveCharacterLocals(Game& game, BasePlayer& sender, const ObjectPacket& packet) {
    for (const auto& [pid, target] : packet.players) {
        if (pid != sender.pid) {
            game.log.warn("Rejected ClientScriptLocal from {} about another player's scripts", sender.chatName());
        } else if (const PacketObject& locals = target->asTarget; locals.clientScriptId && locals.variables) {
            game.log.info("Saving script locals of {} to the profile of {}", *locals.clientScriptId, sender.chatName());
            sender.SaveClientScriptLocal(*locals.clientScriptId, *locals.variables);
        }
    }
}

void saveObjectLocals(Game& game, const BasePlayer& sender, const std::string& cellDescription, PacketOrigin origin,
                      const ObjectPacket& packet) {
    const TemporaryCell cell(game, cellDescription);
    if (!cell) return;
    if (game.config.enforceScriptAuthority && cell->GetAuthority() != sender.pid &&
        !LogicHandler::IsPacketFromConsole(origin)) {
        game.log.info("Ignored ClientScriptLocal from {} about {} because they are not the authority there",
                      sender.chatName(), cellDescription);
        return;
    }

    game.log.info("Accepted ClientScriptLocal from {} about {}", sender.chatName(), cellDescription);
    cell->SaveClientScriptLocals(packet);
    // From the record, so that everyone gets all the variables and not only those that changed.
    cell->LoadObjectsByPacketType(ObjectPacketType::ClientScriptLocal, sender.pid, indexesOf(packet.objects), true);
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

// Until a client has reported a cell's containers, a change would be measured against contents that nobody knows.
bool admitWhileSynchronizing(Game& game, const BasePlayer& sender, const BaseCell& cell, bool isReply) {
    if (isReply || cell.HasFullContainerData()) return true;
    game.log.appendInfo("- Rejected Container while canonical container data for {} is still being synchronized",
                        cell.description);
    sender.Message("That container is still synchronizing. Please try again in a moment.\n");
    return false;
}

Strings labelsOf(const ContainerPacket& packet) {
    Strings labels;
    for (const auto& [refId, uniqueIndex] : packet.containers)
        labels.push_back(fmt::format("{} {}", refId, uniqueIndex));
    return labels;
}

// Whoever answers a question that was put to somebody else is treated as touching containers that are not open yet.
void refuseUnaskedReply(Game& game, const BasePlayer& sender, const ContainerPacket& packet) {
    for (std::size_t entry = 0; entry < packet.containers.size(); ++entry) {
        sender.Message("That container is currently unusable for synchronization reasons.\n");
    }
    game.log.info("Rejected Container from {} about {}", sender.chatName(), join(labelsOf(packet), ", "));
}

// A fresh corpse may not be looted before the client that was asked has reported what is on it. That report frees it.
bool admitCorpses(Game& game, const BasePlayer& sender, BaseCell& cell, const ContainerPacket& packet, bool isAnswer) {
    Strings rejected;
    for (const auto& [refId, uniqueIndex] : packet.containers) {
        const auto corpse = cell.unusableContainerUniqueIndexes.find(uniqueIndex);
        if (corpse == cell.unusableContainerUniqueIndexes.end()) continue;
        if (isAnswer && (corpse->second == sender.pid || cell.containerRequestPid == sender.pid)) {
            cell.unusableContainerUniqueIndexes.erase(corpse);
            game.log.info("Making container {} usable as a result of request reply", uniqueIndex);
        } else {
            rejected.push_back(fmt::format("{} {}", refId, uniqueIndex));
            sender.Message("That container is currently unusable for synchronization reasons.\n");
        }
    }
    if (rejected.empty()) return true;
    game.log.info("Rejected Container from {} about {}", sender.chatName(), join(rejected, ", "));
    return false;
}

// Whole contents replace what the cell holds, so a client may send them only as the answer that the server asked for,
// or right after the server has echoed its restock of that merchant. Anything else would let it write its own loot.
bool admitContents(Game& game, const BasePlayer& sender, BaseCell* cell, const ContainerPacket& packet, bool isAnswer) {
    Vantor& vantor = game.vantor;
    if (vantor.GetObjectListAction() != ContainerAction::SET || isAnswer) return true;

    const auto isRestockedFor = [&](const ContainerPacket::Container& container) {
        const auto approval = cell->restocksApproved.find(container.uniqueIndex);
        return approval != cell->restocksApproved.end() && approval->second == sender.pid;
    };
    if (cell && vantor.GetObjectListContainerSubAction() == ContainerSubAction::RESTOCK_RESULT &&
        !packet.containers.empty() && std::ranges::all_of(packet.containers, isRestockedFor)) {
        for (const auto& [refId, uniqueIndex] : packet.containers) cell->restocksApproved.erase(uniqueIndex);
        return true;
    }
    game.log.info("Rejected Container SET from {} about {}, which neither answers a request nor follows a restock",
                  sender.chatName(), join(labelsOf(packet), ", "));
    return false;
}

ContainerPacket readContainers(Vantor& vantor) {
    ContainerPacket packet;
    for (int index = 0, size = vantor.GetObjectListSize(); index < size; ++index) {
        packet.containers.push_back(
            {vantor.GetObjectRefId(index), {vantor.GetObjectRefNum(index), vantor.GetObjectMpNum(index)}});
    }
    return packet;
}

// Makes the received list readable, or kicks a sender who is not logged in.
BasePlayer* openList(Game& game, Pid pid) {
    BasePlayer* sender = game.players.findLoggedIn(pid);
    if (sender) {
        game.vantor.ReadReceivedObjectList();
    } else {
        game.vantor.Kick(pid);
    }
    return sender;
}

// Scripts and the console reach into any cell; a character's own hands only into a loaded one.
bool isOutOfReach(const Game& game, const std::string& cellDescription, PacketOrigin origin) {
    return LogicHandler::DoesPacketOriginRequireLoadedCell(origin) && !game.logicHandler.IsCellLoaded(cellDescription);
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
    if (!origin) return;
    if (LogicHandler::IsPacketFromClientScript(*origin)) {
        game.log.appendInfo("- clientScript was {}", game.vantor.GetObjectListClientScript());
    }

    const ObjectEvent& event = eventOf(game.customEventHooks, packetType);
    if (isOutOfReach(game, cellDescription, *origin)) {
        game.log.warn("Invalid {} from {} used impossible packetOrigin for unloaded {}", packetNameOf(event),
                      sender->chatName(), cellDescription);
        return;
    }
    if (isOutOfEarshot(game, pid, cellDescription, packetType)) {
        game.log.warn("Ignored ObjectDialogueChoice from {} about {}, which they do not have loaded",
                      sender->chatName(), cellDescription);
        return;
    }

    ObjectPacket packet = game.packetReader.GetObjectPacketTables(packetType);
    if (packetType == ObjectPacketType::ObjectDelete && origin == PacketOrigin::CLIENT_GAMEPLAY) {
        claimQuestItems(game, features.questItemPhasing, pid, cellDescription, packet);
    }
    if (packet.objects.empty() && packet.players.empty()) return;

    const TemporaryCell cell(game, cellDescription);
    if (!cell) return;
    event.raise(pid, cellDescription, packet, [&] {
        game.log.info("Accepted {} from {} about {} for {}", packetNameOf(event), sender->chatName(), cellDescription,
                      describeTargets(game.logicHandler, packet));
        cell->SaveObjectsByPacketType(packetType, packet);
        cell->LoadObjectsByPacketType(packetType, pid, packet, true);
    });
}

void EventHandler::OnClientScriptLocal(Pid pid, const std::string& cellDescription) {
    BasePlayer* sender = openList(game, pid);
    if (!sender) return;
    const PacketOrigin origin = game.vantor.GetObjectListOrigin();
    if (!admitOrigin(game, pid, origin)) return;

    ObjectPacket packet = game.packetReader.GetObjectPacketTables(ObjectPacketType::ClientScriptLocal);
    const ObjectEvent& event = game.customEventHooks.OnClientScriptLocal;
    EventStatus status = event.triggerValidators(pid, cellDescription, packet);

    if (status.validDefaultHandler && game.config.syncPlayerScriptLocals) saveCharacterLocals(game, *sender, packet);
    if (status.validDefaultHandler && !packet.objects.empty()) {
        if (isOutOfReach(game, cellDescription, origin)) {
            game.log.warn("Invalid ClientScriptLocal from {} for unloaded {}", sender->chatName(), cellDescription);
            return;
        }
        saveObjectLocals(game, *sender, cellDescription, origin, packet);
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

void EventHandler::OnContainer(Pid pid, const std::string& cellDescription) {
    const BasePlayer* sender = openList(game, pid);
    if (!sender) return;
    const std::optional<PacketOrigin> origin = readAllowedOrigin(game, pid);
    if (!origin) return;
    if (!game.config.allowOnContainerForUnloadedCells && isOutOfReach(game, cellDescription, *origin)) {
        game.log.appendInfo("- Ignored stale Container for unloaded cell {} from {}", cellDescription,
                            sender->chatName());
        return;
    }

    ContainerPacket packet = readContainers(game.vantor);
    BaseCell* loaded = game.loadedCells.find(cellDescription);
    const bool isReply = game.vantor.GetObjectListContainerSubAction() == ContainerSubAction::REPLY_TO_REQUEST;
    const bool isAnswer = isReply && loaded && loaded->isAskedAbout(pid, packet);
    if (isReply && !isAnswer) return refuseUnaskedReply(game, *sender, packet);
    if (loaded) {
        if (!admitWhileSynchronizing(game, *sender, *loaded, isAnswer)) return;
        if (!admitCorpses(game, *sender, *loaded, packet, isAnswer)) return;
        if (isAnswer) loaded->forgetQuestion(pid, packet);
    }
    if (!admitContents(game, *sender, loaded, packet, isAnswer)) return;

    game.customEventHooks.OnContainer.raise(pid, cellDescription, packet, [&] {
        if (const TemporaryCell cell(game, cellDescription); cell) cell->SaveContainers(pid);
    });
}

}  // namespace drelkan
