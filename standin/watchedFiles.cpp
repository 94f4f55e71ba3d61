/*
 * Passes file operations on to the real files and counts reads and writes by path, unless the path
 * contains a piece that was set to fail. The counts last until `forget` and the failures until
 * `stopFailing`; neither touches the other.
 */
#include "standin/watchedFiles.h"

#include <cerrno>

#include "lib/utils.h"

namespace drelkan {
namespace {

// An empty set matches no path, an empty piece matches every path.
bool isAmong(const std::string& path, const std::set<std::string>& pieces) {
    return std::ranges::any_of(pieces, [&](const std::string& piece) { return contains(path, piece); });
}

int total(const std::map<std::string, int>& counts, std::string_view piece) {
    int sum = 0;
    for (const auto& [path, count] : counts) sum += contains(path, piece) ? count : 0;
    return sum;
}

}  // namespace

StoreRead<std::string> WatchedFiles::read(const std::string& path) {
    // Counted before a failure is chosen, so a read that is made to fail counts too.
    ++readCounts[path];
    if (!isAmong(path, failingReads)) return StandardFiles::read(path);
    errno = EIO;
    return StoreRead<std::string>::unreadable(EIO);
}

StoreRead<std::vector<std::string>> WatchedFiles::list(const std::string& path) {
    if (!isAmong(path, failingLists)) return StandardFiles::list(path);
    errno = EMFILE;
    return StoreRead<std::vector<std::string>>::unreadable(EMFILE);
}

bool WatchedFiles::write(const std::string& path, std::string_view bytes, Durability durability) {
    // Both refusals come before the real write, so the old file stays as it was.
    if (isAmong(path, failingWrites)) return false;
    if (durability == Durability::Synced && isAmong(path, failingSyncs)) return false;
    // Only the real write is lowered to `Cached`; the count below still goes by the durability
    // that was asked for.
    if (!StandardFiles::write(path, bytes, waitsForDisk ? durability : Durability::Cached)) return false;
    ++writeCounts[path];
    if (durability == Durability::Synced) ++syncCounts[path];
    return true;
}

int WatchedFiles::reads(std::string_view piece) const {
    return total(readCounts, piece);
}

int WatchedFiles::writes(std::string_view piece) const {
    return total(writeCounts, piece);
}

int WatchedFiles::syncedWrites(std::string_view piece) const {
    return total(syncCounts, piece);
}

void WatchedFiles::forget() {
    readCounts.clear();
    writeCounts.clear();
    syncCounts.clear();
}

void WatchedFiles::stopFailing() {
    failingReads.clear();
    failingLists.clear();
    failingWrites.clear();
    failingSyncs.clear();
}

}  // namespace drelkan
