// The lines in which quest data passes between the server and the client: a kind word and percent-encoded fields,
// separated by tabs. Whatever a field holds, it cannot add another.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan::quests {

// Nil and false make an empty field.
std::string transportLine(std::string_view kind, std::span<const Value> fields = {});
inline std::string transportLine(std::string_view kind, std::initializer_list<Value> fields) {
    return transportLine(kind, std::span(fields.begin(), fields.size()));
}
// Always at least one field.
Strings splitTabsDecoded(std::string_view line);

}  // namespace drelkan::quests
