// The objects that the server itself makes, deletes, activates and commands.
#include <fmt/format.h>

#include <map>

#include "cell/base.h"
#include "core/clientText.h"
#include "core/log.h"
#include "core/output.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/dataTableBuilder.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "recordstore/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

// Logs and refuses an order whose generated record has no store, or whose location is not
// complete. `addCreatedObject` later reads all six coordinates without a check and relies on this.
bool mayCreate(Game& game, const ObjectToCreate& order) {
    const std::string& refId = order.object.refId;
    if (game.logicHandler.IsGeneratedRecord(refId) && !game.logicHandler.GetRecordStoreByRecordId(refId)) {
        game.log.error("Attempt at creating object {} based on non-existent generated record", refId);
        return false;
    }
    if (!order.location.isComplete()) {
        game.log.error("Attempt at creating object {} at an invalid location", refId);
        return false;
    }
    return true;
}

// Every change in a cell rewrites its file, whoever made what it holds.
bool hasRoomFor(Game& game, const BaseCell& cell, std::size_t adding, std::optional<Pid> requester) {
    const PacketBounds bounds(game.config, game.log);
    const std::string asker = requester ? game.logicHandler.GetChatName(*requester) : "the server";
    if (bounds.admitsHolding(Bound::ObjectsInCell, asker, cell.data.objectData.size(), adding)) return true;
    if (requester) {
        game.output.SendMessage(*requester,
                                fmt::format("Cell \"{}\" already holds the most objects that a cell may keep ({}); "
                                            "nothing was created.\n",
                                            ClientText(cell.description).line(), bounds.most(Bound::ObjectsInCell)));
    }
    return false;
}

// Counts up in the world's record and in the host alike, so that the two stay level. The 0 as
// `refNum` marks an object made by the server: after number 41 the result is {0, 42}, and
// `DeleteObjectForEveryone` later tells by that 0 that the object is not one of the content files.
UniqueIndex takeNextUniqueIndex(Game& game) {
    const std::int64_t mpNum = game.worldInstance.GetCurrentMpNum() + 1;
    game.worldInstance.SetCurrentMpNum(mpNum);
    game.vantor.SetCurrentMpNum(mpNum);
    return {0, mpNum};
}

// Enters a new object in the cell's data and in its packet lists. A spawned actor is stored with
// just its refId and location and goes on two lists, `spawn` and `actorList`; a placed item also
// keeps its count, charge, enchantment charge and soul.
void recordCreation(BaseCell& cell, UniqueIndex uniqueIndex, const ObjectToCreate& order, Creation creation) {
    const Item& item = order.object;
    cell.linkIfGenerated(item.refId, uniqueIndex);
    if (creation == Creation::Spawn) {
        cell.InitializeObjectData(uniqueIndex, item.refId).location = order.location;
        cell.data.packets.spawn.push_back(uniqueIndex);
        cell.data.packets.actorList.push_back(uniqueIndex);
        return;
    }
    ObjectData placed;
    placed.refId = item.refId;
    placed.location = order.location;
    placed.count = item.count;
    placed.charge = item.charge;
    placed.enchantmentCharge = item.enchantmentCharge;
    placed.soul = item.soul;
    cell.recordPlacedObject(uniqueIndex, placed);
    cell.data.packets.place.push_back(uniqueIndex);
}

// Sets up one object on the host, which `AddObject` then adds to the list that `beginObjectList`
// opened, so that call must come last. Count, charges and soul are set for placed items alone: an
// item without them goes out as a single one with -1 for both charges.
void addCreatedObject(Game& game, UniqueIndex uniqueIndex, const ObjectData& object, Creation creation) {
    Vantor& vantor = game.vantor;
    vantor.SetObjectRefId(object.refId.value_or(""));
    game.packetBuilder.identifyObject(uniqueIndex);
    if (creation == Creation::Place) {
        vantor.SetObjectCount(object.count.value_or(1));
        vantor.SetObjectCharge(object.charge.value_or(-1));
        vantor.SetObjectEnchantmentCharge(object.enchantmentCharge.value_or(-1));
        vantor.SetObjectSoul(object.soul.value_or(""));
    }
    const Location& location = *object.location;
    vantor.SetObjectPosition(*location.posX, *location.posY, *location.posZ);
    vantor.SetObjectRotation(*location.rotX, *location.rotY, *location.rotZ);
    vantor.AddObject();
}

