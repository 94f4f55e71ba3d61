/*
 * Writes and reads the control lines. `ControlLine` appends to one string: every field starts with
 * `openField`, which sets the tab, and its value then passes through an escape or filter that
 * keeps raw tabs and line breaks out. `ControlRequest` goes the other way, checking the tag and
 * splitting the rest at tabs without undoing escapes.
 */
#include "core/controlLine.h"

#include <fmt/format.h>

#include "lib/utils.h"

namespace drelkan {
namespace {

constexpr std::string_view prefix = "@@DKN_";

std::string opening(std::string_view tag) {
    return fmt::format("{}{}@@", prefix, tag);
}

void appendEscaped(std::string& line, std::string_view value, std::string_view blanked = {}) {
    for (const char byte : value) {
        switch (byte) {
            // Doubled so that a backslash followed by "t" in the value stays distinct from an
            // escaped tab.
            case '\\': line += "\\\\"; break;
            case '\t': line += "\\t"; break;
            case '\n': line += "\\n"; break;
            case '\r': break;
            default: line += blanked.find(byte) == std::string_view::npos ? byte : ' ';
        }
    }
}

void appendRecordPart(std::string& line, std::string_view value) {
    appendEscaped(line, value, ";^");
}

}  // namespace

bool isControlLine(std::string_view text) {
    return text.starts_with(prefix);
}

ControlLine::ControlLine(std::string_view tag) : written(opening(tag)) {}

ControlLine& ControlLine::text(std::string_view value) {
    openField();
    appendEscaped(written, value);
    return *this;
}

ControlLine& ControlLine::number(double value) {
    // 0.1 + 0.2 gives "0.3" and 30 gives "30", but from 1e14 on the exponent form appears:
    // "1e+14".
    return text(fmt::format("{:.14g}", value));
}

ControlLine& ControlLine::fixed(double value, int decimals) {
    return text(fmt::format("{:.{}f}", value, decimals));
}

ControlLine& ControlLine::records(std::span<const Strings> records) {
    openField();
    for (const Strings& record : records) {
        // Compares addresses, not contents, so a record equal to the first still gets its
        // separator. An empty span leaves an empty field.
        if (&record != &records.front()) written += ';';
        for (const std::string& part : record) {
            if (&part != &record.front()) written += '^';
            appendRecordPart(written, part);
        }
    }
    return *this;
}

ControlLine& ControlLine::recordText(std::string_view value) {
    openField();
    appendRecordPart(written, value);
    return *this;
}

ControlLine& ControlLine::echo(std::string_view value) {
    openField();
    for (const char byte : value) {
        if (byte != '\t' && byte != '\n' && byte != '\r') written += byte;
    }
    return *this;
}

void ControlLine::openField() {
    // A flag rather than a look at the text, because an empty first field must still be followed
    // by a tab.
    if (hasField) written += '\t';
    hasField = true;
}

std::optional<ControlRequest> ControlRequest::parse(std::string_view tag, std::string_view message) {
    if (!isControlLine(message)) return std::nullopt;
    // The closing "@@" is part of the comparison, so the tag "REV" does not match a line tagged
    // "REVIVE".
    const std::string expected = opening(tag);
    if (!message.starts_with(expected)) return std::nullopt;
    return ControlRequest(splitFields(message.substr(expected.size()), '\t'));
}

std::string_view ControlRequest::field(std::size_t index) const {
    // The view points into this request and must not outlive it.
    return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
}

}  // namespace drelkan
