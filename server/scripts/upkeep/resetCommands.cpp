// The commands and dialogs with which staff control the cell resets. They are written in English, and the dictionaries
// give a Russian reader the Russian.
#include <fmt/format.h>

#include "core/clientText.h"
#include "core/color.h"
#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/output.h"
#include "core/shownBoxes.h"
#include "host/vantor.h"
#include "lib/fileHelper.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "upkeep/resetHelrer.h"

namespace drelkan {
namespace {

// These numbers tell the answers to the two dialogs apart from those to other dialogs in the
// shared OnGUIAction event.
constexpr int upcomingResetsDialog = 44332202;
constexpr int backupDialog = 44332203;
// The button numbers follow the order of the buttons in "Save;Clear;Exit" and of the lines in
// backupBox. All three places must change together.
constexpr int saveButton = 0;
constexpr int deleteButton = 1;
constexpr int exitButton = 2;

// The backup dialog's buttons, about one cell, known by its file.
BoxContent backupBox(std::string_view cell) {
    return {.lines = {"save", "clear", "exit"}, .subject = fileHelper::fileKey(cell)};
}

// Chat lines to one member of staff under one heading.
struct Replies {
    void operator()(std::string_view colour, std::string_view text) const {
        // Every message ends in a line break, so callers pass their text without one.
        output.SendMessage(pid, fmt::format("{}[{}]: {}{}\n", color::Yellow, heading, colour, text));
    }

    Output& output;
    Pid pid;
    std::string_view heading;
};

constexpr std::string_view resetHeading = "Cell Reset";

// What is said of a number of cells.
struct Tally {
    // The number is white and the words have the tally's colour. A count of 1 picks the singular,
    // every other count the plural.
    std::string text(std::size_t count) const {
        return fmt::format("{}{}{} {}", color::White, count, colour, count == 1 ? ofOne : ofMany);
    }

