// Writes accepted object packets into the cell record. The caller saves the cell; a deletion saves the homes that it
// reaches as well.
#include "cell/base.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {
namespace {

// What a client assumes of a placed item unless it is told otherwise.
constexpr int single = 1;
constexpr int fullCharge = -1;

// Keeps defaults out of the record: a count of 1 comes back empty and is not stored, while a count
// of 5 comes back as 5. An empty value never equals the usual one, so it is returned as it is and
// stays empty.
template <typename T, typename Usual>
std::optional<T> unless(const std::optional<T>& value, const Usual& usual) {
    return value == usual ? std::nullopt : value;
}

// Gives the stored location, or puts an empty one in place first. A move or a rotation can
// therefore fill its half of the location without wiping the other half.
Location& locationOf(ObjectData& object) {
    return object.location ? *object.location : object.location.emplace();
}

// A packet that changes one aspect of its objects.
struct AspectRecorder {
    ObjectPacketType packetType;
    // A pointer to member rather than a list, because the table is shared by all cells. It is
    // bound to the packets of the cell at hand when the object is listed.
    PacketList PacketLists::*list;
    void (*store)(ObjectData& stored, const ObjectData& received);
    // The end of the log line. Without it there is no line.
    std::string (*describe)(const ObjectData& received) = nullptr;
};

// One row for each packet type that needs no handler of its own. The trap row stores nothing in
// the entry: being in the trap list is all that is kept of it. The lambdas capture nothing, so
// they convert to plain function pointers and the table can be constexpr.
constexpr AspectRecorder aspectRecorders[] = {
    {ObjectPacketType::ObjectLock, &PacketLists::lock,
     [](ObjectData& stored, const ObjectData& received) { stored.lockLevel = received.lockLevel; },
     [](const ObjectData& received) { return fmt::format(", lockLevel: {}", received.lockLevel.value_or(0)); }},
    {ObjectPacketType::ObjectMiscellaneous, &PacketLists::miscellaneous,
     [](ObjectData& stored, const ObjectData& received) {
         // The three values are replaced together, even by empty ones. A packet that leaves out
         // lastGoldRestockDay clears the stored day, so the record does not mix values of two
         // packets.
         stored.goldPool = received.goldPool;
         stored.lastGoldRestockHour = received.lastGoldRestockHour;
         stored.lastGoldRestockDay = received.lastGoldRestockDay;
     },
     [](const ObjectData& received) {
         // The fallbacks serve the log line alone; the record keeps a missing value as missing.
         return fmt::format(", goldPool: {}, lastGoldRestockHour: {}, lastGoldRestockDay: {}",
                            received.goldPool.value_or(0), formatNumber(received.lastGoldRestockHour.value_or(0)),
                            received.lastGoldRestockDay.value_or(0));
     }},
    {ObjectPacketType::ObjectTrap, &PacketLists::trap, [](ObjectData&, const ObjectData&) {},
     [](const ObjectData&) { return std::string(); }},
    {ObjectPacketType::ObjectScale, &PacketLists::scale,
     [](ObjectData& stored, const ObjectData& received) { stored.scale = received.scale; },
     [](const ObjectData& received) { return ", scale: " + formatNumber(received.scale.value_or(1)); }},
    {ObjectPacketType::ObjectState, &PacketLists::state,
     [](ObjectData& stored, const ObjectData& received) { stored.state = received.state; },
     [](const ObjectData& received) { return fmt::format(", state: {}", received.state.value_or(true)); }},
    {ObjectPacketType::DoorState, &PacketLists::doorState,
     [](ObjectData& stored, const ObjectData& received) { stored.doorState = received.doorState; }},
    {ObjectPacketType::ObjectMove, &PacketLists::move,
     [](ObjectData& stored, const ObjectData& received) {
         // A packet without a location leaves the stored one untouched, and no empty location is
         // made for it.
         if (!received.location) return;
         Location& location = locationOf(stored);
         location.posX = received.location->posX;
         location.posY = received.location->posY;
         location.posZ = received.location->posZ;
     }},
    {ObjectPacketType::ObjectRotate, &PacketLists::rotate,
     [](ObjectData& stored, const ObjectData& received) {
         // The counterpart of the move above: it writes the three angles and leaves the position
         // as it was.
         if (!received.location) return;
         Location& location = locationOf(stored);
         location.rotX = received.location->rotX;
         location.rotY = received.location->rotY;
         location.rotZ = received.location->rotZ;
     }},
};

// A replay discards a placed or spawned object that lies outside its cell, so such an object, and any other made at run
// time, keeps its last position inside.
bool wouldStray(const BaseCell& cell, UniqueIndex uniqueIndex, const std::optional<Location>& to) {
    const PacketLists& lists = cell.data.packets;
    // An object with mpNum 0 that is in neither the place nor the spawn list may be moved
    // anywhere, as may one whose packet has no location. The question of the cell's bounds is put
    // for the others alone.
    if (!to || !(uniqueIndex.mpNum != 0 || lists.place.contains(uniqueIndex) || lists.spawn.contains(uniqueIndex))) {
        return false;
    }
    // A position that lacks posX or posY cannot be shown to be inside, so it counts as straying. A
    // coordinate of 0 is a given one, since the test is for presence and not for the number. The
    // height plays no part.
    return !(to->posX && to->posY && cell.ContainsPosition(*to->posX, *to->posY));
}

void recordAspect(const Log& log, BaseCell& cell, const AspectRecorder& recorder, const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, received] : packet.objects) {
        const bool isMove = recorder.packetType == ObjectPacketType::ObjectMove;
        // Tested before the entry is made, so that a refused move leaves no trace: no entry, no
        // place in the move list and no log line. The other objects of the packet are still
        // recorded.
        if (isMove && wouldStray(cell, uniqueIndex, received.location)) continue;
        // The refId is read without a test, so the packet must have one for every object by the
        // time it gets here.
        recorder.store(cell.InitializeObjectData(uniqueIndex, *received.refId), received);
        (cell.data.packets.*recorder.list).push_back(uniqueIndex);
        if (recorder.describe) {
            log.appendInfo("- {}, refId: {}{}", uniqueIndex, *received.refId, recorder.describe(received));
        }
    }
}

