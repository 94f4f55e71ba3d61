#include "core/clientText.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/color.h"
#include "core/controlLine.h"

namespace drelkan {

namespace {

bool isControlByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code < 0x20 || code == 0x7F;
}

bool endsLine(char byte) {
    return byte == '\n' || byte == '\r';
}

// Blanks in front of the prefix do not keep a line from reading as a hidden one, nor bytes that become blanks.
bool opensControlLine(std::string_view rest) {
    const auto start =
        std::ranges::find_if(rest, [](char byte) { return endsLine(byte) || (byte != ' ' && !isControlByte(byte)); });
    return isControlLine(rest.substr(start - rest.begin()));
}

// Most texts need no mending, and a broadcast seals one for each reader, so the text is mended in place and copied
// only when a line needs a colour code in front.
std::string asLines(std::string text, bool keepsOpening) {
    bool isForged = !(keepsOpening && isControlLine(text)) && opensControlLine(text);
    for (std::size_t index = 0; index < text.size(); ++index) {
        char& byte = text[index];
        if (!isControlByte(byte) || byte == '\t') continue;
        if (!endsLine(byte)) {
            byte = ' ';
        } else if (!isForged) {
            isForged = opensControlLine(std::string_view(text).substr(index + 1));
        }
    }
    if (!isForged) return text;

    std::string shown;
    shown.reserve(text.size() + 2 * color::Default.size());
    std::string_view rest = text;
    while (true) {
        const std::size_t end = std::min(rest.find_first_of("\n\r"), rest.size());
        const std::string_view line = rest.substr(0, end);
        const bool isOpening = rest.data() == text.data();
        if (!(isOpening && keepsOpening && isControlLine(line)) && opensControlLine(line)) shown += color::Default;
        shown += line;
        if (end == rest.size()) return shown;
        shown += rest[end];
        rest.remove_prefix(end + 1);
    }
}

}  // namespace

std::string ClientText::line() const {
    std::string shown(text);
    for (char& byte : shown) {
        if (isControlByte(byte)) byte = ' ';
    }
    return opensControlLine(shown) ? std::string(color::Default) + shown : shown;
}

std::string ClientText::lines() const {
    return asLines(text, false);
}

std::string ClientText::linesOf(std::string_view sender) const {
    std::string shown = asLines(text, false);
    if (std::ranges::none_of(shown, endsLine)) return shown;
    const std::string mark = fmt::format("{}{}: ", color::Default, sender);
    std::string marked;
    marked.reserve(shown.size() + 2 * mark.size());
    for (std::size_t index = 0; index < shown.size(); ++index) {
        marked += shown[index];
        if (endsLine(shown[index]) && index + 1 < shown.size()) marked += mark;
    }
    return marked;
}

std::string sealedForClient(std::string text) {
    return asLines(std::move(text), true);
}

}  // namespace drelkan
