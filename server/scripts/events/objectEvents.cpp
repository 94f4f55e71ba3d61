// The packets that arrive as a list of objects: changes to objects, script locals and console commands. Containers
// arrive in a list of their own (containerEvents.cpp).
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

    if (!cell->admitsObjects(sender.chatName(), indexesOf(packet.objects)) ||
        !cell->admitsScriptLocals(sender.chatName(), packet)) {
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
    if (!cell || (isRecorded(packetType) && !cell->admitsObjects(sender->chatName(), indexesOf(packet.objects)))) {
        return;
    }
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
    if (!admitOrigin(game, pid, origin) || !admitsListSize(game, *sender)) return;

    ObjectPacket packet = game.packetReader.GetObjectPacketTables(ObjectPacketType::ClientScriptLocal);
    const ObjectEvent& event = game.customEventHooks.OnClientScriptLocal;
    EventStatus status = event.triggerValidators(pid, cellDescription, packet);

    if (status.validDefaultHandler && game.config.syncPlayerScriptLocals) saveCharacterLocals(game, *sender, packet);
    if (status.validDefaultHandler && !packet.objects.empty()) {
        const Hands hands = handsOfLocals(game.config, origin, packet);
        const CellAccess access = admitToCell(game, *sender, cellDescription, hands, "ClientScriptLocal");
        if (access == CellAccess::Unloaded) {
            game.log.warn("Invalid ClientScriptLocal from {} for unloaded {}", sender->chatName(), cellDescription);
        }
        if (access != CellAccess::Granted) return;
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

}  // namespace drelkan
