/*
 * Reads the loosely typed values that pass between host and server: pids out of numbers, texts out
 * of arguments, and colour codes out of chat text. Calls are classed by name alone, and `message`
 * relies on that to know which argument holds the text.
 */
#include "standin/event.h"

#include "lib/utils.h"

namespace drelkan {

std::optional<Pid> pidIn(const Value& value) {
    const double number = value.number().value_or(-1);
    const int whole = saturate<int>(number);
    // Non-numbers became -1 above and fail here, as do negatives. The comparison rejects
    // fractions: 3.0 gives pid 3, 2.5 gives nothing.
    if (whole < 0 || whole != number) return std::nullopt;
    return static_cast<Pid>(whole);
}

std::string HostCall::text(std::size_t index) const {
    return index < args.size() && args[index].text() ? *args[index].text() : std::string();
}

bool HostCall::isChat() const {
    return name == "SendMessage" || name == "SendMessageTo";
}

bool HostCall::isDialog() const {
    return name.ends_with("Box") || name.ends_with("Dialog");
}

bool HostCall::isLog() const {
    return name == "LogMessage" || name == "LogAppend";
}

std::string HostCall::message() const {
    // Log calls have a level and `SendMessage` a pid before the text; the other chat call and the
    // dialogs have two arguments before it.
    return text(name == "SendMessage" || isLog() ? 1 : 2);
}

std::string_view leadingColor(std::string_view text) {
    const std::string_view code = text.substr(0, 7);
    const bool isCode = code.size() == 7 && code[0] == '#' &&
                        code.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
    return isCode ? code : std::string_view();
}

std::string withoutColors(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        const std::string_view code = leadingColor(text);
        if (code.empty()) plain += text.front();
        // Takes off at least one character, so the loop ends. "#FF8C00Hi" loses seven, then one
        // and one, leaving "Hi"; an incomplete "#12" is kept whole.
        text.remove_prefix(std::max<std::size_t>(code.size(), 1));
    }
    return plain;
}

}  // namespace drelkan
