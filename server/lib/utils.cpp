/*
 * Works on texts as plain bytes and turns numbers into text and back. Parsing is a chain: white
 * space and one plus sign go first, from_chars reads the rest, and the integer parser compares the
 * result with its clamped value. Formatting goes the other way, through the exact 64-bit integer
 * where there is one. Truncated text stays a view of the caller's bytes, so it must not outlive
 * them.
 */
#include "lib/utils.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace drelkan {

namespace {

char lowerOf(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

char upperOf(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// Such a byte has the form 10xxxxxx: 0xA9 masked with 0xC0 gives 0x80, while the letter 0x41 gives
// 0x40.
bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(whiteSpace);
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

}  // namespace

Strings split(std::string_view text, std::string_view separators) {
    Strings fields;
    for (std::size_t start = text.find_first_not_of(separators); start != text.npos;) {
        const std::size_t end = text.find_first_of(separators, start);
        // After the last field `end` is npos: substr then takes the rest, and the next search ends
        // the loop.
        fields.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return fields;
}

Strings splitFields(std::string_view text, char separator) {
    Strings fields;
    for (std::size_t end = 0; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        fields.emplace_back(text.substr(0, end));
    }
    // What follows the last separator is a field too, so an empty text gives one empty field.
    fields.emplace_back(text);
    return fields;
}

std::string join(std::span<const std::string> texts, std::string_view delimiter) {
    std::string joined;
    for (const std::string& text : texts) {
        // Compares addresses, not contents, so a later text equal to the first still gets its
        // delimiter.
        if (&text != texts.data()) joined += delimiter;
        joined += text;
    }
    return joined;
}

std::string trim(std::string_view text) {
    return std::string(trimmed(text));
}

std::string toLower(std::string_view text) {
    std::string result(text);
    for (char& letter : result) letter = lowerOf(letter);
    return result;
}

std::string toUpper(std::string_view text) {
    std::string result(text);
    for (char& letter : result) letter = upperOf(letter);
    return result;
}

bool ciEqual(std::string_view text, std::string_view other) {
    return std::ranges::equal(text, other, [](char left, char right) { return lowerOf(left) == lowerOf(right); });
}

bool contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != text.npos;
}

std::string replaceAll(std::string_view text, std::string_view piece, std::string_view replacement) {
    // An empty piece would be found at 0 forever, and the loop would not end.
    if (piece.empty()) return std::string(text);
    std::string result;
    for (std::size_t at = 0; (at = text.find(piece)) != text.npos; text.remove_prefix(at + piece.size())) {
        result.append(text.substr(0, at)).append(replacement);
    }
    result += text;
    return result;
}

std::string capitalizeFirstLetter(std::string_view text) {
    std::string result(text);
    if (!result.empty()) result.front() = upperOf(result.front());
    return result;
}

std::string prefixZeroes(std::string_view text, std::size_t desiredLength) {
    // The min keeps the unsigned subtraction from wrapping when the text is already longer. "7" at
    // length 3 becomes "007".
    return std::string(desiredLength - std::min(desiredLength, text.size()), '0').append(text);
}

std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte left out. While it continues a character, the cut moves back to
    // that character's start.
    std::size_t cut = maxBytes;
    while (cut > 0 && isContinuationByte(text[cut])) --cut;
    return text.substr(0, cut);
}

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    // from_chars accepts no plus sign. "+-5" keeps its plus and so fails, instead of passing as
    // -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // "12abc" fails on the end check. from_chars reads "inf" and "nan", which isfinite then
    // refuses.
    if (error != std::errc() || end != text.end() || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<int> parseInteger(std::string_view text) {
    const auto number = parseNumber(text);
    // 2.5 saturates to 2 and 3e9 to 2147483647; both differ from the number and are refused.
    if (!number || saturate<int>(*number) != *number) return std::nullopt;
    return static_cast<int>(*number);
}

int roundToInt(double number) {
    return saturate<int>(std::floor(number + 0.5));
}

std::optional<std::int64_t> exactInteger(double number) {
    // Written as a negation so that NaN is refused as well. The upper bound is exclusive, because
    // casting 2^63 would overflow.
    if (!(number >= -0x1p63 && number < 0x1p63)) return std::nullopt;
    const auto whole = static_cast<std::int64_t>(number);
    return static_cast<double>(whole) == number ? std::optional(whole) : std::nullopt;
}

std::string formatNumber(double number) {
    if (const auto whole = exactInteger(number)) return std::to_string(*whole);
    if (std::isnan(number)) return "nan";
    // A whole number that no integer holds still has all its digits: "1e+20" is no number to the one who reads it.
    if (std::isfinite(number) && number == std::trunc(number)) return fmt::format("{:.0f}", number);
    return fmt::to_string(number);
}

bool CiLess::operator()(std::string_view left, std::string_view right) const {
    // Unsigned, so that bytes above 127 sort after ASCII whether or not char is signed.
    const auto rank = [](char letter) { return static_cast<unsigned char>(lowerOf(letter)); };
    const auto [inLeft, inRight] =
        std::ranges::mismatch(left, right, [&](char a, char b) { return a == b || rank(a) == rank(b); });
    // A text sorts before a longer one that it begins, and equal texts give false both ways, as
    // ordered containers require.
    return inRight != right.end() && (inLeft == left.end() || rank(*inLeft) < rank(*inRight));
}

}  // namespace drelkan
