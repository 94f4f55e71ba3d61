// The hooks of the cell resets, the timers of the cells and the scheduler that watches them.
#include "upkeep/resetHelrer.h"

#include <cmath>

#include "cell/base.h"
#include "core/customEventHooks.h"
#include "core/entryPoints.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/time.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "records/playerPackets.h"
#include "world/base.h"

namespace drelkan {
namespace {

// The timer finds its handler by this name, so load() must use the same one for the entry point
// and for CreateTimer.
constexpr const char* schedulerEntryPoint = "GlobalCellResetTimerUpdate";

std::optional<double> delayChosenBy(const Tolv* tolv, const std::string& cell) {
    if (!tolv) return std::nullopt;
    const auto found = tolv->rc_list.find(cell);
    // An infinite or NaN entry counts as no entry, and armTimer() then takes the usual delay.
    return found != tolv->rc_list.end() && std::isfinite(found->second) ? std::optional(found->second) : std::nullopt;
}

}  // namespace

ResetHelrer::ResetHelrer(Game& game, const PrivateCellInstances& privateCellInstances)
    : game(game),
      privateCellInstances(privateCellInstances),
      patternCache([&game](const std::string& line) { game.log.warn("{}", line); }),
      schedule(game) {}

void ResetHelrer::load() {
    // Stays null if the pack is absent or of another type; ask() and cleanUnownedHouses() test for
    // that.
    houseHelper = dynamic_cast<HouseHelper*>(game.modules.prequire(HouseHelper::moduleName));

    // The handlers and entry points below capture this, so the object must outlive every call the
    // game can still make to them.
    CustomEventHooks& hooks = game.customEventHooks;
    hooks.OnServerPostInit.registerHandler([this](EventStatus&) { startUp(); });
    hooks.OnServerExit.registerHandler([this](EventStatus&, const Value&) { schedule.saveAtExit(); });
    hooks.OnPlayerAuthentified.registerHandler([this](EventStatus&, Pid pid) { runStartupScripts(pid); });
    hooks.OnPlayerCellChange.registerHandler(
        [this](EventStatus&, Pid pid, const CellChangePacket& packet, const std::string&) {
            if (game.players.findLoggedIn(pid)) armTimer(packet.location.cell);
        });
    hooks.OnObjectDialogueChoice.registerHandler(
        [this](EventStatus&, Pid pid, const std::string& cell, const ObjectPacket& packet) {
            if (game.players.findLoggedIn(pid)) queueMerchantCell(cell, packet);
        });
    registerCommands();

    game.entryPoints.add("PeriodicUnownedHouseCleanup", [this] { cleanUnownedHouses(); });
    game.entryPoints.add(schedulerEntryPoint, [this] { UpdateResetTimers(); });
    schedulerTimer =
        game.vantor.CreateTimer(schedulerEntryPoint, time::timerDelay(time::seconds(rules.cellResetTimeCheck)));
    game.vantor.StartTimer(*schedulerTimer);
}

void ResetHelrer::UpdateResetTimers() {
    // Comes first so that a merchant's cell whose day has arrived is already among the due cells
    // of this same tick.
    scheduleMerchantCells();
    // With nobody logged in no cell is reset; the due timers stay in the schedule for a later
    // tick.
    if (!game.players.allLoggedIn().empty()) {
        const Triage due = triage(schedule.dueAt(game.clock.now()));
        for (const std::string& cell : due.occupied) postpone(cell);
        resetUnoccupiedCells(due.free);
    }
    schedule.flushSave();
    // Each tick has to set the timer for the next one, so this must be reached on every path.
    restartScheduler();
}

void ResetHelrer::armTimer(const std::string& cell) {
    const BaseCell* loaded = game.loadedCells.find(cell);
    // A running timer is not extended. A cell entered at 1000 with a delay of 3600 is due at 4600,
    // and a second visit at 2000 changes nothing.
    if (!loaded || schedule.find(cell) || !isCellEligibleForReset(cell) || isAliasOfExemptCell(cell)) return;

    const int usualDelay = loaded->isExterior ? rules.exteriorCellResetTime : rules.interiorCellResetTime;
    const double delay = delayChosenBy(tolv(), cell).value_or(usualDelay);
    // The sum is made in floating point because a pack may choose a huge delay; converting a value
    // outside the range of Timestamp directly would be undefined.
    schedule.set(cell, saturate<Timestamp>(static_cast<double>(game.clock.now()) + delay));
    schedule.saveUnlessJustSaved();
    // The new timer may end before the next planned tick: with 300 seconds to go and a delay of
    // 60, the pause must shrink to 60.
    restartScheduler();
}

void ResetHelrer::queueMerchantCell(const std::string& cell, const ObjectPacket& packet) {
    const bool hasBartered = std::ranges::any_of(
        packet.objects, [](const auto& entry) { return entry.second.dialogueChoiceType == DialogueChoice::BARTER; });
    // Houses and the blacklist are not tested yet; triage() does that when the cell is due, and
    // drops its timer if it is exempt.
    if (!hasBartered || isExemptByName(cell) || isAliasOfExemptCell(cell)) return;
    // The first barter fixes the day. With a restock of 1, a barter on day 10 gives day 11, and
    // later ones do not move it while the entry waits.
    merchantCells.try_emplace(cell, std::int64_t{game.worldInstance.data.time.daysPassed} + rules.merchantDayRestock);
}

void ResetHelrer::scheduleMerchantCells() {
    std::erase_if(merchantCells, [this](const auto& entry) {
        const auto& [cell, day] = entry;
        // An occupied cell keeps its entry and is tried again at the next tick, however late that
        // is.
        if (day > game.worldInstance.data.time.daysPassed || isCellOccupied(cell)) return false;
        // Zero replaces a timer that may still be running and puts the cell at the front of the
        // schedule.
        schedule.set(cell, 0);
        return true;
    });
}

Strings ResetHelrer::timedCells() const {
    return schedule.cells();
}

ResetHelrer::Triage ResetHelrer::triage(const Strings& cells) {
    Triage sorted;
    for (const std::string& cell : cells) {
        // Tested again although armTimer() did so, since the rules and the packs' lists can change
        // while a timer runs.
        if (isCellEligibleForReset(cell)) {
            (isCellOccupied(cell) ? sorted.occupied : sorted.free).push_back(cell);
        } else {
            schedule.remove(cell);
        }
    }
    return sorted;
}

void ResetHelrer::postpone(const std::string& cell) {
    schedule.set(cell, game.clock.now() + rules.cellResetTimeCheck);
}

void ResetHelrer::restartScheduler() {
    // Until load() has created the timer there is nothing to restart.
    if (!schedulerTimer) return;
    Timestamp delay = rules.cellResetTimeCheck;
    // The pause ends up between 1 second and cellResetTimeCheck. With 300 as the limit, a cell due
    // in 40 seconds gives 40, one due in 5000 gives 300, and one overdue by 20 gives -20, which is
    // raised to 1.
    if (const std::optional<Timestamp> due = schedule.earliest()) delay = std::min(delay, *due - game.clock.now());
    game.vantor.RestartTimer(*schedulerTimer,
                             time::timerDelay(time::seconds(std::max(static_cast<double>(delay), 1.0))));
}

}  // namespace drelkan
