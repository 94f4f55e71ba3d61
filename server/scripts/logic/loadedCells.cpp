#include "logic/loadedCells.h"

#include <utility>

#include "cell/base.h"
#include "core/epilogue.h"
#include "lib/fileHelper.h"

namespace drelkan {

LoadedCells::LoadedCells(Epilogue& epilogue) : epilogue(epilogue) {}

LoadedCells::~LoadedCells() = default;

BaseCell& LoadedCells::add(std::unique_ptr<BaseCell> cell) {
    remove(cell->description);
    std::unique_ptr<BaseCell>& entry = entries[fileHelper::fixFilename(cell->description)];
    entry = std::move(cell);
    return *entry;
}

void LoadedCells::remove(std::string_view cellDescription) {
    const auto entry = entries.extract(fileHelper::fixFilename(cellDescription));
    if (!entry) return;
    entry.mapped()->closeStorage();
    epilogue.retire(std::move(entry.mapped()));
}

BaseCell* LoadedCells::find(std::string_view cellDescription) const {
    const auto found = entries.find(fileHelper::fixFilename(cellDescription));
    return found == entries.end() ? nullptr : found->second.get();
}

std::vector<BaseCell*> LoadedCells::all() const {
    std::vector<BaseCell*> cells;
    cells.reserve(entries.size());
    for (const auto& [name, cell] : entries) cells.push_back(cell.get());
    return cells;
}

}  // namespace drelkan
