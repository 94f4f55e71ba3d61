/*
 * Turns the object list that the host has received into an ObjectPacket. GetObjectPacketTables
 * walks the list by index and gives each entry to an EntryReader, which copies just the fields
 * that the packet type carries. Entries that name a player are written into that player's lasting
 * `asTarget`; the others fill a fresh PacketObject, keyed by its unique index. Some numbers that
 * are not finite are replaced or left out, and in a move or a turn they cost the entry.
 */
#include <algorithm>
#include <cmath>

#include "host/vantor.h"
#include "lib/finite.h"
#include "logic/game.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {
namespace {

// For other packet types the player check is skipped, so every entry is read as an object.
bool mayNamePlayers(ObjectPacketType packetType) {
    using enum ObjectPacketType;
    return packetType == ObjectActivate || packetType == ObjectHit || packetType == ObjectSound ||
           packetType == ConsoleCommand || packetType == ClientScriptLocal;
}

// Dereferences without a test, so all three must hold a value; the callers assign them just
// before.
bool areFinite(std::optional<double> x, std::optional<double> y, std::optional<double> z) {
    return std::isfinite(*x) && std::isfinite(*y) && std::isfinite(*z);
}

// Reads the fields of one entry of the received list. On a character, the fields of an earlier packet stay, except
// that an activator or attacker replaces the other kind.
struct EntryReader {
    Game& game;
    int index;
    // Held by reference, so the const methods below can still fill it. It may be a fresh object or
    // a player's `asTarget`.
    PacketObject& entry;
    // Filled from `game`, which must stay declared above it; the braces at the call sites give
    // only the first three members.
    Vantor& vantor = game.vantor;

    // False for a move or a turn to nowhere, which would cost the object the place that it has.
    bool read(ObjectPacketType packetType) const;

