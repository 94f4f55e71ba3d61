// What clients report about the actors of a cell. The host itself passes on all of it but the AI packages.
#include "cell/base.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "events/eventHandler.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "rules/fixCombatGuard.h"

namespace drelkan {
namespace {

const CellEvent<ActorPacket&>& eventOf(const CustomEventHooks& hooks, ActorPacketType packetType) {
    switch (packetType) {
        case ActorPacketType::ActorList: return hooks.OnActorList;
        case ActorPacketType::ActorEquipment: return hooks.OnActorEquipment;
        case ActorPacketType::ActorSpellsActive: return hooks.OnActorSpellsActive;
        case ActorPacketType::ActorAI: return hooks.OnActorAI;
        case ActorPacketType::ActorDeath: break;
    }
    return hooks.OnActorDeath;
}

bool kickUnlessLoggedIn(Game& game, Pid pid) {
    if (game.players.findLoggedIn(pid)) return false;
    game.vantor.Kick(pid);
    return true;
}

BaseCell* findCellOrWarn(Game& game, Pid pid, const std::string& cellDescription, std::string_view packetName) {
    BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!cell) {
        game.log.warn("Undefined behavior: {} sent {} for unloaded {}", game.logicHandler.GetChatName(pid), packetName,
                      cellDescription);
    }
    return cell;
}

ActorPacket readActors(Game& game, ActorPacketType packetType) {
    game.vantor.ReadReceivedActorList();
    return game.packetReader.GetActorPacketTables(packetType);
}

std::string deathReason(const Game& game, const PacketActor& actor) {
    const Agent& killer = actor.killer;
    if (killer.pid) return "killed by player " + game.logicHandler.GetChatName(*killer.pid);
    if (actor.killerName.empty()) return "committed suicide";
    return fmt::format("killed by actor {} {}", killer.refId.value_or(""), killer.uniqueIndex.value_or(UniqueIndex{}));
}

}  // namespace

void EventHandler::OnGenericActorEvent(Pid pid, const std::string& cellDescription, ActorPacketType packetType) {
    if (kickUnlessLoggedIn(game, pid)) return;

    const auto& event = eventOf(game.customEventHooks, packetType);
    const std::string_view packetName = event.name().substr(std::string_view("On").size());
    const std::string chatName = game.logicHandler.GetChatName(pid);
    BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!cell) {
        game.log.appendInfo("- Ignored stale {} for unloaded cell {} from {}", packetName, cellDescription, chatName);
        return;
    }

    ActorPacket packet = readActors(game, packetType);
    event.raise(pid, cellDescription, packet, [&] {
        game.log.info("Saving {} from {} about {}", packetName, chatName, cellDescription);
        cell->SaveActorsByPacketType(packetType, packet);
    });
}

void EventHandler::OnActorAI(Pid pid, const std::string& cellDescription) {
    if (kickUnlessLoggedIn(game, pid)) return;
    BaseCell* cell = findCellOrWarn(game, pid, cellDescription, "ActorAI");
    if (!cell) return;

    ActorPacket packet = readActors(game, ActorPacketType::ActorAI);
    game.customEventHooks.OnActorAI.raise(pid, cellDescription, packet, [&] {
        features.fixCombatGuard.observeAI(packet);
        cell->SaveActorAI(packet);
        // The sender's client already runs the packages.
        game.vantor.CopyReceivedActorListToStore();
        game.vantor.SendActorAI(true, true);
    });
}

void EventHandler::OnActorDeath(Pid pid, const std::string& cellDescription) {
    if (!game.players.findLoggedIn(pid)) return;
    BaseCell* cell = findCellOrWarn(game, pid, cellDescription, "ActorDeath");
    if (!cell) return;

    ActorPacket packet = readActors(game, ActorPacketType::ActorDeath);
    game.customEventHooks.OnActorDeath.raise(pid, cellDescription, packet, [&] {
        game.log.info("Saving ActorDeath from {} about {}", game.logicHandler.GetChatName(pid), cellDescription);
        for (const auto& [uniqueIndex, actor] : packet.actors) {
            game.log.appendInfo("- {}, deathReason: {}", uniqueIndex, deathReason(game, actor));
            features.fixCombatGuard.actorDied(uniqueIndex);
        }
        cell->SaveActorDeath(packet);
    });
}

void EventHandler::OnActorCellChange(Pid pid, const std::string& cellDescription) {
    if (kickUnlessLoggedIn(game, pid)) return;
    // Actors follow a player out of a cell that the player has already unloaded.
    const TemporaryCell origin(game, cellDescription);
    if (!origin) return;

    game.customEventHooks.OnActorCellChange.raise(pid, cellDescription, [&] { origin->SaveActorCellChanges(pid); });
}

}  // namespace drelkan
