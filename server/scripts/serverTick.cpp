/*
 * Runs the server's periodic work from one timer. start registers the handler and arms the timer;
 * UpdateTime then does each job in turn, and the jobs that are not due on every tick count down by
 * themselves.
 */
#include "serverTick.h"

#include "cell/base.h"
#include "commands/confiscation.h"
#include "lib/clock.h"
#include "serverModules.h"

namespace drelkan {
namespace {

constexpr int tickMilliseconds = 1000;
constexpr int ticksBetweenRetries = 5;

}  // namespace

void ServerTick::start() {
    // The handler's name must be the one that the timer is created with.
    server.entryPoints.add("UpdateTime", [this] { UpdateTime(); });
    updateTimerId = server.vantor.CreateTimer("UpdateTime", tickMilliseconds);
    server.vantor.StartTimer(updateTimerId);
}

void ServerTick::UpdateTime() {
    pollSettings();
    sweepStrayActors();
    lapseContainerQuestions();
    lapseConfiscations(server.game);
    retryFailedWrites();
    server.worldInstance->advanceClock();
    // Armed again only after the work, so the time that the work takes is added to the interval.
    server.vantor.RestartTimer(updateTimerId, tickMilliseconds);
}

void ServerTick::pollSettings() {
    if (--settingsCountdown > 0) return;
    settingsCountdown = server.config.rawConfigReloadInterval;
    if (server.configHotReload.Check()) applyLiveSettings(server);
}

void ServerTick::sweepStrayActors() {
    if (!server.config.rememberActorHomes || --strayActorCountdown > 0) return;
    strayActorCountdown = server.config.actorHomeReturnInterval;
    if (!server.players.empty()) server.logicHandler.ReturnStrayActorsHome();
}

void ServerTick::lapseContainerQuestions() {
    for (BaseCell* cell : server.loadedCells.all()) {
        if (!cell->containersAsked.empty()) cell->lapseQuestions();
    }
}

void ServerTick::retryFailedWrites() {
    // With 5 ticks between retries, the work runs on ticks 1, 6, 11 and so on.
    if (--retryCountdown > 0) return;
    retryCountdown = ticksBetweenRetries;
    server.backlog.retry();
}

}  // namespace drelkan
