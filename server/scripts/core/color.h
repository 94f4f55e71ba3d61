// The colour codes of chat lines, message boxes and menus. The client shows the text after a code in that colour, up
// to the next code; a "#" that must reach the reader is written twice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Keeps the colours in one list that is expanded twice: here into constants, and in color.cpp into
// the table that `find` searches, so a new row reaches both. X(SkyBlue, "#87CEEB") becomes the
// constant `SkyBlue` and the pair "SkyBlue", "#87CEEB". A row whose code is another name, such as
// X(Default, White), must stand below the row it names, because the constants are defined in this
// order. Names must be unique identifiers. Comments between the rows need the block form, since a
// line comment would swallow the rows joined to it by the backslashes. The darker shades are
// rounded per channel: FA, 250, times 0.75 is 187.5 and gives BC, 188.
#define DRELKAN_COLORS(X)                                                                    \
    /* The CSS colours of these names. */                                                    \
    X(AliceBlue, "#F0F8FF")                                                                  \
    X(AntiqueWhite, "#FAEBD7")                                                               \
    X(Aqua, "#00FFFF")                                                                       \
    X(Aquamarine, "#7FFFD4")                                                                 \
    X(Azure, "#F0FFFF")                                                                      \
    X(Beige, "#F5F5DC")                                                                      \
    X(Bisque, "#FFE4C4")                                                                     \
    X(Black, "#000000")                                                                      \
    X(BlanchedAlmond, "#FFEBCD")                                                             \
    X(Blue, "#0000FF")                                                                       \
    X(BlueViolet, "#8A2BE2")                                                                 \
    X(Brown, "#A52A2A")                                                                      \
    X(BurlyWood, "#DEB887")                                                                  \
    X(CadetBlue, "#5F9EA0")                                                                  \
    X(Chartreuse, "#7FFF00")                                                                 \
    X(Chocolate, "#D2691E")                                                                  \
    X(Coral, "#FF7F50")                                                                      \
    X(CornflowerBlue, "#6495ED")                                                             \
    X(Cornsilk, "#FFF8DC")                                                                   \
    X(Crimson, "#DC143C")                                                                    \
    X(Cyan, "#00FFFF")                                                                       \
    X(DarkBlue, "#00008B")                                                                   \
    X(DarkCyan, "#008B8B")                                                                   \
    X(DarkGoldenRod, "#B8860B")                                                              \
    X(DarkGray, "#A9A9A9")                                                                   \
    X(DarkGrey, "#A9A9A9")                                                                   \
    X(DarkGreen, "#006400")                                                                  \
    X(DarkKhaki, "#BDB76B")                                                                  \
    X(DarkMagenta, "#8B008B")                                                                \
    X(DarkOliveGreen, "#556B2F")                                                             \
    X(DarkOrange, "#FF8C00")                                                                 \
    X(DarkOrchid, "#9932CC")                                                                 \
    X(DarkRed, "#8B0000")                                                                    \
    X(DarkSalmon, "#E9967A")                                                                 \
    X(DarkSeaGreen, "#8FBC8F")                                                               \
    X(DarkSlateBlue, "#483D8B")                                                              \
    X(DarkSlateGray, "#2F4F4F")                                                              \
    X(DarkSlateGrey, "#2F4F4F")                                                              \
    X(DarkTurquoise, "#00CED1")                                                              \
    X(DarkViolet, "#9400D3")                                                                 \
    X(DeepPink, "#FF1493")                                                                   \
    X(DeepSkyBlue, "#00BFFF")                                                                \
    X(DimGray, "#696969")                                                                    \
    X(DimGrey, "#696969")                                                                    \
    X(DodgerBlue, "#1E90FF")                                                                 \
    X(FireBrick, "#B22222")                                                                  \
    X(FloralWhite, "#FFFAF0")                                                                \
    X(ForestGreen, "#228B22")                                                                \
    X(Fuchsia, "#FF00FF")                                                                    \
    X(Gainsboro, "#DCDCDC")                                                                  \
    X(GhostWhite, "#F8F8FF")                                                                 \
    X(Gold, "#FFD700")                                                                       \
    X(GoldenRod, "#DAA520")                                                                  \
    X(Gray, "#808080")                                                                       \
    X(Grey, "#808080")                                                                       \
    X(Green, "#008000")                                                                      \
    X(GreenYellow, "#ADFF2F")                                                                \
    X(HoneyDew, "#F0FFF0")                                                                   \
    X(HotPink, "#FF69B4")                                                                    \
    X(IndianRed, "#CD5C5C")                                                                  \
    X(Indigo, "#4B0082")                                                                     \
    X(Ivory, "#FFFFF0")                                                                      \
    X(Khaki, "#F0E68C")                                                                      \
    X(Lavender, "#E6E6FA")                                                                   \
    X(LavenderBlush, "#FFF0F5")                                                              \
    X(LawnGreen, "#7CFC00")                                                                  \
    X(LemonChiffon, "#FFFACD")                                                               \
    X(LightBlue, "#ADD8E6")                                                                  \
    X(LightCoral, "#F08080")                                                                 \
    X(LightCyan, "#E0FFFF")                                                                  \
    X(LightGoldenRodYellow, "#FAFAD2")                                                       \
    X(LightGray, "#D3D3D3")                                                                  \
    X(LightGrey, "#D3D3D3")                                                                  \
    X(LightGreen, "#90EE90")                                                                 \
    X(LightSkyBlue, "#87CEFA")                                                               \
    X(LightSteelBlue, "#B0C4DE")                                                             \
    X(Lime, "#00FF00")                                                                       \
    X(MediumSeaGreen, "#3CB371")                                                             \
    X(MintCream, "#F5FFFA")                                                                  \
    X(Moccasin, "#FFE4B5")                                                                   \
    X(Orange, "#FFA500")                                                                     \
    X(PaleGoldenRod, "#EEE8AA")                                                              \
    X(PaleGreen, "#98FB98")                                                                  \
    X(PeachPuff, "#FFDAB9")                                                                  \
    X(Pink, "#FFC0CB")                                                                       \
    X(Plum, "#DDA0DD")                                                                       \
    X(Red, "#FF0000")                                                                        \
    X(RosyBrown, "#BC8F8F")                                                                  \
    X(Salmon, "#FA8072")                                                                     \
    X(Silver, "#C0C0C0")                                                                     \
    X(SkyBlue, "#87CEEB")                                                                    \
    X(SlateGray, "#708090")                                                                  \
    X(Thistle, "#D8BFD8")                                                                    \
    X(Turquoise, "#40E0D0")                                                                  \
    X(Wheat, "#F5DEB3")                                                                      \
    X(White, "#FFFFFF")                                                                      \
    X(Yellow, "#FFFF00")                                                                     \
    /* Three quarters as bright as their bases, and so still readable in the chat window. */ \
    X(DarkAntiqueWhite, "#BCB0A1")                                                           \
    X(DarkBurlyWood, "#A68A65")                                                              \
    X(DarkHoneyDew, "#B4BFB4")                                                               \
    X(DarkLightSkyBlue, "#659ABC")                                                           \
    X(DarkLightSteelBlue, "#8493A6")                                                         \
    X(DarkMintCream, "#B8BFBC")                                                              \
    X(DarkMoccasin, "#BFAB88")                                                               \
    X(DarkPaleGoldenRod, "#B2AE80")                                                          \
    X(DarkPeachPuff, "#BFA48B")                                                              \
    X(DarkPink, "#BF9098")                                                                   \
    X(DarkPlum, "#A678A6")                                                                   \
    X(DarkRosyBrown, "#8D6B6B")                                                              \
    X(DarkSkyBlue, "#659AB0")                                                                \
    X(DarkThistle, "#A28FA2")                                                                \
    X(DarkWheat, "#B8A686")                                                                  \
    /* Roles: normal text, error replies, the green-text command. */                         \
    X(Default, White)                                                                        \
    X(Error, Red)                                                                            \
    X(GreenText, "#789922")                                                                  \
    /* Other spellings. */                                                                   \
    X(Goldenrod, GoldenRod)                                                                  \
    X(DarkGoldenrod, DarkGoldenRod)                                                          \
    X(Honeydew, HoneyDew)                                                                    \
    X(DarkHoneydew, DarkHoneyDew)                                                            \
    X(PaleGoldenrod, PaleGoldenRod)                                                          \
    X(DarkPaleGoldenrod, DarkPaleGoldenRod)                                                  \
    X(Mint, MintCream)                                                                       \
    X(DarkMint, DarkMintCream)

