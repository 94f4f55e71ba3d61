// What one stored record may hold in sum, in bytes of its compact form. Every change that a client's packet makes is
// admitted beforehand, against the record's size at its last write or measure and what was admitted since, so that a
// change past the budget is refused before anything of it is kept or passed on. The record is measured only when that
// estimate passes the budget, and a change is refused only by a measure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/packetBounds.h"

namespace drelkan {

struct Core;

class FileBudget {
public:
    // `measure` answers the record's size as it would be written now; it is asked only when the estimate would pass
    // the budget, so that a record that shrank since its last write is not refused for its old size.
    using Measure = std::function<std::size_t()>;

    FileBudget(Core& core, Bound budget, std::string name, Measure measure)
        : core(core), budget(budget), name(std::move(name)), measure(std::move(measure)) {}

    // Whether a change of at most `adding` bytes keeps the record within its budget; the change then counts until the
    // next write. Otherwise warns, naming `sender`, and the change is to be refused whole.
    bool admits(std::string_view sender, std::size_t adding);
    // The change that the packet being read may make: at most what the packet gives (core/boundedHost.h). What it
    // gave is counted once, however many of its parts ask.
    bool admitsPacket(std::string_view sender);
    // The record was written or measured at this size.
    void held(std::size_t bytes) {
        heldBytes = bytes;
        admittedBytes = 0;
        isKnown = true;
    }
    // The record was read, or changed by other means: its size is measured at the first change that asks.
    void forget() { isKnown = false; }

private:
    Core& core;
    Bound budget;
    std::string name;
    Measure measure;
    // Unknown until the first write or measure: a record that was read at a start may be close to its budget.
    bool isKnown = false;
    std::size_t heldBytes = 0;
    std::size_t admittedBytes = 0;
    std::uint64_t lastReading = 0;
    std::size_t lastCounted = 0;
};

}  // namespace drelkan
