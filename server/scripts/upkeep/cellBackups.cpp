/*
 * Saves, deletes and restores one JSON copy per cell in the backup folder. Each method derives the
 * file from the cell's name through backupFileOf, so they all agree on where a copy lies. Saving
 * writes the cell as it stands in memory; restoring checks and decodes the file first and only
 * then hands the record to a CellUnderReset, which swaps it in. No state is held besides the
 * reference to the game.
 */
#include "upkeep/cellBackups.h"

#include "cell/base.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "lib/codec.h"
#include "lib/fileHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "upkeep/cellUnderReset.h"

namespace drelkan {
namespace {

constexpr std::string_view backupFolder = "cell/backup";

std::string backupFileOf(std::string_view cell) {
    return fmt::format("{}/{}.json", backupFolder, fileHelper::fixFilename(cell));
}

// Every member of a record has a default, so any object at all would decode as an empty cell.
std::optional<CellRecord> asCellRecord(const Value& document) {
    // All three tables have to be there before the document is taken for a cell. A missing file
    // ends here too, because restoreCellFromBackup passes an empty Value for it.
    if (!document["entry"].table() || !document["objectData"].table() || !document["packets"].table()) return {};
    try {
        return codec::decode<CellRecord>(document);
    } catch (const JsonError&) {
        return {};
    }
}

}  // namespace

bool CellBackups::hasCellBackup(const std::string& cell) const {
    return game.jsonInterface.exists(backupFileOf(cell));
}

bool CellBackups::saveCellBackup(const std::string& cell) {
    // The backups' folder lies within that of the cells, which is never made anew while it is away.
    if (game.jsonInterface.isHidden(backupFolder)) {
        game.log.appendError("The cell folder cannot be reached; no backup of cell {} was made.", cell);
        return false;
    }
    game.files.createFolders(game.jsonInterface.fullPath(backupFolder));
    // A cell that is already loaded is copied from memory. Only one that is not loaded has to be
    // fetched first.
    const BaseCell* loaded = game.loadedCells.find(cell);
    if (!loaded) loaded = game.logicHandler.LoadCell(cell);
    if (!loaded) {
        game.log.appendError("Cell {} is not loaded; no backup was made.", cell);
        return false;
    }
    if (!game.jsonInterface.writeToFile(backupFileOf(cell), codec::encode(loaded->data, JsonLayout::Indented))) {
        game.log.appendError("Could not save the backup of cell {}", cell);
        return false;
    }
    game.log.appendInfo("The backup of cell {} was saved.", cell);
    return true;
}

bool CellBackups::clearCellBackup(const std::string& cell) {
    if (game.jsonInterface.remove(backupFileOf(cell))) return true;
    game.log.appendError("Could not delete the backup of cell {}", cell);
    return false;
}

bool CellBackups::restoreCellFromBackup(const std::string& cell) {
    const std::string file = backupFileOf(cell);
    const StoreRead<Value> stored = game.jsonInterface.load(file);
    std::optional<CellRecord> backup = asCellRecord(stored.hasContent() ? *stored : Value());
    if (!backup) {
        const std::string path = game.jsonInterface.fullPath(file);
        // A file that was read but is no cell record, or that is damaged, is told apart in the log
        // from one that could not be opened at all.
        if (stored.hasContent() || (stored.isUnreadable() && stored.failure().isDamaged)) {
            game.log.appendError("Could not load the data of the backup file: {}", path);
        } else {
            game.log.appendError("Could not open the backup file: {}", path);
        }
        return false;
    }

    CellUnderReset reset(game, cell);
    if (!reset) {
        // For a busy cell the constructor of CellUnderReset has already logged a warning, so only
        // a failed load is reported here.
        if (!reset.isBusy()) game.log.appendError("Could not load cell {}", cell);
        return false;
    }
    if (reset.restore(std::move(*backup))) return true;
    game.log.appendError("Could not save the restored data of cell {}", cell);
    return false;
}

}  // namespace drelkan
