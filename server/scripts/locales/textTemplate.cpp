/*
 * Parses a pattern and its replacement into pieces, each a literal or a pointer to a mark, and
 * uses them to rewrite whole texts. A cheap test of the literals comes first; then a Matcher walks
 * the pieces recursively and records what each mark took. The replacement is put together from its
 * literals and those captures. Pattern and replacement point into one table of marks, which is how
 * a mark in one is found in the other. The Matcher's state belongs to a single rewrite, so the
 * template itself stays unchanged.
 */
#include "locales/textTemplate.h"

#include <algorithm>

#include "lib/utils.h"

namespace drelkan {

struct TextTemplate::Mark {
    std::string_view notation;
    // The bytes of which it takes as many as it can. With none named, it takes as few of any as it can.
    std::string_view bytes;
    // The limits on length apply to marks that name their bytes; matchesShortest does not read
    // them.
    std::size_t least = 0;
    std::size_t most = std::string_view::npos;
};

// Backtracks, but never tries a mark twice with the same end: what follows it has already failed from there.
class TextTemplate::Matcher {
public:
    // Keeps a reference to the pattern and a view of the text, so both must outlive it. An end can
    // lie anywhere from 0 to the text's size, hence the + 1: 3 pieces and 10 bytes need 33 flags.
    Matcher(const std::vector<Piece>& pattern, std::string_view text)
        : pattern(pattern), text(text), taken(pattern.size()), tried(pattern.size() * (text.size() + 1)) {}

    // Each call goes on to the next piece, so the depth of the recursion is bounded by the number
    // of pieces, not by the length of the text.
    bool matches(std::size_t piece, std::size_t start) {
        if (piece == pattern.size()) return start == text.size();
        if (const Mark* mark = pattern[piece].mark) {
            return mark->bytes.empty() ? matchesShortest(piece, start) : matchesLongest(piece, start, *mark);
        }
        const std::string& literal = pattern[piece].text;
        return text.substr(start).starts_with(literal) && matches(piece + 1, start + literal.size());
    }

    // Compares addresses, not notations. A mark that occurs twice in the pattern yields its first
    // capture, and one that is absent yields an empty view.
    std::string_view capturedBy(const Mark* mark) const {
        const auto found = std::ranges::find(pattern, mark, &Piece::mark);
        return found == pattern.end() ? std::string_view() : taken[static_cast<std::size_t>(found - pattern.begin())];
    }

private:
    bool matchesShortest(std::size_t piece, std::size_t start) {
        // Stops at the first end already tried. The earlier attempt from a smaller start went on
        // from there through the longer ends, and they failed too.
        for (std::size_t end = start; end <= text.size() && !wasTried(piece, end); ++end) {
            if (matchesAfter(piece, start, end)) return true;
        }
        return false;
    }

    bool matchesLongest(std::size_t piece, std::size_t start, const Mark& mark) {
        std::size_t length = 0;
        // The scan also stops before an end already tried, so a long run of digits is not read
        // again from each new start. That keeps the total work linear.
        while (length < mark.most && start + length < text.size() &&
               mark.bytes.find(text[start + length]) != std::string_view::npos &&
               !wasTried(piece, start + length + 1)) {
            ++length;
        }
        // Starts one above the longest end because the condition lowers it before the body runs.
        // For [N] on 42 it tries end 2, then 1. With no digit the length is 0 and the loop is not
        // entered, as least is 1.
        for (std::size_t end = start + length + 1; end-- > start + mark.least;) {
            // The flag is checked again because the scan does not look at the end of an empty run.
            if (!wasTried(piece, end) && matchesAfter(piece, start, end)) return true;
        }
        return false;
    }

    bool matchesAfter(std::size_t piece, std::size_t start, std::size_t end) {
        // Set before the attempt: a success returns at once through all the calls, so a flag that
        // is met later stands for a failure.
        tried[end * pattern.size() + piece] = true;
        // Overwritten by each further attempt, so after a match it holds the capture that
        // succeeded.
        taken[piece] = text.substr(start, end - start);
        return matches(piece + 1, end);
    }

    bool wasTried(std::size_t piece, std::size_t end) const { return tried[end * pattern.size() + piece]; }

    const std::vector<Piece>& pattern;
    std::string_view text;
    std::vector<std::string_view> taken;
    std::vector<bool> tried;
};

TextTemplate::TextTemplate(const PatternRule& rule)
    : pattern(parse(rule.pattern)), replacement(parse(rule.replacement)) {}

std::optional<std::string> TextTemplate::rewrite(std::string_view text) const {
    if (!holdsEveryLiteral(text)) return std::nullopt;
    Matcher matcher(pattern, text);
    if (!matcher.matches(0, 0)) return std::nullopt;

    std::string result;
    // Both branches become a string_view, so a literal is appended without a temporary copy.
    for (const Piece& piece : replacement) result += piece.mark ? matcher.capturedBy(piece.mark) : piece.text;
    return result;
}

std::vector<TextTemplate::Piece> TextTemplate::parse(std::string_view notation) {
    // Static, because the pieces keep pointers to these entries for as long as their template
    // lives.
    static constexpr Mark marks[] = {
        {"[A]"},
        {"[B]"},
        {"[C]"},
        {"[rest]"},
        {"[N]", "0123456789", 1},
        {"[ws]", " \t\n\v\f\r"},
        {"[s]", "s", 0, 1},
        {"[.]", ".", 0, 1},
    };

    std::vector<Piece> pieces;
    while (!notation.empty()) {
        const Mark* mark =
            std::ranges::find_if(marks, [&](const Mark& one) { return notation.starts_with(one.notation); });
        if (mark != std::end(marks)) {
            pieces.push_back({mark});
            notation.remove_prefix(mark->notation.size());
            continue;
        }
        // Literal characters gather in one piece until a mark comes: [N] item[s] gives a mark, the
        // text " item" and a mark. Brackets that match no notation, as in [Group], end up in the
        // literal.
        if (pieces.empty() || pieces.back().mark) pieces.emplace_back();
        pieces.back().text += notation.front();
        notation.remove_prefix(1);
    }
    return pieces;
}

// Turns nearly every text away by its first or last bytes, before anything is allocated.
bool TextTemplate::holdsEveryLiteral(std::string_view text) const {
    // The check for an empty pattern protects front and back. A mark's text is empty, so it passes
    // the tests at both ends. Literals are not checked for order, so a text may pass here and
    // still not match.
    return !pattern.empty() && text.starts_with(pattern.front().text) && text.ends_with(pattern.back().text) &&
           std::ranges::all_of(pattern, [&](const Piece& piece) { return piece.mark || contains(text, piece.text); });
}

}  // namespace drelkan
