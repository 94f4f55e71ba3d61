/*
 * Builds and splits tab-separated lines, encoding each field before joining and decoding only
 * after splitting, so that a tab inside a field does not divide it.
 */
#include "quests/transport.h"

#include "lib/percentEncoding.h"

namespace drelkan::quests {

std::string transportLine(std::string_view kind, std::span<const Value> fields) {
    std::string line(kind);
    for (const Value& field : fields) {
        // Written for an unset field too, which keeps later fields in their positions.
        line += '\t';
        if (field.isSet()) line += percentEncode(field.toString());
    }
    return line;
}

Strings splitTabsDecoded(std::string_view line) {
    Strings fields = splitFields(line, '\t');
    for (std::string& field : fields) field = percentDecode(field);
    return fields;
}

}  // namespace drelkan::quests