    std::string_view colour;
    std::string_view ofOne;
    std::string_view ofMany;
};

constexpr Tally wereReset{color::Yellow, "cell was reset.", "cells were reset."};
constexpr Tally wereSkipped{color::Error, "cell could not be reset, since players are in it.",
                            "cells could not be reset, since players are in them."};
constexpr Tally werePostponed{color::Yellow, "cell with players: its reset is scheduled automatically.",
                              "cells with players: their reset is scheduled automatically."};

// Always has a first line, which says so when nothing was reset. The line on occupied cells is
// added only if there are some: 3 and 1 give "3 cells were reset." followed by the singular text
// for one occupied cell.
std::string summary(int reset, std::size_t occupied, const Tally& ofOccupied) {
    std::string text =
        reset > 0 ? wereReset.text(reset) : fmt::format("{}No cells are ready to be reset.", color::Error);
    if (occupied > 0) text += "\n" + ofOccupied.text(occupied);
    return text + "\n";
}

std::string colouredTimeLeft(Timestamp seconds, Language language) {
    // A cell whose time has run out and that is still listed gets a request to leave it instead of
    // a time.
    if (seconds <= 0) return fmt::format("{}Leave the cell for it to be reset!", color::Lime);
    constexpr std::pair<Timestamp, std::string_view> urgencies[] = {
        {900, color::Red}, {1700, color::Orange}, {5400, color::Yellow}, {9000, color::Khaki}};
    // The bounds rise, so the first that fits is the tightest. 900 seconds are red, 901 orange,
    // and anything above 9000 finds no bound and turns grey.
    const auto urgency = std::ranges::find_if(urgencies, [&](const auto& each) { return seconds <= each.first; });
    return std::string(urgency == std::end(urgencies) ? color::Grey : urgency->second) +
           ResetHelrer::convertTime(seconds, language);
}

std::string statusLine(std::string_view subject, bool holds, std::string_view yes) {
    return fmt::format("{}  - {}: {}{}\n", color::White, subject, holds ? color::Turquoise : color::Red,
                       holds ? yes : "No");
}

}  // namespace

// What sets the soft and the full reset of the current cell apart. runOnCurrentCell does the rest
// the same way for both.
struct ResetHelrer::CurrentCellTool {
    Outcome (ResetHelrer::*reset)(const std::string& cell);
    std::string_view heading;
    std::string_view announcement;
    std::string_view kindInLog;
};

void ResetHelrer::registerCommands() {
    // Registers one callback under several spellings of a command.
    const auto add = [this](std::initializer_list<std::string_view> spellings,
                            const CustomCommandHooks::Callback& run) {
        for (const std::string_view name : spellings) game.customCommandHooks.registerCommand(name, run);
    };
    // Adapts a tool that needs only the pid to the signature of a command callback, which also
    // hands over the words.
    const auto withoutWords = [this](void (ResetHelrer::*tool)(Pid)) {
        return [this, tool](Pid pid, const Strings&) { (this->*tool)(pid); };
    };
    add({"reset", "RESET"}, std::bind_front(&ResetHelrer::pushForCellReset, this));
    add({"resetthis", "resett"}, std::bind_front(&ResetHelrer::ResetThisCell, this));
    add({"pushresets", "PUSHRESETS"}, withoutWords(&ResetHelrer::resetDueCells));
    add({"resetall", "resetAll", "ResetAll", "RESETALL"}, withoutWords(&ResetHelrer::resetTimedCells));
    add({"resets"}, withoutWords(&ResetHelrer::viewResets));
    add({"savecell"}, withoutWords(&ResetHelrer::saveCell));
    add({"clean"}, withoutWords(&ResetHelrer::cleanCurrentCell));
    add({"clear"}, withoutWords(&ResetHelrer::clearCurrentCell));
    add({"cleanuphomes", "cleanunowned"}, withoutWords(&ResetHelrer::cmdCleanUnowned));

    game.customEventHooks.OnGUIAction.registerHandler(
        [this](EventStatus& status, Pid pid, int dialog, const std::string& answer) {
            // Steps back if another handler has already claimed the event, or if the dialog is not
            // one of the two from here.
            if (!status.validDefaultHandler || (dialog != upcomingResetsDialog && dialog != backupDialog)) return;
            // Claims the answer for both dialogs. The list of upcoming resets needs nothing done,
            // so only the backup dialog goes further.
            status.validDefaultHandler = false;
            if (dialog == backupDialog) answerBackupDialog(pid, answer);
        });
}

bool ResetHelrer::hasRank(Pid pid, Rank rank) const {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    // A player who is not logged in has no rank at all, so true also means that the player exists.
    return player && player->data.settings.staffRank >= rank;
}

bool ResetHelrer::hasRankOrIsTold(Pid pid, Rank rank) const {
    if (hasRank(pid, rank)) return true;
    game.output.SendMessage(pid, fmt::format("{}You do not have access to this command.\n", color::Error));
    return false;
}

void ResetHelrer::pushForCellReset(Pid pid, const Strings& words) {
    // Without the rank this ends silently, unlike the commands that use hasRankOrIsTold.
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    if (words.size() < 2) {
        const Replies reply{game.output, pid, resetHeading};
        return reply(color::White, "Usage: /reset \"Cell name\"");
    }
    // The first word is the command itself. The others are joined again with spaces and lose their
    // quotes, so the words "Seyda and Neen" come out as the cell name Seyda Neen.
    const std::string cell = replaceAll(join(std::span(words).subspan(1), " "), "\"", "");
    doCellReset(pid, cell);
    refreshCellThroughTolv(cell);
}

void ResetHelrer::ResetThisCell(Pid pid, const Strings& words) {
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    const std::string cell = game.vantor.GetCell(pid);
    doCellReset(pid, cell);
    refreshCellThroughTolv(cell);
    refreshTolvMenu(pid, words);
}

bool ResetHelrer::refusesResetByHand(Pid pid, const std::string& cell) const {
    const std::optional<std::string_view> refusal = refusalFor(cell);
    // Tells the player why the cell is refused. The caller only has to stop.
    if (refusal) Replies{game.output, pid, resetHeading}(color::Error, *refusal);
    return refusal.has_value();
}

// Tries three things in order: a refusal ends it, a backup replaces the reset, and only then is
// the cell cleared the standard way.
void ResetHelrer::doCellReset(Pid pid, const std::string& cell) {
    const Replies reply{game.output, pid, resetHeading};
    const std::string shown = ClientText(cell).line();
    if (refusesResetByHand(pid, cell)) return;

    // A restored cell is done at this point. The code below, which takes a cell out of the
    // schedule, is not reached.
    if (resetIfBackedUp(cell)) {
        reply(color::Turquoise, fmt::format("{}{} was restored from its backup.", shown, color::White));
        return refreshCellThroughTolv(cell);
    }
    // If there is a backup here, restoring it has just failed. The player is told, and the
    // standard reset goes ahead.
    if (backups.hasCellBackup(cell)) {
        reply(color::Error, fmt::format("Could not restore the backup of {}. Running the standard reset.", shown));
    }

    // A reset by hand works only for cells in the schedule. This also holds after a failed
    // restore.
    if (!schedule.find(cell)) return reply(color::Error, "This cell is not in the reset table.");
    const Outcome outcome = clearCell(cell, "The cell is already being reset.");
    if (!outcome.ok) return reply(color::Error, outcome.message);
    // The entry goes only after a successful clearing, so a cell that could not be cleared keeps
    // its timer. The schedule is then saved at once.
    schedule.remove(cell);
    schedule.flushSave();
    reply(color::Turquoise,
          fmt::format("{}{} was reset and is no longer in the list of cells to reset.", shown, color::White));
}

void ResetHelrer::pushCellResetsEarly(Pid pid, const Strings& words) {
    resetDueCells(pid);
    // resetDueCells checks the rank for itself but does not report back, so it is tested again
    // before the menu is refreshed.
    if (hasRank(pid, rules.requiredStaffRank)) refreshTolvMenu(pid, words);
}

void ResetHelrer::pushResetAllCells(Pid pid, const Strings& words) {
    resetTimedCells(pid);
    if (hasRank(pid, rules.requiredStaffRank)) refreshTolvMenu(pid, words);
}

// Resets only cells whose time has come. Occupied ones are counted for the message but not
// postponed, which is what resetTimedCells does with them.
void ResetHelrer::resetDueCells(Pid pid) {
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    Triage cells = triage(timedCells());
    // A cell that is due exactly now is not early. An empty result of find would compare as less
    // than any time and so would not be early either.
    const auto isEarly = [this](const std::string& cell) { return schedule.find(cell) > game.clock.now(); };
    std::erase_if(cells.free, isEarly);
    // The occupied cells are filtered too, or the message would also count cells that are not due
    // yet.
    std::erase_if(cells.occupied, isEarly);

    game.output.SendMessage(pid, summary(resetUnoccupiedCells(cells.free), cells.occupied.size(), wereSkipped));
    schedule.flushSave();
}

// Resets every timed cell that is free, however much time it has left, and postpones those with
// players in them.
void ResetHelrer::resetTimedCells(Pid pid) {
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    const Triage cells = triage(timedCells());
    for (const std::string& cell : cells.occupied) {
        postpone(cell);
        game.log.appendInfo("[Drelkan Core] Cell {} is occupied; its reset is rescheduled in {} s.", cell,
                            rules.cellResetTimeCheck);
    }

    game.output.SendMessage(pid, summary(resetUnoccupiedCells(cells.free), cells.occupied.size(), werePostponed));
    // If neither the postponing nor the resets changed the schedule, there is nothing to write and
    // the scheduler can run on as it is.
    if (!schedule.hasPendingChanges()) return;
    schedule.flushSave();
    // The due times have changed, so the scheduler has to be set up again from the new ones.
    restartScheduler();
}

void ResetHelrer::viewResets(Pid pid) {
    if (!hasRankOrIsTold(pid, rules.viewResetsStaffRank)) return;
    // The settings choose between the order of timedCells and that of the schedule. Asking for
    // what is due by the greatest possible time takes in the whole schedule.
    const Strings cells =
        rules.viewResetSortTypeCellName ? timedCells() : schedule.dueAt(std::numeric_limits<Timestamp>::max());
    const Language language = game.localization.GetLanguage(pid);
    Strings items;
    for (const std::string& cell : cells) {
        // Each cell takes two lines of the list. Both sources of cells draw on the schedule, which
        // is why the result of find is used without a test.
        items.push_back(fmt::format("\"{}\"\n{}  - Reset in: {}", ClientText(cell).line(), color::White,
                                    colouredTimeLeft(*schedule.find(cell) - game.clock.now(), language)));
    }
    const std::string header =
        fmt::format("{}Upcoming cell resets\n{}The list holds the cells and the time until their reset.",
                    color::DarkOrange, color::Yellow);
    game.output.ListBox(pid, upcomingResetsDialog, header,
                        items.empty() ? "No cells have upcoming resets." : join(items, "\n"));
}

// Splits a time into days, hours, minutes and seconds and leaves out units that are zero. 93784
// seconds become "1d 2h 3m 4s" and 3600 become "1h". For 0 the text is empty, so callers deal with
// elapsed times beforehand.
std::string ResetHelrer::convertTime(Timestamp seconds, Language language) {
    // A letter after a number is nothing that the translation of a whole text can find, so each language has its own.
    constexpr std::pair<Timestamp, std::string_view> units[] = {{86400, "d"}, {3600, "h"}, {60, "m"}, {1, "s"}};
    // Must have the same order and length as units, since both are read with one index.
    constexpr std::string_view russianUnits[] = {"д", "ч", "м", "с"};
    Strings parts;
    for (std::size_t index = 0; index < std::size(units); ++index) {
        const auto& [length, letter] = units[index];
        const std::string_view shown = language == Language::RU ? russianUnits[index] : letter;
        if (seconds >= length) parts.push_back(fmt::format("{}{}", seconds / length, shown));
        // Only the rest is passed on to the next smaller unit. For a unit that was skipped this
        // changes nothing.
        seconds %= length;
    }
    return join(parts, " ");
}

// Saves nothing by itself. It shows the state of the current cell and a box of buttons, and
// answerBackupDialog acts on the choice.
void ResetHelrer::saveCell(Pid pid) {
    if (!hasRankOrIsTold(pid, rules.requiredStaffRank)) return;
    const std::string cell = game.vantor.GetCell(pid);
    // Remembers which cell the box is about, so that the answer can be checked against it later.
    game.shownBoxes.remember(pid, BoxKind::CellBackup, backupBox(cell));
    std::string timer = "No reset timer";
    if (const std::optional<Timestamp> due = schedule.find(cell)) {
        // convertTime gives no text for 0, so a timer that has run out gets words of its own.
        timer = *due > game.clock.now() ? convertTime(*due - game.clock.now(), game.localization.GetLanguage(pid))
                                        : "Ready to be reset";
    }

    std::string text = fmt::format("{}Cell backup control: {}{}\n\n{}Status:\n", color::DarkOrange, color::White,
                                   ClientText(cell).line(), color::Yellow);
    text += statusLine("House", belongsToHouse(cell), "Yes");
    text += statusLine("Backup", backups.hasCellBackup(cell), "Present");
    // The numbered placeholders let the yellow be used twice, for the timer and for the closing
    // line.
    text += fmt::format("{0}  - Reset timer: {1}{2}\n\n{1}Choose an action:", color::White, color::Yellow, timer);
    game.output.CustomMessageBox(pid, backupDialog, text, "Save;Clear;Exit");
}

void ResetHelrer::answerBackupDialog(Pid pid, std::string_view answer) {
    // The rank is tested again, because it may have changed while the box was open.
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    const std::string cell = game.vantor.GetCell(pid);
    const std::string shown = ClientText(cell).line();
    const Replies reply{game.output, pid, "Cell Backup"};
    // The content is built anew from the cell that the player stands in now. If that is another
    // cell than before, it no longer matches what was remembered.
    const ShownBoxes::Pick pick = game.shownBoxes.take(pid, BoxKind::CellBackup, answer, backupBox(cell));
    // The box named the cell that its staff member stood in then, and no other cell's backup is touched by it.
    if (pick.verdict == ShownBoxes::Verdict::Changed && pick.line != exitButton) {
        return reply(color::Error, "This box was about another cell than " + shown + ", so nothing was done.");
    }
    if (!pick) return;
    if (pick.line == saveButton) {
        if (backups.saveCellBackup(cell)) return reply(color::Turquoise, "The backup of " + shown + " was saved.");
        reply(color::Error, "Could not save the backup of " + shown + ".");
    } else if (pick.line == deleteButton) {
        // Looking for the backup first lets the player hear that there was none, instead of the
        // message for a failed deletion.
        if (!backups.hasCellBackup(cell)) return reply(color::Error, "No backup of " + shown + " was found.");
        if (backups.clearCellBackup(cell)) return reply(color::Turquoise, "The backup of " + shown + " was deleted.");
        reply(color::Error, "Could not delete the backup of " + shown + ".");
    }
}

void ResetHelrer::cleanCurrentCell(Pid pid) {
    runOnCurrentCell(pid, {&ResetHelrer::softResetCell, "Cell Refresh", "Starting a soft refresh of", "soft"});
}

void ResetHelrer::clearCurrentCell(Pid pid) {
    runOnCurrentCell(pid, {&ResetHelrer::fullResetCell, "Cell Clearing", "Starting a full clearing of", "full"});
}

// Runs the reset that the tool names and reports it. A failure is told to the player with the
// reason from the outcome, and only a success is written to this log line.
void ResetHelrer::runOnCurrentCell(Pid pid, const CurrentCellTool& tool) {
    if (!hasRankOrIsTold(pid, rules.requiredStaffRank)) return;
    // The rank test above passes only for a logged-in player, so find has one to give here.
    const BasePlayer& player = *game.players.find(pid);
    const std::string cell = game.vantor.GetCell(pid);
    const Replies reply{game.output, pid, tool.heading};

    reply(color::White, fmt::format("{} {}...", tool.announcement, ClientText(cell).line()));
    // Calls the reset through the member pointer, on this same object.
    const Outcome outcome = (this->*tool.reset)(cell);
    if (!outcome.ok) return reply(color::Error, outcome.message);
    reply(color::Green, outcome.message);
    game.log.appendInfo("[Drelkan Core] Player {} ran a {} reset of cell: {}", player.name, tool.kindInLog,
                        ClientText(cell).line());
}

void ResetHelrer::cmdCleanUnowned(Pid pid) {
    if (!hasRankOrIsTold(pid, rules.requiredStaffRank)) return;
    const Replies reply{game.output, pid, "House Cleanup"};
    reply(color::White, "Cleaning up the empty houses...");

    const auto [cleaned, skipped] = cleanUnownedHouses();
    std::string text = cleaned > 0 ? fmt::format("Cleaned {} empty cells.", cleaned) : "No empty houses to clean up.";
    // The part on skipped cells is added to either text, so it also appears when nothing was
    // cleaned.
    if (skipped > 0) text += fmt::format("{} Skipped {} (players inside).", color::Error, skipped);
    // Green stands for at least one cleaned cell. A run without any is reported in plain white,
    // not as an error.
    reply(cleaned > 0 ? color::Green : color::White, text);
}

}  // namespace drelkan
