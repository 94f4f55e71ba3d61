// Restarts the server on a schedule or at the staff's command, after a countdown on every client, and saves everything
// whenever the server ends, by a crash too.
#pragma once

#include <optional>
#include <string_view>

#include "core/config.h"
#include "host/ids.h"

namespace drelkan {

struct Game;

class RestartHelper {
public:
    explicit RestartHelper(Game& game);
    RestartHelper(const RestartHelper&) = delete;
    RestartHelper& operator=(const RestartHelper&) = delete;

    // Starts the schedule and registers the command, once.
    void Initialize();
    // Replaces the schedule: the countdown begins after the delay or, without one, so that it ends a full interval from
    // now. False, with nothing changed, when restarts are switched off or the delay is endless.
    bool Schedule(std::optional<double> delaySeconds = {});
    // Leaves no schedule.
    void Cancel();

private:
    void runCommand(Pid pid, const Strings& words, const Config::EmbeddedRestart& settings);
    void abort();
    TimerId startTimer(std::string_view entryPoint, int milliseconds);
    void waitForCountdown(double milliseconds);
    void beginCountdown();
    void tick();
    void stopServer();

    Game& game;
    bool initialized = false;
    // A countdown is running.
    bool active = false;
    // The next number that it shows.
    int secondsRemaining = 0;
    // The part of the wait for the countdown that did not fit into one host timer.
    double furtherMilliseconds = 0;
    std::optional<TimerId> beginTimerId;
    std::optional<TimerId> tickTimerId;
    std::optional<TimerId> stopTimerId;
};

}  // namespace drelkan
