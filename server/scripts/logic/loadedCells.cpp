/*
 * Keeps the cells that are in memory, keyed by the file-name form of their description, and a
 * separate index of the cell files in storage. The index is filled from one folder listing on
 * first use and then kept up by `add`, so that finding a file whatever its spelling does not need
 * a listing each time. `LoadedCells` owns its cells: a cell that is removed or replaced first has
 * its storage closed and then passes to the epilogue.
 */
#include "logic/loadedCells.h"

#include <utility>

#include "cell/base.h"
#include "core/core.h"
#include "core/epilogue.h"
#include "core/jsonInterface.h"
#include "core/recordFile.h"
#include "lib/fileHelper.h"

namespace drelkan {

namespace {

// The slash belongs to the prefix: its length is what gets cut from a full file name, and the
// prefix is put back before listed names.
constexpr std::string_view folder = "cell/";
constexpr std::string_view extension = ".json";

// Of a name without its folder.
std::optional<std::string> keyOf(std::string_view name) {
    // Anything else in the folder gets no key, so it is left out of the index and cannot be found
    // through it.
    if (!name.ends_with(extension)) return std::nullopt;
    name.remove_suffix(extension.size());
    return fileHelper::fileKey(name);
}

}  // namespace

StoreRead<std::string> CellFileNames::find(Core& core, const std::string& fileName) {
    using Found = StoreRead<std::string>;
    // The listing is put off until the first lookup and done once; an index that is set but empty
    // means an empty folder and is not listed again.
    if (!names) {
        const StoreRead<std::vector<std::string>> listed = core.jsonInterface.list(folder);
        // When the listing gives no content, `names` stays unset. This lookup falls back to a
        // search for the one file, and the next one tries the listing again.
        if (!listed.hasContent()) return RecordFile::findIgnoringCase(core, fileName);
        names.emplace();
        for (const std::string& name : *listed) {
            // The key leads to the full name as it is spelt in the folder. If two listed names
            // give the same key, the first one stays.
            if (const auto key = keyOf(name)) names->try_emplace(*key, std::string(folder) + name);
        }
    }
    // Expects a name that starts with the folder: `cell/Balmora.json` becomes `Balmora.json` and
    // then the key of `Balmora`. `substr` throws for a name shorter than the prefix.
    const auto key = keyOf(std::string_view(fileName).substr(folder.size()));
    const auto found = key ? names->find(*key) : names->end();
    if (found != names->end()) return Found::content(found->second);
    // A file that somebody else has put there since the folder was listed, under this very name.
    if (core.jsonInterface.exists(fileName)) {
        // Entered in the index, so the next lookup of this name is answered without asking the
        // storage.
        add(fileName);
        return Found::content(fileName);
    }
    // The last resort before the file counts as absent. Its result is not entered in the index, so
    // a later lookup comes back to this step.
    if (std::optional<std::string> kept = core.jsonInterface.findKept(fileName)) return Found::content(*kept);
    return Found::absent();
}

void CellFileNames::add(const std::string& fileName) {
    const auto key = keyOf(std::string_view(fileName).substr(folder.size()));
    // Before the first listing there is nothing to update, as that listing will read the folder
    // anyway. Unlike the listing, this replaces an older spelling under the same key, so the name
    // added last wins.
    if (names && key) names->insert_or_assign(*key, fileName);
}

LoadedCells::LoadedCells(Epilogue& epilogue) : epilogue(epilogue) {}

LoadedCells::~LoadedCells() = default;

BaseCell& LoadedCells::add(std::unique_ptr<BaseCell> cell) {
    // A cell already held under this key must leave through `remove`. Assigning over it would
    // destroy it at once, without closing its storage or handing it to the epilogue.
    remove(cell->description);
    // The key is computed while `cell` still owns the object; after the move on the next line its
    // description could no longer be read through it.
    std::unique_ptr<BaseCell>& entry = entries[fileHelper::fixFilename(cell->description)];
    entry = std::move(cell);
    return *entry;
}

void LoadedCells::remove(std::string_view cellDescription) {
    // Extracting takes the entry out of the map before anything else happens, so `find` no longer
    // returns the cell while its storage is being closed. An unknown description gives an empty
    // node, and the call does nothing.
    const auto entry = entries.extract(fileHelper::fixFilename(cellDescription));
    if (!entry) return;
    entry.mapped()->closeStorage();
    // Ownership moves to the epilogue, so the cell is not destroyed by this function even though
    // the map has let go of it.
    epilogue.retire(std::move(entry.mapped()));
}

BaseCell* LoadedCells::find(std::string_view cellDescription) const {
    // The description goes through the same `fixFilename` as in `add` and `remove`; a lookup with
    // the raw text would miss any cell whose description that call changes.
    const auto found = entries.find(fileHelper::fixFilename(cellDescription));
    return found == entries.end() ? nullptr : found->second.get();
}

std::vector<BaseCell*> LoadedCells::all() const {
    // A separate list of pointers, so a caller can add or remove cells while walking it without
    // upsetting an iterator of the map. The pointers do not own the cells, and the list does not
    // follow later changes.
    std::vector<BaseCell*> cells;
    cells.reserve(entries.size());
    for (const auto& [name, cell] : entries) cells.push_back(cell.get());
    return cells;
}

}  // namespace drelkan
