// The packets about what all players share: videos, kill counts, the map, the weather and the object counter.
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "events/consoleGuard.h"
#include "events/eventHandler.h"
#include "events/receivedList.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/namedFields.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "player/base.h"
#include "records/playerPackets.h"
#include "world/base.h"

namespace drelkan {

void EventHandler::OnVideoPlay(Pid pid) {
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) return;
    Vantor& vantor = game.vantor;
    vantor.ReadReceivedObjectList();
    // Every video is logged, and played on every screen.
    if (!readAllowedOrigin(game, pid) || !game.config.shareVideos || !admitsListSize(game, *sender)) return;

    game.log.info("Sharing VideoPlay from {}", game.logicHandler.GetChatName(pid));
    Strings videos;
    // The names are gathered for the log and the hooks. What the players get is the host's copy of
    // the received list, so changing `videos` does not change what is played.
    for (int index = 0, size = vantor.GetObjectListSize(); index < size; ++index) {
        videos.push_back(vantor.GetVideoFilename(index));
        game.log.appendWarn("- videoFilename {}", videos.back());
    }
    game.customEventHooks.OnVideoPlay.raise(pid, videos, [&] {
        vantor.CopyReceivedObjectListToStore();
        vantor.SendVideoPlay(true, true);
    });
}

void EventHandler::OnWorldKillCount(Pid pid) {
    if (!game.players.findLoggedIn(pid)) return;
    game.customEventHooks.OnWorldKillCount.raise(pid, [&] {
        // Kills that SaveKills does not accept are not passed on to the other players either.
        if (!game.worldInstance.SaveKills(pid)) return;
        game.vantor.CopyReceivedWorldstateToStore();
        game.vantor.SendWorldKillCount(pid, true, true);
    });
}

void EventHandler::OnWorldMap(Pid pid) {
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) return;
    Vantor& vantor = game.vantor;
    vantor.ReadReceivedWorldstate();
    const int declared = std::max(vantor.GetMapChangesSize(), 0);
    const PacketBounds bounds(game.config, game.log);
    if (!bounds.admitsPacket(Bound::MapTilesPerPacket, sender->chatName(), declared)) return;
    std::vector<MapTile> tiles = game.packetReader.GetWorldMapTileArray();
    // Takes the tiles that the sender has not explored out of `tiles` and answers how many went.
    // Of 5 tiles with 2 unexplored, 3 stay and `unexplored` is 2.
    const std::size_t unexplored = bounds.keepExploredTiles(sender->chatName(), sender->data.mapExplored, tiles);
    // Nothing is left to store or share when every tile was taken out. A packet that was empty
    // from the start still reaches the hooks.
    if (unexplored > 0 && tiles.empty()) return;
    game.customEventHooks.OnWorldMap.raise(pid, tiles, [&] {
        game.worldInstance.SaveMapTiles(tiles);
        // The tiles are saved whether or not exploration is shared; the setting decides only about
        // sending them on.
        if (!game.config.shareMapExploration) return;
        if (unexplored == 0) {
            vantor.CopyReceivedWorldstateToStore();
        } else {
            // Only what was stored goes on.
            vantor.ClearMapChanges();
            // The received packet still holds the tiles that were taken out, so the list is built
            // anew from the image files in the map folder. SaveMapTiles therefore has to run
            // before this.
            for (const MapTile& tile : tiles) {
                vantor.LoadMapTileImageFile(tile.cellX, tile.cellY,
                                            game.jsonInterface.fullPath("map/" + tile.filename));
            }
        }
        vantor.SendWorldMap(pid, true, true);
    });
}

// A region's weather runs on its authority's client, and anyone else's word would pass for it with every player.
void EventHandler::OnWorldWeather(Pid pid) {
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) return;
    BaseWorld& world = game.worldInstance;
    game.vantor.ReadReceivedWorldstate();
    const std::string regionName = toLower(game.vantor.GetWeatherRegion());
    // A region that is not stored passes this check and reaches the hooks, but the action below
    // leaves before it saves or sends anything. The action looks the region up itself, after the
    // hooks have been raised.
    if (world.storedRegions.contains(regionName) &&
        !mayNameRegion(game, ruleOf("GetWeatherRegion"), *sender, regionName)) {
        game.log.warn("Rejected WorldWeather from {} about region {}, of which they are not the authority",
                      sender->chatName(), regionName);
        return;
    }
    game.customEventHooks.OnWorldWeather.raise(pid, [&] {
        if (!world.storedRegions.contains(regionName)) return;

        world.SaveRegionWeather(regionName);
        for (const Pid otherPid : game.players.pids()) {
            if (otherPid == pid) continue;
            // The forced mark is read for this update and removed after it. In the other order it
            // would be gone before it could count, and it must not stay to force the next update
            // as well.
            world.LoadRegionWeather(regionName, otherPid, false, world.IsForcedWeatherUpdatePid(otherPid, regionName));
            world.RemoveForcedWeatherUpdatePid(otherPid, regionName);
        }
    });
}

void EventHandler::OnMpNumIncrement(std::int64_t currentMpNum) {
    game.worldInstance.SetCurrentMpNum(currentMpNum);
}

}  // namespace drelkan
