/*
 * Checks that color::expand turns a braced name into its code only on an exact match, and goes
 * through the DRELKAN_COLORS list to check the form of its codes.
 */
#include <gtest/gtest.h>

#include "core/color.h"

namespace drelkan {
namespace {

TEST(Color, OnlyExactNamesInBracesBecomeCodes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{SkyBlue}Hello, {Turquoise}{name}{Default}!", "#87CEEBHello, #40E0D0{name}#FFFFFF!"},
        {"{Goldenrod}{GoldenRod}", "#DAA520#DAA520"},
        {"{{Red}} a{2,3} {Red", "{#FF0000} a{2,3} {Red"},
        {"Red} {} {red} { Red}", "Red} {} {red} { Red}"},
    };
    for (const auto& [written, expanded] : cases) EXPECT_EQ(color::expand(written), expanded);
}

TEST(Color, EveryCodeIsWellFormedAndEveryDarkVariantDiffersFromItsBase) {
#define NAME_OF(name, code) #name,
    for (const std::string_view name : {DRELKAN_COLORS(NAME_OF)}) {
        const std::string_view code = color::find(name).value();
        // The last character that is no upper-case hex digit sits at index 0, so the six after it
        // are digits.
        EXPECT_TRUE(code.size() == 7 && code.find_last_not_of("0123456789ABCDEF") == 0 && code[0] == '#') << name;
        if (name.starts_with("Dark")) {
            EXPECT_NE(color::find(name.substr(4)), code) << name;
        }
    }
}

}  // namespace
}  // namespace drelkan