void sendGeneratedRecords(Game& game, const BaseCell& cell, std::span<const UniqueIndex> created) {
    // Gathers each generated refId once per store, so ten objects of one record cost a visitor one
    // record.
    std::map<const BaseRecordStore*, Strings> idsByStore;
    for (const UniqueIndex uniqueIndex : created) {
        const std::string refId = cell.findEntry(uniqueIndex)->refId.value_or("");
        if (const BaseRecordStore* store = game.logicHandler.storeOfGeneratedRecord(refId)) {
            tableHelper::insertValueIfMissing(idsByStore[store], refId);
        }
    }
    // Walks the stores in load order, since the map is sorted by address and its own order would
    // mean nothing.
    for (BaseRecordStore* store : game.recordStores.all()) {
        const auto ids = idsByStore.find(store);
        if (ids == idsByStore.end()) continue;
        for (const Pid visitor : cell.visitors) store->LoadGeneratedRecords(visitor, ids->second);
    }
}

void announceCreation(Game& game, const BaseCell& cell, std::span<const UniqueIndex> created, Creation creation) {
    // Without any connection there is no pid to open a list with, and nobody to tell; the objects
    // are still kept in the cell.
    const std::optional<Pid> anybody = game.players.anyPid();
    if (!anybody || created.empty()) return;

    game.packetBuilder.beginObjectList(*anybody, cell.description);
    for (const UniqueIndex uniqueIndex : created) {
        addCreatedObject(game, uniqueIndex, *cell.findEntry(uniqueIndex), creation);
    }
    // Visitors need a generated record before the object that uses it arrives, so the list is
    // filled above but sent after this.
    sendGeneratedRecords(game, cell, created);
    creation == Creation::Place ? game.vantor.SendObjectPlace(true, false) : game.vantor.SendObjectSpawn(true, false);
}

void sendDeletion(Game& game, Pid pid, const std::string& cellDescription, UniqueIndex uniqueIndex, bool forEveryone) {
    game.packetBuilder.beginObjectList(pid, cellDescription);
    game.packetBuilder.identifyObject(uniqueIndex);
    game.vantor.AddObject();
    game.vantor.SendObjectDelete(forEveryone, false);
}

// A client reports the command back, which it may do without the right to the console only if the command is queued.
void sendConsoleCommand(Game& game, Pid pid, const std::string& command, bool forEveryone) {
    // With `forEveryone` the command is queued for connections at the login dialog too; otherwise
    // just for the one pid.
    for (BasePlayer* player : game.players.all()) {
        if (forEveryone || player->pid == pid) player->consoleCommandsQueued.push_back(command);
    }
    game.vantor.SendConsoleCommand(forEveryone, false);
}

}  // namespace

// Checks the orders and the room for them, stores the objects, then announces them. Refused orders
// are left out and the rest go on, so the result can be shorter than `objects`: of three orders
// with a bad second one, two indexes come back, and the positions no longer match. It is empty if
// the cell cannot be had or has no room.
std::vector<UniqueIndex> LogicHandler::CreateObjects(const std::string& cellDescription,
                                                     std::span<const ObjectToCreate> objects, Creation creation,
                                                     std::optional<Pid> requester) {
    // Asked first, because the `TemporaryCell` below can load the cell itself, and the answer
    // would then be lost.
    const bool staysLoaded = IsCellLoaded(cellDescription);
    const TemporaryCell cell(game, cellDescription);
    if (!cell) return {};

    std::vector<const ObjectToCreate*> orders;
    for (const ObjectToCreate& order : objects) {
        if (mayCreate(game, order)) orders.push_back(&order);
    }
    // All or nothing: if five orders are too many, not even the three that would fit are made.
    // With no valid order left the check is skipped, so nobody is told about a full cell.
    if (!orders.empty() && !hasRoomFor(game, *cell, orders.size(), requester)) return {};
    std::vector<UniqueIndex> created;
    for (const ObjectToCreate* order : orders) {
        created.push_back(takeNextUniqueIndex(game));
        recordCreation(*cell, created.back(), *order, creation);
    }
    announceCreation(game, *cell, created, creation);
    if (staysLoaded) cell->Save();
    return created;
}

std::optional<UniqueIndex> LogicHandler::CreateObjectAtLocation(const std::string& cellDescription,
                                                                const Location& location, const Item& object,
                                                                Creation creation, std::optional<Pid> requester) {
    const ObjectToCreate order{object, location};
    const std::vector<UniqueIndex> created = CreateObjects(cellDescription, {&order, 1}, creation, requester);
    return created.empty() ? std::nullopt : std::optional(created.front());
}

