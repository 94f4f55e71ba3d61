#include "core/packetBounds.h"

#include <cstdint>
#include <set>
#include <utility>

#include "core/config.h"
#include "core/log.h"
#include "lib/fileHelper.h"
#include "lib/patterns.h"
#include "records/playerPackets.h"

namespace drelkan {

namespace {

struct BoundInfo {
    Bound bound;
    // The setting's key, for the log.
    std::string_view key;
    int Config::PacketBounds::*most;
};

constexpr BoundInfo bounds[] = {
    {Bound::MapTilesPerPacket, "most map tiles per packet", &Config::PacketBounds::mostMapTilesPerPacket},
    {Bound::RecordsPerPacket, "most records per packet", &Config::PacketBounds::mostRecordsPerPacket},
    {Bound::QuestItemClaimsPerAccount, "most quest item claims per account",
     &Config::PacketBounds::mostQuestItemClaimsPerAccount},
    {Bound::RecordsPerAccount, "most records per account", &Config::PacketBounds::mostRecordsPerAccount},
    {Bound::KillKindsInWorld, "most kill kinds in the world", &Config::PacketBounds::mostKillKindsInWorld},
    {Bound::Topics, "most topics", &Config::PacketBounds::mostTopics},
    {Bound::JournalEntries, "most journal entries", &Config::PacketBounds::mostJournalEntries},
    {Bound::Books, "most books", &Config::PacketBounds::mostBooks},
    {Bound::Spells, "most spells in a spellbook", &Config::PacketBounds::mostSpells},
    {Bound::ClientGlobals, "most client globals", &Config::PacketBounds::mostClientGlobals},
    {Bound::ExploredCells, "most explored cells", &Config::PacketBounds::mostExploredCells},
    {Bound::Cooldowns, "most cooldowns", &Config::PacketBounds::mostCooldowns},
    {Bound::QuickKeySlots, "most quick key slots", &Config::PacketBounds::mostQuickKeySlots},
    {Bound::InventoryStacks, "most inventory stacks", &Config::PacketBounds::mostInventoryStacks},
    {Bound::ActiveSpells, "most active spells", &Config::PacketBounds::mostActiveSpells},
    {Bound::ObjectsPerPacket, "most objects per packet", &Config::PacketBounds::mostObjectsPerPacket},
    {Bound::ObjectsInCell, "most objects in a cell", &Config::PacketBounds::mostObjectsInCell},
    {Bound::ContainerStacksPerPacket, "most container stacks per packet",
     &Config::PacketBounds::mostContainerStacksPerPacket},
    {Bound::ContainerStacks, "most stacks in a container", &Config::PacketBounds::mostContainerStacks},
};

const BoundInfo& infoOf(Bound bound) {
    for (const BoundInfo& info : bounds) {
        if (info.bound == bound) return info;
    }
    throw std::logic_error("every bound has a setting");
}

}  // namespace

bool isPossibleFileName(std::string_view fileName) {
    return fileName.substr(fileName.rfind('/') + 1).size() <= mostFileNameBytes && fileName.find('\0') == fileName.npos;
}

std::size_t PacketBounds::most(Bound bound) const {
    return static_cast<std::size_t>(std::max(config.packetBounds.*infoOf(bound).most, 0));
}

bool PacketBounds::admitsPacket(Bound bound, std::string_view sender, std::size_t count) const {
    if (count <= most(bound)) return true;
    log.warn("[Drelkan Core] {} sent {} entries in one packet, more than {} ({}); discarding", sender, count,
             infoOf(bound).key, most(bound));
    return false;
}

bool PacketBounds::admitsHolding(Bound bound, std::string_view sender, std::size_t held, std::size_t adding) const {
    if (held + adding <= most(bound)) return true;
    log.warn("[Drelkan Core] Refused {} more from {}: {} are held, and {} is {}", adding, sender, held,
             infoOf(bound).key, most(bound));
    return false;
}

std::size_t PacketBounds::keepExploredTiles(std::string_view sender, std::span<const std::string> explored,
                                            std::vector<MapTile>& tiles) const {
    std::set<GridPosition> near;
    for (const std::string& cellDescription : explored) {
        const auto position = patterns::exteriorCell(cellDescription);
        if (!position) continue;
        for (const int dx : {-1, 0, 1}) {
            for (const int dy : {-1, 0, 1}) {
                const std::int64_t x = std::int64_t{position->x} + dx;
                const std::int64_t y = std::int64_t{position->y} + dy;
                if (std::in_range<int>(x) && std::in_range<int>(y))
                    near.insert({static_cast<int>(x), static_cast<int>(y)});
            }
        }
    }
    const std::size_t received = tiles.size();
    const std::size_t dropped = std::erase_if(tiles, [&](const MapTile& tile) {
        return !near.contains({tile.cellX, tile.cellY});
    });
    if (dropped > 0) {
        log.warn("Rejected {} of {} map tiles from {} about cells that they have not explored", dropped, received,
                 sender);
    }
    return dropped;
}

bool PacketBounds::admitsCellName(std::string_view cellDescription) const {
    if (isPossibleFileName(fileHelper::fixFilename(cellDescription) + ".json")) return true;
    log.warn("[Drelkan Core] Refused a cell whose name of {} bytes cannot be the name of a file",
             cellDescription.size());
    return false;
}

}  // namespace drelkan
