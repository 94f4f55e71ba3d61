// Every kind of cell reset: by timer, plain, of a house, soft and full.
#include <fmt/format.h>

#include <utility>

#include "cell/base.h"
#include "core/clientText.h"
#include "core/color.h"
#include "core/controlLine.h"
#include "core/log.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "player/base.h"
#include "upkeep/cellUnderReset.h"
#include "upkeep/resetHelrer.h"

namespace drelkan {
namespace {

using Outcome = ResetHelrer::Outcome;

constexpr std::string_view evacuationCell = "-2, -9";
constexpr std::string_view alreadyResetting = "The cell is already in the middle of a reset.";

// Holds the cell through a CellUnderReset for the length of one step. The message stays empty on
// success, so callers that report to staff supply their own.
Outcome perform(Game& game, const std::string& cell, bool (CellUnderReset::*step)(),
                std::string_view whenBusy = alreadyResetting) {
    CellUnderReset reset(game, cell);
    if (!reset) return {false, reset.isBusy() ? whenBusy : "Could not load the cell."};
    if (!(reset.*step)()) return {false, "Could not clear the data of the cell."};
    return {true};
}

// The players who stand in a cell wait elsewhere until the reset is done, which makes their clients load it afresh.
// They are back before the reset reports anything; the end of the scope brings back those that an error left out.
class Evacuation {
public:
    Evacuation(Game& game, const std::string& cell) : game(game), cell(cell) {
        const BaseCell* loaded = game.loadedCells.find(cell);
        if (!loaded) return;
        // Loops over a copy, because moving a player out may change the cell's own list of
        // visitors.
        for (const Pid pid : std::vector(loaded->visitors)) {
            const BasePlayer* player = game.players.findLoggedIn(pid);
            // A visitor may merely have the cell loaded while standing in another one; only those
            // who stand in it are moved.
            if (!player || game.vantor.GetCell(pid) != cell) continue;
            game.log.appendInfo("Moving player {} ({}) out of cell {}", player->name, pid, cell);
            evacuees.push_back(pid);
            player->Message(
                fmt::format("{}Cell {} is being reset. Please wait...\n", color::Yellow, ClientText(cell).line()));
            move(pid, evacuationCell);
        }
        game.log.appendInfo("Players moved out: {}", evacuees.size());
    }
    Evacuation(const Evacuation&) = delete;
    Evacuation& operator=(const Evacuation&) = delete;

    ~Evacuation() { returnPlayers(); }

    void returnPlayers() {
        // Taking the list empties it, so when the destructor runs after an explicit call nobody is
        // moved twice. Players who have logged out in the meantime are passed over.
        for (const Pid pid : std::exchange(evacuees, {})) {
            const BasePlayer* player = game.players.findLoggedIn(pid);
            if (!player) continue;
            game.log.appendInfo("Bringing player {} ({}) back into {}", player->name, pid, cell);
            move(pid, cell);
        }
    }

private:
    void move(Pid pid, std::string_view destination) {
        game.vantor.SetCell(pid, destination);
        game.vantor.SendCell(pid);
    }

