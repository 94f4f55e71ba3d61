#include "events/regionVisits.h"

#include "core/log.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

void changeRegion(Game& game, BasePlayer& player, const std::string& previousCell) {
    const std::string region = toLower(game.vantor.GetRegion(player.pid));
    if (!region.empty()) {
        // Whoever walks still has the cell behind them loaded.
        const bool isTeleported =
            !player.hasFinishedInitialTeleportation || !tableHelper::containsValue(player.cellsLoaded, previousCell);
        game.log.info("{} has {} to region {}\n", player.chatName(), isTeleported ? "teleported" : "walked", region);
        game.logicHandler.LoadRegionForPlayer(player.pid, region, isTeleported);
    }
    leaveRegions(game, player.pid, region);
    player.data.location.regionName = region;
    player.hasFinishedInitialTeleportation = true;
}

void leaveRegions(Game& game, Pid pid, std::string_view keptRegion) {
    // A region that its last visitor leaves may be forgotten, so the walk is over names.
    Strings left;
    for (const auto& [name, region] : game.worldInstance.storedRegions) {
        if (name != keptRegion && tableHelper::containsValue(region.visitors, pid)) left.push_back(name);
    }
    for (const std::string& name : left) game.logicHandler.UnloadRegionForPlayer(pid, name);
}

}  // namespace drelkan
