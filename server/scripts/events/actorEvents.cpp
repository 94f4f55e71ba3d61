// What clients report about the actors of a cell. The host itself passes on all of it but the AI packages.
#include <algorithm>
#include <cmath>

#include "cell/base.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "events/eventHandler.h"
#include "events/objectLists.h"
#include "host/vantor.h"
#include "logic/cellGate.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/namedFields.h"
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

// A packet that sets an actor on a player, or has a player cast on it, names someone the sender can see.
bool namesOnlyThoseWithinReach(const Game& game, const BasePlayer& sender, const BaseCell& cell,
                               const ActorPacket& packet) {
    constexpr NameRule targets = ruleOf("GetActorAITargetPid");
    constexpr NameRule casters = ruleOf("GetActorSpellsActiveCasterPid");
    const auto refuse = [&](UniqueIndex uniqueIndex, std::string_view packetName, std::string_view role, Pid named) {
        game.log.warn("Rejected {} from {} about {}: its {} {} is neither in {} nor beside it", packetName,
                      sender.chatName(), uniqueIndex, role, game.logicHandler.GetChatName(named), cell.description);
        return false;
    };
    for (const auto& [uniqueIndex, actor] : packet.actors) {
        if (actor.ai && actor.ai->targetPid && !mayName(game, targets, sender, &cell, *actor.ai->targetPid)) {
            return refuse(uniqueIndex, "ActorAI", "target", *actor.ai->targetPid);
        }
        for (const auto& [spellId, instances] : actor.spellsActive) {
            for (const SpellInstance& instance : instances) {
                const std::optional<Pid> caster = instance.caster ? instance.caster->pid : std::nullopt;
                if (caster && !mayName(game, casters, sender, &cell, *caster)) {
                    return refuse(uniqueIndex, "ActorSpellsActive", "caster", *caster);
                }
            }
        }
    }
    return true;
}

// The host relays the AI packages as they came, so a package whose destination is no number goes to nobody.
bool carriesOnlyNumbers(const Game& game, const BasePlayer& sender, const ActorPacket& packet) {
    for (const auto& [uniqueIndex, actor] : packet.actors) {
        if (!actor.ai) continue;
        const AiPackage& ai = *actor.ai;
        if (std::isfinite(ai.posX.value_or(0)) && std::isfinite(ai.posY.value_or(0)) &&
            std::isfinite(ai.posZ.value_or(0))) {
            continue;
        }
        game.log.warn("Rejected ActorAI from {} about {}: its coordinates are not numbers", sender.chatName(),
                      uniqueIndex);
        return false;
    }
    return true;
}

// A kill pays its killer's group in the cell, so a killer whom the sender cannot see is no killer: the death stands,
// and it is nobody's kill.
void dropKillersOutOfReach(const Game& game, const BasePlayer& sender, const BaseCell& cell, ActorPacket& packet) {
    constexpr NameRule killers = ruleOf("GetActorKillerPid");
    for (auto& [uniqueIndex, actor] : packet.actors) {
        if (!actor.killer.pid || mayName(game, killers, sender, &cell, *actor.killer.pid)) continue;
        game.log.warn("Dropped the killer {} of {} from the ActorDeath of {} about {}: neither in {} nor beside it",
                      game.logicHandler.GetChatName(*actor.killer.pid), uniqueIndex, sender.chatName(),
                      cell.description, cell.description);
        actor.killer = {};
    }
}

// Whether the cell keeps a package of the packet: following and escorting, which outlast the client that set them.
bool keepsOrders(BaseCell& cell, const ActorPacket& packet) {
    return std::ranges::any_of(packet.actors, [&](const auto& entry) {
        return entry.second.ai && entry.second.ai->isFollowOrEscort() && cell.findObject(entry.first);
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
    if (packetType == ActorPacketType::ActorSpellsActive &&
        (!cell->admitsActorSpells(chatName, packet) || !namesOnlyThoseWithinReach(game, *sender, *cell, packet))) {
        return;
    }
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
    if (!namesOnlyThoseWithinReach(game, *sender, *cell, packet) || !carriesOnlyNumbers(game, *sender, packet)) return;
    // A passing package of the client that simulates the cell is only relayed; one that the cell keeps is measured.
    if (keepsOrders(*cell, packet) && !cell->admitsPacketBytes(sender->chatName())) return;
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
    dropKillersOutOfReach(game, *sender, *cell, packet);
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
