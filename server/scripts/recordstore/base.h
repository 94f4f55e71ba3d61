// The game records of one type that were made at run time. A generated record stays while something links to it; a
// permanent one stays for good. The link operations leave the write to their callers.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "host/enumerations.h"
#include "host/ids.h"
#include "lib/utils.h"
#include "records/storeRecord.h"

namespace drelkan {

class BaseCell;
class BasePlayer;
struct Game;

class BaseRecordStore {
public:
    using Ids = std::span<const std::string>;

    BaseRecordStore(const BaseRecordStore&) = delete;
    BaseRecordStore& operator=(const BaseRecordStore&) = delete;
    virtual ~BaseRecordStore();

    // Storage. Nothing is written for a store that was neither loaded nor created.

    virtual bool HasEntry() const = 0;
    virtual bool CreateEntry() = 0;
    // False when the file cannot be read; the host has then been asked to stop.
    virtual bool LoadFromDrive() = 0;
    // Readable and synced, at once. False when the write failed.
    virtual bool SaveToDrive() = 0;
    // Compact, and once however often an event asks for it.
    virtual void QuicksaveToDrive() = 0;
    // Compact, at once. False when the write failed.
    virtual bool quicksaveNow() = 0;
    // Whether the packet being read, by `sender`, may change what is stored: false, with a warning, when the change
    // could take the stored record past its budget (core/fileBudget.h).
    virtual bool admitsPacketBytes(std::string_view sender) const = 0;
    bool Save() { return SaveToDrive(); }
    bool Load() { return LoadFromDrive(); }

    // The key of this store in the `recordLinks` of accounts and cells.
    std::string storeTypeName() const;
    bool isEnchantable() const;

    std::int64_t GetCurrentGeneratedNum() const { return data.general.currentGeneratedNum; }
    void SetCurrentGeneratedNum(std::int64_t currentGeneratedNum);
    std::int64_t IncrementGeneratedNum();
    std::string GenerateRecordId();
    void SaveGeneratedRecords(const RecordList& records);
    std::optional<std::string> GetMatchingRecordId(const Table& comparedRecord, const RecordList& recordList, Ids ids,
                                                   std::span<const std::string> ignoredKeys, bool useReverseOrder,
                                                   std::optional<std::size_t> maximumChecks = {}) const;

    // Links are kept for the generated records of this store alone: an id that a client made up is never remembered,
    // nor queued for the clean-up.
    bool holdsGenerated(const std::string& recordId) const;
    bool HasLinks(const std::string& recordId) const;
    void AddLinkToRecord(const std::string& recordId, const std::string& otherRecordId, RecordType otherStoreType);
    void RemoveLinkToRecord(const std::string& recordId, const std::string& otherRecordId, RecordType otherStoreType);
    // A record that lies in as many cells as its bound allows is kept for good: the cells after them are not listed,
    // and the list no longer shrinks, since a cell that it does not name may still hold the record.
    void AddLinkToCell(const std::string& recordId, const BaseCell& cell);
    void RemoveLinkToCell(const std::string& recordId, const BaseCell& cell);
    // Takes these cells off every record's list, as a reset of them does.
    void RemoveLinksToCells(const std::set<std::string, CiLess>& cells);
    void AddLinkToPlayer(const std::string& recordId, const BasePlayer& player);
    void RemoveLinkToPlayer(const std::string& recordId, const BasePlayer& player);
    void DeleteUnlinkedRecords();
    void DeleteGeneratedRecord(const std::string& recordId);

    void LoadRecords(Pid pid, const RecordList& recordList, Ids ids, bool forEveryone = false);
    void loadPermanentRecords(Pid pid);
    // Sends those that the player has not received yet, after the generated enchantments that they carry.
    void LoadGeneratedRecords(Pid pid, const RecordList& recordList, Ids ids, bool forEveryone = false);
    void LoadGeneratedRecords(Pid pid, Ids ids) { LoadGeneratedRecords(pid, data.generatedRecords, ids); }

    const RecordType storeType;
    StoreRecord data;

protected:
    BaseRecordStore(Game& game, RecordType storeType);

    Game& game;

private:
    // The cells that a record lists, folded, so that a cell is found without a walk over the list. It is made again
    // from the list whenever the two differ in size, as after a load.
    const std::unordered_set<std::string>& listedCellsOf(const std::string& recordId, const Strings& cells);
    bool isListFull(const Strings& cells) const;

    std::unordered_map<std::string, std::unordered_set<std::string>> listedCells;
};

}  // namespace drelkan
