// Sends a cell's objects and containers, stored or just received.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cell/actorLootRepair.h"
#include "cell/entryCursor.h"
#include "cell/replay.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"

namespace drelkan {
namespace {

// Decides for each object of a cell whether it can be sent, and packs the accepted ones into
// packets. A row of objectKinds, found by packet type, supplies the check that yields a Fate, the
// builder step and the send call. sendObjects walks a stored list and acts on the other fates by
// unlisting or deleting, while relayObjects judges the objects of a received packet. Both fill
// packets through PacketFiller, which begins, fills and sends one list at a time on the shared
// builder. Containers bypass the table and go out in a single packet.
enum class Fate {
    Send,
    // Stays listed: its time may come.
    Skip,
    // Has none of the state that its list promises.
    Unlist,
    // Lies nowhere in this cell.
    Discard,
    // A summon whose time is over.
    Expire,
};

// What an object's fate may depend on.
struct Candidate {
    const Game& game;
    const BaseCell& cell;
    // Not const, because ifItHasGold fills in missing values while it judges.
    ObjectData& object;
};

// Asks nothing of the object's state. A stored index must still have an entry, since sendObjects
// unlists one without before any judge is called.
Fate always(const Candidate&) {
    return Fate::Send;
}

// The object must also have a refId. Without either, a stored object leaves its list, while a
// relayed one is merely not sent.
template <auto field>
Fate ifItHas(const Candidate& candidate) {
    return candidate.object.refId && candidate.object.*field ? Fate::Send : Fate::Unlist;
}

// Unlike ifItHas, this does not ask for a refId.
Fate ifItHasVariables(const Candidate& candidate) {
    return candidate.object.variables ? Fate::Send : Fate::Unlist;
}

// Both restock times are set to 0 when either is missing, so an hour stored without a day is
// overwritten too. This has to happen before the builder reads the merchant, and it changes the
// object itself.
Fate ifItHasGold(const Candidate& candidate) {
    const Fate fate = ifItHas<&ObjectData::goldPool>(candidate);
    ObjectData& merchant = candidate.object;
    if (fate == Fate::Send && !(merchant.lastGoldRestockHour && merchant.lastGoldRestockDay)) {
        merchant.lastGoldRestockHour = 0;
        merchant.lastGoldRestockDay = 0;
    }
    return fate;
}

// Serves positions and rotations alike. The x axis must be present; a missing y or z counts as
// finite. So x = 10 with no y and z = 5 is sent, while x = 10 with a NaN in z is skipped and stays
// listed.
template <auto x, auto y, auto z>
Fate ifItHasCoordinates(const Candidate& candidate) {
    const std::optional<Location>& location = candidate.object.location;
    if (!location || !(*location.*x)) return Fate::Skip;
    const auto isFinite = [&](auto axis) { return std::isfinite((*location.*axis).value_or(0)); };
    return isFinite(x) && isFinite(y) && isFinite(z) ? Fate::Send : Fate::Skip;
}

// In a replay of the whole record, Discard removes the object's data from the cell and not just
// its place on this list.
Fate ifInsideTheCell(const Candidate& candidate) {
    return candidate.cell.isValidLocation(candidate.object.location) ? Fate::Send : Fate::Discard;
}

// The location is tested first, so a summon outside the cell is discarded whatever time it has
// left.
Fate ifStillSpawned(const Candidate& candidate) {
    const Fate fate = ifInsideTheCell(candidate);
    if (fate != Fate::Send || !candidate.object.summon) return fate;

    const Summon& summon = *candidate.object.summon;
    // Written as a negated comparison, so a NaN expires the summon just as 0 or a negative number
    // does.
    if (!(summon.secondsLeft(candidate.game.clock.now()) > 0)) return Fate::Expire;
    const Agent& summoner = summon.summoner;
    // A summon whose player is logged out stays listed, and is sent again if the player returns
    // before its time is over.
    if (summoner.playerName) return candidate.game.players.findLoggedIn(*summoner.playerName) ? Fate::Send : Fate::Skip;
    return summoner.uniqueIndex ? Fate::Send : Fate::Skip;
}

// Whom "everyone" means.
enum class Reach { Server, Observers };

// judge runs before add and must assure whatever the builder step reads.
struct ObjectKind {
    ObjectPacketType packetType;
    PacketList PacketLists::*list;
    Fate (*judge)(const Candidate&);
    void (PacketBuilder::*add)(UniqueIndex, const ObjectData&);
    void (Vantor::*send)(bool, bool);
    // For Server, the wish to reach everyone is passed on as the first flag of the send call. For
    // Observers, a separate packet is built for each relevant player.
    Reach reach = Reach::Server;
    // By default a packet is never full, so everything goes out in one when the filler is
    // finished.
    std::size_t entriesPerPacket = std::numeric_limits<std::size_t>::max();
};

using enum ObjectPacketType;
using Lists = PacketLists;
using Builder = PacketBuilder;

// Rows are found by packetType, so their order does not matter. A type without a row is ignored by
// both sendObjects and relayObjects.
constexpr ObjectKind objectKinds[] = {
    {ObjectDelete, &Lists::delete_, always, &Builder::AddObjectDelete, &Vantor::SendObjectDelete},
    {ObjectPlace, &Lists::place, ifInsideTheCell, &Builder::AddObjectPlace, &Vantor::SendObjectPlace, Reach::Server,
     3000},
    {ObjectSpawn, &Lists::spawn, ifStillSpawned, &Builder::AddObjectSpawn, &Vantor::SendObjectSpawn},
    {ObjectMove, &Lists::move, ifItHasCoordinates<&Location::posX, &Location::posY, &Location::posZ>,
     &Builder::AddObjectMove, &Vantor::SendObjectMove, Reach::Observers},
    {ObjectRotate, &Lists::rotate, ifItHasCoordinates<&Location::rotX, &Location::rotY, &Location::rotZ>,
     &Builder::AddObjectRotate, &Vantor::SendObjectRotate, Reach::Observers},
    {ObjectLock, &Lists::lock, ifItHas<&ObjectData::lockLevel>, &Builder::AddObjectLock, &Vantor::SendObjectLock},
    {ObjectTrap, &Lists::trap, always, &Builder::AddObjectTrap, &Vantor::SendObjectTrap},
    {ObjectScale, &Lists::scale, ifItHas<&ObjectData::scale>, &Builder::AddObjectScale, &Vantor::SendObjectScale},
    {ObjectMiscellaneous, &Lists::miscellaneous, ifItHasGold, &Builder::AddObjectMiscellaneous,
     &Vantor::SendObjectMiscellaneous},
    {ObjectState, &Lists::state, ifItHas<&ObjectData::state>, &Builder::AddObjectState, &Vantor::SendObjectState},
    {ObjectPacketType::DoorState, &Lists::doorState, always, &Builder::AddDoorState, &Vantor::SendDoorState},
    {ClientScriptLocal, &Lists::clientScriptLocal, ifItHasVariables, &Builder::AddClientScriptLocal,
     &Vantor::SendClientScriptLocal},
};

const ObjectKind* kindOf(ObjectPacketType packetType) {
    const ObjectKind* kind = std::ranges::find(objectKinds, packetType, &ObjectKind::packetType);
    return kind == std::end(objectKinds) ? nullptr : kind;
}

// Points into the cell's record or into a received packet, so it must be sent before that object
// is removed.
struct Entry {
    UniqueIndex uniqueIndex;
    const ObjectData* object;
};

// Fills one player's packets of one kind as the objects come, so that each object is read while it is still in the
// processor's cache, and sends each packet once it is full.
class PacketFiller {
public:
    PacketFiller(Game& game, const BaseCell& cell, const ObjectKind& kind, Pid pid, bool forEveryone)
        : game(game), cell(cell), kind(kind), pid(pid), forEveryone(forEveryone) {}
    // A copy would keep its own count of a list that the two share in the builder.
    PacketFiller(const PacketFiller&) = delete;
    PacketFiller& operator=(const PacketFiller&) = delete;

