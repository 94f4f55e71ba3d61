// What every start of the server wipes and runs again.
#include "cell/json.h"
#include "core/config.h"
#include "core/epilogue.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/fileHelper.h"
#include "lib/files.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "upkeep/resetHelrer.h"
#include "world/base.h"

namespace drelkan {

// The order matters: files are deleted before the timers are checked against them, so a cell whose
// file has just gone loses its timer in the same start. A missing pack costs its own features and
// stops nothing else.
void ResetHelrer::startUp() {
    if (!houseHelper) {
        game.log.appendWarn(
            "[Drelkan Core] houseHelper was not found. The server goes on; the additional housing checks are "
            "off.");
    }
    if (!tolv()) {
        game.log.appendWarn(
            "[Drelkan Core] tolv was not found. The Reset Controller integration is off; the basic hourly resets "
            "work.");
    }
    callTolv("LoadRCbl", &Tolv::LoadRCbl);
    callTolv("LoadRC", &Tolv::LoadRC);

    schedule.LoadCellResetTimers();
    if (rules.resetNormalCellsOnRestart) deleteCellFiles();
    wipeWorld();
    removeDeletedCellsFromResetTimers();
}

void ResetHelrer::deleteCellFiles() {
    const std::string folder = game.vantor.GetModDir() + "/cell/";
    // Or a waiting write would bring a file back, or create one that the list lacks.
    game.epilogue.writeAll();
    int deleted = 0;
    const StoreRead<Strings> files = game.files.list(folder);
    // Without a list nothing has been deleted yet, and the start goes on with the old files.
    if (files.isUnreadable()) {
        game.log.appendError("[Drelkan Core] Could not read the cell folder: {}: {}", folder, files.failure().text());
        return;
    }
    for (const std::string& file : files.contentOr({})) {
        // The name up to the first dot: "4, -7.json" gives "4, -7". This first question to
        // `refusalFor` spares the loading of files that are already refused by name.
        const std::string cell = file.substr(0, file.find('.'));
        if (!file.ends_with(".json") || refusalFor(cell)) continue;
        // A file's name has lost the dots and colons of the cell's.
        const StoreRead<Value> stored = game.jsonInterface.load("cell/" + file);
        // A file that cannot be read may belong to a cell that is spared; it stays until it can be.
        if (!stored.hasContent() || refusalFor((*stored)["entry"]["description"].toString())) continue;
        // A cell left among the loaded ones would be saved again when the server ends, and its
        // file would be back.
        game.loadedCells.remove(cell);
        if (game.files.remove(folder + file)) {
            ++deleted;
        } else {
            // One file that cannot be deleted does not keep the loop from the others, and it is
            // not counted.
            game.log.appendError("[Drelkan Core] Could not delete the cell file: {}{}", folder, file);
        }
    }
    // What was remembered about stored files no longer matches the folder. This runs even if
    // nothing was deleted.
    game.loadedCells.storedFiles.forgetAll();
    if (deleted > 0) game.log.appendInfo("[Drelkan Core] Cell files deleted at start: {}", deleted);
}

void ResetHelrer::wipeWorld() {
    WorldRecord& world = game.worldInstance.data;
    if (rules.resetWorldKillCountsOnRestart) {
        std::int64_t kills = 0;
        // Counts become zero but their entries stay, so `LoadKills` still sends each refId, now
        // with 0. Counts of 3, 0 and 4 are logged as 7.
        for (auto& [refId, count] : world.kills) kills += std::exchange(count, 0);
        game.log.appendInfo("[Drelkan Core] Kill counts reset at start: {} kills in all", kills);
    }
    bool isChanged = rules.resetWorldKillCountsOnRestart;
    // Asked before `clientGlobals()` is called, because that call creates the section if it is
    // missing.
    if (rules.resetWorldGlobalsResetOnRestart && game.worldInstance.HasClientGlobals()) {
        ClientGlobals& globals = game.worldInstance.clientGlobals();
        game.log.appendInfo("[Drelkan Core] Client globals reset at start: {}", globals.size());
        globals.clear();
        isChanged = true;
    } else if (rules.resetWorldGlobalsResetOnRestart) {
        game.log.appendWarn("[Drelkan Core] The world has stored no client globals yet, so none were reset at start.");
    }
    // One save covers both resets. A kill reset counts as a change even if every count was zero
    // already.
    if (isChanged) game.worldInstance.QuicksaveToDrive();
}

void ResetHelrer::removeDeletedCellsFromResetTimers() {
    game.log.appendInfo("[Drelkan Core] Checking the cell reset timers against the cell files");
    Strings deleted;
    for (const std::string& cell : timedCells()) {
        // Eligibility is asked first: a house or exempt cell loses its timer but is not handed to
        // `unlinkRecords`, even if its file is missing too. That step is for cells whose file is
        // gone.
        if (!isCellEligibleForReset(cell)) {
            game.log.appendInfo("Removing the timer of \"{}\": a house or an exemption.", cell);
            schedule.remove(cell);
        } else if (!JsonCell::findStoredFile(game, cell)) {
            game.log.appendInfo("Removing the timer of \"{}\": the cell file does not exist.",
                                fileHelper::fixFilename(cell));
            schedule.remove(cell);
            deleted.push_back(cell);
        }
    }
    unlinkRecords(deleted);
    // The removals above only mark the schedule as changed; this writes them together.
    schedule.flushSave();
}

void ResetHelrer::runStartupScripts(Pid pid) {
    // The scripts are console commands and need a logged-in player to run on, so the first
    // suitable call does the work and the flag turns later ones away. An attempt without such a
    // player leaves the flag down, and a later call can still succeed.
    if (!rules.runStartupCommandsAutomatically || hasRunStartupScripts || !game.players.findLoggedIn(pid)) return;
    for (const std::string& scriptId : game.config.worldStartupScripts) {
        game.logicHandler.RunConsoleCommandOnPlayer(pid, "startscript " + scriptId);
    }
    game.worldInstance.coreVariables.hasRunStartupScripts = true;
    hasRunStartupScripts = true;
}

}  // namespace drelkan