// Logs what was received with the defaults spelled out, whereas the record leaves them empty: an
// item without a count is logged as count 1.
void logPlaced(const Log& log, const PacketObject& placed) {
    log.appendInfo(
        "- {}, refId: {}, count: {}, charge: {}, enchantmentCharge: {}, soul: {}, poisonId: {}, poisonCharges: {}, "
        "goldValue: {}",
        placed.uniqueIndex, *placed.refId, placed.count.value_or(single), placed.charge.value_or(fullCharge),
        formatNumber(placed.enchantmentCharge.value_or(fullCharge)), placed.soul.value_or(""),
        placed.poisonId.value_or(""), placed.poisonCharges.value_or(0), placed.goldValue.value_or(single));
}

// Expects a spawned object that has a summon; SaveObjectsSpawned tests that before the call.
void recordSummon(Game& game, ObjectData& stored, const PacketObject& spawned) {
    stored.summon = spawned.summon;
    // Refers to the copy in the record, so taking the pid out of it below leaves the received
    // packet as it was.
    Agent& summoner = stored.summon->summoner;
    // The pid is moved out of the stored summoner, so the record holds none. The summon is handed
    // to that player through keepSummon instead. Without a pid the summoner is an actor, whose
    // uniqueIndex and refId stay in the record.
    if (const std::optional<Pid> pid = std::exchange(summoner.pid, std::nullopt)) {
        game.log.appendInfo("- summoned by player {}", game.logicHandler.GetChatName(*pid));
        game.players.keepSummon(*pid, spawned.uniqueIndex, *spawned.refId);
    } else {
        game.log.appendInfo("- summoned by actor {}, refId: {}", summoner.uniqueIndex.value_or(UniqueIndex{}),
                            summoner.refId.value_or(""));
    }
}

// An object of the content files would be back at the next visit, unless the cell remembers that it is gone. The
// marker keeps the id that the cell knew, so that a deletion never lengthens what the cell holds.
void keepDeleted(BaseCell& cell, UniqueIndex uniqueIndex, std::string refId) {
    // The id is copied out before the entry goes, because held points into what the next line
    // deletes. If the cell knows no id, the one passed in is used.
    if (const ObjectData* held = cell.findEntry(uniqueIndex); held && held->refId) refId = *held->refId;
    cell.DeleteObjectData(uniqueIndex);
    // Made anew after the deletion, so that the marker starts from the id alone and carries over
    // no location, lock or other state of the old entry.
    cell.InitializeObjectData(uniqueIndex, refId);
    cell.data.packets.delete_.push_back(uniqueIndex);
}

}  // namespace

