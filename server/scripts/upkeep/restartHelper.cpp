/*
 * Drives a restart through a chain of one-shot host timers: a wait, a countdown with one tick a
 * second, then a save, the kicks and the stop. The timers call back by name through the entry
 * points that the constructor registers. `abort` breaks the chain at any link, and both a new
 * schedule and a cancellation go through it. The save is also registered for the server's exit,
 * whether or not restarts are enabled.
 */
#include "upkeep/restartHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>

#include "cell/base.h"
#include "core/boundedHost.h"
#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/entryPoints.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "lib/time.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "recordstore/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

// The host finds the callback by this name, so a timer must be created with the same name that the
// constructor registers.
constexpr const char* beginEntryPoint = "DrelkanEmbeddedRestartBegin";
constexpr const char* tickEntryPoint = "DrelkanEmbeddedRestartTick";
constexpr const char* stopEntryPoint = "DrelkanEmbeddedRestartStop";

constexpr int tickMilliseconds = 1000;
// Time for the kicks to reach the clients.
constexpr int stopMilliseconds = 750;

constexpr std::array<std::string_view, 3> cancelWords = {"cancel", "abort", "stop"};

// The state is either the seconds left as digits or "CANCEL".
std::string countdownLine(std::string_view state) {
    return ControlLine("RESTART").text(state).line();
}

void showCountdown(Game& game, std::string_view state) {
    const std::string line = countdownLine(state);
    for (const BasePlayer* player : game.players.allLoggedIn()) game.output.SendMessage(player->pid, line);
}

// Logs a step that answers false or throws, so that the steps after it still run.
void attempt(const Log& log, std::string_view deed, const std::function<bool()>& step) {
    try {
        if (!step()) log.error("[Drelkan Core] failed to {}", deed);
    } catch (const std::exception& error) {
        log.error("[Drelkan Core] failed to {}: {}", deed, error.what());
    }
}

// Reading and saving are separate attempts: if the last state cannot be read, the player is still
// saved with what the record already holds.
void savePlayer(Game& game, BasePlayer& player) {
    attempt(game.log, "read the last state of player " + player.accountName, [&] {
        // As the character's own packets are read: a text that none of them could bring is not kept now either, and
        // the character keeps what it had.
        const BoundedHost::Reading reading(game.packet, player.pid);
        player.SaveStatsDynamic(game.packetReader.GetPlayerPacketTables<StatsDynamicPacket>(player.pid));
        player.SaveCell(game.packetReader.GetPlayerPacketTables<CellChangePacket>(player.pid));
        return true;
    });
    attempt(game.log, "save player " + player.accountName, [&] { return player.SaveToDrive(); });
}

// Each record is saved in an attempt of its own, so one failure costs that record and not those
// after it.
void saveEverything(Game& game) {
    for (BasePlayer* player : game.players.allLoggedIn()) {
        // A character that is still being created has no account to save to.
        if (player->HasAccount()) savePlayer(game, *player);
    }
    for (BaseCell* cell : game.loadedCells.all()) {
        attempt(game.log, "save cell " + cell->description, [&] { return cell->SaveToDrive(); });
    }
    for (BaseRecordStore* store : game.recordStores.all()) {
        attempt(game.log, "save record store " + store->storeTypeName(), [&] { return store->SaveToDrive(); });
    }
    if (game.worldInstance.HasEntry()) {
        attempt(game.log, "save the world", [&] { return game.worldInstance.SaveToDrive(); });
    }
}

void kickPlayers(Game& game) {
    for (const BasePlayer* player : game.players.allLoggedIn()) {
        attempt(game.log, "kick player " + player->accountName, [&] {
            game.vantor.Kick(player->pid);
            return true;
        });
    }
}

// "inf", "nan" or "1e999": whoever typed it meant a delay, not a restart at once.
bool isUnusableNumber(std::string_view word) {
    if (parseNumber(word)) return false;
    // `std::from_chars` accepts no leading plus, so "+inf" would otherwise pass for an ordinary
    // word.
    if (word.starts_with('+')) word.remove_prefix(1);
    double number = 0;
    // The end pointer is compared and not the error code: "1e999" is out of range, yet it is
    // consumed to its end and counts as a number. "now" stops at its first letter and does not.
    return !word.empty() && std::from_chars(word.begin(), word.end(), number).ptr == word.end();
}

}  // namespace

RestartHelper::RestartHelper(Game& game) : game(game) {
    game.customEventHooks.OnServerExit.registerHandler([&game](EventStatus&, const Value&) { saveEverything(game); });
    game.customEventHooks.OnPlayerAuthentified.registerHandler([this](EventStatus& status, Pid pid) {
        // `tick` lowers the number right after showing it, so a player who joins after the 10 was
        // shown gets 9, the number due next. At zero there is nothing left to announce.
        if (status.validDefaultHandler && active && secondsRemaining > 0) {
            this->game.output.SendMessage(pid, countdownLine(std::to_string(secondsRemaining)));
        }
    });

    game.entryPoints.add(beginEntryPoint, [this] {
        // A wait too long for one timer comes back here with a remainder and goes on waiting; the
        // countdown begins when none is left.
        furtherMilliseconds > 0 ? waitForCountdown(furtherMilliseconds) : beginCountdown();
    });
    game.entryPoints.add(tickEntryPoint, [this] { tick(); });
    game.entryPoints.add(stopEntryPoint, [this] { stopServer(); });
}

