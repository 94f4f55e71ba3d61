// A cell's geometry, its object data and its links to generated records.
#include "cell/base.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>

#include "cell/entryCursor.h"
#include "core/config.h"
#include "core/packetBounds.h"
#include "lib/patterns.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "recordstore/base.h"

namespace drelkan {

namespace {

// Side length of an exterior cell in world units. ContainsPosition divides by it and takes the
// floor, so 8191 falls in grid 0, 8192 in grid 1 and -1 in grid -1.
constexpr double exteriorCellSize = 8192;

// A private copy is named after its owner, whose name may end like a pair of grid coordinates.
bool isPrivateCopy(std::string_view cellDescription, const Config& config) {
    const std::string name = toLower(cellDescription);
    // The instanced spawn cell has the default suffix too.
    if (contains(name, toLower(Config::PrivateCell().instanceSuffix))) return true;
    // Any configured base description followed by its suffix counts as a match when the name
    // begins with it, so whatever comes after the suffix, such as an owner's name, is ignored.
    // Both sides are lowercased first.
    return std::ranges::any_of(config.privateCellInstances, [&](const auto& entry) {
        return name.starts_with(toLower(entry.second.baseCellDescription + entry.second.instanceSuffix));
    });
}

// Walks the described public members of PacketLists, so a list added there and described is
// recognised without a change here. The second comparison covers a member whose name carries a
// trailing underscore: a setting of "delete" would match a member called "delete_".
bool isBuiltInPacketList(const std::string& name) {
    bool found = false;
    boost::mp11::mp_for_each<boost::describe::describe_members<PacketLists, boost::describe::mod_public>>(
        [&](auto member) { found = found || name == member.name || name + '_' == member.name; });
    return found;
}

// Takes the object out of the lists that the settings add for custom scripts, and answers which of them held it.
std::vector<Key> takeFromCustomLists(Table& lists, UniqueIndex uniqueIndex) {
    std::vector<Key> holders;
    for (const auto& [name, list] : lists) {
        if (list.table() && tableHelper::containsValue(*list.table(), uniqueIndex.text())) holders.push_back(name);
    }
    // The names are gathered before any list is changed, so the walk above is over by the time the
    // removals start. The caller gets them back to put the object into lists of the same names
    // elsewhere.
    for (const Key& name : holders) {
        tableHelper::removeValue(lists.subtable(name), uniqueIndex.text());
        tableHelper::cleanNils(lists.subtable(name));
    }
    return holders;
}

}  // namespace

bool isTransitionalExteriorCell(std::string_view cellDescription) {
    const Strings fields = splitFields(cellDescription, ',');
    if (fields.size() != 2) return false;
    const std::optional<int> x = parseInteger(fields[0]);
    const std::optional<int> y = parseInteger(fields[1]);
    // The smaller of the two equals the lowest int as soon as either coordinate does, so
    // "-2147483648, 5" is transitional while "-3, 5" is not.
    return x && y && std::min(*x, *y) == std::numeric_limits<int>::min();
}

// The parameter has been moved from by the time the body runs, so the body reads the member
// `description`. `game` must be set before EnsurePacketTables, which reads the settings through
// it.
BaseCell::BaseCell(Game& game, std::string cellDescription) : description(std::move(cellDescription)), game(game) {
    data.entry.description = description;
    data.entry.creationTime = game.clock.now();
    EnsurePacketTables();

    // For anything but a true exterior the grid stays at 0, 0, which is also a real grid position,
    // so `isExterior` has to be tested before the coordinates are used.
    if (const auto grid = patterns::exteriorCell(description); grid && !isPrivateCopy(description, game.config)) {
        isExterior = true;
        gridX = grid->x;
        gridY = grid->y;
    }
}

BaseCell::~BaseCell() = default;

// An interior has no bounds to test and accepts every position. Floor rather than truncation keeps
// the cells on either side of zero apart: truncating would put both -1 and 1 in grid 0.
bool BaseCell::ContainsPosition(double posX, double posY) const {
    return !isExterior ||
           (std::floor(posX / exteriorCellSize) == gridX && std::floor(posY / exteriorCellSize) == gridY);
}

bool BaseCell::isValidLocation(const std::optional<Location>& location) const {
    return location && location->isComplete() && ContainsPosition(*location->posX, *location->posY);
}

ObjectData* BaseCell::findEntry(UniqueIndex uniqueIndex) {
    const auto found = data.objectData.find(uniqueIndex);
    return found == data.objectData.end() ? nullptr : &found->second;
}

const ObjectData* BaseCell::findEntry(UniqueIndex uniqueIndex) const {
    const auto found = data.objectData.find(uniqueIndex);
    return found == data.objectData.end() ? nullptr : &found->second;
}

// An entry without a `refId` is answered as null, just like one that is absent; findEntry tells
// the two apart.
ObjectData* BaseCell::findObject(UniqueIndex uniqueIndex) {
    ObjectData* entry = findEntry(uniqueIndex);
    return entry && entry->refId ? entry : nullptr;
}

bool BaseCell::ContainsObject(UniqueIndex uniqueIndex) const {
    const ObjectData* entry = findEntry(uniqueIndex);
    return entry && entry->refId;
}

// `refId` is used only for a new entry. A marker that already exists without one stays without, so
// ContainsObject can still answer false after this call.
ObjectData& BaseCell::InitializeObjectData(UniqueIndex uniqueIndex, const std::string& refId) {
    const auto [entry, isNew] = data.objectData.try_emplace(uniqueIndex);
    if (isNew) entry->second.refId = refId;
    return entry->second;
}

// The entry is taken out of the map but kept alive in the node, so its summon can still be read
// below. An index that is not held returns before any list is searched. Links to generated records
// are not touched here.
void BaseCell::DeleteObjectData(UniqueIndex uniqueIndex) {
    const auto entry = data.objectData.extract(uniqueIndex);
    if (!entry) return;
    pickupsHeld.erase(uniqueIndex);

    if (entry.mapped().summon) game.players.forgetSummon(uniqueIndex);
    for (PacketList* list : data.packets.all()) list->erase(uniqueIndex);
    takeFromCustomLists(data.packets.unknown, uniqueIndex);
}

void BaseCell::MoveObjectData(UniqueIndex uniqueIndex, BaseCell& newCell) {
    // Without this, a move into the same cell would erase the entry below before it could be
    // extracted.
    if (&newCell == this) return;

    const auto lists = data.packets.all();
    const auto newLists = newCell.data.packets.all();
    // The two arrays are paired by position, which relies on all() giving the lists in the same
    // order for every record.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (!lists[i]->contains(uniqueIndex)) continue;
        lists[i]->erase(uniqueIndex);
        newLists[i]->push_back(uniqueIndex);
    }
    for (const Key& name : takeFromCustomLists(data.packets.unknown, uniqueIndex)) {
        newCell.data.packets.unknown.subtable(name).append(uniqueIndex.text());
    }

