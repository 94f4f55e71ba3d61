// Hidden control lines: chat lines of the form "@@DKN_TAG@@" and tab-separated fields, which the client acts on and
// never shows. Whatever a field holds, it cannot end the line or add a field.
#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lib/utils.h"

namespace drelkan {

// A message box with this id carries quest data, which the client consumes without showing it.
inline constexpr int questTransportGuiId = -35036;

bool isControlLine(std::string_view text);

// Builds a line for the client: `ControlLine("REVIVE").text("STATE").text("OPEN").fixed(30, 1).line()`.
class ControlLine {
public:
    explicit ControlLine(std::string_view tag);

    // Doubles backslashes, writes tab and line feed as "\t" and "\n", and drops carriage returns.
    ControlLine& text(std::string_view value);
    ControlLine& flag(bool value) { return text(value ? "1" : "0"); }
    ControlLine& number(std::integral auto value) { return text(std::to_string(value)); }
    // At most 14 significant digits, and no point in a whole number.
    ControlLine& number(double value);
    ControlLine& fixed(double value, int decimals);
    // Records joined by ";", their parts by "^". Inside a part these two become spaces.
    ControlLine& records(std::span<const Strings> records);
    // A text that the client cuts up like records, and so must hold neither of their separators.
    ControlLine& recordText(std::string_view value);
    // Repeats a field of a `ControlRequest` without escapes, so that the client finds its own text again.
    ControlLine& echo(std::string_view value);

    // With its line feed.
    std::string line() const { return written + '\n'; }

private:
    void openField();

    std::string written;
    bool hasField = false;
};

// A line from the client, which uses no escapes.
class ControlRequest {
public:
    // Nothing unless the message begins with that tag.
    static std::optional<ControlRequest> parse(std::string_view tag, std::string_view message);

    std::string_view action() const { return field(0); }
    // The action is field 0. A field that the line lacks is empty.
    std::string_view field(std::size_t index) const;

private:
    explicit ControlRequest(Strings fields) : fields(std::move(fields)) {}

    Strings fields;
};

}  // namespace drelkan
