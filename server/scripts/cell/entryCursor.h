// Finds the entries that a packet list names. Objects are mostly listed in the order of their numbers, so the entry
// after the last one found is tried before a search. Only the entry last found may be removed meanwhile.
#pragma once

#include "records/cellRecord.h"

namespace drelkan {

class EntryCursor {
public:
    explicit EntryCursor(CellRecord& record) : entries(record.objectData), next(entries.begin()) {}

    ObjectData* find(UniqueIndex uniqueIndex) {
        if (next == entries.end() || next->first != uniqueIndex) next = entries.find(uniqueIndex);
        return next == entries.end() ? nullptr : &next++->second;
    }

private:
    using Entries = decltype(CellRecord::objectData);

    Entries& entries;
    Entries::iterator next;
};

}  // namespace drelkan