namespace drelkan::color {

// Puts the second argument in unquoted, so it may be a literal or the name of a constant defined
// before it: `Error` becomes a copy of the view `Red` and shows the same "#FF0000". As `inline`, a
// constant is one object in the whole program, however many files include the header. Each view
// ends up pointing at a string literal, which lives as long as the program, so a view can be kept
// or returned, as `find` does, without copying the text. The macro brings its own semicolon, as
// the list puts nothing between its rows.
#define DRELKAN_DEFINE_COLOR(name, code) inline constexpr std::string_view name = code;
// Expanded inside the namespace, so that the constants are `color::White` and the like, and so
// that a row such as X(Mint, MintCream) finds the constant it names. The table in color.cpp stands
// in the same namespace for the same reason. A name listed twice stops the build here as a
// redefinition, which also keeps the names in the table unique. Spellings that differ only in case
// are different names, hence separate rows for `GoldenRod` and `Goldenrod`. The helper macro is
// dropped right after its use, while the list itself must stay defined for color.cpp.
DRELKAN_COLORS(DRELKAN_DEFINE_COLOR)
#undef DRELKAN_DEFINE_COLOR

// The code of the colour with exactly this name.
std::optional<std::string_view> find(std::string_view name);

// Replaces each "{SkyBlue}" by its code. Braces around anything else, such as the placeholder "{name}", stay.
std::string expand(std::string_view text);

}  // namespace drelkan::color