// Four packet types have handlers of their own, because they do more than set fields of one entry.
// The others are looked up in the table, and a type that is found in neither place is ignored.
void BaseCell::SaveObjectsByPacketType(ObjectPacketType packetType, const ObjectPacket& packet) {
    switch (packetType) {
        case ObjectPacketType::ObjectPlace: return SaveObjectsPlaced(packet);
        case ObjectPacketType::ObjectSpawn: return SaveObjectsSpawned(packet);
        case ObjectPacketType::ObjectDelete: return SaveObjectsDeleted(packet);
        case ObjectPacketType::ClientScriptLocal: return SaveClientScriptLocals(packet);
        default: break;
    }
    const auto* recorder = std::ranges::find(aspectRecorders, packetType, &AspectRecorder::packetType);
    if (recorder != std::end(aspectRecorders)) recordAspect(game.log, *this, *recorder, packet);
}

// Every field below is assigned, including those that turn out empty, so placing an object again
// under the same index leaves nothing of its former charge, soul or poison. Whether a player
// dropped it is left to the caller, who sets it through the returned reference.
ObjectData& BaseCell::recordPlacedObject(UniqueIndex uniqueIndex, const ObjectData& placed) {
    ObjectData& stored = InitializeObjectData(uniqueIndex, *placed.refId);
    stored.location = placed.location;
    stored.count = unless(placed.count, single);
    stored.charge = unless(placed.charge, fullCharge);
    stored.enchantmentCharge = unless(placed.enchantmentCharge, fullCharge);
    stored.soul = unless(placed.soul, "");
    stored.goldValue = unless(placed.goldValue, single);

    // The poison is stored whole or not at all: an id with 0 charges, or 3 charges without an id,
    // leaves both fields empty. Missing charges need no test of their own, since an empty optional
    // compares as less than 0.
    const bool isPoisoned = !placed.poisonId.value_or("").empty() && placed.poisonCharges > 0;
    stored.poisonId = isPoisoned ? placed.poisonId : std::nullopt;
    stored.poisonCharges = isPoisoned ? placed.poisonCharges : std::nullopt;
    return stored;
}

void BaseCell::SaveObjectsPlaced(const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, placed] : packet.objects) {
        if (!isValidLocation(placed.location)) continue;
        recordPlacedObject(uniqueIndex, placed).droppedByPlayer = placed.droppedByPlayer.value_or(false);
        logPlaced(game.log, placed);
        data.packets.place.push_back(uniqueIndex);
        // Ties a generated record to the object that uses it. SaveObjectsDeleted undoes the tie
        // when the placed object is deleted.
        linkIfGenerated(*placed.refId, uniqueIndex);
    }
    QuicksaveToDrive();
}

void BaseCell::SaveObjectsSpawned(const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, spawned] : packet.objects) {
        if (!isValidLocation(spawned.location)) continue;
        ObjectData& stored = InitializeObjectData(uniqueIndex, *spawned.refId);
        game.log.appendInfo("- {}, refId: {}", uniqueIndex, *spawned.refId);
        stored.location = spawned.location;
        // A summon whose duration is 0 or less is recorded as an ordinary spawn, without a
        // summoner.
        if (spawned.summon && spawned.summon->duration > 0) recordSummon(game, stored, spawned);

        // Listed twice, since a spawned object is an actor too: the spawn list is for making it,
        // the actor list for what is known of it as an actor.
        data.packets.spawn.push_back(uniqueIndex);
        data.packets.actorList.push_back(uniqueIndex);
        linkIfGenerated(*spawned.refId, uniqueIndex);
    }
}

