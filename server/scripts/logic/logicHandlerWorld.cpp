// The start of the world, and the regions with their weather authorities.
#include <algorithm>

#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "host/exitCode.h"
#include "host/vantor.h"
#include "lib/clock.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/storage.h"
#include "world/base.h"

namespace drelkan {

namespace {

// A region that nobody visits is worth keeping only for its weather, and only while it is among the few left last.
void forgetUnvisitedRegion(Game& game, std::map<std::string, Region>::iterator left) {
    auto& regions = game.worldInstance.storedRegions;
    if (!left->second.weather) {
        regions.erase(left);
        return;
    }
    left->second.leftAt = static_cast<double>(game.clock.now());
    const auto isUnvisited = [](const auto& entry) { return entry.second.visitors.empty(); };
    const std::size_t unvisited = std::ranges::count_if(regions, isUnvisited);
    const std::size_t most = PacketBounds(game.config, game.log).most(Bound::UnvisitedRegions);
    if (unvisited <= most) return;
    auto oldest = regions.end();
    for (auto entry = regions.begin(); entry != regions.end(); ++entry) {
        if (isUnvisited(*entry) && (oldest == regions.end() || entry->second.leftAt < oldest->second.leftAt)) {
            oldest = entry;
        }
    }
    game.log.warn(
        "[Drelkan Core] Forgot the weather of region {}, which nobody has visited longest, to keep no more "
        "than {} ({})",
        oldest->first, PacketBounds(game.config, game.log).key(Bound::UnvisitedRegions), most);
    regions.erase(oldest);
}

}  // namespace

bool LogicHandler::InitializeWorld() {
    BaseWorld& world = game.worldInstance;
    world.data.time = game.config.defaultTimeTable;
    const bool isStored = world.HasEntry();
    // A new world names no owner yet, and says so, so that a world that has lost the name is told from it.
    if (!isStored) world.data.customVariables.set(BaseWorld::ownerKey, "");
    if (!(isStored ? world.LoadFromDrive() : world.CreateEntry())) return false;
    // A world on the disk tells a data folder that was set up before: one of its folders that is gone was taken away
    // (a mount not up yet, a folder moved aside), and its records are not to be made anew.
    if (const std::optional<std::string> folder = game.storage.missingFolder(); isStored && folder) {
        game.log.error("{} is missing from a data folder that has been set up before!",
                       game.jsonInterface.fullPath(*folder));
        game.log.appendError("- Check that it is mounted or restore it; nothing was written");
        game.vantor.StopServer(exitCode::unusableData);
        return false;
    }

    if (isStored || world.GetCurrentMpNum() != 0) game.vantor.SetCurrentMpNum(world.GetCurrentMpNum());
    if (isStored) game.customEventHooks.OnWorldReload.triggerHandlers({});
    world.setHour(world.data.time.hour);
    return true;
}

int LogicHandler::GetLoadedRegionCount() const {
    return static_cast<int>(std::ranges::count_if(game.worldInstance.storedRegions,
                                                  [](const auto& entry) { return !entry.second.visitors.empty(); }));
}

void LogicHandler::LoadRegionForPlayer(Pid pid, const std::string& regionName, bool isTeleported) {
    if (regionName.empty()) return;
    BaseWorld& world = game.worldInstance;
    game.log.info("Loading region {} for {}", regionName, GetChatName(pid));
    world.AddRegionVisitor(pid, regionName);
    world.LoadRegionWeather(regionName, pid, false, isTeleported);

    const std::optional<Pid> authority = world.GetRegionAuthority(regionName);
    if (!authority) {
        world.SetRegionAuthority(pid, regionName);
    } else if (isTeleported) {
        // This client has not seen the region's weather come about, so it is in no position to report it.
        world.AddForcedWeatherUpdatePid(pid, regionName);
    } else if (game.vantor.GetAvgPing(pid) <
               std::int64_t{game.vantor.GetAvgPing(*authority)} - game.config.pingDifferenceRequiredForAuthority) {
        game.log.warn("Player {} took over authority from player {} in region {} for latency reasons", GetChatName(pid),
                      GetChatName(*authority), regionName);
        world.SetRegionAuthority(pid, regionName);
    }
}

void LogicHandler::UnloadRegionForPlayer(Pid pid, const std::string& regionName) {
    BaseWorld& world = game.worldInstance;
    const auto entry = world.storedRegions.find(regionName);
    if (entry == world.storedRegions.end()) return;
    game.log.info("Unloading region {} for {}", regionName, GetChatName(pid));
    world.RemoveRegionVisitor(pid, regionName);

    Region& region = entry->second;
    if (region.authority == pid) {
        region.authority.reset();
        if (const auto successor = GetLowestPingPid(region.visitors)) world.SetRegionAuthority(*successor, regionName);
    }
    if (region.visitors.empty()) forgetUnvisitedRegion(game, entry);
}

}  // namespace drelkan