    Game& game;
    // A copy of its own, since the name is needed again when the scope ends.
    std::string cell;
    std::vector<Pid> evacuees;
};

}  // namespace

int ResetHelrer::resetUnoccupiedCells(const Strings& cells) {
    Strings done;
    // Holds only the cells that were cleared. Those restored from a backup go into done alone, so
    // their custom records are not unlinked.
    Strings emptied;
    const auto reset = [&](const std::string& cell) {
        // A backup that cannot be restored is no failure yet: the cell is then cleared like one
        // without a backup.
        if (backups.hasCellBackup(cell) && backups.restoreCellFromBackup(cell)) return true;
        if (!perform(game, cell, &CellUnderReset::clear).ok) return false;
        // Done after perform() has returned, when its CellUnderReset no longer exists.
        game.loadedCells.remove(cell);
        emptied.push_back(cell);
        return true;
    };

    for (const std::string& cell : cells) {
        // Stands unless the reset succeeds.
        postpone(cell);
        // Caught cell by cell, so that one error does not keep the rest from being reset. The
        // failed cell keeps its postponed time.
        try {
            if (!reset(cell)) continue;
            schedule.remove(cell);
            done.push_back(cell);
        } catch (const std::exception& error) {
            game.log.error("[Drelkan Core] {}: {}", cell, error.what());
        }
    }
    // One pass for all cleared cells, made before the controller is asked to load them again.
    unlinkRecords(emptied);
    for (const std::string& cell : done) refreshCellThroughTolv(cell);
    return static_cast<int>(done.size());
}

// False means that nothing was restored, whether the backup is missing or failed, and the caller
// goes on to its ordinary reset. The timer is removed only after success.
bool ResetHelrer::resetIfBackedUp(const std::string& cell) {
    if (!backups.hasCellBackup(cell) || !backups.restoreCellFromBackup(cell)) return false;
    schedule.remove(cell);
    schedule.flushSave();
    return true;
}

Outcome ResetHelrer::clearCell(const std::string& cell, std::string_view whenBusy) {
    const Outcome outcome = perform(game, cell, &CellUnderReset::clearLazily, whenBusy);
    // A cell that could not be cleared still holds its data, so its records must stay linked.
    if (outcome.ok) unlinkRecords({cell});
    return outcome;
}

void ResetHelrer::unlinkRecords(const Strings& cells) {
    if (rules.unlinkCustomRecordsOnReset) removeCustomRecordsFromResetCells(game, cells);
}

void ResetHelrer::ResetCell(const std::string& cell) {
    // There is no return value, so a refusal here, like a failed clearing below, passes without a
    // report.
    if (refusalFor(cell)) return;
    if (resetIfBackedUp(cell)) {
        refreshCellThroughTolv(cell);
    } else {
        perform(game, cell, &CellUnderReset::clearLazily);
    }
}

bool ResetHelrer::ResetHome(const std::string& cell) {
    const Log& log = game.log;
    // Only private instances are turned away. refusalFor() cannot be used here, as it would refuse
    // the very houses this method is for.
    if (isProtectedPrivateInstance(cell)) {
        log.appendInfo("[Drelkan Core] Skipping a protected private instance: {}", cell);
        return false;
    }
    log.appendInfo("[Drelkan Core] Starting the reset of cell: {}", cell);
    // resetIfBackedUp() makes this test too, but its false does not tell a missing backup from a
    // failed one, and the log should.
    if (backups.hasCellBackup(cell)) {
        log.appendInfo("[Drelkan Core] Found a backup of cell: {}", cell);
        if (resetIfBackedUp(cell)) {
            log.appendInfo("[Drelkan Core] Cell {} was restored from its backup.", cell);
            return true;
        }
        log.appendError("[Drelkan Core] Could not restore the backup of cell: {}. Running the standard reset.", cell);
    } else {
        log.appendInfo("[Drelkan Core] No backup of cell {} was found. Running the standard reset.", cell);
    }

    const Outcome outcome = clearCell(cell, alreadyResetting);
    if (outcome.ok) {
        log.appendInfo("[Drelkan Core] Finished the reset of cell {}", cell);
    } else {
        log.appendError("[Drelkan Core] Error while resetting {}: {}", cell, outcome.message);
    }
    return outcome.ok;
}

Outcome ResetHelrer::softResetCell(const std::string& cell) {
    // Comes before the evacuation, so nobody is moved for a reset that will not take place.
    if (const auto refusal = refusalFor(cell)) return {false, *refusal};
    Evacuation evacuation(game, cell);
    const Outcome outcome = perform(game, cell, &CellUnderReset::removeActors);
    // Called on failure as well, before the outcome is looked at, so the players return either
    // way.
    evacuation.returnPlayers();
    if (!outcome.ok) return outcome;
    game.log.appendInfo("Soft reset of cell {} finished.", cell);
    return {true, "The cell was refreshed."};
}

Outcome ResetHelrer::fullResetCell(const std::string& cell) {
    if (const auto refusal = refusalFor(cell)) return {false, *refusal};
    Evacuation evacuation(game, cell);
    // Stays false when a backup exists but cannot be restored, and the cell is then cleared
    // instead.
    const bool isRestored = backups.hasCellBackup(cell) && backups.restoreCellFromBackup(cell);
    const Outcome outcome = isRestored ? Outcome{true} : perform(game, cell, &CellUnderReset::clear);
    // Restored data may still use its custom records, so they are unlinked only after a clearing,
    // and before the players come back.
    if (outcome.ok && !isRestored) unlinkRecords({cell});
    evacuation.returnPlayers();
    if (!outcome.ok) return outcome;
    // Reached only after success; a cell whose reset failed keeps its timer and comes up again by
    // itself.
    schedule.remove(cell);
    schedule.flushSave();
    if (isRestored) return {true, "The cell was restored from its backup."};
    game.log.appendInfo("Full reset of cell {} finished.", cell);
    return {true, "The cell was cleared and reset completely."};
}

ResetHelrer::HouseCleanup ResetHelrer::cleanUnownedHouses() {
    HouseCleanup tally;
    if (!houseHelper || !houseHelper->knowsOwners()) {
        game.log.appendWarn("[Drelkan Core] houseHelper is absent or has no owner API; the house cleanup was skipped.");
        return tally;
    }
    // The housing pack may change the list while it answers.
    const auto cells = hData.cells;
    for (const auto& [cell, data] : cells) {
        try {
            // Entries without a house are passed over and appear in neither count.
            if (data.house) cleanIfUnowned(cell, *data.house, tally);
        } catch (const std::exception& error) {
            // A house whose owner could not be looked up may well have one.
            game.log.appendError("[Drelkan Core] Error while resetting {}: {}", cell, error.what());
        }
    }
    game.log.appendInfo("[Drelkan Core] Done: {} cells cleaned, {} skipped (occupied).", tally.cleaned, tally.skipped);
    return tally;
}

void ResetHelrer::cleanIfUnowned(const std::string& cell, const std::string& house, HouseCleanup& tally) {
    // The caller has made sure that houseHelper is not null. If this lookup throws, the error goes
    // up to the caller's loop and the house is left as it is.
    if (houseHelper->GetHouseOwnerName(house)) return;
    if (isCellOccupied(cell)) {
        ++tally.skipped;
        game.log.appendWarn("[Drelkan Core] Skipping {}: the cell is loaded (players inside).", cell);
        return;
    }
    game.log.appendInfo("[Drelkan Core] Resetting an empty house: {} ({})", house, cell);
    // A failed reset counts neither as cleaned nor as skipped. Of three houses without owners, one
    // occupied, one failing and one reset, the tally is 1 cleaned and 1 skipped.
    if (ResetHome(cell)) ++tally.cleaned;
}

}  // namespace drelkan
