#include "host/ids.h"

#include <fmt/compile.h>

#include <charconv>

namespace drelkan {

std::optional<UniqueIndex> UniqueIndex::parse(std::string_view text) {
    UniqueIndex index;
    const char* end = text.data() + text.size();
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): `end` bounds it.
    const auto [dash, refError] = std::from_chars(text.data(), end, index.refNum);
    if (refError != std::errc() || dash == end || *dash != '-') return std::nullopt;
    const auto [rest, mpError] = std::from_chars(dash + 1, end, index.mpNum);
    if (mpError != std::errc() || rest != end) return std::nullopt;
    return index;
}

std::string UniqueIndex::text() const {
    return fmt::format(FMT_COMPILE("{}-{}"), refNum, mpNum);
}

}  // namespace drelkan
