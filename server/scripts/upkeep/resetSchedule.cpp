/*
 * Holds the due times in two containers that change together: one finds a cell by its file key,
 * the other is sorted by time. Loading goes through the same `set` as later changes. Changes raise
 * a pending flag, and the flushes write the whole schedule while it is up; a failed write leaves
 * it up for the next attempt. A schedule barred at loading is never written.
 */
#include "upkeep/resetSchedule.h"

#include "core/core.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "lib/codec.h"
#include "lib/fileHelper.h"

namespace drelkan {
namespace {

constexpr const char* timersFile = "custom/cellResetTimers.json";
// In the units of the clock. After a write at 100, `saveUnlessJustSaved` holds back at 109 and
// writes from 110 on.
constexpr Timestamp saveDebounceTime = 10;

}  // namespace

ResetSchedule::ResetSchedule(Core& core) : core(core) {
    const StoreRead<Value> stored = core.jsonInterface.load(timersFile);
    const Value document = stored.hasContent() ? *stored : Value();
    // A damaged file is also unreadable, but it may be replaced, so it goes to the second branch
    // below.
    const bool isOutOfReach = stored.isUnreadable() && !stored.failure().isDamaged;
    if (!document.table() && (isOutOfReach || core.jsonInterface.isHidden(timersFile))) {
        // Not a damaged file but one out of reach: an empty schedule written once its folder is back would replace the
        // real one.
        isBarred = true;
        core.log.appendError(
            "[Drelkan Core] The folder of {} cannot be reached; the reset schedule stays empty and unwritten in this "
            "run.",
            core.jsonInterface.fullPath(timersFile));
        return;
    }
    if (!document.table()) {
        // Set for a missing file as well as a damaged one, so that `LoadCellResetTimers` creates
        // it; only the damaged one earns a warning.
        needsFirstWrite = true;
        if (!core.jsonInterface.exists(timersFile)) return;
        core.log.appendWarn("[Drelkan Core] {} is damaged; a new empty file will be created.",
                            core.jsonInterface.fullPath(timersFile));
        return;
    }
    for (const auto& [cell, due] : *document.table()) {
        // An entry skipped here is gone from the file after the next write, which is built from
        // the timers alone.
        if (!cell.text() || !due.number()) continue;
        // Older files may hold one cell under two spellings: the earlier time stands.
        const Timestamp time = saturate<Timestamp>(*due.number());
        const std::optional<Timestamp> known = find(*cell.text());
        if (!known || time < *known) set(*cell.text(), time);
    }
    // `set` has marked each loaded entry as a change, though the file already holds them.
    isPending = false;
}

void ResetSchedule::LoadCellResetTimers() {
    // A sound file without timers is written again too. The flag must be raised by hand, or
    // `flushSave` would do nothing.
    if (!needsFirstWrite && !cellResetTimers.empty()) return;
    isPending = true;
    flushSave();
}

std::optional<Timestamp> ResetSchedule::find(const std::string& cell) const {
    const auto found = cellResetTimers.find(fileHelper::fileKey(cell));
    return found == cellResetTimers.end() ? std::nullopt : std::optional(found->second.due);
}

std::optional<Timestamp> ResetSchedule::earliest() const {
    return byTime.empty() ? std::nullopt : std::optional(byTime.begin()->first);
}

// A cell due exactly at the moment is included: with timers at 100, 200 and 300, the moment 200
// yields the first two.
Strings ResetSchedule::dueAt(Timestamp moment) const {
    Strings cells;
    for (const auto& [due, cell] : byTime) {
        if (due > moment) break;
        cells.push_back(cell);
    }
    return cells;
}

void ResetSchedule::set(const std::string& cell, Timestamp due) {
    // So that no difference of two times overflows.
    due = std::max<Timestamp>(due, 0);
    const auto [stored, isNew] = cellResetTimers.try_emplace(fileHelper::fileKey(cell), Timer{cell, due});
    // The old pair must go before `due` is overwritten, and under the stored spelling, since
    // `cell` may be spelled otherwise. A pair left behind would make the cell due twice.
    if (!isNew) byTime.erase({stored->second.due, stored->second.cell});
    stored->second.due = due;
    byTime.emplace(due, stored->second.cell);
    isPending = true;
}

void ResetSchedule::remove(const std::string& cell) {
    // The extracted node still holds the time and spelling needed to find the pair in `byTime`.
    const auto entry = cellResetTimers.extract(fileHelper::fileKey(cell));
    if (!entry) return;
    byTime.erase({entry.mapped().due, entry.mapped().cell});
    isPending = true;
}

Table ResetSchedule::document() const {
    Table document;
    for (const auto& [key, timer] : cellResetTimers) document.set(timer.cell, timer.due);
    return document;
}

Strings ResetSchedule::cells() const {
    Strings cells;
    for (const auto& [key, timer] : cellResetTimers) cells.push_back(timer.cell);
    return cells;
}

void ResetSchedule::flushSave() {
    if (!isPending || isBarred) return;
    // Noted before the attempt, so a failed write also holds back `saveUnlessJustSaved`.
    lastWrite = core.clock.now();
    if (!core.jsonInterface.save(timersFile, document())) {
        core.log.appendError("[Drelkan Core] Could not write {}; will try again.",
                             core.jsonInterface.fullPath(timersFile));
        return;
    }
    isPending = false;
    if (std::exchange(needsFirstWrite, false)) {
        core.log.appendInfo("[Drelkan Core] Created {}.", core.jsonInterface.fullPath(timersFile));
    }
}

void ResetSchedule::saveAtExit() {
    if (!isPending || isBarred) return;
    // There is no later flush: what fails joins the backlog, whose last attempt names what is lost.
    if (core.jsonInterface.writeOrKeep(timersFile, codec::encode(document(), JsonLayout::Indented))) isPending = false;
}

void ResetSchedule::saveUnlessJustSaved() {
    if (core.clock.now() - lastWrite >= saveDebounceTime) flushSave();
}

}  // namespace drelkan
