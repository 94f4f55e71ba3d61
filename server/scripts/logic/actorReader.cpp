// Reads the received actor list.
#include <algorithm>

#include "host/vantor.h"
#include "lib/finite.h"
#include "logic/game.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {
namespace {

// Fills only the name and the pid. The other fields keep their defaults, which sets a player apart
// from an actor, known by its `refId` and index.
Agent playerAgent(const Game& game, Pid pid) {
    return {.playerName = game.players.accountNameOf(pid), .pid = pid};
}

// Returns only the filled slots, each under its slot number. A slot without a `refId` gets no
// entry, so a reader must look a slot up rather than expect all of them.
Equipment readEquipment(Vantor& vantor, int index) {
    Equipment equipment;
    const int slots = vantor.GetEquipmentSize();
    for (int slot = 0; slot < slots; ++slot) {
        std::string refId = vantor.GetActorEquipmentItemRefId(index, slot);
        if (refId.empty()) continue;
        // The values come from a client: the count is cut to `largestItemCount`, and an
        // enchantment charge that is not finite becomes -1.
        equipment[slot] = {
            .refId = std::move(refId),
            .count = std::min(vantor.GetActorEquipmentItemCount(index, slot), largestItemCount),
            .charge = vantor.GetActorEquipmentItemCharge(index, slot),
            .enchantmentCharge = finiteOr(vantor.GetActorEquipmentItemEnchantmentCharge(index, slot), -1),
            .poisonId = vantor.GetActorEquipmentItemPoisonId(index, slot),
            .poisonCharges = vantor.GetActorEquipmentItemPoisonCharges(index, slot)};
    }
    return equipment;
}

// A caster is either a player, named by account and pid, or an actor, named by `refId` and the
// pair of numbers that make its unique index.
Agent readCaster(const Game& game, int index, int spell) {
    Vantor& vantor = game.vantor;
    if (vantor.DoesActorSpellsActiveHavePlayerCaster(index, spell)) {
        return playerAgent(game, vantor.GetActorSpellsActiveCasterPid(index, spell));
    }
    return {.refId = vantor.GetActorSpellsActiveCasterRefId(index, spell),
            .uniqueIndex = UniqueIndex{vantor.GetActorSpellsActiveCasterRefNum(index, spell),
                                       vantor.GetActorSpellsActiveCasterMpNum(index, spell)}};
}

// Reads one casting with all its effects. The start time is the server's clock at the moment of
// reading, not something that the client reports.
SpellInstance readSpellInstance(const Game& game, int index, int spell) {
    Vantor& vantor = game.vantor;
    SpellInstance instance{.displayName = vantor.GetActorSpellsActiveDisplayName(index, spell),
                           .stackingState = vantor.GetActorSpellsActiveStackingState(index, spell),
                           .startTime = game.clock.now(),
                           .caster = readCaster(game, index, spell)};
    const int effects = vantor.GetActorSpellsActiveEffectCount(index, spell);
    for (int effect = 0; effect < effects; ++effect) {
        instance.effects.push_back(
            {.id = vantor.GetActorSpellsActiveEffectId(index, spell, effect),
             .magnitude = finiteOr(vantor.GetActorSpellsActiveEffectMagnitude(index, spell, effect)),
             .duration = finiteOr(vantor.GetActorSpellsActiveEffectDuration(index, spell, effect)),
             .timeLeft = finiteOr(vantor.GetActorSpellsActiveEffectTimeLeft(index, spell, effect)),
             .arg = vantor.GetActorSpellsActiveEffectArg(index, spell, effect)});
    }
    return instance;
}

void readSpells(const Game& game, int index, PacketActor& actor) {
    const int spells = game.vantor.GetActorSpellsActiveChangesSize(index);
    // Read only when there is at least one spell; with an empty list the action keeps its default.
    if (spells > 0) actor.spellActiveChangesAction = game.vantor.GetActorSpellsActiveChangesAction(index);
    for (int spell = 0; spell < spells; ++spell) {
        const std::string spellId = game.vantor.GetActorSpellsActiveId(index, spell);
        // One spell may be active several times, so each id maps to a list, created at its first
        // use. The ids "a", "b", "a" give two instances under "a", in the order received, and one
        // under "b".
        actor.spellsActive[spellId].push_back(readSpellInstance(game, index, spell));
    }
}

AiPackage readAi(const Game& game, int index) {
    Vantor& vantor = game.vantor;
    AiPackage ai{.action = vantor.GetActorAIAction(index),
                 .posX = vantor.GetActorAICoordinateX(index),
                 .posY = vantor.GetActorAICoordinateY(index),
                 .posZ = vantor.GetActorAICoordinateZ(index),
                 .distance = vantor.GetActorAIDistance(index),
                 .duration = vantor.GetActorAIDuration(index),
                 .shouldRepeat = vantor.GetActorAIRepetition(index)};
    // Without a target the package is complete here, and its target fields stay unset.
    if (!vantor.DoesActorHaveAITarget(index)) return ai;

    if (!vantor.DoesActorHavePlayerAITarget(index)) {
        // An actor as target is known by its index alone. For a player the pid, the account name
        // and the group are filled instead, and if that player is no longer found, the package is
        // returned without any target.
        ai.targetUniqueIndex = {vantor.GetActorAITargetRefNum(index), vantor.GetActorAITargetMpNum(index)};
    } else if (const BasePlayer* target = game.players.find(vantor.GetActorAITargetPid(index))) {
        ai.targetPid = target->pid;
        ai.targetPlayer = target->accountName;
        ai.groupId = target->groupId();
    }
    return ai;
}

// Also reads the `refId`, since a death packet does not pass through the case that reads it for an
// actor list.
void readDeath(const Game& game, int index, PacketActor& actor) {
    Vantor& vantor = game.vantor;
    actor.refId = vantor.GetActorRefId(index);
    actor.deathState = vantor.GetActorDeathState(index);
    if (vantor.DoesActorHavePlayerKiller(index)) {
        actor.killer = playerAgent(game, vantor.GetActorKillerPid(index));
        // Leaves before `killerName` is read: a player's name is already in `killer.playerName`,
        // and `killerName` is filled for other killers only.
        return;
    }
    actor.killer.refId = vantor.GetActorKillerRefId(index);
    actor.killer.uniqueIndex = {vantor.GetActorKillerRefNum(index), vantor.GetActorKillerMpNum(index)};
    actor.killerName = vantor.GetActorKillerName(index);
}

PacketActor readActor(const Game& game, ActorPacketType packetType, int index) {
    // The unique index is read for every type of packet, the rest only as the type calls for.
    // Whoever uses the result must go by the packet type, since a default may just mean that the
    // field was not read.
    PacketActor actor{.uniqueIndex = {game.vantor.GetActorRefNum(index), game.vantor.GetActorMpNum(index)}};
    switch (packetType) {
        case ActorPacketType::ActorList: actor.refId = game.vantor.GetActorRefId(index); break;
        case ActorPacketType::ActorEquipment: actor.equipment = readEquipment(game.vantor, index); break;
        case ActorPacketType::ActorSpellsActive: readSpells(game, index, actor); break;
        case ActorPacketType::ActorAI: actor.ai = readAi(game, index); break;
        case ActorPacketType::ActorDeath: readDeath(game, index, actor); break;
    }
    return actor;
}

}  // namespace

// Turns the list that the host currently holds into a table by unique index. The indices are
// positions in that list, so it must be read before another one takes its place.
ActorPacket PacketReader::GetActorPacketTables(ActorPacketType packetType) const {
    ActorPacket packet;
    const int size = game.vantor.GetActorListSize();
    for (int index = 0; index < size; ++index) {
        PacketActor actor = readActor(game, packetType, index);
        // Copied first, so that the key does not refer into the actor that is being moved.
        const UniqueIndex uniqueIndex = actor.uniqueIndex;
        // A repeated actor replaces the earlier one: if entries 0 and 3 carry the same index,
        // entry 3 stands and nothing is merged.
        packet.actors.insert_or_assign(uniqueIndex, std::move(actor));
    }
    return packet;
}

}  // namespace drelkan
