// Rewrites a text that fits a template, in time linear in the text's length.
//
// A template covers the whole text. Its marks are:
//   [A] [B] [C]  the shortest run of any bytes that lets the rest match, settled from left to right
//   [N]          one or more digits
//   [ws]         any run of white space
//   [rest]       any text, not captured
//   [s] [.]      that one character, or nothing
// Everything else stands for itself. In the result, [A], [B], [C] and [N] insert what they captured.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locales/dictionary.h"

namespace drelkan {

class TextTemplate {
public:
    explicit TextTemplate(const PatternRule& rule);

    // Nothing when the text does not fit.
    std::optional<std::string> rewrite(std::string_view text) const;

private:
    struct Mark;
    class Matcher;

    // A mark or, without one, a literal text.
    struct Piece {
        const Mark* mark = nullptr;
        std::string text;
    };

    static std::vector<Piece> parse(std::string_view notation);
    bool holdsEveryLiteral(std::string_view text) const;

    std::vector<Piece> pattern;
    std::vector<Piece> replacement;
};

}  // namespace drelkan
