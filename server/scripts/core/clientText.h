// What a client chose (a name, a cell's name, a line of chat), on its way to the screen of somebody else. Such bytes
// become part of a line only through `line` or `lines`, so that nothing a client types can end our line early, pass
// off a line of its own as a hidden control line, or steer another client's terminal with a control byte.
#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>

namespace drelkan {

class ClientText {
public:
    explicit ClientText(std::string_view bytes) : text(bytes) {}

    // For a field inside a line of ours: every control byte, line feed and tab included, becomes a blank.
    std::string line() const;
    // For text of many lines, such as chat: tab, line feed and carriage return stay, every other control byte becomes
    // a blank, and a line that would read as a hidden control line gets a colour code in front.
    std::string lines() const;
    // As `lines`, for what one player says to others: each line after the first begins with the sender's name, so that
    // no line that the sender typed can read as somebody else's. The colour codes that players use stay.
    std::string linesOf(std::string_view sender) const;
    // The bytes as the client sent them, for what is stored or compared, and never for a screen.
    const std::string& bytes() const { return text; }

private:
    std::string text;
};

// The last step of every text on its way to a client, for what a caller forgot to show as a `ClientText`: a hidden
// line that the server built at the start stays as it is, and no other line can read as one or carry a control byte
// but tab, line feed and carriage return.
std::string sealedForClient(std::string text);

}  // namespace drelkan

// "{}" shows the text on one line, "{:m}" as many lines.
template <>
struct fmt::formatter<drelkan::ClientText> : fmt::formatter<std::string_view> {
    bool isMultiLine = false;

    constexpr auto parse(fmt::format_parse_context& context) {
        auto position = context.begin();
        if (position != context.end() && *position == 'm') {
            isMultiLine = true;
            ++position;
        }
        context.advance_to(position);
        return fmt::formatter<std::string_view>::parse(context);
    }

    template <typename Context>
    auto format(const drelkan::ClientText& text, Context& context) const {
        const std::string shown = isMultiLine ? text.lines() : text.line();
        return fmt::formatter<std::string_view>::format(shown, context);
    }
};