    // The entry itself changes hands, so a caller's reference to it stays good.
    newCell.data.objectData.erase(uniqueIndex);
    // Inserting a node does nothing where the key is already present, and the moved entry would
    // then be lost; hence the erase just before.
    newCell.data.objectData.insert(data.objectData.extract(uniqueIndex));
}

void BaseCell::EnsurePacketTables() {
    for (const std::string& name : game.config.cellPacketTypes) {
        // Called for its effect: asking for the subtable creates it when absent. clearState needs
        // this again after it replaces the packets with empty ones.
        if (!isBuiltInPacketList(name)) data.packets.unknown.subtable(name);
    }
}

void BaseCell::EnsurePacketValidity() {
    EntryCursor entries(data);
    for (PacketList* list : data.packets.all()) {
        // By far the longest list, and its replay takes out what is missing as it goes.
        if (list == &data.packets.place) continue;
        // Collected first and erased afterwards, since erasing from the list while walking it
        // would upset the walk.
        std::vector<UniqueIndex> missing;
        std::ranges::copy_if(*list, std::back_inserter(missing),
                             [&](UniqueIndex index) { return !entries.find(index); });
        for (const UniqueIndex uniqueIndex : missing) list->erase(uniqueIndex);
    }
}

void BaseCell::SaveLastVisit(const std::string& accountName) {
    data.lastVisit[accountName] = game.clock.now();
}