std::optional<UniqueIndex> LogicHandler::CreateObjectAtPlayer(Pid pid, const Item& object, Creation creation,
                                                              std::optional<Pid> requester) {
    // Read as a cell change is, so that a position that is no number is not stored.
    const Place place = game.packetReader.GetPlayerPacketTables<CellChangePacket>(pid).location;
    // `rotY` is filled with 0 so that all six parts are there, as `addCreatedObject` needs them.
    const Location location{place.posX, place.posY, place.posZ, place.rotX, 0, place.rotZ};
    return CreateObjectAtLocation(place.cell, location, object, creation, requester);
}

void LogicHandler::DeleteObjectForPlayer(Pid pid, const std::string& cellDescription, UniqueIndex uniqueIndex) {
    sendDeletion(game, pid, cellDescription, uniqueIndex, false);
}

void LogicHandler::DeleteObjectForEveryone(const std::string& cellDescription, UniqueIndex uniqueIndex) {
    // An empty server has nobody to tell, but the cell's data below must change all the same.
    if (const std::optional<Pid> anybody = game.players.anyPid()) {
        sendDeletion(game, *anybody, cellDescription, uniqueIndex, true);
    }

    const TemporaryCell cell(game, cellDescription);
    if (!cell) return;
    // Made by the server, so forgetting its data is enough: no content file can bring it back.
    if (uniqueIndex.refNum <= 0) {
        cell->DeleteObjectData(uniqueIndex);
        return;
    }

    // An object of the content files must stay deleted, in its home cell, just as when a client reports it.
    const ObjectData* object = cell->findObject(uniqueIndex);
    ObjectPacket deletion;
    deletion.objects[uniqueIndex].refId = object ? *object->refId : "";
    cell->SaveObjectsDeleted(deletion);
}

// The player is both the one who gets the packet and the one named as activating the object;
// nothing is stored here.
void LogicHandler::ActivateObjectForPlayer(Pid pid, const std::string& cellDescription, UniqueIndex uniqueIndex) {
    game.packetBuilder.beginObjectList(pid, cellDescription);
    game.packetBuilder.identifyObject(uniqueIndex);
    game.vantor.SetObjectActivatingPid(pid);
    game.vantor.AddObject();
    game.vantor.SendObjectActivate(false, false);
}

// The target is the player as an object, named by pid instead of a unique index, in a list for the
// cell of their stored location. An unknown pid does nothing.
void LogicHandler::RunConsoleCommandOnPlayer(Pid pid, const std::string& command, bool forEveryone) {
    const BasePlayer* player = game.players.find(pid);
    if (!player) return;
    game.packetBuilder.beginObjectList(pid, player->data.location.cell);
    game.vantor.SetObjectListConsoleCommand(command);
    game.vantor.SetPlayerAsObject(pid);
    game.vantor.AddObject();
    sendConsoleCommand(game, pid, command, forEveryone);
}

void LogicHandler::RunConsoleCommandOnObjects(Pid pid, const std::string& command, const std::string& cellDescription,
                                              std::span<const UniqueIndex> uniqueIndexes, bool forEveryone) {
    Strings names;
    for (const UniqueIndex uniqueIndex : uniqueIndexes) names.push_back(uniqueIndex.text());
    game.log.info("Running {} in cell {} on object(s) {}", command, cellDescription, join(names, ", "));
    game.packetBuilder.beginObjectList(pid, cellDescription);
    // The command belongs to the whole list and is set once; the loop below then adds its targets.
    game.vantor.SetObjectListConsoleCommand(command);
    for (const UniqueIndex uniqueIndex : uniqueIndexes) {
        game.packetBuilder.identifyObject(uniqueIndex);
        game.vantor.AddObject();
    }
    sendConsoleCommand(game, pid, command, forEveryone);
}

void LogicHandler::RunConsoleCommandOnObject(Pid pid, const std::string& command, const std::string& cellDescription,
                                             UniqueIndex uniqueIndex, bool forEveryone) {
    // The span covers the parameter itself, which lives until the call returns.
    RunConsoleCommandOnObjects(pid, command, cellDescription, {&uniqueIndex, 1}, forEveryone);
}

}  // namespace drelkan
