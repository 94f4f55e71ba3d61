// Ids and loose values, read and written the same way everywhere in the quest system.
#pragma once

#include <string>
#include <string_view>

#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan::quests {

// Trimmed and in lower case, with one "_" for each run of white space.
std::string normalizeId(std::string_view text);
// Not empty, and made of a to z, digits, "_", "." and "-" alone.
bool validId(std::string_view id);
// A quest's id names its file, so it cannot be that of the index.
bool validQuestId(std::string_view id);

// Cuts at every "|" and trims the parts. Empty parts stay.
Strings splitPipe(std::string_view text);
// "true" and "false" give a boolean and a numeral gives its number; any other text stays as it is.
Value parseValue(std::string_view text);
// As `Value::toString`, but nil is the empty text.
std::string toText(const Value& value);
// The first, unless it is nil.
const Value& either(const Value& first, const Value& second);
// A table whose keys are all numbers, or texts that read as numbers: an older writer left a list as an object keyed
// "1", "2". An empty table is also one.
bool isList(const Value& value);

}  // namespace drelkan::quests
