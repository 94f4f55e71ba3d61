/*
 * Keeps, per region name, who is there, which client reports the weather and what weather was last
 * reported, and passes that weather on to clients. Everything lives in `storedRegions`, where only
 * adding a visitor or setting an authority creates an entry; the other methods leave an unknown
 * region unknown. Weather comes in through `SaveRegionWeather`, which copies it from the host, and
 * goes out through `LoadRegionWeather`, which a client can only be served from once something has
 * been saved.
 */
#include "core/log.h"
#include "host/vantor.h"
#include "lib/finite.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "world/base.h"

namespace drelkan {

namespace {

// Looks up without inserting, as `operator[]` would. The deduced map type carries its constness
// over to the result, so const methods get a pointer to a const region.
auto* findRegion(auto& regions, const std::string& regionName) {
    const auto found = regions.find(regionName);
    return found == regions.end() ? nullptr : &found->second;
}

}  // namespace

int BaseWorld::GetRegionVisitorCount(const std::string& regionName) const {
    const Region* region = findRegion(storedRegions, regionName);
    return region ? static_cast<int>(region->visitors.size()) : 0;
}

void BaseWorld::AddRegionVisitor(Pid pid, const std::string& regionName) {
    tableHelper::insertValueIfMissing(storedRegions[regionName].visitors, pid);
}

// Leaving also cancels a pending forced update, so the pid is not still marked if it comes back.
void BaseWorld::RemoveRegionVisitor(Pid pid, const std::string& regionName) {
    if (Region* region = findRegion(storedRegions, regionName)) std::erase(region->visitors, pid);
    RemoveForcedWeatherUpdatePid(pid, regionName);
}

// Has no effect until the region has an entry, so the visitor has to be added first.
void BaseWorld::AddForcedWeatherUpdatePid(Pid pid, const std::string& regionName) {
    if (Region* region = findRegion(storedRegions, regionName)) {
        tableHelper::insertValueIfMissing(region->forcedWeatherUpdatePids, pid);
    }
}

void BaseWorld::RemoveForcedWeatherUpdatePid(Pid pid, const std::string& regionName) {
    if (Region* region = findRegion(storedRegions, regionName)) std::erase(region->forcedWeatherUpdatePids, pid);
}

bool BaseWorld::IsForcedWeatherUpdatePid(Pid pid, const std::string& regionName) const {
    const Region* region = findRegion(storedRegions, regionName);
    return region && tableHelper::containsValue(region->forcedWeatherUpdatePids, pid);
}

std::optional<Pid> BaseWorld::GetRegionAuthority(const std::string& regionName) const {
    const Region* region = findRegion(storedRegions, regionName);
    return region ? region->authority : std::nullopt;
}

void BaseWorld::SetRegionAuthority(Pid pid, const std::string& regionName) {
    storedRegions[regionName].authority = pid;
    game.log.info("Authority of region {} is now {}", regionName, game.logicHandler.GetChatName(pid));
    // The host is told the region before the send, which itself names only the player.
    game.vantor.SetAuthorityRegion(regionName);
    game.vantor.SendWorldRegionAuthority(pid);
}

void BaseWorld::LoadRegionWeather(const std::string& regionName, Pid pid, bool forEveryone, bool forceState) {
    const Region* region = findRegion(storedRegions, regionName);
    if (!region || !region->weather) {
        game.log.info("Could not load weather in region {} for {} because we have no weather information for it",
                      regionName, game.logicHandler.GetChatName(pid));
        return;
    }
    Vantor& vantor = game.vantor;
    vantor.SetWeatherRegion(regionName);
    vantor.SetWeatherCurrent(region->weather->currentWeather);
    vantor.SetWeatherNext(region->weather->nextWeather);
    vantor.SetWeatherQueued(region->weather->queuedWeather);
    vantor.SetWeatherTransitionFactor(region->weather->transitionFactor);
    vantor.SetWeatherForceState(forceState);
    vantor.SendWorldWeather(pid, forEveryone, false);
}

void BaseWorld::LoadWeather(Pid pid, bool forEveryone, bool forceState) {
    for (const auto& [regionName, region] : storedRegions) {
        // Regions without weather are skipped here, which also avoids a log line for each: with
        // three regions, two of them with weather, two packets go out.
        if (region.weather) LoadRegionWeather(regionName, pid, forEveryone, forceState);
    }
}

void BaseWorld::SaveRegionWeather(const std::string& regionName) {
    Region* region = findRegion(storedRegions, regionName);
    if (!region) return;
    Vantor& vantor = game.vantor;
    // Replaces all four values together. The factor is a floating-point number from the host, so
    // it is checked for being finite before it is kept and sent on.
    region->weather = {vantor.GetWeatherCurrent(), vantor.GetWeatherNext(), vantor.GetWeatherQueued(),
                       finiteOr(vantor.GetWeatherTransitionFactor())};
}

}  // namespace drelkan
