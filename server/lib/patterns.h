// The text forms that several modules recognise. Each takes time in proportion to the text, whatever a client sent.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/utils.h"

namespace drelkan {

struct GridPosition {
    int x = 0;
    int y = 0;

    auto operator<=>(const GridPosition&) const = default;
};

namespace patterns {

inline constexpr std::string_view invalidFileCharacters = "<>:\"/\\|*?\r\n";

// The pieces between separators without their leading white space. An empty piece is skipped and one of white space
// alone gives its last character.
Strings commaSplit(std::string_view text);
Strings periodSplit(std::string_view text);
// Every piece from a double quote to the next one, both included.
Strings quoteSplit(std::string_view text);

// The remaining forms are looked for at the end of the text. Numbers are held to the range of their type.

// "-3, 12" or "Hall -3,12".
std::optional<GridPosition> exteriorCell(std::string_view text);

struct ItemFields {
    std::string refId;
    std::int64_t count = 0;
    int charge = 0;
};

// "iron dagger, 2, -1".
std::optional<ItemFields> item(std::string_view text);

struct Coordinates {
    double x = 0;
    double y = 0;
    double z = 0;
};

// "1.5, -20, 300.".
std::optional<Coordinates> coordinates(std::string_view text);

}  // namespace patterns

}  // namespace drelkan
