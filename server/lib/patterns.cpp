#include "lib/patterns.h"

#include <limits>

namespace drelkan::patterns {

namespace {

constexpr std::string_view digits = "0123456789";

Strings splitWithoutIndent(std::string_view text, std::string_view separator) {
    Strings pieces = split(text, separator);
    for (std::string& piece : pieces) piece.erase(0, std::min(piece.find_first_not_of(whiteSpace), piece.size() - 1));
    return pieces;
}

// Takes pieces off the end of a text. After a piece that was not there, the text is of no further use.
class Tail {
public:
    explicit Tail(std::string_view text) : text(text) {}

    std::string_view remainder() const { return text; }

    bool take(std::string_view piece) {
        if (!text.ends_with(piece)) return false;
        text.remove_suffix(piece.size());
        return true;
    }

    bool takeUnsigned(double& number) {
        const std::string_view before = text;
        if (!takeDigits()) return false;
        number = magnitudeSince(before);
        return true;
    }

    bool takeInteger(double& number) {
        if (!takeUnsigned(number)) return false;
        if (take("-")) number = -number;
        return true;
    }

    bool takeDecimal(double& number) {
        const std::string_view before = text;
        takeDigits();
        // Without digits before it, a period is not a part of the number.
        if (!take(".") || !takeDigits()) {
            text = before;
            return takeInteger(number);
        }
        number = magnitudeSince(before);
        if (take("-")) number = -number;
        return true;
    }

private:
    bool takeDigits() {
        const std::size_t length = text.size();
        text = text.substr(0, text.find_last_not_of(digits) + 1);
        return text.size() < length;
    }

    double magnitudeSince(std::string_view before) const {
        return parseNumber(before.substr(text.size())).value_or(std::numeric_limits<double>::max());
    }

    std::string_view text;
};

}  // namespace

Strings commaSplit(std::string_view text) {
    return splitWithoutIndent(text, ",");
}

Strings periodSplit(std::string_view text) {
    return splitWithoutIndent(text, ".");
}

Strings quoteSplit(std::string_view text) {
    const Strings fields = splitFields(text, '"');
    Strings pieces;
    for (std::size_t i = 1; i + 1 < fields.size(); i += 2) pieces.push_back('"' + fields[i] + '"');
    return pieces;
}

std::optional<GridPosition> exteriorCell(std::string_view text) {
    Tail tail(text);
    double x = 0;
    double y = 0;
    if (!tail.takeInteger(y) || !(tail.take(", ") || tail.take(",")) || !tail.takeInteger(x)) return std::nullopt;
    return GridPosition{saturate<int>(x), saturate<int>(y)};
}

std::optional<ItemFields> item(std::string_view text) {
    Tail tail(text);
    double count = 0;
    double charge = 0;
    const bool matches = tail.takeInteger(charge) && tail.take(", ") && tail.takeUnsigned(count) && tail.take(", ");
    if (!matches || tail.remainder().empty()) return std::nullopt;
    return ItemFields{std::string(tail.remainder()), saturate<std::int64_t>(count), saturate<int>(charge)};
}

std::optional<Coordinates> coordinates(std::string_view text) {
    Tail tail(text);
    Coordinates point;
    const bool matches = tail.takeDecimal(point.z) && tail.take(", ") && tail.takeDecimal(point.y) && tail.take(", ") &&
                         tail.takeDecimal(point.x);
    return matches ? std::optional(point) : std::nullopt;
}

}  // namespace drelkan::patterns
