// Everything that walks a table recurses, so a document's depth is limited. The writer has the reader's limit: what it
// wrote can be read again.
#pragma once

#include <cstddef>
#include <string_view>

namespace drelkan {

inline constexpr std::size_t maxJsonDepth = 200;
inline constexpr std::string_view jsonTooDeep = "The document is nested too deeply.";

}  // namespace drelkan
