// Makes what a player has typed fit for other players' chat windows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace drelkan {

struct Config;

// At most `maxBytes` bytes, and never a part of a character.
std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes);
// Doubles every "#", so that the text carries no colour code, unless the settings allow those.
std::string escapeDrelkChatText(std::string_view text, const Config& config);

}  // namespace drelkan
