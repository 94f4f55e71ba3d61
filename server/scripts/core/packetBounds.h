// The one place that bounds what a single packet may cost and what a single account may fill. A client decides how long
// its lists are, so every entry point that stores or answers entry by entry asks here first, and gets a refusal that
// is logged at WARN and names the sender and the bound. Each bound is a setting of [packetBounds] or a constant below.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drelkan {

class Log;
struct Config;
struct MapTile;

enum class Bound {
    // A packet's entries of one kind: tiles of the map, records that a client creates.
    MapTilesPerPacket,
    RecordsPerPacket,
    // What one account keeps of its own: claimed quest items, and the records that it created of one type.
    QuestItemClaimsPerAccount,
    RecordsPerAccount,
    // What every player is shown and the world file keeps: the kinds of creature with a kill count.
    KillKindsInWorld,
    // The regions that nobody visits, whose weather the world keeps for the next visitor.
    UnvisitedRegions,
    // The progress that a client reports, kept by its account or, where it is shared, by the world.
    Topics,
    JournalEntries,
    Books,
    Spells,
    ClientGlobals,
    // The local variables of the scripts that run on a character, of all scripts together.
    ClientScriptLocals,
    // The keys of the experience rewards that a character has collected, which its level packet lists whole.
    XpRewardKeys,
    ExploredCells,
    // Each of the three faction lists: ranks, expulsions and reputations.
    Factions,
    // A cooldown is kept for every use of a power, and a quick key for any slot number that a client names.
    Cooldowns,
    QuickKeySlots,
    // What a character carries and what works on it, or on an actor of a cell: a client may name any item or spell.
    InventoryStacks,
    ActiveSpells,
    // The effects of one instance of a spell that a packet reports, or of a spell, potion or enchantment that it
    // creates.
    EffectsPerSpell,
    // What a cell keeps of what clients report: the objects of its record, and the stacks of each container. A packet
    // names objects and stacks one by one, so it is bounded too.
    ObjectsPerPacket,
    ObjectsInCell,
    ContainerStacksPerPacket,
    ContainerStacks,
    // The local variables that the script of one object in a cell keeps.
    ScriptLocalsPerObject,
    // The cells that a record store lists for one generated record, which every change of its links rewrites.
    CellsPerGeneratedRecord,
    // The cells that one client holds loaded at once: each is kept in memory, and is walked by what happens in any
    // cell, for as long as the client holds it.
    CellsLoaded,
    // The bytes of one text that a client sends: the id of a record (an item, a spell, a quest, a faction, a cell), a
    // name shown to players, the path of a file, a line typed into chat or a console, and the long texts of books,
    // descriptions and scripts.
    RecordIdBytes,
    NameBytes,
    FilePathBytes,
    LineBytes,
    LongTextBytes,
    // What one stored file may hold in sum: each bound above holds one collection, and their product is far more than
    // any honest file, which every change rewrites and every login or visit reads.
    CellFileBytes,
    AccountFileBytes,
    WorldFileBytes,
    RecordStoreBytes,
};

// Whether a bound holds one packet, which is refused whole past it, or what one holder keeps over time.
enum class BoundScope { Packet, Holder };

struct BoundRow {
    Bound bound;
    BoundScope scope;
    // The setting of [packetBounds] that holds it.
    std::string_view key;
};
// A row for every bound, in the order of the enumeration.
std::span<const BoundRow> boundRows();

// Who may make a stored collection longer.
enum class Grower {
    // A client, through its packets: the row names the bound that holds it.
    Client,
    // Only the server itself, its staff's commands and its scripts. A client's packet adds no entry, or only one that
    // the server chose from a set that the client cannot grow.
    Server,
};

// Every collection that a stored record keeps, found by its path from the record type ("PlayerRecord.inventory").
// The members of an entry of a collection are named after the collection ("PlayerRecord.spellsActive.effects"), and a
// collection inside another's entry needs no row of its own. A new collection of a record has no row until someone
// decides who grows it, and a test fails until then.
struct StoredCollection {
    std::string_view path;
    Grower grower;
    std::optional<Bound> bound;
    std::string_view reason;
};
std::span<const StoredCollection> storedCollections();

// Every getter of the host that answers a text, with the bound of its bytes, or none where the host itself chose the
// text (its version, its folders, a digest). The bound holds while a client's packet is read (core/boundedHost.h).
struct TextGetter {
    std::string_view getter;
    std::optional<Bound> bound;
    std::string_view reason;
};
std::span<const TextGetter> textGetters();
// The bound of a text getter's answer; none for the host's own texts and for getters that answer no text.
std::optional<Bound> textBoundOf(std::string_view getter);

// Every type of stored record, with the budget of its file.
struct StoredBudget {
    std::string_view type;
    Bound budget;
    std::string_view reason;
};
std::span<const StoredBudget> storedBudgets();

// File systems keep no longer name. A file is written under its name and ".tmp" first.
inline constexpr std::size_t mostFileNameBytes = 255 - 4;
// Of a name relative to the data directory: a text that no file system takes would be kept in memory for ever.
bool isPossibleFileName(std::string_view fileName);

// The setting of a bound, for whoever has no log to warn in.
std::size_t mostOf(const Config& config, Bound bound);

class PacketBounds {
public:
    PacketBounds(const Config& config, const Log& log) : config(config), log(log) {}

    std::size_t most(Bound bound) const;
    // The setting's key.
    std::string_view key(Bound bound) const;
    // Whether a packet of `count` entries fits; otherwise the whole packet is refused, as it cannot be honest.
    bool admitsPacket(Bound bound, std::string_view sender, std::size_t count) const;
    // Whether what holds `held`, an account or the world, may take `adding` more from the sender.
    bool admitsHolding(Bound bound, std::string_view sender, std::size_t held, std::size_t adding) const;
    // Keeps the tiles of cells at or next to the explored ones, the only cells whose picture the sender can have,
    // and answers how many it dropped. The image of a cell is one file that every player gets.
    std::size_t keepExploredTiles(std::string_view sender, std::span<const std::string> explored,
                                  std::vector<MapTile>& tiles) const;
    // Whether a text that the client gave as an argument of an entry point fits its bound.
    bool admitsText(Bound bound, std::string_view sender, std::string_view what, std::size_t bytes) const;
    // Whether the file of a cell of that name can exist.
    bool admitsCellName(std::string_view cellDescription) const;

private:
    const Config& config;
    const Log& log;
};

}  // namespace drelkan
