// Keeps what must outlive the client that simulates a cell's actors. Only a list of actors makes new entries.
#include <algorithm>

#include "cell/actorLootRepair.h"
#include "cell/actorMoves.h"
#include "cell/base.h"
#include "core/config.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "lib/finite.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"

namespace drelkan {
namespace {

// The index counts within the list that the host read last, so a read of the cell's or the
// received list must come before.
UniqueIndex readUniqueIndex(Vantor& vantor, int index) {
    return {vantor.GetActorRefNum(index), vantor.GetActorMpNum(index)};
}

Location readLocation(Vantor& vantor, int index) {
    return {vantor.GetActorPosX(index), vantor.GetActorPosY(index), vantor.GetActorPosZ(index),
            vantor.GetActorRotX(index), vantor.GetActorRotY(index), vantor.GetActorRotZ(index)};
}

// A stat that is not a finite number keeps what was stored, as a player's does.
ActorStats readStats(Vantor& vantor, int index, const ActorStats& stored) {
    // Each stat is judged alone: if the current health comes as NaN and 40 is stored, 40 stays
    // while the other stats are updated.
    return {.healthBase = finiteOr(vantor.GetActorHealthBase(index), stored.healthBase),
            .healthCurrent = finiteOr(vantor.GetActorHealthCurrent(index), stored.healthCurrent),
            .healthModified = finiteOr(vantor.GetActorHealthModified(index), stored.healthModified),
            .magickaBase = finiteOr(vantor.GetActorMagickaBase(index), stored.magickaBase),
            .magickaCurrent = finiteOr(vantor.GetActorMagickaCurrent(index), stored.magickaCurrent),
            .magickaModified = finiteOr(vantor.GetActorMagickaModified(index), stored.magickaModified),
            .fatigueBase = finiteOr(vantor.GetActorFatigueBase(index), stored.fatigueBase),
            .fatigueCurrent = finiteOr(vantor.GetActorFatigueCurrent(index), stored.fatigueCurrent),
            .fatigueModified = finiteOr(vantor.GetActorFatigueModified(index), stored.fatigueModified)};
}

// Visits the actors that both the host and the record know to be in the cell.
template <typename Visit>
void sampleActors(Vantor& vantor, BaseCell& cell, Visit visit) {
    // `visit` must not make the host read another list, since the size and the indexes belong to
    // this one.
    vantor.ReadCellActorList(cell.description);
    const int size = vantor.GetActorListSize();
    for (int index = 0; index < size; ++index) {
        const UniqueIndex uniqueIndex = readUniqueIndex(vantor, index);
        // An actor that the record does not know is passed over, so sampling creates no entries.
        if (ObjectData* actor = cell.findObject(uniqueIndex)) visit(index, uniqueIndex, *actor);
    }
}

void removeOldestInstance(SpellsActive& spells, const std::string& spellId) {
    const auto spell = spells.find(spellId);
    if (spell == spells.end()) return;
    std::vector<SpellInstance>& instances = spell->second;
    // New instances are taken to stand at the back, so the front one goes. Three instances become
    // two.
    if (!instances.empty()) instances.erase(instances.begin());
    // A spell without instances leaves the map, so an empty map means that no spell is active.
    // SaveActorSpellsActive relies on that.
    if (instances.empty()) spells.erase(spell);
}

void applySpellChanges(SpellsActive& spells, const PacketActor& changes, Timestamp now) {
    const std::optional<SpellbookAction> action = changes.spellActiveChangesAction;
    // Cleared once, before the loop, so that all spells of the packet survive. SET without any
    // spells ends every active one.
    if (action == SpellbookAction::SET) spells.clear();
    for (const auto& [spellId, instances] : changes.spellsActive) {
        if (action == SpellbookAction::REMOVE) {
            // Takes away one instance for each spell named, however many instances the packet
            // lists under it.
            removeOldestInstance(spells, spellId);
        } else if (action == SpellbookAction::SET || action == SpellbookAction::ADD) {
            for (const SpellInstance& instance : instances) addSpellInstance(spells, spellId, instance, now);
        }
    }
}

}  // namespace

// Handles the kinds that arrive as a parsed packet. Positions, dynamic stats and cell changes have
// methods of their own, which read the host's lists directly.
void BaseCell::SaveActorsByPacketType(ActorPacketType packetType, const ActorPacket& packet) {
    switch (packetType) {
        case ActorPacketType::ActorList: return SaveActorList(packet);
        case ActorPacketType::ActorEquipment: return SaveActorEquipment(packet);
        case ActorPacketType::ActorSpellsActive: return SaveActorSpellsActive(packet);
        case ActorPacketType::ActorAI: return SaveActorAI(packet);
        case ActorPacketType::ActorDeath: return SaveActorDeath(packet);
    }
}

void BaseCell::SaveActorList(const ActorPacket& packet) {
    for (const auto& [uniqueIndex, received] : packet.actors) {
        // The entry must exist before the other recorders can store anything, because they look
        // actors up and skip those they do not find.
        InitializeObjectData(uniqueIndex, received.refId);
        game.log.appendInfo("- {}, refId: {}", uniqueIndex, received.refId);
        data.packets.actorList.push_back(uniqueIndex);
    }
    // Only a list that arrives while a request is open marks the cell as complete. The request is
    // closed at once, so a later unrequested list adds its actors without touching the flag.
    if (actorListRequestPid) {
        actorListRequestPid.reset();
        data.loadState.hasFullActorList = true;
        game.log.appendInfo("- {} is now recorded as having a full actor list", description);
    }
    QuicksaveToDrive();
}

// Updates the record in memory and leaves writing it to others.
void BaseCell::SaveActorPositions() {
    sampleActors(game.vantor, *this, [&](int index, UniqueIndex uniqueIndex, ObjectData& actor) {
        if (!game.vantor.DoesActorHavePosition(index)) return;
        Location location = readLocation(game.vantor, index);
        // An incomplete position is dropped whole, so the last complete one stays instead of a
        // mixture of both.
        if (!location.isComplete()) return;
        // Its cell change is still on the way, and a replay would discard a spawned actor that stands outside.
        if (data.packets.spawn.contains(uniqueIndex) && !ContainsPosition(*location.posX, *location.posY)) return;
        actor.location = std::move(location);
        data.packets.position.push_back(uniqueIndex);
    });
}

void BaseCell::SaveActorStatsDynamic() {
    sampleActors(game.vantor, *this, [&](int index, UniqueIndex uniqueIndex, ObjectData& actor) {
        if (!game.vantor.DoesActorHaveStatsDynamic(index)) return;
        // An actor without stored stats falls back on the defaults of ActorStats wherever a number
        // is not finite.
        actor.stats = readStats(game.vantor, index, actor.stats ? *actor.stats : ActorStats{});
        data.packets.statsDynamic.push_back(uniqueIndex);
    });
}

void BaseCell::SaveActorEquipment(const ActorPacket& packet) {
    for (const auto& [uniqueIndex, received] : packet.actors) {
        game.log.appendInfo("- {}", uniqueIndex);
        ObjectData* actor = findObject(uniqueIndex);
        if (!actor) continue;
        // Replaces the whole equipment rather than merging it, so a slot that the packet leaves
        // out is no longer recorded.
        actor->equipment = received.equipment;
        data.packets.equipment.push_back(uniqueIndex);
    }
    // Once per packet: a burst of packets within one call is written once.
    QuicksaveToDrive();
}

// Judges the packet without changing the record. One actor over a bound refuses the packet for all
// of them.
bool BaseCell::admitsActorSpells(std::string_view sender, const ActorPacket& packet) const {
    const PacketBounds bounds(game.config, game.log);
    for (const auto& [uniqueIndex, received] : packet.actors) {
        for (const auto& [spellId, instances] : received.spellsActive) {
            for (const SpellInstance& instance : instances) {
                // Comes before the lookup of the actor, so the bound on effects holds for actors
                // without an entry too.
                if (!bounds.admitsPacket(Bound::EffectsPerSpell, sender, instance.effects.size())) return false;
            }
        }
        const ObjectData* actor = findEntry(uniqueIndex);
        if (!actor || !actor->refId) continue;
        // On a copy, so that the count is the one that the change leaves, whatever it replaces or removes.
        SpellsActive changed = actor->spellsActive ? *actor->spellsActive : SpellsActive{};
        const std::size_t held = instanceCount(changed);
        applySpellChanges(changed, received, game.clock.now());
        const std::size_t now = instanceCount(changed);
        // Only growth is measured. From 10 instances to 8 passes whatever the bound, and a SET
        // that turns 5 into 7 is judged as 2 more on top of 5.
        if (now > held && !bounds.admitsHolding(Bound::ActiveSpells, sender, held, now - held)) return false;
    }
    return true;
}

void BaseCell::SaveActorSpellsActive(const ActorPacket& packet) {
    for (const auto& [uniqueIndex, received] : packet.actors) {
        game.log.appendInfo("- {}", uniqueIndex);
        ObjectData* actor = findObject(uniqueIndex);
        if (!actor) continue;
        // Creates the map when there is none, so even a REMOVE for an actor without spells has
        // something to work on.
        SpellsActive& spells = actor->spellsActive ? *actor->spellsActive : actor->spellsActive.emplace();
        applySpellChanges(spells, received, game.clock.now());
        if (spells.empty()) {
            // With its last spell gone the actor leaves the list too, so that the list and the map
            // agree.
            data.packets.spellsActive.erase(uniqueIndex);
        } else {
            data.packets.spellsActive.push_back(uniqueIndex);
        }
    }
    QuicksaveToDrive();
}

void BaseCell::SaveActorAI(const ActorPacket& packet) {
    for (const auto& [uniqueIndex, received] : packet.actors) {
        ObjectData* actor = findObject(uniqueIndex);
        if (!actor || !received.ai) continue;
        // Every other package is a passing mood of the client that simulates the actor.
        if (received.ai->isFollowOrEscort()) {
            actor->ai = *received.ai;
            data.packets.ai.push_back(uniqueIndex);
            game.log.appendInfo("- Persisted authored ActorAI {} for {}", static_cast<int>(received.ai->action),
                                uniqueIndex);
            // Saved inside the branches, not after the loop, so a packet that changes no stored
            // order writes nothing.
            QuicksaveToDrive();
        } else if (received.ai->action == AiAction::CANCEL && actor->ai) {
            // Reached only when an order is stored, so repeated cancels cause no further writes.
            actor->ai.reset();
            data.packets.ai.erase(uniqueIndex);
            QuicksaveToDrive();
        }
    }
}

void BaseCell::SaveActorDeath(const ActorPacket& packet) {
    for (const auto& [uniqueIndex, received] : packet.actors) {
        ObjectData* actor = findObject(uniqueIndex);
        if (!actor) continue;
        // Stored before the repair runs, which takes a death state as one sign that the object is
        // an actor.
        actor->deathState = received.deathState;
        // A report that names no killer leaves the one already stored, so a repeated death does
        // not erase it.
        if (received.killer.pid || !received.killerName.empty()) actor->killer = received.killer;
        data.packets.death.push_back(uniqueIndex);
        if (actorLootRepair::Repair(game, *this, uniqueIndex) > 0) {
            // Repair changes the record and tells nobody, so players who have the container in
            // view are brought up to date here. The save after the loop covers the removal.
            game.packetBuilder.UpdateContainerForRelevantPlayers(*this, uniqueIndex);
        }
    }
    QuicksaveToDrive();
}

void BaseCell::SaveActorCellChanges(Pid pid) {
    Vantor& vantor = game.vantor;
    vantor.ReadReceivedActorList();
    game.log.info("Saving ActorCellChange from {} about {}", game.logicHandler.GetChatName(pid), description);

    // One object serves the whole list, so a cell loaded for one actor stays held for the next.
    // The cells that it loaded are saved when it goes out of scope, after the saves at the end of
    // this method.
    ActorMoves moves(game, *this, pid);
    std::vector<BaseCell*> destinations;
    const int size = vantor.GetActorListSize();
    for (int index = 0; index < size; ++index) {
        BaseCell* destination =
            moves.apply(readUniqueIndex(vantor, index), vantor.GetActorCell(index), readLocation(vantor, index));
        // A refused move skips this actor alone; the rest of the list is still processed.
        if (!destination) continue;
        // Held cells are left out because they are saved when dropped. The search keeps each other
        // cell to one write: two actors that enter the same cell add it once.
        if (!moves.heldCells().isHeld(*destination) &&
            std::ranges::find(destinations, destination) == destinations.end()) {
            destinations.push_back(destination);
        }
    }
    // This record no longer holds the actors that left, through a door or across a border, so the records that do are
    // written too, each once, before the call returns: else a crash would lose the actor from both.
    for (BaseCell* destination : destinations) destination->QuicksaveToDrive();
    QuicksaveToDrive();
}

}  // namespace drelkan
