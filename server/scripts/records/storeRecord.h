// What the file of a record store holds.
#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan {

// Game records by id. A record is a map of fields; which fields count depends on its type.
using RecordList = std::map<std::string, Table>;

// Who uses a generated record.
struct RecordLinks {
    std::optional<Strings> cells;
    // Account names.
    std::optional<Strings> players;
    // Of an enchantment: the generated items that carry it, by store type.
    std::optional<std::map<std::string, Strings>> records;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(RecordLinks, (), (cells, players, records))

struct StoreCounters {
    std::int64_t currentGeneratedNum = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(StoreCounters, (), (currentGeneratedNum))

struct StoreRecord {
    StoreCounters general;
    RecordList permanentRecords;
    RecordList generatedRecords;
    std::map<std::string, RecordLinks> recordLinks;
    Strings unlinkedRecordsToCheck;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(StoreRecord, (),
                      (general, permanentRecords, generatedRecords, recordLinks, unlinkedRecordsToCheck))

}  // namespace drelkan
