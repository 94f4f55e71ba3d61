#include "core/clientText.h"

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
bool opensControlLine(std::string_view line) {
    const auto start = std::ranges::find_if(line, [](char byte) { return byte != ' ' && !isControlByte(byte); });
    return isControlLine(line.substr(start - line.begin()));
}

// Of the control bytes, those that shape lines of many lines.
bool shapesLines(char byte) {
    return byte == '\t' || endsLine(byte);
}

std::string asLines(std::string_view text, bool keepsOpening) {
    std::string shown;
    shown.reserve(text.size());
    std::string_view rest = text;
    while (true) {
        const std::size_t end = std::min(rest.find_first_of("\n\r"), rest.size());
        const std::string_view line = rest.substr(0, end);
        const bool isOpening = rest.data() == text.data();
        if (!(isOpening && keepsOpening && isControlLine(line)) && opensControlLine(line)) shown += color::Default;
        for (const char byte : line) shown += isControlByte(byte) && !shapesLines(byte) ? ' ' : byte;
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

std::string sealedForClient(std::string_view text) {
    return asLines(text, true);
}

}  // namespace drelkan
