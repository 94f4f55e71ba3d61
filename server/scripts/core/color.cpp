#include "core/color.h"

namespace drelkan::color {
namespace {

struct NamedColor {
    std::string_view name;
    std::string_view code;
};

#define DRELKAN_NAME_COLOR(name, code) {#name, name},
constexpr NamedColor namedColors[] = {DRELKAN_COLORS(DRELKAN_NAME_COLOR)};
#undef DRELKAN_NAME_COLOR

}  // namespace

std::optional<std::string_view> find(std::string_view name) {
    for (const NamedColor& color : namedColors) {
        if (color.name == name) return color.code;
    }
    return std::nullopt;
}

std::string expand(std::string_view text) {
    constexpr auto none = std::string_view::npos;
    std::string expanded;
    for (std::size_t close = text.find('}'); close != none; close = text.find('}')) {
        const std::size_t open = text.rfind('{', close);
        if (const auto code = open == none ? std::nullopt : find(text.substr(open + 1, close - open - 1))) {
            expanded.append(text.substr(0, open)).append(*code);
        } else {
            expanded.append(text.substr(0, close + 1));
        }
        text.remove_prefix(close + 1);
    }
    return expanded.append(text);
}

}  // namespace drelkan::color
