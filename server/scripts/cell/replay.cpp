// What a visitor is sent, and in which order: an object must exist before its state arrives, and an actor must be in
// its cell before it is killed, dressed or given orders.
#include "cell/replay.h"

#include <algorithm>
#include <iterator>

#include "core/config.h"
#include "core/log.h"
#include "core/pendingQuestions.h"
#include "host/vantor.h"
#include "lib/clock.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/recordStores.h"
#include "recordstore/base.h"

namespace drelkan {
namespace {

using enum ObjectPacketType;

// Position and StatsDynamic are left out here; LoadMomentaryCellData sends those. The cell changes
// come first, so that the states after them reach actors that are already in this cell.
void sendLastingActorState(CellReplay& replay) {
    replay.sendActorCellChanges();
    replay.sendActors(ActorState::Death);
    replay.sendActors(ActorState::Equipment);
    replay.sendActors(ActorState::SpellsActive);
    replay.sendActorAI();
}

}  // namespace

// Gives a copy, so that reject may erase from the list while the caller goes through the result. A
// replay of chosen objects follows the order of the choice, not of the list: with 7, 3 and 9
// chosen and 3 and 7 listed, it gives 7, 3.
std::vector<UniqueIndex> CellReplay::chooseFrom(const PacketList& list) const {
    if (!only) return list.snapshot();
    std::vector<UniqueIndex> chosen;
    std::ranges::copy_if(*only, std::back_inserter(chosen), [&](UniqueIndex index) { return list.contains(index); });
    return chosen;
}

void CellReplay::reject(PacketList& list, UniqueIndex uniqueIndex, std::string_view kind, std::string_view reason) {
    game.log.appendError("- Had {} packet recorded for {}, but {}! Please report this to a developer", kind,
                         uniqueIndex, reason);
    // A replay of chosen objects reports the entry but leaves it in the list; a replay of the
    // whole cell drops it, so that it is not reported at every visit.
    if (!only) list.erase(uniqueIndex);
}

void BaseCell::LoadInitialCellData(Pid pid) {
    // Both calls come before the replay is built, because it reads the packet lists that they
    // prepare and check.
    EnsurePacketTables();
    EnsurePacketValidity();
    game.log.info("Loading data of cell {} for {}", description, game.logicHandler.GetChatName(pid));

    CellReplay replay(game, *this, pid);
    for (const ObjectPacketType packetType :
         {ObjectDelete, ObjectPlace, ObjectSpawn, ObjectMove, ObjectRotate, ObjectLock, ObjectTrap, ObjectScale,
          ObjectMiscellaneous, ObjectState, ObjectPacketType::DoorState, ClientScriptLocal}) {
        replay.sendObjects(packetType);
    }
    // Containers follow the objects, since a placed or spawned one must exist before it can be
    // filled.
    replay.sendContainers();
    sendLastingActorState(replay);
}

void BaseCell::LoadPersistentActorState(Pid pid) {
    EnsurePacketTables();
    EnsurePacketValidity();

    CellReplay replay(game, *this, pid);
    // A narrower choice than LoadInitialCellData makes: placed items, moves, locks, scripts and
    // containers are not sent.
    for (const ObjectPacketType packetType : {ObjectSpawn, ObjectDelete, ObjectState}) replay.sendObjects(packetType);
    sendLastingActorState(replay);
}

void BaseCell::LoadMomentaryCellData(Pid pid) {
    CellReplay replay(game, *this, pid);
    replay.sendActors(ActorState::Position);
    replay.sendActors(ActorState::StatsDynamic);
}

// Brings a few actors up to date in one go, with the lasting and the momentary state together, and
// touches none but those given.
void BaseCell::LoadActorPackets(Pid pid, Indexes uniqueIndexes) {
    CellReplay replay(game, *this, pid, uniqueIndexes);
    for (const ObjectPacketType packetType : {ObjectDelete, ObjectSpawn, ObjectScale}) replay.sendObjects(packetType);
    replay.sendContainers();
    for (const ActorState state :
         {ActorState::Position, ActorState::Death, ActorState::StatsDynamic, ActorState::Equipment}) {
        replay.sendActors(state);
    }
    replay.sendActorAI();
}

void BaseCell::LoadGeneratedRecords(Pid pid) {
    // In load order, so that a record arrives after those that it refers to.
    for (BaseRecordStore* store : game.recordStores.all()) {
        // A store that no object in this cell uses has no entry here and is passed over, so the
        // visitor gets just the records that the cell is tied to.
        const auto links = data.recordLinks.find(store->storeTypeName());
        if (links == data.recordLinks.end()) continue;
        Strings recordIds;
        for (const auto& [recordId, users] : links->second) recordIds.push_back(recordId);
        store->LoadGeneratedRecords(pid, recordIds);
    }
}

void BaseCell::LoadObjectsByPacketType(ObjectPacketType packetType, Pid pid, ObjectPacket& packet, bool forEveryone) {
    CellReplay(game, *this, pid).relayObjects(packetType, packet, forEveryone);
}

void BaseCell::LoadObjectsByPacketType(ObjectPacketType packetType, Pid pid, Indexes uniqueIndexes, bool forEveryone) {
    CellReplay(game, *this, pid, uniqueIndexes).sendObjects(packetType, forEveryone);
}

void BaseCell::LoadContainers(Pid pid, Indexes uniqueIndexes) {
    CellReplay(game, *this, pid, uniqueIndexes).sendContainers();
}

void BaseCell::LoadActorAuthority(Pid pid) {
    game.packetBuilder.beginActorList(pid, description);
    game.vantor.SendActorAuthority();
}

void BaseCell::RequestContainers(Pid pid, Indexes requestUniqueIndexes) {
    // One who leaves questions unanswered would hold the cell's containers for as long as it stays.
    if (!isWorthAsking(pid)) {
        const std::optional<Pid> other = whomToAsk(pid);
        for (const UniqueIndex container : requestUniqueIndexes) {
            const auto corpse = unusableContainerUniqueIndexes.find(container);
            // Questions about containers that wait for another player are left alone. If pid 3 is
            // passed over for pid 7, a container held for 3 is now held for 7, while one held for
            // 5 stays with 5.
            if (corpse == unusableContainerUniqueIndexes.end() || corpse->second != pid) continue;
            if (other) {
                corpse->second = *other;
            } else {
                // Erasing here does not upset the loop, which goes through the requested indexes
                // and not through this map.
                unusableContainerUniqueIndexes.erase(corpse);
                game.log.appendInfo("- Making container {} usable because nobody is left to report it", container);
            }
        }
        if (!other) return;
        pid = *other;
    }
    // One question is kept for each player: a further request finds the one that is there and adds
    // its containers to it.
    const auto [question, isNew] = containersAsked.try_emplace(pid);
    ContainersAsked& asked = question->second;
    // A later question does not put the first one off.
    if (isNew) {
        asked.deadline = QuestionDeadline(PendingQuestion::CellContainers, game);
    }
    // A question about a few containers leaves the one about the whole cell to whom it was put.
    if (requestUniqueIndexes.empty()) {
        containerRequestPid = pid;
        asked.isWholeCell = true;
    }
    asked.containers.insert(requestUniqueIndexes.begin(), requestUniqueIndexes.end());

    game.packetBuilder.beginObjectList(pid, description);
    game.vantor.SetObjectListAction(ContainerAction::REQUEST);
    game.vantor.SetObjectListContainerSubAction(ContainerSubAction::NONE);
    // For the whole cell the loop does not run, and the request goes out with an empty list.
    for (const UniqueIndex uniqueIndex : requestUniqueIndexes) {
        game.packetBuilder.identifyObject(uniqueIndex);
        // The refId is added if the cell knows the object; otherwise the index alone identifies
        // it.
        if (const ObjectData* object = findObject(uniqueIndex)) game.vantor.SetObjectRefId(*object->refId);
        game.vantor.AddObject();
    }
    game.vantor.SendContainer(false, false);
}

void BaseCell::RequestActorList(Pid pid) {
    // One player at a time is noted as asked; a later request replaces the earlier one.
    actorListRequestPid = pid;

    game.packetBuilder.beginActorList(pid, description);
    game.vantor.SetActorListAction(ContainerAction::REQUEST);
    game.vantor.SendActorList();
}

}  // namespace drelkan
