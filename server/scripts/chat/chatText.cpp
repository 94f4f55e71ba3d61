/*
 * Escapes, strips and formats chat text. formatMessage walks the message once: MarkupFinder looks
 * for a mark at the current position, the plain stretch before it is written out, and then the
 * mark takes effect on the result. The colour in force travels along in `lastColor`. Escaping
 * belongs before formatting, since it doubles every "#" and would break the codes that formatting
 * puts in.
 */
#include "chat/chatText.h"

#include "core/clientText.h"
#include "core/color.h"
#include "core/config.h"

namespace drelkan {

namespace {

constexpr std::size_t colorCodeLength = 7;

bool startsWithColorCode(std::string_view text) {
    // A code is "#" and six hex digits, such as "#FF8800". The length is tested first, so a
    // shorter rest such as "#FF" is no code.
    return text.size() >= colorCodeLength && text.front() == '#' &&
           text.substr(1, colorCodeLength - 1).find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

// The marks are two typed characters, a backslash and a letter, not control characters.
constexpr std::pair<std::string_view, std::string_view> inlineColors[] = {
    {"\\r", color::Red},   {"\\g", color::DarkSeaGreen}, {"\\b", color::SkyBlue}, {"\\y", color::Yellow},
    {"\\w", color::White}, {"\\s", color::Silver},       {"\\d", color::Default},
};

struct Markup {
    enum class Kind { Color, Fragment, Emphasis };

    Kind kind;
    std::size_t length;
    // The colour's code, or the text between the marks.
    std::string_view content;
};

class MarkupFinder {
public:
    explicit MarkupFinder(std::string_view message) : message(message), lastFragmentEnd(message.rfind(")))")) {}

    std::optional<Markup> at(std::size_t position) const {
        const std::string_view rest = message.substr(position);
        for (const auto& [mark, code] : inlineColors) {
            if (rest.starts_with(mark)) return Markup{Markup::Kind::Color, mark.size(), code};
        }
        // A star that finds no partner is the last one in the message, so this search fails at
        // most once.
        if (rest.starts_with('*')) return enclosed(Markup::Kind::Emphasis, rest, "*");
        const bool canClose = lastFragmentEnd != std::string_view::npos && position < lastFragmentEnd;
        if (canClose && rest.starts_with("(((")) return enclosed(Markup::Kind::Fragment, rest, ")))");
        return std::nullopt;
    }

private:
    // The opening mark is as long as the closing one.
    static std::optional<Markup> enclosed(Markup::Kind kind, std::string_view text, std::string_view closing) {
        // For "*hi* you" the search starts at 1 and finds the star at 3: the length is 4 and the
        // content "hi". Starting behind the opening mark keeps a star from closing itself.
        const std::size_t end = text.find(closing, closing.size());
        if (end == std::string_view::npos) return std::nullopt;
        return Markup{kind, end + closing.size(), text.substr(closing.size(), end - closing.size())};
    }

    std::string_view message;
    // Spares a line of opening parentheses one search for each.
    std::size_t lastFragmentEnd;
};

void appendPlain(FormattedMessage& formatted, std::string_view text) {
    // Each plain stretch repeats the colour in force, because an emphasis before it has left its
    // own colour in the text.
    if (!text.empty()) formatted.text.append(formatted.lastColor).append(text);
}

void appendMarkup(FormattedMessage& formatted, const Markup& markup) {
    switch (markup.kind) {
        case Markup::Kind::Color:
            // For a colour the content is a constant's code and not a part of the message, so
            // `lastColor` may outlive the message.
            formatted.lastColor = markup.content;
            formatted.text += markup.content;
            break;
        case Markup::Kind::Fragment:
            formatted.fragments.push_back(std::string(formatted.lastColor).append(markup.content));
            break;
        case Markup::Kind::Emphasis:
            formatted.text.append(color::Plum).append(markup.content);
            // Text after an emphasis goes on in white, not in the colour that was in force before
            // it.
            formatted.lastColor = color::White;
            break;
    }
}

}  // namespace

std::string escapeDrelkChatText(const ClientText& text, const Config& config, std::string_view sender) {
    if (!config.chatNameColors.escapeUserColorCodes) return text.linesOf(sender);
    // "#FF0000" becomes "##FF0000". The result is wrapped in ClientText again, so that it is split
    // into lines just like unescaped text.
    return ClientText(replaceAll(text.bytes(), "#", "##")).linesOf(sender);
}

std::string withoutColorCodes(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        const bool isCode = startsWithColorCode(text);
        // Bytes that start no code are copied one at a time. Codes are plain ASCII, so characters
        // of several bytes come through whole.
        if (!isCode) plain += text.front();
        text.remove_prefix(isCode ? colorCodeLength : 1);
    }
    return plain;
}

FormattedMessage formatMessage(std::string_view message, std::string_view firstColor) {
    FormattedMessage formatted{.text = {}, .fragments = {}, .lastColor = firstColor};
    const MarkupFinder finder(message);
    std::size_t plainStart = 0;
    for (std::size_t position = 0; position < message.size();) {
        // With C as first colour, "hi (((psst))) all" gives the text "Chi C all" and the fragment
        // "Cpsst".
        if (const std::optional<Markup> markup = finder.at(position)) {
            appendPlain(formatted, message.substr(plainStart, position - plainStart));
            appendMarkup(formatted, *markup);
            // Jumps past the whole mark, so marks inside an emphasis or a fragment are not
            // resolved and stay as typed.
            plainStart = position += markup->length;
        } else {
            ++position;
        }
    }
    appendPlain(formatted, message.substr(plainStart));
    return formatted;
}

}  // namespace drelkan
