/*
 * Holds the limits on what clients may send and what records may gather, and checks counts, text
 * lengths and map tiles. One constant table ties each bound to its log key and to the config
 * member with its value: `infoOf` finds the row, `mostOf` reads the value, and the checks for
 * packets, holdings and text compare against it. A refusal is logged and returned as false, and
 * acting on it is left to the caller. The tables of stored collections, text getters and file
 * budgets only say which bound belongs to what; they enforce nothing by themselves.
 */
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

// A row holds no limit itself, only where to find one. That lets the table be a compile-time
// constant while the numbers come from whichever config is passed to `mostOf`.
struct BoundInfo {
    Bound bound;
    // Whether the bound applies within one packet or to what a holder, such as an account or a
    // cell, has gathered. The checks below do not read it: `boundRows` passes it on, and a caller
    // chooses between `admitsPacket` and `admitsHolding` itself.
    BoundScope scope;
    // The setting's key, for the log.
    std::string_view key;
    // A pointer to member names a field of `Config::PacketBounds` without needing an object;
    // `mostOf` applies it to a real config. The type admits only int members, so a setting of
    // another type would not fit in the table.
    int Config::PacketBounds::*most;
};

using enum BoundScope;

// One line for each bound; its reason is the comment of its setting in config.toml.
constexpr BoundInfo bounds[] = {
    {Bound::MapTilesPerPacket, Packet, "most map tiles per packet", &Config::PacketBounds::mostMapTilesPerPacket},
    {Bound::RecordsPerPacket, Packet, "most records per packet", &Config::PacketBounds::mostRecordsPerPacket},
    {Bound::QuestItemClaimsPerAccount, Holder, "most quest item claims per account",
     &Config::PacketBounds::mostQuestItemClaimsPerAccount},
    {Bound::RecordsPerAccount, Holder, "most records per account", &Config::PacketBounds::mostRecordsPerAccount},
    {Bound::KillKindsInWorld, Holder, "most kill kinds in the world", &Config::PacketBounds::mostKillKindsInWorld},
    {Bound::UnvisitedRegions, Holder, "most unvisited regions", &Config::PacketBounds::mostUnvisitedRegions},
    {Bound::Topics, Holder, "most topics", &Config::PacketBounds::mostTopics},
    {Bound::JournalEntries, Holder, "most journal entries", &Config::PacketBounds::mostJournalEntries},
    {Bound::Books, Holder, "most books", &Config::PacketBounds::mostBooks},
    {Bound::Spells, Holder, "most spells in a spellbook", &Config::PacketBounds::mostSpells},
    {Bound::ClientGlobals, Holder, "most client globals", &Config::PacketBounds::mostClientGlobals},
    {Bound::ClientScriptLocals, Holder, "most client script locals", &Config::PacketBounds::mostClientScriptLocals},
    {Bound::XpRewardKeys, Holder, "most reward keys", &Config::PacketBounds::mostXpRewardKeys},
    {Bound::ExploredCells, Holder, "most explored cells", &Config::PacketBounds::mostExploredCells},
    {Bound::Factions, Holder, "most factions", &Config::PacketBounds::mostFactions},
    {Bound::Cooldowns, Holder, "most cooldowns", &Config::PacketBounds::mostCooldowns},
    {Bound::QuickKeySlots, Holder, "most quick key slots", &Config::PacketBounds::mostQuickKeySlots},
    {Bound::InventoryStacks, Holder, "most inventory stacks", &Config::PacketBounds::mostInventoryStacks},
    {Bound::ActiveSpells, Holder, "most active spells", &Config::PacketBounds::mostActiveSpells},
    {Bound::EffectsPerSpell, Packet, "most effects per spell", &Config::PacketBounds::mostEffectsPerSpell},
    {Bound::ObjectsPerPacket, Packet, "most objects per packet", &Config::PacketBounds::mostObjectsPerPacket},
    {Bound::ObjectsInCell, Holder, "most objects in a cell", &Config::PacketBounds::mostObjectsInCell},
    {Bound::ContainerStacksPerPacket, Packet, "most container stacks per packet",
     &Config::PacketBounds::mostContainerStacksPerPacket},
    {Bound::ContainerStacks, Holder, "most stacks in a container", &Config::PacketBounds::mostContainerStacks},
    {Bound::ScriptLocalsPerObject, Holder, "most script locals per object",
     &Config::PacketBounds::mostScriptLocalsPerObject},
    {Bound::CellsPerGeneratedRecord, Holder, "most cells per generated record",
     &Config::PacketBounds::mostCellsPerGeneratedRecord},
    {Bound::CellsLoaded, Holder, "most cells loaded per player", &Config::PacketBounds::mostCellsLoaded},
    {Bound::RecordIdBytes, Packet, "most bytes of a record id", &Config::PacketBounds::mostRecordIdBytes},
    {Bound::NameBytes, Packet, "most bytes of a name", &Config::PacketBounds::mostNameBytes},
    {Bound::FilePathBytes, Packet, "most bytes of a file path", &Config::PacketBounds::mostFilePathBytes},
    {Bound::LineBytes, Packet, "most bytes of a line", &Config::PacketBounds::mostLineBytes},
    {Bound::LongTextBytes, Packet, "most bytes of a long text", &Config::PacketBounds::mostLongTextBytes},
    {Bound::CellFileBytes, Holder, "most bytes of a cell file", &Config::PacketBounds::mostCellFileBytes},
    {Bound::AccountFileBytes, Holder, "most bytes of an account file", &Config::PacketBounds::mostAccountFileBytes},
    {Bound::WorldFileBytes, Holder, "most bytes of the world file", &Config::PacketBounds::mostWorldFileBytes},
    {Bound::RecordStoreBytes, Holder, "most bytes of a record store", &Config::PacketBounds::mostRecordStoreBytes},
};

