/*
 * Carries out the resets of a single cell and tells the clients that have it loaded. The
 * constructor finds or loads the cell and marks it, one of the reset methods changes it, and the
 * destructor takes the mark off again. Except for a lazy clear of a loaded cell, changes go
 * through rewrite, which saves at once and puts the old state back when the save fails. Packets
 * are sent only after that has succeeded. The links between the cell and the record stores are
 * kept in step with the cell's data along the way.
 */
#include "upkeep/cellUnderReset.h"

#include <map>
#include <set>

#include "cell/base.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "recordstore/base.h"

namespace drelkan {
namespace {

std::vector<Pid> playersWhoHaveLoaded(const Players& players, const BaseCell& cell) {
    std::vector<Pid> pids;
    for (const BasePlayer* player : players.allLoggedIn()) {
        // Cell names are compared without regard to case.
        if (tableHelper::containsCaseInsensitiveString(player->cellsLoaded, cell.description)) {
            pids.push_back(player->pid);
        }
    }
    return pids;
}

}  // namespace

// wasLoaded is initialised from cell, which relies on cell being declared before it in the class.
CellUnderReset::CellUnderReset(Game& game, const std::string& cellDescription)
    : game(game), cell(game.loadedCells.find(cellDescription)), wasLoaded(cell != nullptr) {
    if (!cell) cell = game.logicHandler.LoadCell(cellDescription);
    // The exchange sets the mark and yields its old value in one step. If no cell could be loaded,
    // wasResetting stays false and the constructor returns with cell still null.
    wasResetting = cell && std::exchange(cell->isResetting, true);
    if (!wasResetting) return;
    game.log.appendWarn("Cell {} is already being reset; skipping it.", cellDescription);
    // Giving up the pointer keeps the destructor from clearing a mark that belongs to the reset
    // already under way.
    cell = nullptr;
}

CellUnderReset::~CellUnderReset() {
    if (!cell) return;
    cell->isResetting = false;
    if (!wasLoaded) game.loadedCells.remove(cell->description);
}

bool CellUnderReset::clear() {
    if (!rewrite([this] { cell->clearState(); })) return false;
    sendObjectDelete();
    sendCellReset();
    return true;
}

bool CellUnderReset::clearLazily() {
    // A cell that was loaded just for this reset is dropped by the destructor and would see no
    // later save, so it has to be written now.
    if (!wasLoaded) return clear();
    cell->clearState();
    sendObjectDelete();
    sendCellReset();
    return true;
}

bool CellUnderReset::removeActors() {
    std::vector<UniqueIndex> actors = cell->data.packets.actorList.snapshot();
    // The actor list may name actors that the cell no longer contains; those are neither deleted
    // nor counted.
    std::erase_if(actors, [this](UniqueIndex actor) { return !cell->ContainsObject(actor); });
    game.log.appendInfo("Removing {} actors from cell {}", actors.size(), cell->description);

    const bool isWritten = rewrite([&] {
        for (const UniqueIndex actor : actors) cell->DeleteObjectData(actor);
        // Must follow the deletions, because it drops the links of just those users that have no
        // entry left in the cell.
        unlinkRecordsOfMissingObjects();
        PacketLists& lists = cell->data.packets;
        for (PacketList* list : {&lists.actorList, &lists.death, &lists.position, &lists.statsDynamic, &lists.equipment,
                                 &lists.ai, &lists.spellsActive}) {
            list->clear();
        }
        cell->unusableContainerUniqueIndexes.clear();
        // The cell no longer counts as having a full actor list, which fits the lists that were
        // just emptied.
        cell->data.loadState.hasFullActorList = false;
    });
    if (!isWritten) return false;
    if (!actors.empty()) sendObjectDelete();
    sendCellReset();
    return true;
}

bool CellUnderReset::restore(CellRecord backup) {
    const bool isWritten = rewrite([&] {
        cell->clearState();
        cell->data = std::move(backup);
        cell->EnsurePacketTables();
        linkRecords();
        // Their clients are about to drop the cell, so a visit that the backup remembers must not spare them the
        // replay.
        for (const Pid pid : playersWhoHaveLoaded(game.players, *cell)) {
            cell->data.lastVisit.erase(game.players.find(pid)->accountName);
        }
    });
    if (!isWritten) return false;
    sendCellReset();
    // This state is not part of what rewrite can put back, so it is dropped only after the save
    // has succeeded.
    cell->visitors.clear();
    cell->authority = cell->containerRequestPid = cell->actorListRequestPid = std::nullopt;
    cell->containersAsked.clear();
    return true;
}

// Copies the cell's data, applies the change and saves. When the save fails, the copies go back
// and the method answers false, so callers must not send anything to clients then.
bool CellUnderReset::rewrite(const std::function<void()>& change) {
    CellRecord previous = cell->data;
    // The unusable containers are kept outside the cell's data and need a copy of their own.
    std::map<UniqueIndex, Pid> unusableContainers = cell->unusableContainerUniqueIndexes;
    change();
    if (cell->SaveToDrive()) return true;

    // The links made by the change have to go while the changed data still lists them. Once the
    // old data is back, linkRecords makes its links again.
    cell->ClearRecordLinks();
    cell->data = std::move(previous);
    cell->unusableContainerUniqueIndexes = std::move(unusableContainers);
    linkRecords();
    // The failed save has taken the place of any write that was waiting, and would itself be tried again.
    cell->QuicksaveToDrive();
    return false;
}

void CellUnderReset::linkRecords() {
    for (const auto& [storeTypeName, links] : cell->data.recordLinks) {
        BaseRecordStore* store = game.recordStores.find(storeTypeName);
        if (!store) continue;
        for (const auto& [recordId, users] : links) {
            // A backup can name records that have since vanished from the store. Those are passed
            // over, as are records without users.
            if (users.empty() || !store->data.generatedRecords.contains(recordId)) continue;
            store->AddLinkToCell(recordId, *cell);
            store->QuicksaveToDrive();
        }
    }
}

// An actor is linked to what it carries as well as to its own record.
void CellUnderReset::unlinkRecordsOfMissingObjects() {
    // Works on a copy, because RemoveLinkToRecord changes the links of the cell that are being
    // walked through.
    const auto recordLinks = cell->data.recordLinks;
    for (const auto& [storeTypeName, links] : recordLinks) {
        const BaseRecordStore* store = game.recordStores.find(storeTypeName);
        if (!store) continue;
        for (const auto& [recordId, users] : links) {
            for (const UniqueIndex user : users) {
                if (!cell->findEntry(user)) cell->RemoveLinkToRecord(store->storeType, recordId, user);
            }
        }
    }
}

void CellUnderReset::sendObjectDelete() const {
    for (const Pid pid : playersWhoHaveLoaded(game.players, *cell)) {
        game.packetBuilder.beginObjectList(pid, cell->description);
        game.vantor.SendObjectDelete(false, false);
    }
}

void CellUnderReset::sendCellReset() const {
    // The list of cells to reset is filled once and then sent to each player in turn.
    game.vantor.ClearCellsToReset();
    game.vantor.AddCellToReset(cell->description);
    for (const Pid pid : playersWhoHaveLoaded(game.players, *cell)) {
        game.vantor.SendCellReset(pid, false, false);
        game.log.appendVerbose("[Drelkan Core] Sent cell reset for {} to pid {}", cell->description, pid);
    }
}

void removeCustomRecordsFromResetCells(Game& game, std::span<const std::string> cells) {
    if (cells.empty()) return;
    // The set ignores case, so differently spelled names of one cell count as one.
    const std::set<std::string, CiLess> resetCells(cells.begin(), cells.end());
    for (BaseRecordStore* store : game.recordStores.all()) store->RemoveLinksToCells(resetCells);
}

}  // namespace drelkan