    // A list is begun only when its first object comes, so no empty packet arises. With 3000
    // entries per packet, 7000 objects go out as 3000, 3000 and 1000.
    void add(UniqueIndex uniqueIndex, const ObjectData& object) {
        if (added == 0) game.packetBuilder.beginObjectList(pid, cell.description);
        (game.packetBuilder.*kind.add)(uniqueIndex, object);
        if (++added == kind.entriesPerPacket) finish();
    }

    // Sends what is left, if anything.
    void finish() {
        if (added == 0) return;
        (game.vantor.*kind.send)(forEveryone, false);
        // Makes the next add begin a new list. After exactly 3000 objects the closing finish
        // therefore finds nothing left to send.
        added = 0;
    }

private:
    Game& game;
    const BaseCell& cell;
    const ObjectKind& kind;
    Pid pid;
    bool forEveryone;
    std::size_t added = 0;
};

void send(Game& game, const BaseCell& cell, const ObjectKind& kind, std::span<const Entry> entries, Pid pid,
          bool forEveryone) {
    if (forEveryone && kind.reach == Reach::Observers) {
        for (const Pid observer : game.packetBuilder.GetRelevantPlayersForCell(cell)) {
            // Passing false ends the recursion after one level. The original pid gets a packet
            // only if it is among the relevant players.
            send(game, cell, kind, entries, observer, false);
        }
        return;
    }
    PacketFiller filler(game, cell, kind, pid, forEveryone);
    for (const Entry& entry : entries) filler.add(entry.uniqueIndex, *entry.object);
    filler.finish();
}

}  // namespace

// Judges and sends in one pass. Objects go straight to the filler, except those for observers,
// which have to be read once for each of them.
void CellReplay::sendObjects(ObjectPacketType packetType, bool forEveryone) {
    const ObjectKind* kind = kindOf(packetType);
    if (!kind) return;

    PacketList& list = cell.data.packets.*kind->list;
    EntryCursor stored(cell.data);
    // Each observer gets packets of their own, so their objects wait until a packet's worth is judged.
    const bool forObservers = forEveryone && kind->reach == Reach::Observers;
    std::vector<Entry> waiting;
    PacketFiller filler(game, cell, *kind, pid, forEveryone);
    for (const UniqueIndex uniqueIndex : chooseFrom(list)) {
        ObjectData* object = stored.find(uniqueIndex);
        const Fate fate = object ? kind->judge({game, cell, *object}) : Fate::Unlist;
        if (fate == Fate::Send && forObservers) waiting.push_back({uniqueIndex, object});
        if (fate == Fate::Send && !forObservers) filler.add(uniqueIndex, *object);
        if (fate == Fate::Unlist && !only) list.erase(uniqueIndex);
        // An actor that is being introduced is about to get a new location.
        if (fate == Fate::Expire || (fate == Fate::Discard && !only)) cell.DeleteObjectData(uniqueIndex);
        // The exchange empties the list for the next batch, and the old one lives on as a
        // temporary until send returns.
        if (waiting.size() == kind->entriesPerPacket) send(game, cell, *kind, std::exchange(waiting, {}), pid, true);
    }
    if (forObservers) send(game, cell, *kind, waiting, pid, true);
    // Does nothing when the objects went to observers, because this filler was then given none.
    filler.finish();
}

void CellReplay::relayObjects(ObjectPacketType packetType, ObjectPacket& packet, bool forEveryone) {
    const ObjectKind* kind = kindOf(packetType);
    if (!kind) return;

    std::vector<Entry> entries;
    for (auto next = packet.objects.begin(); next != packet.objects.end();) {
        // Steps on before the object may be erased, since erasing it invalidates its iterator.
        const auto current = next++;
        auto& [uniqueIndex, object] = *current;
        const Fate fate = kind->judge({game, cell, object});
        if (fate == Fate::Send) entries.push_back({uniqueIndex, &object});
        // Removes the summon from the cell's record but leaves it in the packet, while a discarded
        // object leaves the packet and the record is not touched.
        if (fate == Fate::Expire) cell.DeleteObjectData(uniqueIndex);
        if (fate == Fate::Discard) packet.objects.erase(current);
    }
    send(game, cell, *kind, entries, pid, forEveryone);
}

void CellReplay::sendContainers() {
    PacketList& list = cell.data.packets.container;
    bool hasEntries = false;
    game.packetBuilder.beginObjectList(pid, cell.description);
    for (const UniqueIndex uniqueIndex : chooseFrom(list)) {
        ObjectData* container = cell.findObject(uniqueIndex);
        if (!container || !container->inventory) {
            reject(list, uniqueIndex, "container");
            continue;
        }
        // Comes before the loop over the items, so that the loop sees the repaired inventory. The
        // cell is saved only if something was repaired.
        if (actorLootRepair::Repair(game, cell, uniqueIndex) > 0) cell.QuicksaveToDrive();
        for (Item& item : *container->inventory) {
            // These defaults are stored in the record, so the builder finds both values present on
            // each item.
            if (!item.enchantmentCharge) item.enchantmentCharge = -1;
            if (!item.soul) item.soul.emplace();
        }
        game.packetBuilder.addContainer(pid, cell.description, uniqueIndex, *container);
        hasEntries = true;
    }
    if (!hasEntries) return;
    // Set once for the whole list, after the containers are added and before it is sent.
    game.vantor.SetObjectListAction(ContainerAction::SET);
    game.vantor.SendContainer(false, false);
}

}  // namespace drelkan
