#include "serverTick.h"

#include "serverModules.h"

namespace drelkan {
namespace {

constexpr int tickMilliseconds = 1000;

}  // namespace

void ServerTick::start() {
    server.entryPoints.add("UpdateTime", [this] { UpdateTime(); });
    updateTimerId = server.vantor.CreateTimer("UpdateTime", tickMilliseconds);
    server.vantor.StartTimer(updateTimerId);
}

void ServerTick::UpdateTime() {
    pollSettings();
    server.vantor.RestartTimer(updateTimerId, tickMilliseconds);
}

void ServerTick::pollSettings() {
    if (--settingsCountdown > 0) return;
    settingsCountdown = server.config.rawConfigReloadInterval;
    if (server.configHotReload.Check()) applyLiveSettings(server);
}

}  // namespace drelkan
