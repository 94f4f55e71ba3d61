#include "records/progress.h"

#include <tuple>

#include "lib/lists.h"

namespace drelkan {

namespace {

// Who said it, and when, makes no difference.
auto journalEntryKey(const JournalItem& item) {
    return std::tuple(item.type, toLower(item.quest), item.index);
}

}  // namespace

bool appendMissingEntries(Journal& journal, const Journal& entries) {
    return appendMissing(journal, entries, journalEntryKey);
}

}  // namespace drelkan
