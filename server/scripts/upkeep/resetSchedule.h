// When each cell is due for its reset, kept in custom/cellResetTimers.json. A change stays pending until a write
// succeeds, and the earliest cells are found without looking at the others.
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
    const std::map<std::string, Timestamp>& all() const { return cellResetTimers; }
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
    std::map<std::string, Timestamp> cellResetTimers;
    std::set<std::pair<Timestamp, std::string>> byTime;
    bool needsFirstWrite = false;
    bool isBarred = false;
    bool isPending = false;
    Timestamp lastWrite = 0;
};

}  // namespace drelkan
