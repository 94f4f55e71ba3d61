#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drelkan {

struct JsonPiece {
    // Empty for an element of an array.
    std::string name;
    std::string_view json;
};

// Cuts an object or an array that `JsonWriter` wrote compact into its members or elements, without decoding them.
std::vector<JsonPiece> splitJson(std::string_view compact);

}  // namespace drelkan