void RestartHelper::Initialize() {
    // The first call uses up the flag even when restarts are disabled, and then no command is
    // registered.
    if (std::exchange(initialized, true)) return;
    const Config::EmbeddedRestart& settings = game.config.embeddedRestart;
    if (!settings.enabled) {
        game.log.info("[Drelkan Core] embedded restart disabled");
        return;
    }
    Schedule();
    // The command keeps its own copy of the settings, while `Schedule` reads the configuration at
    // each call.
    game.customCommandHooks.registerCommand(
        settings.commandName, [this, settings](Pid pid, const Strings& words) { runCommand(pid, words, settings); });
}

bool RestartHelper::Schedule(std::optional<double> delaySeconds) {
    const Config::EmbeddedRestart& settings = game.config.embeddedRestart;
    const double countdown = time::seconds(settings.countdownSeconds);
    // In milliseconds. An interval of 12 hours with a countdown of 60 seconds gives 43,200,000 -
    // 60,000 = 43,140,000, so the countdown ends when the interval does.
    const double delay = delaySeconds ? time::seconds(*delaySeconds) : time::hours(settings.intervalHours) - countdown;
    // Refused before `abort`, so that a bad request leaves the running schedule alone.
    if (!settings.enabled || !std::isfinite(delay)) return false;

    abort();
    // A negative delay becomes zero, and the countdown begins with the next timer.
    const double wait = std::floor(std::max(0.0, delay));
    waitForCountdown(wait);
    game.log.info("[Drelkan Core] embedded restart scheduled in {:.2f}h", time::toHours(wait + countdown));
    return true;
}

void RestartHelper::Cancel() {
    abort();
    game.log.warn("[Drelkan Core] scheduled restart cancelled");
}

void RestartHelper::runCommand(Pid pid, const Strings& words, const Config::EmbeddedRestart& settings) {
    const auto answer = [&](std::string_view text) {
        game.output.SendMessage(pid, fmt::format("[#FF0000System#FFFFFF]: {}\n", text));
    };
    const std::string argument = words.size() > 1 ? words[1] : "";
    const std::optional<double> typedMinutes = parseNumber(argument);
    const double minutes = std::max(0.0, typedMinutes.value_or(0));

    // A player without a staff rank counts as `Rank::Player`. This test comes first, so the
    // argument has no effect without the rights.
    if (game.players.staffRankOf(pid).value_or(Rank::Player) < settings.requiredRank) {
        answer("Insufficient rights.");
    } else if (tableHelper::containsCaseInsensitiveString(cancelWords, argument)) {
        Cancel();
        // Cancelling by command ends the current wait or countdown and starts the regular interval
        // anew.
        answer(Schedule() ? "Restart cancelled, schedule reset." : "Restart cancelled.");
    } else if (!typedMinutes && !isUnusableNumber(argument)) {
        beginCountdown();
    } else if (typedMinutes && Schedule(minutes * 60 - settings.countdownSeconds)) {
        answer(fmt::format("Restart scheduled in {} min.", formatNumber(minutes)));
    } else {
        answer("Could not schedule the restart.");
    }
}

void RestartHelper::abort() {
    for (std::optional<TimerId>* timer : {&beginTimerId, &tickTimerId, &stopTimerId}) {
        if (*timer) game.vantor.StopTimer(**timer);
        timer->reset();
    }
    // Clients hear of a cancellation only if they have been shown a countdown; a wait ends
    // silently.
    if (std::exchange(active, false)) showCountdown(game, "CANCEL");
    secondsRemaining = 0;
    furtherMilliseconds = 0;
}

TimerId RestartHelper::startTimer(std::string_view entryPoint, int milliseconds) {
    const TimerId timer = game.vantor.CreateTimer(entryPoint, milliseconds);
    game.vantor.StartTimer(timer);
    return timer;
}

void RestartHelper::waitForCountdown(double milliseconds) {
    const int stretch = time::timerDelay(milliseconds);
    // What the host timer cannot take is kept for the begin entry point. If one timer took at most
    // 2,000,000, a wait of 5,000,000 would run as 2,000,000, 2,000,000 and 1,000,000.
    furtherMilliseconds = milliseconds - stretch;
    beginTimerId = startTimer(beginEntryPoint, stretch);
}

void RestartHelper::beginCountdown() {
    // A second start during a countdown is ignored, or two chains of ticks would lower the same
    // number.
    if (std::exchange(active, true)) return;
    secondsRemaining = game.config.embeddedRestart.countdownSeconds;
    game.log.warn("[Drelkan Core] scheduled restart countdown started ({}s)", secondsRemaining);
    tick();
}

// From 3 the clients see 3, 2, 1 and 0, a second apart; the tick that shows 0 goes on to the save.
void RestartHelper::tick() {
    if (!active) return;
    showCountdown(game, std::to_string(secondsRemaining));
    if (secondsRemaining > 0) {
        --secondsRemaining;
        tickTimerId = startTimer(tickEntryPoint, tickMilliseconds);
        return;
    }
    active = false;
    // Saved before the kicks, because `saveEverything` goes through the players who are still
    // logged in.
    saveEverything(game);
    kickPlayers(game);
    stopTimerId = startTimer(stopEntryPoint, stopMilliseconds);
}

void RestartHelper::stopServer() {
    game.log.warn("[Drelkan Core] embedded 12h restart: stopping server for self-relaunch");
    game.vantor.StopServer(game.config.embeddedRestart.exitCode);
}

}  // namespace drelkan
