#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drelkan {

using BraceLookup = std::function<std::optional<std::string_view>(std::string_view name)>;

// Replaces each "{name}" for which there is a value, in one pass: what it inserts is not read again, and other braces
// stay as they are.
std::string fillBraces(std::string_view text, const BraceLookup& valueOf);

}  // namespace drelkan
