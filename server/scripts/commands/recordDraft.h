// The values that a staff member has stored for a record of one type. They live in the account, under
// `customVariables.storedRecords`, and their names are the names of the record's fields.
#pragma once

#include <optional>
#include <string_view>

#include "host/enumerations.h"

namespace drelkan {

class Table;
struct CommandCall;

struct RecordDraft {
    // The issuer's draft of the type that the second word names. Otherwise the issuer has been told the valid types.
    static std::optional<RecordDraft> open(const CommandCall& call);

    RecordType type;
    std::string_view typeName;
    Table& values;
};

}  // namespace drelkan