// Scans the table from the top and stops at the first match, so a second row for the same bound
// would change neither its limit nor its key. The reference points into the constant table and
// stays valid while the program runs.
const BoundInfo& infoOf(Bound bound) {
    for (const BoundInfo& info : bounds) {
        if (info.bound == bound) return info;
    }
    // Reached when a `Bound` has no row in the table. The compiler does not check for that, so a
    // new enumerator without a row builds without complaint and throws here when its limit or key
    // is first looked up.
    throw std::logic_error("every bound has a setting");
}

}  // namespace

// The part of the table that other code may see, in the same order: bound, scope and key, without
// the pointer into the config. Current values come from `mostOf` or `PacketBounds::most`.
std::span<const BoundRow> boundRows() {
    // Built at the first call and then kept, because the returned span owns nothing: an ordinary
    // local vector would be gone on return and leave the span dangling. A static local is
    // initialised once, even when several threads arrive together.
    static const std::vector<BoundRow> rows = [] {
        std::vector<BoundRow> rows;
        for (const BoundInfo& info : bounds) rows.push_back({info.bound, info.scope, info.key});
        return rows;
    }();
    return rows;
}

// Names the collections inside stored records as a record type followed by a path of members, and
// tells who can make each one grow. A Client row carries the bound that limits it; a Server row
// has `{}` in that place and explains in words what keeps the collection small. A collection that
// moves from server to client control therefore needs a bound as well as a new reason.
std::span<const StoredCollection> storedCollections() {
    using enum Grower;
    // Many rows share a bound, so one setting can reach further than its key suggests. `Factions`
    // covers ranks, expulsion and reputation, for accounts and for the world, and
    // `ClientScriptLocals` covers both the scripts and the variables below them. `ObjectsInCell`
    // covers a cell's object data, its record links and its packet lists. Raising such a setting
    // loosens all of its rows.
    static constexpr StoredCollection rows[] = {
        // An account.
        {"PlayerRecord.inventory", Client, Bound::InventoryStacks, "any item that a client names"},
        {"PlayerRecord.equipment", Server, {}, "by the host's equipment slots, which are few"},
        {"PlayerRecord.attributes", Server, {}, "by the host's attribute names, read one by one"},
        {"PlayerRecord.skills", Server, {}, "by the host's skill names, read one by one"},
        {"PlayerRecord.stats.xpAttributeProgress", Server, {}, "one for each of the host's attributes"},
        {"PlayerRecord.stats.xpRewardKeys", Client, Bound::XpRewardKeys, "any key that a level packet lists"},
        {"PlayerRecord.spellbook", Client, Bound::Spells, "any spell that a client names"},
        {"PlayerRecord.spellsActive", Client, Bound::ActiveSpells, "any spell that a client says works on it"},
        {"PlayerRecord.spellsActive.effects", Client, Bound::EffectsPerSpell, "as many as a packet lists"},
        {"PlayerRecord.cooldowns", Client, Bound::Cooldowns, "one for each use of a power"},
        {"PlayerRecord.quickKeys", Client, Bound::QuickKeySlots, "any slot number that a client names"},
        {"PlayerRecord.books", Client, Bound::Books, "any book that a client says was read"},
        {"PlayerRecord.ipAddresses", Server, {}, "the address of each connection, as the host reports it"},
        {"PlayerRecord.recordLinks", Client, Bound::RecordsPerAccount, "the records that the account created"},
        {"PlayerRecord.alliedPlayers", Server, {}, "the members of the player's group, which the server keeps"},
        {"PlayerRecord.profile.returnSlots", Server, {}, "three slots by name"},
        {"PlayerRecord.profile.mapMarkers",
         Server,
         {},
         "made by commands, and the oldest go past the limit of markers"},
        {"PlayerRecord.questItemPhasing.claims", Client, Bound::QuestItemClaimsPerAccount, "one for each pickup"},
        {"PlayerRecord.clientVariables.locals", Client, Bound::ClientScriptLocals, "any script that a client names"},
        {"PlayerRecord.clientVariables.locals.variables", Client, Bound::ClientScriptLocals, "any index"},
        // Progress, kept by an account or, where it is shared, by the world.
        {"PlayerRecord.journal", Client, Bound::JournalEntries, "any entry that a client reports"},
        {"WorldRecord.journal", Client, Bound::JournalEntries, "any entry that a client reports"},
        {"PlayerRecord.topics", Client, Bound::Topics, "any topic that a client reports"},
        {"WorldRecord.topics", Client, Bound::Topics, "any topic that a client reports"},
        {"PlayerRecord.mapExplored", Client, Bound::ExploredCells, "any exterior cell that a client names"},
        {"WorldRecord.mapExplored", Client, Bound::ExploredCells, "any exterior cell that a client names"},
        {"PlayerRecord.factionRanks", Client, Bound::Factions, "any faction that a client names"},
        {"WorldRecord.factionRanks", Client, Bound::Factions, "any faction that a client names"},
        {"PlayerRecord.factionExpulsion", Client, Bound::Factions, "any faction that a client names"},
        {"WorldRecord.factionExpulsion", Client, Bound::Factions, "any faction that a client names"},
        {"PlayerRecord.factionReputation", Client, Bound::Factions, "any faction that a client names"},
        {"WorldRecord.factionReputation", Client, Bound::Factions, "any faction that a client names"},
        {"PlayerRecord.clientVariables.globals", Client, Bound::ClientGlobals, "any variable that a client names"},
        {"WorldRecord.clientVariables.globals", Client, Bound::ClientGlobals, "any variable that a client names"},
        {"PlayerRecord.destinationOverrides", Server, {}, "set by scripts and commands"},
        {"WorldRecord.destinationOverrides", Server, {}, "set by scripts and commands"},
        {"PlayerRecord.customVariables", Server, {}, "each key belongs to a module or a custom script"},
        {"WorldRecord.customVariables", Server, {}, "each key belongs to a module or a custom script"},
        {"WorldRecord.kills", Client, Bound::KillKindsInWorld, "any kind of creature that a client names"},
        {"LegacySharedProgress.journal", Server, {}, "read from an older file, never added to"},
        {"LegacySharedProgress.topics", Server, {}, "read from an older file, never added to"},
        // The records that players and staff create.
        {"StoreRecord.generatedRecords", Client, Bound::RecordsPerAccount,
         "within each creator's own bound, and each with no more effects than a spell may have"},
        {"StoreRecord.permanentRecords", Server, {}, "made by staff commands"},
        {"StoreRecord.recordLinks", Server, {}, "one for each generated record, which is bounded"},
        {"StoreRecord.recordLinks.cells", Client, Bound::CellsPerGeneratedRecord,
         "any cell where a client puts an object of the record"},
        {"StoreRecord.recordLinks.players", Server, {}, "the accounts that hold a generated record"},
        {"StoreRecord.recordLinks.records", Server, {}, "the generated records that use one"},
        {"StoreRecord.unlinkedRecordsToCheck", Server, {}, "generated records that lost their last user"},
        // A cell.
        {"CellRecord.lastVisit", Server, {}, "one for each account that visited, and accounts are few"},
        {"CellRecord.objectData", Client, Bound::ObjectsInCell, "objects that a client places or reports"},
        {"CellRecord.objectData.inventory", Client, Bound::ContainerStacks, "any item that a client puts in"},
        {"CellRecord.objectData.variables", Client, Bound::ScriptLocalsPerObject, "any index that a script names"},
        {"CellRecord.objectData.equipment", Server, {}, "by the host's equipment slots, which are few"},
        {"CellRecord.objectData.spellsActive", Client, Bound::ActiveSpells, "any spell that a client says works on it"},
        {"CellRecord.objectData.spellsActive.effects", Client, Bound::EffectsPerSpell, "as many as a packet lists"},
        {"CellRecord.objectData.home.route", Server, {}, "the last few doors of an actor's way, the oldest forgotten"},
        {"CellRecord.objectData.ai.home.route", Server, {}, "the route of the actor's home, copied into its order"},
        {"CellRecord.recordLinks", Client, Bound::ObjectsInCell, "the generated records of the cell's objects"},
        {"CellRecord.packets.delete_", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.place", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.spawn", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.move", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.rotate", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.lock", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.miscellaneous", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.trap", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.scale", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.state", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.doorState", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.clientScriptLocal", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.container", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.actorList", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.position", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.statsDynamic", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.equipment", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.spellsActive", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.ai", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.death", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.cellChangeTo", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
        {"CellRecord.packets.cellChangeFrom", Client, Bound::ObjectsInCell, "each of the cell's objects once"},
    };
    // The span refers to an array with static storage, so callers may hold on to it.
    return rows;
}

// Gives the byte limit for the text that each listed getter returns, or none where a client has no
// say in the length. The limit follows the use of the text: an id, a name shown to players, a
// path, a line or a long text. A new getter for client text needs a row here before `textBoundOf`
// can give its limit.
std::span<const TextGetter> textGetters() {
    // An empty optional, so the rows that use it have no byte limit.
    constexpr std::optional<Bound> host;
    // Not for record ids alone: cells, regions, language codes, reward keys and the digest of the
    // quest index share it, so lowering that setting narrows them too.
    constexpr Bound id = Bound::RecordIdBytes;
    constexpr Bound name = Bound::NameBytes;
    constexpr Bound path = Bound::FilePathBytes;
    // Used by a single row, the console command.
    constexpr Bound line = Bound::LineBytes;
    // For the two texts that may run to paragraphs or pages: a class description and the text of a
    // book.
    constexpr Bound longText = Bound::LongTextBytes;
    // The constants above may be used in this initialiser because they are constexpr themselves,
    // so the whole table is ready at compile time.
    static constexpr TextGetter rows[] = {
        // What the host itself answers, whatever a client sends.
        {"GetAttributeName", host, "the name of one of the host's attributes"},
        {"GetSkillName", host, "the name of one of the host's skills"},
        {"GetServerVersion", host, "the host's version"},
        {"GetOperatingSystemType", host, "the host's system"},
        {"GetDataPath", host, "the folder that the operator chose"},
        {"GetModDir", host, "the folder that the operator chose"},
        {"GetCaseInsensitiveFilename", host, "a file that the server asked for by name"},
        {"GetSHA256Hash", host, "a digest, of fixed length"},
        {"GenerateRandomString", host, "as long as the server asked"},
        {"GetIP", host, "the address of a connection, as the host knows it"},
        {"GetFriendlyFireMode", host, "the host's setting"},
        // A character.
        {"GetName", name, "a player's name, of which only the first 35 bytes are used at connection"},
        {"GetLanguage", id, "the code of a language"},
        {"GetRace", id, "the id of a race"},
        {"GetHead", id, "the id of a body part"},
        {"GetHair", id, "the id of a body part"},
        {"GetModel", path, "the path of a model"},
        {"GetBirthsign", id, "the id of a birthsign"},
        {"GetDefaultClass", id, "the id of a class"},
        {"GetClassName", name, "the name of a class, shown to players"},
        {"GetClassDesc", longText, "the description of a class, a paragraph"},
        {"GetXpRewardKey", id, "a reward's key, a record id with a short prefix"},
        {"GetCell", id, "the id of a cell"},
        {"GetRegion", id, "the id of a region"},
        {"GetMarkCell", id, "the id of a cell"},
        {"GetPlayerKillerName", name, "the name of a character, shown to players"},
        // What a character carries and uses.
        {"GetEquipmentItemRefId", id, "the id of an item"},
        {"GetEquipmentItemPoisonId", id, "the id of a poison"},
        {"GetInventoryItemRefId", id, "the id of an item"},
        {"GetInventoryItemSoul", id, "the id of a creature"},
        {"GetInventoryItemPoisonId", id, "the id of a poison"},
        {"GetUsedItemRefId", id, "the id of an item"},
        {"GetQuickKeyItemId", id, "the id of an item or a spell"},
        {"GetSpellId", id, "the id of a spell"},
        {"GetSpellsActiveId", id, "the id of a spell"},
        {"GetSpellsActiveDisplayName", name, "the name of a spell, shown to players"},
        {"GetSpellsActiveCasterRefId", id, "the id of a character or a creature"},
        {"GetCooldownSpellId", id, "the id of a spell"},
        {"GetSelectedSpellId", id, "the id of a spell"},
        // Progress.
        {"GetJournalItemQuest", id, "the id of a quest"},
        {"GetJournalItemActorRefId", id, "the id of a character"},
        {"GetFactionId", id, "the id of a faction"},
        {"GetTopicId", id, "the id of a topic"},
        {"GetBookId", id, "the id of a book"},
        {"GetKillRefId", id, "the id of a creature"},
        {"GetClientGlobalId", id, "the id of a global variable"},
        {"GetQuestIndexContentKey", id, "a key of the quest index, as long as a record id"},
        {"GetQuestIndexHash", id, "a digest of the quest index"},
        {"GetQuestIndexChunkEntry", id, "an entry of the quest index, a record id"},
        {"GetWeatherRegion", id, "the id of a region"},
        {"GetVideoFilename", path, "the path of a video"},
        // Actors and objects of a cell.
        {"GetActorRefId", id, "the id of a character or a creature"},
        {"GetActorCell", id, "the id of a cell"},
        {"GetActorEquipmentItemRefId", id, "the id of an item"},
        {"GetActorEquipmentItemPoisonId", id, "the id of a poison"},
        {"GetActorSpellsActiveId", id, "the id of a spell"},
        {"GetActorSpellsActiveDisplayName", name, "the name of a spell, shown to players"},
        {"GetActorSpellsActiveCasterRefId", id, "the id of a character or a creature"},
        {"GetActorKillerRefId", id, "the id of a character or a creature"},
        {"GetActorKillerName", name, "the name of a character, shown to players"},
        {"GetObjectListClientScript", id, "the id of a script"},
        {"GetObjectListConsoleCommand", line, "a line typed into a console, as long as a line of chat"},
        {"GetObjectRefId", id, "the id of an object"},
        {"GetObjectSoul", id, "the id of a creature"},
        {"GetObjectPoisonId", id, "the id of a poison"},
        {"GetObjectQuestSourceId", id, "the id of a quest"},
        {"GetObjectDialogueChoiceTopic", id, "the id of a topic"},
        {"GetObjectSoundId", id, "the id of a sound"},
        {"GetObjectActivatingRefId", id, "the id of an object"},
        {"GetObjectHittingRefId", id, "the id of an object"},
        {"GetObjectSummonerRefId", id, "the id of a character or a creature"},
        {"GetObjectSummonSpellId", id, "the id of a spell"},
        {"GetObjectClientScriptId", id, "the id of a script"},
        {"GetContainerItemRefId", id, "the id of an item"},
        {"GetContainerItemSoul", id, "the id of a creature"},
        {"GetContainerItemPoisonId", id, "the id of a poison"},
        // Records that a client creates.
        {"GetRecordId", id, "the id of a record"},
        {"GetRecordBaseId", id, "the id of a record"},
        {"GetRecordName", name, "the name of an item or a spell, shown to players"},
        {"GetRecordModel", path, "the path of a model"},
        {"GetRecordIcon", path, "the path of an icon"},
        {"GetRecordScript", id, "the id of a script"},
        {"GetRecordText", longText, "the text of a book, some pages"},
        {"GetRecordEnchantmentId", id, "the id of an enchantment"},
    };
    return rows;
}

// Looks for an exact match, including case: `GetName` gives `NameBytes`. An empty result has two
// meanings, a host row such as `GetIP` or a name that the table does not list, so a caller that
// must tell them apart has to search `textGetters` itself.
std::optional<Bound> textBoundOf(std::string_view getter) {
    for (const TextGetter& row : textGetters()) {
        if (row.getter == getter) return row.bound;
    }
    return std::nullopt;
}

// The bound on the file size of each stored type. Three rows use `WorldFileBytes`, so a change to
// that setting reaches the world, its counters and the older shared progress together.
std::span<const StoredBudget> storedBudgets() {
    static constexpr StoredBudget rows[] = {
        {"PlayerRecord", Bound::AccountFileBytes, "an account, read at every login and written at every change"},
        {"WorldRecord", Bound::WorldFileBytes, "the world, written at every kill and sent in part at every login"},
        {"CoreVariables", Bound::WorldFileBytes, "the world's own counters, beside the world"},
        {"LegacySharedProgress", Bound::WorldFileBytes, "read from an older world file, never written"},
        {"CellRecord", Bound::CellFileBytes, "a cell, written at every change in it and read at every first visit"},
        {"StoreRecord", Bound::RecordStoreBytes, "the created records of one type, written at every creation"},
    };
    return rows;
}

// Checks only the last part of a path for length, and in bytes, not characters: a name of accented
// or non-Latin letters in UTF-8 reaches the limit with fewer letters.
bool isPossibleFileName(std::string_view fileName) {
    // In `cells/a.json` the slash is at 5, so the six bytes from 6 on are measured. Without a
    // slash `rfind` gives `npos`, and adding 1 wraps round to 0, so the whole name is measured.
    // The null byte is looked for in the full path, because a function that takes a C string would
    // end the name there.
    return fileName.substr(fileName.rfind('/') + 1).size() <= mostFileNameBytes && fileName.find('\0') == fileName.npos;
}

// Reads the value from the config at each call and caches nothing, so the result follows the
// config that is passed in.
std::size_t mostOf(const Config& config, Bound bound) {
    // Clamped before the cast, since -1 turned straight into `std::size_t` would become the
    // largest value there is and lift the limit altogether. A negative setting thus acts like 0,
    // and 0 does not mean unlimited: only a count of zero passes.
    return static_cast<std::size_t>(std::max(config.packetBounds.*infoOf(bound).most, 0));
}

std::size_t PacketBounds::most(Bound bound) const {
    return mostOf(config, bound);
}

// The view points at a string literal in the table, so it may be kept.
std::string_view PacketBounds::key(Bound bound) const {
    return infoOf(bound).key;
}

// For a count taken from a single packet. The limit itself still passes: with a limit of 50, 50
// entries are admitted and 51 are refused as a whole, not trimmed to 50. The log speaks of
// discarding, but this method only returns false, so the caller must drop the packet.
bool PacketBounds::admitsPacket(Bound bound, std::string_view sender, std::size_t count) const {
    if (count <= most(bound)) return true;
    log.warn("[Drelkan Core] {} sent {} entries in one packet, more than {} ({}); discarding", sender, count,
             infoOf(bound).key, most(bound));
    return false;
}

// For something that grows over time: what is held and what is added must fit together. With a
// limit of 100 and 98 held, adding 2 passes, while adding 3 is refused entirely, not just the one
// too many. A holder already above the limit, say because the setting was lowered to 90, is
// refused even when `adding` is 0. Count only new entries in `adding`, or replacing an entry in a
// full holder would be refused as well.
bool PacketBounds::admitsHolding(Bound bound, std::string_view sender, std::size_t held, std::size_t adding) const {
    if (held + adding <= most(bound)) return true;
    log.warn("[Drelkan Core] Refused {} more from {}: {} are held, and {} is {}", adding, sender, held,
             infoOf(bound).key, most(bound));
    return false;
}

// Filters `tiles` in place and returns how many went. A tile stays when its cell is an explored
// one or touches one, corners included, and those that stay keep their order. Unlike the `admits`
// methods it lets the rest of the packet through, and it uses no configured bound. With nothing
// explored, no tile stays.
std::size_t PacketBounds::keepExploredTiles(std::string_view sender, std::span<const std::string> explored,
                                            std::vector<MapTile>& tiles) const {
    // A set, because neighbourhoods overlap: (0, 0) and (1, 0) give nine positions each but share
    // six, so twelve are stored. Cells listed twice add nothing.
    std::set<GridPosition> near;
    for (const std::string& cellDescription : explored) {
        const auto position = patterns::exteriorCell(cellDescription);
        // A description that does not parse as an exterior cell has no place on the grid, so it
        // opens no tiles.
        if (!position) continue;
        // The offsets include 0, so the explored cell itself is covered. For (2, -3) the block
        // runs from 1 to 3 and from -4 to -2: a tile at (3, -4) stays, and one at (4, -3) goes
        // unless another explored cell covers it.
        for (const int dx : {-1, 0, 1}) {
            for (const int dy : {-1, 0, 1}) {
                // Widened before the addition, because the coordinates come from a parsed name and
                // may lie at the edge of int. With a 32-bit int, 2147483647 + 1 would overflow,
                // which is undefined behaviour for signed numbers.
                const std::int64_t x = std::int64_t{position->x} + dx;
                const std::int64_t y = std::int64_t{position->y} + dy;
                // Neighbours outside the range of int are left out. Cast without this test,
                // 2147483648 would wrap to -2147483648 and admit tiles at the opposite edge of the
                // grid.
                if (std::in_range<int>(x) && std::in_range<int>(y))
                    near.insert({static_cast<int>(x), static_cast<int>(y)});
            }
        }
    }
    // Must be read before the erase, which shrinks the vector; the log reports dropped tiles out
    // of those received.
    const std::size_t received = tiles.size();
    // Takes one lookup in the ordered set for each tile, instead of comparing every tile with
    // every explored cell.
    const std::size_t dropped = std::erase_if(tiles, [&](const MapTile& tile) {
        return !near.contains({tile.cellX, tile.cellY});
    });
    // One log line for the whole call, however many tiles were dropped, and none when all of them
    // stay.
    if (dropped > 0) {
        log.warn("Rejected {} of {} map tiles from {} about cells that they have not explored", dropped, received,
                 sender);
    }
    return dropped;
}

// Takes the length instead of the text, so the log line cannot repeat an oversized text; `what`
// has to tell the reader which one it was. The length is in bytes, so é in UTF-8 counts as 2. A
// text over the limit is refused and not cut, since a cut could fall inside a character.
bool PacketBounds::admitsText(Bound bound, std::string_view sender, std::string_view what, std::size_t bytes) const {
    if (bytes <= most(bound)) return true;
    log.warn("[Drelkan Core] {} sent {} of {} bytes, more than {} ({}); discarding", sender, what, bytes,
             infoOf(bound).key, most(bound));
    return false;
}

// Tests the description as changed by `fixFilename` and with `.json` added, since the limit
// concerns the finished file name. The ending uses five of the `mostFileNameBytes`, so the fixed
// name has that many fewer for itself. No setting is read here, and raising the packet bounds does
// not admit longer cell names.
bool PacketBounds::admitsCellName(std::string_view cellDescription) const {
    if (isPossibleFileName(fileHelper::fixFilename(cellDescription) + ".json")) return true;
    // Logs only a size and not the name itself. The size is that of the description as it was
    // given, without the ending, so it can be smaller than the limit that was exceeded.
    log.warn("[Drelkan Core] Refused a cell whose name of {} bytes cannot be the name of a file",
             cellDescription.size());
    return false;
}

}  // namespace drelkan