// With three indexes of which two are held, `added` is 1 and only that one is measured against the
// bound. With none added, a change that may grow still has to pass the byte budget. An unheld
// index named twice counts twice, so callers should pass distinct ones, as the container code does
// by way of a set.
bool BaseCell::admitsObjects(std::string_view sender, Indexes uniqueIndexes, Change change) {
    const auto added = static_cast<std::size_t>(
        std::ranges::count_if(uniqueIndexes, [&](UniqueIndex uniqueIndex) { return !findEntry(uniqueIndex); }));
    // A cell may hold more than clients may bring, through its own containers: only what grows is measured.
    if (added == 0 && change == Change::OnlyShrinks) return true;
    const bool fits =
        added == 0 ||
        PacketBounds(game.config, game.log).admitsHolding(Bound::ObjectsInCell, sender, data.objectData.size(), added);
    return fits && admitsPacketBytes(sender);
}

// A record already linked here is skipped, because its store lists this cell already. Each store
// is asked at most once: two new records of one store cost a single check. The first refusal ends
// the search.
bool BaseCell::admitsLinks(std::string_view sender, std::span<const std::string> refIds) {
    std::set<const BaseRecordStore*> asked;
    for (const std::string& refId : refIds) {
        const BaseRecordStore* store = game.logicHandler.storeOfGeneratedRecord(refId);
        if (!store || asked.contains(store)) continue;
        const auto links = data.recordLinks.find(store->storeTypeName());
        if (links != data.recordLinks.end() && links->second.contains(refId)) continue;
        if (!store->admitsPacketBytes(sender)) return false;
        asked.insert(store);
    }
    return true;
}

void BaseCell::clearState() {
    data.objectData.clear();
    data.packets = {};
    EnsurePacketTables();
    data.loadState.hasFullActorList = false;
    data.loadState.hasFullContainerData = false;
    unusableContainerUniqueIndexes.clear();
    containersAsked.clear();
    restocksApproved.clear();
    ClearRecordLinks();
}

// The link is kept on both sides: the cell notes which objects use the record, the store notes
// which cells do. Only the store's write is requested here; the cell's own is left to the caller.
void BaseCell::AddLinkToRecord(RecordType storeType, const std::string& recordId, UniqueIndex uniqueIndex) {
    BaseRecordStore* store = game.recordStores.find(storeType);
    if (!store || !store->holdsGenerated(recordId)) return;
    data.recordLinks[store->storeTypeName()][recordId].push_back(uniqueIndex);
    store->AddLinkToCell(recordId, *this);
    store->QuicksaveToDrive();
}

void BaseCell::RemoveLinkToRecord(RecordType storeType, const std::string& recordId, UniqueIndex uniqueIndex) {
    BaseRecordStore* store = game.recordStores.find(storeType);
    if (!store) return;
    const auto links = data.recordLinks.find(store->storeTypeName());
    if (links == data.recordLinks.end()) return;
    const auto users = links->second.find(recordId);
    if (users == links->second.end()) return;

    users->second.erase(uniqueIndex);
    // The store lists the cell as long as one object here uses the record. With two users, the
    // first removal stops here and the second takes the cell off the store's list.
    if (!users->second.empty()) return;
    store->RemoveLinkToCell(recordId, *this);
    store->QuicksaveToDrive();
    // Comes last because `recordId` may refer to the very key that is erased.
    links->second.erase(users);
}

void BaseCell::linkIfGenerated(const std::string& refId, UniqueIndex uniqueIndex) {
    if (const BaseRecordStore* store = game.logicHandler.storeOfGeneratedRecord(refId)) {
        AddLinkToRecord(store->storeType, refId, uniqueIndex);
    }
}

void BaseCell::unlinkIfGenerated(const std::string& refId, UniqueIndex uniqueIndex) {
    if (const BaseRecordStore* store = game.logicHandler.storeOfGeneratedRecord(refId)) {
        RemoveLinkToRecord(store->storeType, refId, uniqueIndex);
    }
}

void BaseCell::ClearRecordLinks() {
    for (auto& [storeTypeName, links] : data.recordLinks) {
        BaseRecordStore* store = game.recordStores.find(storeTypeName);
        if (!store || links.empty()) continue;
        for (const auto& [recordId, users] : links) store->RemoveLinkToCell(recordId, *this);
        store->QuicksaveToDrive();
        // Only the inner links are emptied; erasing the outer entry would invalidate the loop over
        // it. The store is asked to write once, after all its records have been unlinked.
        links.clear();
    }
}

}  // namespace drelkan
