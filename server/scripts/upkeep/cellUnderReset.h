// The steps that every kind of cell reset is made of. What cannot be written is taken back, in the cell and in the
// record stores, and no client hears of it.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace drelkan {

class BaseCell;
struct CellRecord;
struct Game;

// Holds a cell, marked as resetting, for one scope. A cell that had to be loaded for it is dropped again.
class CellUnderReset {
public:
    CellUnderReset(Game& game, const std::string& cellDescription);
    CellUnderReset(const CellUnderReset&) = delete;
    CellUnderReset& operator=(const CellUnderReset&) = delete;
    ~CellUnderReset();

    // False when the cell cannot be loaded or is busy; nothing below may be called then.
    explicit operator bool() const { return cell != nullptr; }
    // Another reset, further up the same call, holds it.
    bool isBusy() const { return wasResetting; }

    // These four answer false when the file could not be written.

    bool clear();
    // A cell that was loaded before is written with its next save.
    bool clearLazily();
    bool removeActors();
    // The cell starts over without visitors or authority, so whoever loads it next is sent all of it.
    bool restore(CellRecord backup);

private:
    bool rewrite(const std::function<void()>& change);
    void linkRecords();
    void unlinkRecordsOfMissingObjects();
    void sendObjectDelete() const;
    void sendCellReset() const;

    Game& game;
    BaseCell* cell = nullptr;
    bool wasLoaded = false;
    bool wasResetting = false;
};

// Takes the cells out of the record stores' links, also out of those that the cells do not know of. One walk serves
// them all, and only a store that changes is written.
void removeCustomRecordsFromResetCells(Game& game, std::span<const std::string> cells);

}  // namespace drelkan
