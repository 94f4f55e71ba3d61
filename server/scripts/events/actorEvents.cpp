// What clients report about the actors of a cell. The host itself passes on all of it but the AI packages.
#include "cell/base.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "events/eventHandler.h"
#include "events/objectLists.h"
#include "host/vantor.h"
#include "lib/patterns.h"
#include "logic/cellGate.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "player/base.h"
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

BasePlayer* kickUnlessLoggedIn(Game& game, Pid pid) {
    BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) game.vantor.Kick(pid);
    return sender;
}

// What a client tells of a cell's actors it has seen there.
BaseCell* findCellOrWarn(Game& game, const BasePlayer& sender, const std::string& cellDescription,
                         std::string_view packetName) {
    const CellAccess access = admitToCell(game, sender, cellDescription, Hands::Own, packetName);
    if (access == CellAccess::Unloaded) {
        game.log.warn("Undefined behavior: {} sent {} for unloaded {}", sender.chatName(), packetName, cellDescription);
    }
    return access == CellAccess::Granted ? game.loadedCells.find(cellDescription) : nullptr;
}

// Every actor that a packet names is read, looked up and logged, so a list longer than the server would send is refused
// whole, as an object list is.
bool admitsActorListSize(Game& game, const BasePlayer& sender) {
    game.vantor.ReadReceivedActorList();
    const auto size = static_cast<std::size_t>(std::max(game.vantor.GetActorListSize(), 0));
    return PacketBounds(game.config, game.log).admitsPacket(Bound::ObjectsPerPacket, sender.chatName(), size);
}

std::optional<ActorPacket> readActors(Game& game, const BasePlayer& sender, ActorPacketType packetType) {
    if (!admitsActorListSize(game, sender)) return std::nullopt;
    return game.packetReader.GetActorPacketTables(packetType);
}

std::string deathReason(const Game& game, const PacketActor& actor) {
    const Agent& killer = actor.killer;
    if (killer.pid) return "killed by player " + game.logicHandler.GetChatName(*killer.pid);
    if (actor.killerName.empty()) return "committed suicide";
    return fmt::format("killed by actor {} {}", killer.refId.value_or(""), killer.uniqueIndex.value_or(UniqueIndex{}));
}

// An actor turns only on someone it can reach: a visitor of its own cell or, out of doors, of a loaded cell beside it.
bool isWithinReach(const Game& game, const BaseCell& cell, Pid target) {
    if (cell.hasVisitor(target)) return true;
    const auto here = patterns::exteriorCell(cell.description);
    if (!here) return false;
    return std::ranges::any_of(game.loadedCells.all(), [&](const BaseCell* other) {
        const auto there = patterns::exteriorCell(other->description);
        return there && std::abs(std::int64_t{there->x} - here->x) <= 1 &&
               std::abs(std::int64_t{there->y} - here->y) <= 1 && other->hasVisitor(target);
    });
}

}  // namespace

void EventHandler::OnGenericActorEvent(Pid pid, const std::string& cellDescription, ActorPacketType packetType) {
    const BasePlayer* sender = kickUnlessLoggedIn(game, pid);
    if (!sender) return;

    const auto& event = eventOf(game.customEventHooks, packetType);
    const std::string_view packetName = event.name().substr(std::string_view("On").size());
    const std::string chatName = game.logicHandler.GetChatName(pid);
    const CellAccess access = admitToCell(game, *sender, cellDescription, Hands::Own, packetName);
    if (access == CellAccess::Unloaded) {
        game.log.appendInfo("- Ignored stale {} for unloaded cell {} from {}", packetName, cellDescription, chatName);
    }
    if (access != CellAccess::Granted) return;
    BaseCell* cell = game.loadedCells.find(cellDescription);

    std::optional<ActorPacket> read = readActors(game, *sender, packetType);
    if (!read) return;
    ActorPacket& packet = *read;
    // Only a list makes the cell keep actors that it did not hold.
    if (packetType == ActorPacketType::ActorList && !cell->admitsObjects(chatName, indexesOf(packet.actors))) return;
    if (packetType == ActorPacketType::ActorSpellsActive && !cell->admitsActorSpells(chatName, packet)) return;
    if (packetType != ActorPacketType::ActorList && !cell->admitsPacketBytes(chatName)) return;
    event.raise(pid, cellDescription, packet, [&] {
        game.log.info("Saving {} from {} about {}", packetName, chatName, cellDescription);
        cell->SaveActorsByPacketType(packetType, packet);
    });
}

void EventHandler::OnActorAI(Pid pid, const std::string& cellDescription) {
    const BasePlayer* sender = kickUnlessLoggedIn(game, pid);
    if (!sender) return;
    BaseCell* cell = findCellOrWarn(game, *sender, cellDescription, "ActorAI");
    if (!cell) return;

    std::optional<ActorPacket> read = readActors(game, *sender, ActorPacketType::ActorAI);
    if (!read) return;
    ActorPacket& packet = *read;
    for (const auto& [uniqueIndex, actor] : packet.actors) {
        if (!actor.ai || !actor.ai->targetPid || isWithinReach(game, *cell, *actor.ai->targetPid)) continue;
        game.log.warn("Rejected ActorAI from {} about {}: its target {} is neither in {} nor beside it",
                      sender->chatName(), uniqueIndex, game.logicHandler.GetChatName(*actor.ai->targetPid),
                      cellDescription);
        return;
    }
    game.customEventHooks.OnActorAI.raise(pid, cellDescription, packet, [&] {
        features.fixCombatGuard.observeAI(packet);
        cell->SaveActorAI(packet);
        // The sender's client already runs the packages.
        game.vantor.CopyReceivedActorListToStore();
        game.vantor.SendActorAI(true, true);
    });
}

void EventHandler::OnActorDeath(Pid pid, const std::string& cellDescription) {
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) return;
    BaseCell* cell = findCellOrWarn(game, *sender, cellDescription, "ActorDeath");
    if (!cell) return;

    std::optional<ActorPacket> read = readActors(game, *sender, ActorPacketType::ActorDeath);
    if (!read) return;
    ActorPacket& packet = *read;
    if (!cell->admitsPacketBytes(sender->chatName())) return;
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
    const BasePlayer* sender = kickUnlessLoggedIn(game, pid);
    if (!sender) return;
    // Actors follow a player out of a cell that the player may have unloaded already.
    if (admitToCell(game, *sender, cellDescription, Hands::Follower, "ActorCellChange") != CellAccess::Granted ||
        !admitsActorListSize(game, *sender)) {
        return;
    }
    const TemporaryCell origin(game, cellDescription);
    if (!origin) return;

    game.customEventHooks.OnActorCellChange.raise(pid, cellDescription, [&] { origin->SaveActorCellChanges(pid); });
}

}  // namespace drelkan
