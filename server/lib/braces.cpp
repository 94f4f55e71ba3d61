/*
 * Goes from one closing brace to the next, moving finished text to the result and cutting it off
 * the input.
 */
#include "lib/braces.h"

namespace drelkan {

std::string fillBraces(std::string_view text, const BraceLookup& valueOf) {
    constexpr auto none = std::string_view::npos;
    std::string filled;
    for (std::size_t close = text.find('}'); close != none; close = text.find('}')) {
        // The nearest opening brace wins: "{a{b}" looks up "b" and keeps "{a" as text.
        const std::size_t open = text.rfind('{', close);
        if (const auto value = open == none ? std::nullopt : valueOf(text.substr(open + 1, close - open - 1))) {
            filled.append(text.substr(0, open)).append(*value);
        } else {
            filled.append(text.substr(0, close + 1));
        }
        text.remove_prefix(close + 1);
    }
    return filled.append(text);
}

}  // namespace drelkan
