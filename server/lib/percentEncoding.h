// Any bytes as plain text: all but letters, digits, the space and "-._~" become "%" and two hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace drelkan {

std::string percentEncode(std::string_view text);
// A "%" without two hexadecimal digits stays as it is.
std::string percentDecode(std::string_view text);

}  // namespace drelkan
