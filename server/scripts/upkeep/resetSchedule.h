// When each cell is due for its reset, kept in custom/cellResetTimers.json. A change stays pending until a write
// succeeds, and the earliest cells are found without looking at the others. A cell is its file: every spelling that
// names one file names one timer, kept under the spelling that set it first.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "lib/clock.h"
#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan {

struct Core;

class ResetSchedule {
public:
    // Reads the file. A damaged one gives an empty schedule. So does one whose folder is away, which is then never
    // written in this run.
    explicit ResetSchedule(Core& core);

    // At start-up: writes the file if there was no sound one.
    void LoadCellResetTimers();

    std::optional<Timestamp> find(const std::string& cell) const;
    // Under the spellings that the timers are kept by.
    Strings cells() const;
    std::optional<Timestamp> earliest() const;
    // The earliest first.
    Strings dueAt(Timestamp moment) const;

    void set(const std::string& cell, Timestamp due);
    void remove(const std::string& cell);

    bool hasPendingChanges() const { return isPending; }
    void flushSave();
    // The last write, at exit.
    void saveAtExit();
    // For changes that come in crowds: soon after a write, they are left to the next flush.
    void saveUnlessJustSaved();

private:
    Table document() const;

    Core& core;
    struct Timer {
        std::string cell;
        Timestamp due = 0;
    };
    // By the cell's file key.
    std::map<std::string, Timer> cellResetTimers;
    std::set<std::pair<Timestamp, std::string>> byTime;
    bool needsFirstWrite = false;
    bool isBarred = false;
    bool isPending = false;
    Timestamp lastWrite = 0;
};

}  // namespace drelkan
