/*
 * Writes an identity as two decimal numbers joined by a dash and reads the same form back.
 */
#include "host/ids.h"

#include <charconv>

namespace drelkan {

std::optional<UniqueIndex> UniqueIndex::parse(std::string_view text) {
    UniqueIndex index;
    const char* end = text.data() + text.size();
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): `end` bounds it.
    const auto [dash, refError] = std::from_chars(text.data(), end, index.refNum);
    // Empty text already fails here. The first number may carry its own minus: "-1-5" stops at the
    // second dash.
    if (refError != std::errc() || dash == end || *dash != '-') return std::nullopt;
    const auto [rest, mpError] = std::from_chars(dash + 1, end, index.mpNum);
    // Text left over refuses the whole, so "120-0x" is no identity.
    if (mpError != std::errc() || rest != end) return std::nullopt;
    return index;
}

std::string UniqueIndex::text() const {
    // The lowest 64-bit number, -9223372036854775808, takes 20 characters with its sign, so both
    // conversions always fit.
    constexpr int longestNumber = 20;
    char text[2 * longestNumber + 1];
    char* end = std::to_chars(text, text + longestNumber, refNum).ptr;
    *end++ = '-';
    return {text, std::to_chars(end, end + longestNumber, mpNum).ptr};
}

}  // namespace drelkan
