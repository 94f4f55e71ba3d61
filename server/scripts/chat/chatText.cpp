#include "chat/chatText.h"

#include "core/config.h"

namespace drelkan {

namespace {

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

}  // namespace

std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    while (cut > 0 && isContinuationByte(text[cut])) --cut;
    return text.substr(0, cut);
}

std::string escapeDrelkChatText(std::string_view text, const Config& config) {
    return config.chatNameColors.escapeUserColorCodes ? replaceAll(text, "#", "##") : std::string(text);
}

}  // namespace drelkan
