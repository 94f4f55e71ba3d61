// The registry of the cells in memory. Descriptions that name one file name one cell. A cell that is taken out stays
// alive until the outermost entry point returns.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/storeRead.h"
#include "lib/utils.h"

namespace drelkan {

class BaseCell;
class Epilogue;
struct Core;
struct Game;

// The names of the files of cell/, listed once and then kept up to date as the server creates and removes them, so
// that a first visit does not list a folder that holds every cell that was ever visited. A name is found as a lookup
// of the host finds it: whatever its letter case, by `fileKey`.
class CellFileNames {
public:
    // Of "cell/Balmora.json", the name of the stored file, folder included. Unreadable while the folder cannot be
    // listed, and then the folder is listed again at the next lookup.
    StoreRead<std::string> find(Core& core, const std::string& fileName);
    void add(const std::string& fileName);
    // For whoever removed files behind the server's back: the folder is listed again at the next lookup.
    void forgetAll() { names.reset(); }

private:
    std::optional<std::map<std::string, std::string>> names;
};

class LoadedCells {
public:
    explicit LoadedCells(Epilogue& epilogue);
    ~LoadedCells();

    BaseCell& add(std::unique_ptr<BaseCell> cell);
    // Saves nothing, and the object writes nothing afterwards.
    void remove(std::string_view cellDescription);

    BaseCell* find(std::string_view cellDescription) const;
    // A copy, so the registry may change during a walk.
    std::vector<BaseCell*> all() const;
    std::size_t size() const { return entries.size(); }

    CellFileNames storedFiles;

private:
    Epilogue& epilogue;
    // By the file-safe description.
    std::map<std::string, std::unique_ptr<BaseCell>, CiLess> entries;
};

// Holds a cell for one change: loads it if it is not loaded and, only then, saves and drops it at the end of the scope.
// Empty when the cell's file cannot be read; the change is then abandoned.
class TemporaryCell {
public:
    TemporaryCell(Game& game, const std::string& cellDescription);
    TemporaryCell(TemporaryCell&& other) noexcept;
    TemporaryCell& operator=(TemporaryCell&&) = delete;
    ~TemporaryCell();

    explicit operator bool() const { return cell != nullptr; }
    BaseCell& operator*() const { return *cell; }
    BaseCell* operator->() const { return cell; }
    // Whether it was loaded for this scope, and so is saved in full when the scope ends.
    bool isLoadedHere() const { return loadedHere; }

private:
    Game& game;
    BaseCell* cell = nullptr;
    bool loadedHere = false;
};

}  // namespace drelkan
