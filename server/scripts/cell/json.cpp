#include "cell/json.h"

#include <fmt/format.h>

#include "core/clientText.h"
#include "core/config.h"
#include "core/epilogue.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "core/output.h"
#include "lib/codec.h"
#include "lib/fileHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"

namespace drelkan {

namespace {

std::string fileNameOf(std::string_view cellDescription) {
    return fmt::format("cell/{}.json", fileHelper::fixFilename(cellDescription));
}

}  // namespace

std::optional<std::string> JsonCell::findStoredFile(Game& game, std::string_view cellDescription) {
    const std::string fileName = fileNameOf(cellDescription);
    if (game.jsonInterface.exists(fileName)) return fileName;
    const StoreRead<std::string> found = game.loadedCells.storedFiles.find(game, fileName);
    // A folder that cannot be searched may hold the cell under another spelling: loading that name stops the server
    // rather than making the cell anew.
    if (found.isUnreadable()) return fileName;
    return found.hasContent() ? std::optional(*found) : std::nullopt;
}

JsonCell::JsonCell(Game& game, const std::string& cellDescription)
    : JsonCell(game, cellDescription, findStoredFile(game, cellDescription)) {}

JsonCell::JsonCell(Game& game, const std::string& cellDescription, const std::optional<std::string>& storedFile)
    : BaseCell(game, cellDescription),
      entryName(fileHelper::fixFilename(cellDescription)),
      hasEntry(storedFile.has_value()),
      file(game, storedFile.value_or(fileNameOf(cellDescription)),
           [this](JsonLayout layout, RecordFile::KeyOrder keyOrder) { return codec::encode(data, layout, keyOrder); }) {
    file.findWith([&game](const std::string& fileName) { return game.loadedCells.storedFiles.find(game, fileName); });
    file.bound(Bound::CellFileBytes);
}

bool JsonCell::CreateEntry() {
    hasTriedCreating = true;
    const bool isWritten = file.create(game.config.cellKeyOrder);
    hasEntry = file.isOpen();
    if (hasEntry) game.loadedCells.storedFiles.add(file.name());
    if (isWritten) {
        game.log.info("Successfully created JSON file for cell {}", entryName);
        return true;
    }
    if (const std::optional<Pid> anybody = game.players.anyPid()) {
        game.output.SendMessage(*anybody, fmt::format("Failed to create JSON file for {}\n", ClientText(entryName)),
                                true);
    }
    return false;
}

bool JsonCell::LoadFromDrive() {
    const bool isLoaded = file.load([this](const Value& document) {
        // Every save writes the cell's entry and its lists: a file that holds nothing lost them, and taken for an
        // untouched cell it would bring back what was taken and numbered long ago.
        if (document.table() && document.table()->empty()) throw JsonError("it holds nothing of the cell");
        data = codec::decode<CellRecord>(document);
    });
    if (!isLoaded) return false;
    EnsurePacketTables();
    return true;
}

bool JsonCell::SaveToDrive() {
    if (!hasEntry) return createWhenWorthKeeping();
    return file.save(game.config.cellKeyOrder);
}

void JsonCell::QuicksaveToDrive() {
    if (hasEntry) return file.quicksave();
    // As a quicksave would, with what the cell holds when the entry point returns.
    game.epilogue.writeLater(file.name(), [this] { createWhenWorthKeeping(); });
}

bool JsonCell::createWhenWorthKeeping() {
    // Who visited and what was asked is no reason for a file.
    const bool isWorthKeeping = !data.objectData.empty() || !data.recordLinks.empty();
    if (!isWorthKeeping || hasTriedCreating) return !isWorthKeeping;
    return CreateEntry();
}

}  // namespace drelkan
