/*
 * Moves an actor's entry between cell records when a player reports that it changed cells. The
 * report must first pass checks on the destination, the player's access, staleness, the position
 * and the room left; until then the actor's entry stays as it is. Its route is updated next, and
 * then the entry moves in one of several ways, depending on whether the actor was spawned, is away
 * from home or leaves it for the first time. Last, the arrival sets the position and tells
 * visitors who see only the destination. Cells held on the way live as long as the ActorMoves
 * object.
 */
#include "cell/actorMoves.h"

#include <algorithm>

#include "core/config.h"
#include "core/log.h"
#include "host/vantor.h"
#include "logic/cellGate.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "player/base.h"
#include "recordstore/base.h"

namespace drelkan {
namespace {

// Counted in hops; updateRoute drops the oldest beyond it.
constexpr std::size_t longestRoute = 12;

}  // namespace

BaseCell* HeldCells::hold(const std::string& cellDescription) {
    const TemporaryCell& cell = cells.emplace_back(game, cellDescription);
    return cell ? &*cell : nullptr;
}

// A held cell that was not loaded here gives false, and SaveActorCellChanges then writes it
// itself.
bool HeldCells::isHeld(const BaseCell& cell) const {
    return std::ranges::any_of(cells,
                               [&](const TemporaryCell& held) { return held.isLoadedHere() && &*held == &cell; });
}

// The packet lists and the entry's own fields tell the same story, and `apply` tests both, so they
// are cleared together.
void forgetCellChange(BaseCell& cell, UniqueIndex uniqueIndex) {
    cell.data.packets.cellChangeTo.erase(uniqueIndex);
    cell.data.packets.cellChangeFrom.erase(uniqueIndex);
    if (ObjectData* actor = cell.findEntry(uniqueIndex)) {
        actor->cellChangeTo.reset();
        actor->cellChangeFrom.reset();
    }
}

void forgetWayHome(BaseCell& cell, UniqueIndex uniqueIndex) {
    ObjectData* actor = cell.findEntry(uniqueIndex);
    if (!actor) return;
    actor->home.reset();
    // Only a travel order goes; an order to follow or escort someone outlives the return.
    if (actor->ai && actor->ai->action == AiAction::TRAVEL) {
        actor->ai.reset();
        cell.data.packets.ai.erase(uniqueIndex);
    }
}

BaseCell* ActorMoves::apply(UniqueIndex uniqueIndex, const std::string& destinationDescription,
                            const Location& arrival) {
    const Log& log = game.log;
    if (isTransitionalExteriorCell(destinationDescription)) {
        log.appendWarn("- Rejected transitional ActorCellChange for {} to {}", uniqueIndex, destinationDescription);
        return nullptr;
    }
    if (names(destinationDescription, source)) {
        log.appendInfo(
            "- Ignored invalid cell change that was moving {} to {} despite that actor already being in "
            "that cell",
            uniqueIndex, source.description);
        return nullptr;
    }
    const BasePlayer* player = game.players.findLoggedIn(sender);
    if (!player ||
        admitToCell(game, *player, destinationDescription, Hands::Far, "ActorCellChange") != CellAccess::Granted) {
        return nullptr;
    }
    log.appendInfo("- {} moved to {}", uniqueIndex, destinationDescription);
    BaseCell* destination = held.hold(destinationDescription);
    if (!destination) return nullptr;

    // Holds references to the destination and the arrival, so it must not outlive this call.
    const Move move{uniqueIndex, *destination, arrival};
    if (isStale(move)) {
        log.appendInfo("- Ignored stale ActorCellChange for missing actor {} from {} to {}", uniqueIndex,
                       source.description, destinationDescription);
        return nullptr;
    }
    // hopOf reads the arrival's coordinates without testing them and relies on this check.
    if (!arrival.isComplete()) {
        log.appendWarn("- Invalid destination transform for {}", uniqueIndex);
        return nullptr;
    }
    // An actor that moves in is one more object for the cell that it enters, and both cells' files keep the move.
    if (!destination->admitsObjects(player->chatName(), std::span(&uniqueIndex, 1)) ||
        !source.admitsPacketBytes(player->chatName())) {
        return nullptr;
    }

    // isStale has already refused an actor without an entry, so the pointer is not null.
    ObjectData& actor = *source.findEntry(uniqueIndex);
    // Must come before the move, while the entry is in the source and still has its old position.
    // After leaveHome, which starts the route with this same hop, the hop would be recorded twice.
    updateRoute(move, actor);
    if (source.data.packets.spawn.contains(uniqueIndex)) {
        moveSpawned(move);
    } else if (source.data.packets.cellChangeFrom.contains(uniqueIndex) && actor.cellChangeFrom) {
        // A copy, because the entry that owns this string is about to move to another cell.
        const std::string home = *actor.cellChangeFrom;
        names(home, *destination) ? moveHome(move) : moveOnward(move, home);
    } else if (!actor.cellChangeTo) {
        leaveHome(move, actor);
    }

    // A repeated report whose source entry is a marker gets here without a transfer and just
    // renews the position. There may be no entry, as when moveOnward could not load the home or a
    // summon was deleted during its introduction.
    ObjectData* arrived = destination->findEntry(uniqueIndex);
    if (!arrived) return nullptr;
    arrive(move, *arrived);
    return destination;
}

// Clients differ in the letter case of a description.
bool ActorMoves::names(const std::string& cellDescription, const BaseCell& cell) const {
    // Equal text settles it at once. Otherwise the loaded cell found under that name must be this
    // very object.
    return cellDescription == cell.description || game.loadedCells.find(cellDescription) == &cell;
}

// A marker is not the actor. Only a repeated report of the move that left it still says where the actor stands.
bool ActorMoves::isStale(const Move& move) const {
    const ObjectData* entry = source.findEntry(move.uniqueIndex);
    if (!entry) return true;
    // If the marker says B, a report of a move to B passes and one to C is stale. Without a
    // marker, the entry needs a refId.
    return entry->cellChangeTo ? !names(*entry->cellChangeTo, move.destination) : !entry->refId;
}

std::vector<Pid> ActorMoves::strangers(const Move& move) const {
    std::vector<Pid> pids = move.destination.visitors;
    // If the destination has visitors 1, 2 and 3, the sender is 1, and 2 also visits the source,
    // only 3 is left.
    std::erase_if(pids, [&](Pid pid) { return pid == sender || source.hasVisitor(pid); });
    return pids;
}

std::optional<RouteHop> ActorMoves::hopOf(const Move& move, const ObjectData& actor) const {
    const std::optional<Location>& from = actor.location;
    // The hop starts at the last stored position, so an actor whose position was never stored
    // gives none.
    if (!from || !from->posX || !from->posY || !from->posZ) return std::nullopt;
    return RouteHop{.fromCell = source.description,
                    .fromX = *from->posX,
                    .fromY = *from->posY,
                    .fromZ = *from->posZ,
                    .toCell = move.destination.description,
                    .toX = *move.arrival.posX,
                    .toY = *move.arrival.posY,
                    .toZ = *move.arrival.posZ};
}

void ActorMoves::updateRoute(const Move& move, ObjectData& actor) const {
    if (!actor.home || !actor.home->cell) return;
    std::optional<RouteHop> hop = hopOf(move, actor);
    if (!hop) return;

    std::vector<RouteHop>& route = actor.home->route;
    // If the last hop led from A to B and the actor now goes from B to A, that hop is removed and
    // no return hop is added. Only the cells are compared, not the coordinates.
    const bool walksBack = !route.empty() && names(route.back().fromCell.value_or(""), move.destination) &&
                           names(route.back().toCell.value_or(""), source);
    if (walksBack) {
        route.pop_back();
        return;
    }
    route.push_back(std::move(*hop));
    // A thirteenth hop pushes out the first, so the route keeps its most recent part.
    if (route.size() > longestRoute) route.erase(route.begin(), route.end() - longestRoute);
}

void ActorMoves::carryRecord(const Move& move, const std::string& refId) {
    BaseRecordStore* store = game.logicHandler.storeOfGeneratedRecord(refId);
    // A refId without a store of generated records has nothing to carry.
    if (!store) return;
    // The new link is made before the old one goes, so the record is not left without a link in
    // between.
    move.destination.AddLinkToRecord(store->storeType, refId, move.uniqueIndex);
    source.RemoveLinkToRecord(store->storeType, refId, move.uniqueIndex);
    for (const Pid visitor : move.destination.visitors) {
        if (visitor != sender) store->LoadGeneratedRecords(visitor, {&refId, 1});
    }
}

// A link that stayed behind would end with that cell's next reset, and the record with it.
void ActorMoves::carryRecords(const Move& move) {
    const ObjectData& actor = *source.findEntry(move.uniqueIndex);
    if (actor.refId) carryRecord(move, *actor.refId);
    if (!actor.inventory) return;
    for (const Item& item : *actor.inventory) carryRecord(move, item.refId);
}

void ActorMoves::transfer(const Move& move) {
    // Goes first because it reads the refIds from the source entry, which the next call takes
    // away.
    carryRecords(move);
    source.MoveObjectData(move.uniqueIndex, move.destination);
}

void ActorMoves::moveSpawned(const Move& move) {
    game.log.appendInfo("-- As a server-only object, it was moved entirely");
    carryRecords(move);
    // The source makes the introduction while it still has the entry; after the move it would have
    // nothing to send.
    for (const Pid stranger : strangers(move)) source.LoadActorPackets(stranger, {&move.uniqueIndex, 1});
    // An introduction deletes a summon whose time is over.
    if (source.findEntry(move.uniqueIndex)) source.MoveObjectData(move.uniqueIndex, move.destination);
}

void ActorMoves::moveHome(const Move& move) {
    game.log.appendInfo("-- It is now back in its original cell {}", move.destination.description);
    transfer(move);
    // Both calls clean the entry that the transfer brought, so they must follow it.
    forgetWayHome(move.destination, move.uniqueIndex);
    forgetCellChange(move.destination, move.uniqueIndex);
}

void ActorMoves::moveOnward(const Move& move, const std::string& homeDescription) {
    BaseCell* home = held.hold(homeDescription);
    // The actor stays where the marker, which cannot be changed, says that it is.
    if (!home) return;

    transfer(move);
    // With home A, a move from B to C changes the marker in A from B to C. B gets no marker, and
    // the actor's own origin stays A.
    if (ObjectData* marker = home->findEntry(move.uniqueIndex)) {
        marker->cellChangeTo = move.destination.description;
        game.log.appendInfo("-- This is now referenced in its original cell {}", homeDescription);
    } else {
        game.log.appendError("-- It does not exist in its original cell {}! Please report this to a developer",
                             homeDescription);
    }
}

void ActorMoves::leaveHome(const Move& move, ObjectData& actor) {
    game.log.appendInfo("-- This was its first move away from its original cell");
    const std::optional<RouteHop> hop = hopOf(move, actor);
    // A home that is already remembered is kept. A hop exists only if the actor has a location, so
    // its rotation can be read below.
    if (game.config.rememberActorHomes && !actor.home && hop) {
        actor.home = ActorHome{.cell = source.description,
                               .posX = hop->fromX,
                               .posY = hop->fromY,
                               .posZ = hop->fromZ,
                               .rotZ = actor.location->rotZ.value_or(0),
                               .awayTime = game.clock.now(),
                               .route = {*hop}};
        game.log.appendInfo("-- Remembered its home and first route hop in {}", source.description);
    }

    // Set before the transfer so that it travels with the entry. After the transfer `actor` must
    // not be used.
    actor.cellChangeFrom = source.description;
    transfer(move);
    move.destination.data.packets.cellChangeFrom.push_back(move.uniqueIndex);
    // The entry has gone, so this writes a marker in its place, with no refId of its own.
    source.data.objectData[move.uniqueIndex].cellChangeTo = move.destination.description;
    source.data.packets.cellChangeTo.push_back(move.uniqueIndex);
}

void ActorMoves::arrive(const Move& move, ObjectData& actor) {
    BaseCell& destination = move.destination;
    if (isInteriorTransition(source, destination)) destination.data.packets.actorList.push_back(move.uniqueIndex);
    actor.location = move.arrival;
    // An actor without an origin stops here: moveSpawned has introduced a spawned one, and
    // moveHome has just cleared the origin of one that is back.
    if (!actor.cellChangeFrom) return;

    const std::string home = *actor.cellChangeFrom;
    for (const Pid stranger : strangers(move)) {
        // The change is announced from the home cell, not from the source: with home A, a move
        // from B to C reaches these players as one from A to C. The destination's packets follow
        // once the actor has been placed there.
        game.packetBuilder.beginActorList(stranger, home);
        game.packetBuilder.addActorCellChange(move.uniqueIndex, destination.description, move.arrival);
        game.vantor.SendActorCellChange(false, false);
        destination.LoadActorPackets(stranger, {&move.uniqueIndex, 1});
    }
}

}  // namespace drelkan
