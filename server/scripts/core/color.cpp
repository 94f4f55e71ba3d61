/*
 * Looks colour names up in a table built from the same list as the constants, and fills braces in
 * a text through that lookup.
 */
#include "core/color.h"

#include "lib/braces.h"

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
        // Case counts: "SkyBlue" gives "#87CEEB", "skyblue" nothing.
        if (color.name == name) return color.code;
    }
    return std::nullopt;
}

std::string expand(std::string_view text) {
    return fillBraces(text, find);
}

}  // namespace drelkan::color
