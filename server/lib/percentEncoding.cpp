#include "lib/percentEncoding.h"

#include <charconv>
#include <optional>

#include "lib/ascii.h"

namespace drelkan {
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

}  // namespace drelkan
