#include "cell/json.h"

#include <fmt/format.h>

#include "core/clientText.h"
#include "core/config.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "core/output.h"
#include "lib/codec.h"
#include "lib/fileHelper.h"
#include "logic/game.h"
#include "logic/players.h"

namespace drelkan {

namespace {

std::string fileNameOf(std::string_view cellDescription) {
    return fmt::format("cell/{}.json", fileHelper::fixFilename(cellDescription));
}

}  // namespace

std::optional<std::string> JsonCell::findStoredFile(Game& game, std::string_view cellDescription) {
    const std::string fileName = fileNameOf(cellDescription);
    // The search walks the whole folder, which holds every cell that was ever visited.
    if (game.jsonInterface.exists(fileName)) return fileName;
    const StoreRead<std::string> found = RecordFile::findIgnoringCase(game, fileName);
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
}

bool JsonCell::CreateEntry() {
    const bool isWritten = file.create(game.config.cellKeyOrder);
    hasEntry = file.isOpen();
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
    return file.save(game.config.cellKeyOrder);
}

}  // namespace drelkan