    bool readPosition() const;
    bool readRotation() const;
    void readPlacedItem() const;
    void readSummon() const;
    void readActivation() const;
    void readHit() const;
    void readScriptLocals() const;
};

bool EntryReader::read(ObjectPacketType packetType) const {
    switch (packetType) {
        using enum ObjectPacketType;
        case ObjectMove: return readPosition();
        case ObjectRotate: return readRotation();
        case ObjectPlace:
            // Position goes first: readPosition replaces the whole location, and would wipe angles
            // read before it.
            readPosition();
            readRotation();
            readPlacedItem();
            break;
        case ObjectSpawn:
            readPosition();
            readRotation();
            // Without the summon state, `summon` stays empty and the spawn is an ordinary one.
            if (vantor.GetObjectSummonState(index)) readSummon();
            break;
        case ObjectDelete:
            entry.count = std::min(vantor.GetObjectCount(index), largestItemCount);
            entry.questItem = vantor.GetObjectQuestItem(index);
            entry.questSourceId = vantor.GetObjectQuestSourceId(index);
            break;
        case ObjectDialogueChoice:
            entry.dialogueChoiceType = vantor.GetObjectDialogueChoiceType(index);
            // The topic is read for this choice alone; with another type dialogueTopic is not
            // touched.
            if (entry.dialogueChoiceType == DialogueChoice::TOPIC) {
                entry.dialogueTopic = vantor.GetObjectDialogueChoiceTopic(index);
            }
            break;
        case ObjectMiscellaneous:
            entry.goldPool = vantor.GetObjectGoldPool(index);
            entry.lastGoldRestockHour = finiteOr(vantor.GetObjectLastGoldRestockHour(index));
            entry.lastGoldRestockDay = vantor.GetObjectLastGoldRestockDay(index);
            break;
        case ObjectLock: entry.lockLevel = vantor.GetObjectLockLevel(index); break;
        case ObjectScale: entry.scale = vantor.GetObjectScale(index); break;
        case ObjectState: entry.state = vantor.GetObjectState(index); break;
        case DoorState: entry.doorState = vantor.GetObjectDoorState(index); break;
        case ObjectSound: entry.soundId = vantor.GetObjectSoundId(index); break;
        case ObjectActivate: readActivation(); break;
        case ObjectHit: readHit(); break;
        case ClientScriptLocal: readScriptLocals(); break;
        case ObjectRestock:
        case ObjectTrap:
        case ConsoleCommand: break;
    }
    // Reached by every type but a move and a turn, so a player entry, which is of neither type,
    // never fails.
    return true;
}

bool EntryReader::readPosition() const {
    Location& location = entry.location.emplace();
    location.posX = vantor.GetObjectPosX(index);
    location.posY = vantor.GetObjectPosY(index);
    location.posZ = vantor.GetObjectPosZ(index);
    return areFinite(location.posX, location.posY, location.posZ);
}

bool EntryReader::readRotation() const {
    // Keeps a location that readPosition has just filled, and makes one for a packet that only
    // turns the object.
    Location& location = entry.location ? *entry.location : entry.location.emplace();
    location.rotX = vantor.GetObjectRotX(index);
    location.rotY = vantor.GetObjectRotY(index);
    location.rotZ = vantor.GetObjectRotZ(index);
    return areFinite(location.rotX, location.rotY, location.rotZ);
}

void EntryReader::readPlacedItem() const {
    entry.count = std::min(vantor.GetObjectCount(index), largestItemCount);
    entry.charge = vantor.GetObjectCharge(index);
    entry.enchantmentCharge = finiteOr(vantor.GetObjectEnchantmentCharge(index), -1);
    entry.soul = vantor.GetObjectSoul(index);
    entry.poisonId = vantor.GetObjectPoisonId(index);
    entry.poisonCharges = vantor.GetObjectPoisonCharges(index);
    entry.goldValue = vantor.GetObjectGoldValue(index);
    entry.hasContainer = vantor.DoesObjectHaveContainer(index);
    entry.droppedByPlayer = vantor.IsObjectDroppedByPlayer(index);
}

void EntryReader::readSummon() const {
    Summon& summon = entry.summon.emplace();
    summon.effectId = vantor.GetObjectSummonEffectId(index);
    summon.spellId = vantor.GetObjectSummonSpellId(index);
    summon.duration = finiteOr(vantor.GetObjectSummonDuration(index));
    // Stamped with the server's clock, so that setSummon in logic/packetBuilder.cpp can later send
    // the seconds left instead of the full duration.
    summon.startTime = game.clock.now();

    Agent& summoner = summon.summoner;
    if (vantor.DoesObjectHavePlayerSummoner(index)) {
        summoner.pid = vantor.GetObjectSummonerPid(index);
        // The account name is kept beside the pid; setSummon finds the player again by name.
        summoner.playerName = game.players.accountNameOf(*summoner.pid);
    } else {
        summoner.refId = vantor.GetObjectSummonerRefId(index);
        summoner.uniqueIndex = UniqueIndex{vantor.GetObjectSummonerRefNum(index), vantor.GetObjectSummonerMpNum(index)};
    }
}

void EntryReader::readActivation() const {
    if (vantor.DoesObjectHavePlayerActivating(index)) {
        entry.activatingPid = vantor.GetObjectActivatingPid(index);
        // The draw state is the activator's, and is taken only when the target is a player as
        // well.
        if (vantor.IsObjectPlayer(index)) entry.drawState = vantor.GetDrawState(*entry.activatingPid);
        // A player's `asTarget` still holds the last activator, so the other kind has to be
        // cleared; otherwise both would seem to be set.
        entry.activatingRefId.reset();
        entry.activatingUniqueIndex.reset();
    } else {
        entry.activatingPid.reset();
        entry.drawState.reset();
        entry.activatingRefId = vantor.GetObjectActivatingRefId(index);
        entry.activatingUniqueIndex =
            UniqueIndex{vantor.GetObjectActivatingRefNum(index), vantor.GetObjectActivatingMpNum(index)};
    }
}

void EntryReader::readHit() const {
    // The whole hit is replaced, so no part of an earlier one remains.
    entry.hit = {.success = vantor.GetObjectHitSuccess(index),
                 .damage = finiteOr(vantor.GetObjectHitDamage(index)),
                 .block = vantor.GetObjectHitBlock(index),
                 .knockdown = vantor.GetObjectHitKnockdown(index)};
    if (vantor.DoesObjectHavePlayerHitting(index)) {
        entry.hittingPid = vantor.GetObjectHittingPid(index);
        entry.hittingRefId.reset();
        entry.hittingUniqueIndex.reset();
    } else {
        entry.hittingPid.reset();
        entry.hittingRefId = vantor.GetObjectHittingRefId(index);
        entry.hittingUniqueIndex =
            UniqueIndex{vantor.GetObjectHittingRefNum(index), vantor.GetObjectHittingMpNum(index)};
    }
}

void EntryReader::readScriptLocals() const {
    entry.clientScriptId = vantor.GetObjectClientScriptId(index);
    // Starts from an empty set, so locals of an earlier packet do not linger on a player.
    ScriptVariables& variables = entry.variables.emplace();
    for (int variable = 0, size = vantor.GetClientLocalsSize(index); variable < size; ++variable) {
        const VariableType type = vantor.GetClientLocalVariableType(index, variable);
        const int internalIndex = vantor.GetClientLocalInternalIndex(index, variable);
        // Stored by type, then by internal index. Values of other types are ignored.
        if (type == VariableType::SHORT || type == VariableType::LONG) {
            variables[type][internalIndex] = vantor.GetClientLocalIntValue(index, variable);
        } else if (type == VariableType::FLOAT) {
            // Left out, so that the variable keeps what it held: no file and no client can take a non-number.
            const double value = vantor.GetClientLocalFloatValue(index, variable);
            if (std::isfinite(value)) variables[type][internalIndex] = value;
        }
    }
}

}  // namespace

ObjectPacket PacketReader::GetObjectPacketTables(ObjectPacketType packetType) const {
    Vantor& vantor = game.vantor;
    ObjectPacket packet;
    for (int index = 0, size = vantor.GetObjectListSize(); index < size; ++index) {
        if (mayNamePlayers(packetType) && vantor.IsObjectPlayer(index)) {
            const Pid pid = vantor.GetObjectPid(index);
            BasePlayer* player = game.players.find(pid);
            if (!player) continue;
            // The result is ignored, since the five types that get here always read as true.
            EntryReader{game, index, player->asTarget}.read(packetType);
            // Points at the player and does not own it. A player listed twice has one row, with
            // later fields written over earlier ones.
            packet.players.insert_or_assign(pid, player);
            continue;
        }

        PacketObject entry;
        // A failed move or turn is dropped before it is identified, so this entry leaves no trace
        // in the packet.
        if (!EntryReader{game, index, entry}.read(packetType)) continue;
        const UniqueIndex uniqueIndex{vantor.GetObjectRefNum(index), vantor.GetObjectMpNum(index)};
        entry.refId = vantor.GetObjectRefId(index);
        entry.uniqueIndex = uniqueIndex;
        // If two entries share a refNum and mpNum, the later one replaces the earlier whole.
        packet.objects.insert_or_assign(uniqueIndex, std::move(entry));
    }
    return packet;
}

}  // namespace drelkan
