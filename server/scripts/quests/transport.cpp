#include "quests/transport.h"

#include <charconv>

#include "lib/ascii.h"

namespace drelkan::quests {
namespace {

constexpr std::size_t escapeLength = 3;

std::optional<char> leadingEscape(std::string_view text) {
    if (text.size() < escapeLength || text.front() != '%') return std::nullopt;
    unsigned char byte = 0;
    const char* end = text.data() + escapeLength;
    if (std::from_chars(text.data() + 1, end, byte, 16).ptr != end) return std::nullopt;
    return static_cast<char>(byte);
}

}  // namespace

std::string percentEncode(std::string_view text) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    constexpr std::string_view plainMarks = "-._~ ";
    std::string encoded;
    for (const char character : text) {
        if (isAlphanumeric(character) || plainMarks.find(character) != std::string_view::npos) {
            encoded += character;
        } else {
            const auto byte = static_cast<unsigned char>(character);
            encoded += {'%', digits[byte / 16], digits[byte % 16]};
        }
    }
    return encoded;
}

std::string percentDecode(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        const auto escaped = leadingEscape(text);
        decoded += escaped.value_or(text.front());
        text.remove_prefix(escaped ? escapeLength : 1);
    }
    return decoded;
}

std::string transportLine(std::string_view kind, std::span<const Value> fields) {
    std::string line(kind);
    for (const Value& field : fields) {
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
