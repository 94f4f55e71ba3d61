// Lets the world grow back. A cell gets a timer when it is first entered; when that is due and nobody is there, its
// stored state is thrown away or its backup restored. Every start also wipes the world's kill counts and globals.
// Custom scripts reach it as `game.modules.feature<PeriodicCellResets>()`.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lib/searchPattern.h"
#include "records/rank.h"
#include "upkeep/cellBackups.h"
#include "upkeep/resetPacks.h"
#include "upkeep/resetSchedule.h"

namespace drelkan {

class PrivateCellInstances;
enum class Language;
struct ObjectPacket;

class ResetHelrer {
public:
    // Not settings: only a custom script changes them. Times are in seconds.
    struct Rules {
        // The longest pause of the scheduler, and the wait of a due cell that could not be reset.
        int cellResetTimeCheck = 300;
        int exteriorCellResetTime = 3600;
        int interiorCellResetTime = 3600;
        // Game days from a barter to the reset of the merchant's cell.
        int merchantDayRestock = 1;
        Rank requiredStaffRank = Rank::Moderator;
        Rank viewResetsStaffRank = Rank::Admin;
        // Otherwise by the time that is left.
        bool viewResetSortTypeCellName = true;
        bool resetExteriorCellsOnly = false;
        bool resetNormalCellsOnRestart = false;
        bool resetWorldKillCountsOnRestart = true;
        bool resetWorldGlobalsResetOnRestart = true;
        bool unlinkCustomRecordsOnReset = true;
        bool runStartupCommandsAutomatically = true;
    };

    struct Outcome {
        bool ok = false;
        // For staff, in Russian.
        std::string_view message;
    };

    struct HouseCleanup {
        int cleaned = 0;
        // Because players are inside.
        int skipped = 0;
    };

    // Custom scripts can use it from here on.
    ResetHelrer(Game& game, const PrivateCellInstances& privateCellInstances);
    ResetHelrer(const ResetHelrer&) = delete;
    ResetHelrer& operator=(const ResetHelrer&) = delete;

    // Takes the last place in the events' chains, registers the commands and starts the scheduler.
    void load();

    bool isProtectedPrivateInstance(const std::string& cell) const;
    bool isPrivateCaiusInstance(const std::string& cell) const;
    // The logged-in players who have the cell loaded or stand in it.
    int getCellOccupantCount(const std::string& cell) const;
    bool isCellOccupied(const std::string& cell) const { return getCellOccupantCount(cell) > 0; }
    // Whether no command may reset the cell by hand. If so, the player has been told why, as /reset tells it.
    bool refusesResetByHand(Pid pid, const std::string& cell) const;
    // The same refusal in English, as a staff command answers, for the translator to give each reader in their own
    // language; none when the cell may be reset by hand.
    std::optional<std::string_view> commandRefusalFor(const std::string& cell) const;

    // One tick of the scheduler.
    void UpdateResetTimers();

    // No reset touches a private copy that is never reset, and only `ResetHome` touches a house.

    // Unless a backup is restored, these two leave the cell's timer running.
    void ResetCell(const std::string& cell);
    // Answers whether the house was reset.
    bool ResetHome(const std::string& cell);
    // These two move the players out of the cell and back. The soft one removes only creatures and NPCs.
    Outcome softResetCell(const std::string& cell);
    Outcome fullResetCell(const std::string& cell);
    // Resets the houses of `hData` that have no owner.
    HouseCleanup cleanUnownedHouses();

    // The staff tools. Each tests the player's rank itself.

    void ResetThisCell(Pid pid, const Strings& words);
    // These two do what their commands do, and then refresh the reset controller's menu.
    void pushCellResetsEarly(Pid pid, const Strings& words);
    void pushResetAllCells(Pid pid, const Strings& words);
    void viewResets(Pid pid);
    void saveCell(Pid pid);
    void cleanCurrentCell(Pid pid);
    void clearCurrentCell(Pid pid);
    void resetCurrentCell(Pid pid) { clearCurrentCell(pid); }
    // "1d 5m", or "1д 5м" for a Russian reader.
    static std::string convertTime(Timestamp seconds, Language language);

    Rules rules;
    // For a housing pack to fill.
    struct {
        std::map<std::string, HouseCellData> cells;
    } hData;
    Strings exemptCellNamesExact = {"Sixth House, Lair", "Ebonheart, Logus Manor", "Test Cell"};
    // Search patterns, as in the settings.
    Strings exemptCellNamesLike;

private:
    struct Triage {
        Strings free;
        Strings occupied;
    };
    struct CurrentCellTool;

    // Exemptions and the script packs.
    bool isExemptByName(const std::string& cell) const;
    bool isCellEligibleForReset(const std::string& cell) const;
    bool isAliasOfExemptCell(const std::string& cell) const;
    bool belongsToHouse(const std::string& cell) const;
    bool isHouseCell(const std::string& cell) const;
    // Why the cell may not be reset by hand.
    std::optional<std::string_view> refusalFor(const std::string& cell) const;
    Tolv* tolv() const;
    void callTolv(std::string_view member, const std::function<void(Tolv&)>& call) const;
    void refreshCellThroughTolv(const std::string& cell) const;
    void refreshTolvMenu(Pid pid, const Strings& words) const;

    // The schedule.
    void armTimer(const std::string& cell);
    void queueMerchantCell(const std::string& cell, const ObjectPacket& packet);
    void scheduleMerchantCells();
    Strings timedCells() const;
    // The cells that have become exempt lose their timers and are in neither list.
    Triage triage(const Strings& cells);
    void postpone(const std::string& cell);
    void restartScheduler();

    // Resets.
    // Answers how many were reset; the others are postponed.
    int resetUnoccupiedCells(const Strings& cells);
    bool resetIfBackedUp(const std::string& cell);
    Outcome clearCell(const std::string& cell, std::string_view whenBusy);
    void unlinkRecords(const Strings& cells);
    void cleanIfUnowned(const std::string& cell, const std::string& house, HouseCleanup& tally);

    // Staff.
    void registerCommands();
    bool hasRank(Pid pid, Rank rank) const;
    bool hasRankOrIsTold(Pid pid, Rank rank) const;
    void pushForCellReset(Pid pid, const Strings& words);
    void doCellReset(Pid pid, const std::string& cell);
    void resetDueCells(Pid pid);
    void resetTimedCells(Pid pid);
    void answerBackupDialog(Pid pid, std::string_view answer);
    void runOnCurrentCell(Pid pid, const CurrentCellTool& tool);
    void cmdCleanUnowned(Pid pid);

    // Start-up.
    void startUp();
    void deleteCellFiles();
    void wipeWorld();
    void removeDeletedCellsFromResetTimers();
    void runStartupScripts(Pid pid);

    Game& game;
    const PrivateCellInstances& privateCellInstances;
    HouseHelper* houseHelper = nullptr;
    PatternCache patternCache;
    ResetSchedule schedule;
    CellBackups backups{game};
    std::optional<TimerId> schedulerTimer;
    // The world's day from which each is due.
    std::map<std::string, std::int64_t> merchantCells;
    bool hasRunStartupScripts = false;
};

using PeriodicCellResets = ResetHelrer;

}  // namespace drelkan
