// Real files, with a count of the reads and writes and a way to make them fail.
#pragma once

#include <map>
#include <set>

#include "lib/files.h"

namespace drelkan {

// A `piece` stands for every path that contains it, so "" stands for all and "player/" for the accounts.
class WatchedFiles : public StandardFiles {
public:
    StoreRead<std::string> read(const std::string& path) override;
    StoreRead<std::vector<std::string>> list(const std::string& path) override;
    bool write(const std::string& path, std::string_view bytes, Durability durability) override;

    int reads(std::string_view piece = "") const;
    // Of the writes that succeeded.
    int writes(std::string_view piece = "") const;
    int syncedWrites(std::string_view piece = "") const;
    // Of the writes that succeeded, by path.
    const std::map<std::string, int>& writesByPath() const { return writeCounts; }
    void forget();

    // A read fails with EIO, as a disk that has gone bad.
    void failReads(std::string piece = "") { failingReads.insert(std::move(piece)); }
    // A listing of a folder fails with EMFILE, as when the process is out of descriptors.
    void failLists(std::string piece = "") { failingLists.insert(std::move(piece)); }
    void failWrites(std::string piece = "") { failingWrites.insert(std::move(piece)); }
    // A synced write fails as when the disk refuses the sync: the old file stays. A write that is not synced works.
    void failSyncs(std::string piece = "") { failingSyncs.insert(std::move(piece)); }
    void stopFailing();

    // When off, a synced write is counted as one but does not wait for the disk.
    bool waitsForDisk = true;

private:
    using Counts = std::map<std::string, int>;

    Counts readCounts;
    Counts writeCounts;
    Counts syncCounts;
    std::set<std::string> failingReads;
    std::set<std::string> failingLists;
    std::set<std::string> failingWrites;
    std::set<std::string> failingSyncs;
};

}  // namespace drelkan
