// Makes names and marker texts fit for the client's panels. A cut never splits a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace drelkan {

// Trims first, so a blanked separator at either end leaves a space.
std::string cleanName(std::string_view name, std::size_t maxBytes);
// A percent-encoded word of a command. It is not trimmed.
std::string decodeFreeText(std::string_view word, std::size_t maxBytes);

}  // namespace drelkan
