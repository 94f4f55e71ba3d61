/*
 * Keeps the generated records of one store type for as long as a player, a cell or, for an
 * enchantment, an item uses them. Adding a link lists the user; removing the last one puts the
 * record into `data.unlinkedRecordsToCheck`, and DeleteUnlinkedRecords later deletes what is still
 * unused. Deleting an enchanted item in turn unlinks its enchantment in the enchantment store. The
 * rest makes ids from a saved counter, finds equal records and sends records to clients, noting
 * which generated ones each player has received.
 */
#include "recordstore/base.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "cell/base.h"
#include "core/config.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"

namespace drelkan {

namespace {

Strings& usersIn(std::optional<Strings>& users) {
    return users ? *users : users.emplace();
}

bool hasUsers(const std::optional<Strings>& users) {
    return users && !users->empty();
}

RecordLinks* findLinks(StoreRecord& data, const std::string& recordId) {
    const auto found = data.recordLinks.find(recordId);
    return found == data.recordLinks.end() ? nullptr : &found->second;
}

// The generated items of that type that carry the enchantment.
auto* findCarriers(auto& links, RecordType itemType) {
    using Carriers = decltype(&links.records->begin()->second);
    if (!links.records) return Carriers{};
    const auto found = links.records->find(std::string(enumerations::storeTypeName(itemType)));
    return found == links.records->end() ? Carriers{} : &found->second;
}

// `users` must be a list inside `store.data`, since HasLinks looks there after the erasure to see
// whether a user is left. The record itself is not deleted here.
void unlink(BaseRecordStore& store, const std::string& recordId, Strings& users, const std::string& user) {
    // Accounts and cells are found ignoring case, so a link may have been made under another spelling.
    std::erase_if(users, [&](const std::string& listed) { return ciEqual(listed, user); });
    // Once in the queue is enough, however often a client drops and takes the item until the server empties.
    if (!store.HasLinks(recordId)) tableHelper::insertValueIfMissing(store.data.unlinkedRecordsToCheck, recordId);
}

// Null unless the enchantment is a generated one. The pointer leads into `record`, so it must be
// used before the record is erased.
const std::string* generatedEnchantmentOf(Game& game, const Table& record) {
    const std::string* enchantmentId = record["enchantmentId"].text();
    return enchantmentId && game.logicHandler.IsGeneratedRecord(*enchantmentId) ? enchantmentId : nullptr;
}

}  // namespace

BaseRecordStore::BaseRecordStore(Game& game, RecordType storeType) : storeType(storeType), game(game) {}

BaseRecordStore::~BaseRecordStore() = default;

std::string BaseRecordStore::storeTypeName() const {
    return std::string(enumerations::storeTypeName(storeType));
}

bool BaseRecordStore::isEnchantable() const {
    return tableHelper::containsValue(game.config.enchantableRecordTypes, storeType);
}

void BaseRecordStore::SetCurrentGeneratedNum(std::int64_t currentGeneratedNum) {
    data.general.currentGeneratedNum = currentGeneratedNum;
    QuicksaveToDrive();
}

std::int64_t BaseRecordStore::IncrementGeneratedNum() {
    const std::int64_t current = GetCurrentGeneratedNum();
    // Starts again at 1 instead of overflowing; GenerateRecordId then steps over the ids still in
    // use.
    SetCurrentGeneratedNum(current == std::numeric_limits<std::int64_t>::max() ? 1 : current + 1);
    return GetCurrentGeneratedNum();
}

std::string BaseRecordStore::GenerateRecordId() {
    // Staff can choose an id of the generated form themselves, ahead of the counter.
    for (;;) {
        // With the counter at 7 and number 8 already taken, the first pass tries 8 and the second
        // returns the id with 9. Each pass moves the saved counter, so the next call goes on from
        // 10.
        std::string recordId =
            fmt::format("{}_{}_{}", game.config.generatedRecordIdPrefix, storeTypeName(), IncrementGeneratedNum());
        if (!data.generatedRecords.contains(recordId)) return recordId;
    }
}

void BaseRecordStore::SaveGeneratedRecords(const RecordList& records) {
    for (const auto& [recordId, record] : records) {
        // A record of the same id is overwritten. Only the stored copy loses its quantity; the
        // caller's record keeps it.
        Table& stored = data.generatedRecords[recordId] = record;
        stored.erase("quantity");
    }
}

// Answers the first id, in the chosen direction, whose record equals the compared one apart from
// the ignored keys. `maximumChecks` counts ids without a record too: with five ids, reverse order
// and a maximum of 2, positions 4 and 3 are tried.
std::optional<std::string> BaseRecordStore::GetMatchingRecordId(const Table& comparedRecord,
                                                                const RecordList& recordList, Ids ids,
                                                                std::span<const std::string> ignoredKeys,
                                                                bool useReverseOrder,
                                                                std::optional<std::size_t> maximumChecks) const {
    const std::vector<Key> ignored(ignoredKeys.begin(), ignoredKeys.end());
    const std::size_t checks = std::min(ids.size(), maximumChecks.value_or(ids.size()));
    for (std::size_t check = 0; check < checks; ++check) {
        const std::string& recordId = ids[useReverseOrder ? ids.size() - 1 - check : check];
        const auto record = recordList.find(recordId);
        if (record != recordList.end() && tableHelper::isEqualTo(comparedRecord, record->second, ignored)) {
            return recordId;
        }
    }
    return std::nullopt;
}

bool BaseRecordStore::HasLinks(const std::string& recordId) const {
    const auto found = data.recordLinks.find(recordId);
    if (found == data.recordLinks.end()) return false;
    const RecordLinks& links = found->second;
    if (hasUsers(links.cells) || hasUsers(links.players)) return true;
    return storeType == RecordType::ENCHANTMENT &&
           std::ranges::any_of(game.config.enchantableRecordTypes, [&](RecordType itemType) {
               const Strings* carriers = findCarriers(links, itemType);
               return carriers && !carriers->empty();
           });
}

bool BaseRecordStore::holdsGenerated(const std::string& recordId) const {
    return data.generatedRecords.contains(recordId);
}

void BaseRecordStore::AddLinkToRecord(const std::string& recordId, const std::string& otherRecordId,
                                      RecordType otherStoreType) {
    // Without this check `data.recordLinks[recordId]` would make an entry for an id that names no
    // generated record.
    if (!holdsGenerated(recordId)) return;
    auto& records = data.recordLinks[recordId].records;
    if (!records) records.emplace();
    tableHelper::insertValueIfMissing((*records)[std::string(enumerations::storeTypeName(otherStoreType))],
                                      otherRecordId);
}

void BaseRecordStore::RemoveLinkToRecord(const std::string& recordId, const std::string& otherRecordId,
                                         RecordType otherStoreType) {
    RecordLinks* links = findLinks(data, recordId);
    if (Strings* carriers = links ? findCarriers(*links, otherStoreType) : nullptr) {
        unlink(*this, recordId, *carriers, otherRecordId);
    }
}

// Caches the lower-case names of `cells`, so that a long list is not searched for each link. A
// differing size is the only sign of a stale cache, so whoever removes a cell must also erase the
// entry: one removal and one addition between two calls would go unnoticed.
const std::unordered_set<std::string>& BaseRecordStore::listedCellsOf(const std::string& recordId,
                                                                      const Strings& cells) {
    std::unordered_set<std::string>& listed = listedCells[recordId];
    if (listed.size() != cells.size()) {
        listed.clear();
        for (const std::string& cell : cells) listed.insert(toLower(cell));
    }
    return listed;
}

// A full list may lack cells that AddLinkToCell turned away, so it cannot prove that a record is
// unused. The methods that remove cell links therefore leave it alone.
bool BaseRecordStore::isListFull(const Strings& cells) const {
    return cells.size() >= PacketBounds(game.config, game.log).most(Bound::CellsPerGeneratedRecord);
}

void BaseRecordStore::AddLinkToCell(const std::string& recordId, const BaseCell& cell) {
    if (!holdsGenerated(recordId)) return;
    Strings& cells = usersIn(data.recordLinks[recordId].cells);
    std::string key = toLower(cell.description);
    // Looked up before the bound, so that a cell already listed causes no warning when the list is
    // full.
    if (listedCellsOf(recordId, cells).contains(key)) return;
    if (isListFull(cells)) {
        game.log.warn(
            "[Drelkan Core] {} lies in {} cells, and most cells per generated record is {}; it is kept for "
            "good, and {} is not listed",
            recordId, cells.size(), PacketBounds(game.config, game.log).most(Bound::CellsPerGeneratedRecord),
            cell.description);
        return;
    }
    cells.push_back(cell.description);
    listedCells[recordId].insert(std::move(key));
}

void BaseRecordStore::RemoveLinkToCell(const std::string& recordId, const BaseCell& cell) {
    RecordLinks* links = findLinks(data, recordId);
    if (!links || !links->cells || isListFull(*links->cells)) return;
    if (!listedCellsOf(recordId, *links->cells).contains(toLower(cell.description))) return;
    unlink(*this, recordId, *links->cells, cell.description);
    listedCells.erase(recordId);
}

// Does for many cells what RemoveLinkToCell does for one, then saves once if a list changed. The
// set compares ignoring case, as the lower-case cache does.
void BaseRecordStore::RemoveLinksToCells(const std::set<std::string, CiLess>& cells) {
    const auto isListed = [&](const std::string& cell) { return cells.contains(cell); };
    bool changed = false;
    for (auto& [recordId, links] : data.recordLinks) {
        // The test for a full list must come before the erasure, which changes the list as it
        // counts.
        if (!links.cells || isListFull(*links.cells) || std::erase_if(*links.cells, isListed) == 0) continue;
        listedCells.erase(recordId);
        if (!HasLinks(recordId)) tableHelper::insertValueIfMissing(data.unlinkedRecordsToCheck, recordId);
        changed = true;
    }
    if (changed) QuicksaveToDrive();
}

void BaseRecordStore::AddLinkToPlayer(const std::string& recordId, const BasePlayer& player) {
    if (!holdsGenerated(recordId)) return;
    Strings& players = usersIn(data.recordLinks[recordId].players);
    if (!tableHelper::containsCaseInsensitiveString(players, player.accountName)) players.push_back(player.accountName);
}

void BaseRecordStore::RemoveLinkToPlayer(const std::string& recordId, const BasePlayer& player) {
    if (!holdsGenerated(recordId)) return;
    // This runs even if the account was not listed, so a record without links is queued here too.
    unlink(*this, recordId, usersIn(data.recordLinks[recordId].players), player.accountName);
}

void BaseRecordStore::DeleteUnlinkedRecords() {
    // The queue is emptied first, and each id is checked again because it may have been linked
    // anew since it was queued.
    for (const std::string& recordId : std::exchange(data.unlinkedRecordsToCheck, {})) {
        if (holdsGenerated(recordId) && !HasLinks(recordId)) DeleteGeneratedRecord(recordId);
    }
    // Older versions kept links to ids that clients had made up; they name nothing.
    std::erase_if(data.recordLinks, [&](const auto& links) { return !holdsGenerated(links.first); });
}

void BaseRecordStore::DeleteGeneratedRecord(const std::string& recordId) {
    const auto record = data.generatedRecords.find(recordId);
    if (record == data.generatedRecords.end()) {
        game.log.info("Generated {} record {} was already deleted", storeTypeName(), recordId);
        return;
    }
    game.log.info("Deleting generated {} record {}", storeTypeName(), recordId);

    BaseRecordStore* enchantments = isEnchantable() ? game.recordStores.find(RecordType::ENCHANTMENT) : nullptr;
    if (const std::string* enchantmentId = enchantments ? generatedEnchantmentOf(game, record->second) : nullptr) {
        // This may queue the enchantment in its own store, where the next DeleteUnlinkedRecords
        // can delete it. It has to happen while the record still exists, since `enchantmentId`
        // points into it.
        enchantments->RemoveLinkToRecord(*enchantmentId, recordId, storeType);
        enchantments->QuicksaveToDrive();
    }
    // The record goes last, because `record->first` is the key for both other erasures.
    data.recordLinks.erase(record->first);
    listedCells.erase(record->first);
    data.generatedRecords.erase(record);
    QuicksaveToDrive();
}

void BaseRecordStore::LoadRecords(Pid pid, const RecordList& recordList, Ids ids, bool forEveryone) {
    if (ids.empty()) return;
    game.vantor.ClearRecords();
    game.vantor.SetRecordType(storeType);
    bool hasRecords = false;
    for (const std::string& recordId : ids) {
        const auto record = recordList.find(recordId);
        if (record == recordList.end()) continue;
        game.packetBuilder.AddRecordByType(recordId, record->second, storeType);
        hasRecords = true;
    }
    if (hasRecords) game.vantor.SendRecordDynamic(pid, forEveryone, false);
}

// These are not noted in `generatedRecordsReceived`, so each call sends them all.
void BaseRecordStore::loadPermanentRecords(Pid pid) {
    Strings ids;
    for (const auto& [recordId, record] : data.permanentRecords) ids.push_back(recordId);
    LoadRecords(pid, data.permanentRecords, ids);
}

void BaseRecordStore::LoadGeneratedRecords(Pid pid, const RecordList& recordList, Ids ids, bool forEveryone) {
    BasePlayer* player = game.players.find(pid);
    if (!player) return;
    BaseRecordStore* enchantments = isEnchantable() ? game.recordStores.find(RecordType::ENCHANTMENT) : nullptr;

    Strings newIds;
    Strings enchantmentIds;
    for (const std::string& recordId : ids) {
        const auto record = recordList.find(recordId);
        // The lookup comes first so that an unknown id is not marked as received and can still be
        // sent once it exists. The insertion tests and marks in one step, so an id listed twice is
        // sent once.
        if (record == recordList.end() || !player->generatedRecordsReceived.insert(recordId).second) continue;
        newIds.push_back(recordId);
        if (const std::string* enchantmentId = enchantments ? generatedEnchantmentOf(game, record->second) : nullptr) {
            enchantmentIds.push_back(*enchantmentId);
        }
    }
    // Enchantments go ahead of the items that name them. The nested call filters them as well, so
    // one that several items share is sent once.
    if (!enchantmentIds.empty()) {
        enchantments->LoadGeneratedRecords(pid, enchantments->data.generatedRecords, enchantmentIds, forEveryone);
    }
    LoadRecords(pid, recordList, newIds, forEveryone);

    if (!forEveryone) return;
    // The send was for these players too, so later calls for them skip the same ids.
    for (BasePlayer* other : game.players.all()) other->generatedRecordsReceived.insert(newIds.begin(), newIds.end());
}

}  // namespace drelkan