void BaseCell::SaveObjectsDeleted(const ObjectPacket& packet) {
    // Held to the end, so that a home is read and written once however many of its actors are deleted.
    std::vector<TemporaryCell> homes;

    for (const auto& [uniqueIndex, deleted] : packet.objects) {
        const ObjectData* stored = findEntry(uniqueIndex);
        // The actor came here from another cell. Both the entry and the list must say so;
        // otherwise it is treated as belonging to this cell.
        if (stored && stored->cellChangeFrom && data.packets.cellChangeFrom.contains(uniqueIndex)) {
            const TemporaryCell& home = homes.emplace_back(game, *stored->cellChangeFrom);
            if (!home) return;
            // Copied, not referred to: stored points into the entry that the next line deletes.
            const std::string refId = stored->refId.value_or(*deleted.refId);
            DeleteObjectData(uniqueIndex);
            // The marker belongs in the home cell, because that is where the actor would appear
            // again. This cell keeps nothing of it.
            keepDeleted(*home, uniqueIndex, refId);
            home->QuicksaveToDrive();
        } else if (data.packets.place.contains(uniqueIndex) || data.packets.spawn.contains(uniqueIndex)) {
            // It was made at run time, so nothing would bring it back and no marker is needed. Its
            // tie to a generated record goes with it.
            DeleteObjectData(uniqueIndex);
            unlinkIfGenerated(*deleted.refId, uniqueIndex);
        } else {
            keepDeleted(*this, uniqueIndex, *deleted.refId);
        }
    }
}

// Counts what SaveClientScriptLocals would add, without changing anything. One object that goes
// over the bound refuses the whole packet. The skips and the comparison of scripts must match that
// method, or the count would differ from what is stored.
bool BaseCell::admitsScriptLocals(std::string_view sender, const ObjectPacket& packet) const {
    const PacketBounds bounds(game.config, game.log);
    for (const auto& [uniqueIndex, received] : packet.objects) {
        if (!received.refId || !received.variables) continue;
        const ObjectData* stored = findEntry(uniqueIndex);
        const std::string scriptId = received.clientScriptId.value_or("");
        // Another script's locals are cleared before these are kept.
        const bool isSameScript =
            scriptId.empty() || !stored || !stored->clientScriptId || ciEqual(*stored->clientScriptId, scriptId);
        // Null when nothing is kept or another script's locals are about to be cleared; the object
        // then starts from 0 held.
        const ScriptVariables* kept = stored && stored->variables && isSameScript ? &*stored->variables : nullptr;
        std::size_t held = 0;
        std::size_t added = 0;
        if (kept) {
            for (const auto& [type, values] : *kept) held += values.size();
        }
        for (const auto& [type, values] : *received.variables) {
            // The empty iterator is a mere filler for when nothing is kept. hasType tests kept
            // first, so it is never compared or followed.
            const auto ofType = kept ? kept->find(type) : ScriptVariables::const_iterator{};
            const bool hasType = kept && ofType != kept->end();
            // An index that is already kept is overwritten and takes no more room. With indexes 0
            // and 2 kept, a packet that brings 2 and 5 of the same type gives held 2 and added 1.
            for (const auto& entry : values) added += hasType && ofType->second.contains(entry.first) ? 0 : 1;
        }
        if (!bounds.admitsHolding(Bound::ScriptLocalsPerObject, sender, held, added)) return false;
    }
    return true;
}

void BaseCell::SaveClientScriptLocals(const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, received] : packet.objects) {
        if (!received.refId || !received.variables) continue;
        ObjectData& stored = InitializeObjectData(uniqueIndex, *received.refId);

        // A packet that names no script leaves both the stored script id and its locals alone, and
        // its values are merged into them.
        if (const std::string scriptId = received.clientScriptId.value_or(""); !scriptId.empty()) {
            // The indexes are the script's own, so they mean nothing to another script.
            if (stored.clientScriptId && !ciEqual(*stored.clientScriptId, scriptId)) {
                game.log.warn("Clearing saved script locals for {} in {} because its script changed from {} to {}",
                              uniqueIndex, description, *stored.clientScriptId, scriptId);
                stored.variables.reset();
            }
            stored.clientScriptId = scriptId;
        }

        ScriptVariables& variables = stored.variables ? *stored.variables : stored.variables.emplace();
        for (const auto& [type, values] : *received.variables) {
            // Merged by index, since a packet may bring just the locals that changed: with 0 and 2
            // stored, one that brings 2 replaces that value and leaves 0 as it was.
            for (const auto& [index, value] : values) variables[type][index] = value;
        }
        data.packets.clientScriptLocal.push_back(uniqueIndex);
    }
}

}  // namespace drelkan
