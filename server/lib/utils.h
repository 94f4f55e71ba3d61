// Texts and numbers. Text is bytes: case folding touches A to Z only and nothing depends on the locale.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drelkan {

using Strings = std::vector<std::string>;

inline constexpr std::string_view whiteSpace = " \t\n\v\f\r";

// Every run of characters that are not separators; never an empty field.
Strings split(std::string_view text, std::string_view separators = ":");
// Cuts at every separator and keeps empty fields: n separators give n + 1 fields.
Strings splitFields(std::string_view text, char separator);
std::string join(std::span<const std::string> texts, std::string_view delimiter);
std::string trim(std::string_view text);
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
bool ciEqual(std::string_view text, std::string_view other);
bool contains(std::string_view text, std::string_view piece);
std::string replaceAll(std::string_view text, std::string_view piece, std::string_view replacement);
std::string capitalizeFirstLetter(std::string_view text);
std::string prefixZeroes(std::string_view text, std::size_t desiredLength);
// At most `maxBytes` bytes, and never a part of a character.
std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes);

// The one number parser: the whole text, white space around it allowed, finite values only.
std::optional<double> parseNumber(std::string_view text);
// As `parseNumber`, but only a whole number that an int holds.
std::optional<int> parseInteger(std::string_view text);
// The number itself, when it is whole and fits.
std::optional<std::int64_t> exactInteger(double number);
// The one number formatter: "5", "0.1", never "5.000000", and a whole number with all its digits.
std::string formatNumber(double number);

// Drops the fraction and holds the number to the range of the type. NaN gives 0.
template <typename Integer>
constexpr Integer saturate(double number) {
    using Limits = std::numeric_limits<Integer>;
    if (number != number) return 0;
    if (number <= static_cast<double>(Limits::min())) return Limits::min();
    if (number >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Integer>(number);
}

// Hands out a counter's number and moves it on. A counter read from a file may stand at the end of its range; it then
// starts again at 1, and the caller passes over numbers still in use.
constexpr std::int64_t takeNext(std::int64_t& counter) {
    const std::int64_t number = counter;
    counter = number < std::numeric_limits<std::int64_t>::max() ? number + 1 : 1;
    return number;
}

// To the nearest whole number, halves up, held to the range of an int: what the server sends where the host takes a
// whole number of something that the settings give as any number.
int roundToInt(double number);

// Orders texts ignoring case, for maps and sets keyed by names.
struct CiLess {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const;
};

}  // namespace drelkan
