#include "core/clientText.h"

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

// Blanks in front of the prefix do not keep a line from reading as a hidden one.
bool opensControlLine(std::string_view rest) {
    const std::size_t start = rest.find_first_not_of(" \t");
    return start != std::string_view::npos && isControlLine(rest.substr(start));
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
    std::string kept(text);
    for (char& byte : kept) {
        if (isControlByte(byte) && byte != '\t' && !endsLine(byte)) byte = ' ';
    }
    std::string shown;
    shown.reserve(kept.size());
    std::string_view rest = kept;
    while (true) {
        const std::size_t end = std::min(rest.find_first_of("\n\r"), rest.size());
        const std::string_view line = rest.substr(0, end);
        if (opensControlLine(line)) shown += color::Default;
        shown += line;
        if (end == rest.size()) return shown;
        shown += rest[end];
        rest.remove_prefix(end + 1);
    }
}

}  // namespace drelkan
