/*
 * Sorts the listeners of a message into audiences that read the same text, then builds the text
 * once for each audience and sends it to its readers. A listener whose role-play mode differs from
 * the message's gets boxes with a footer in their own language. The others get a chat line, or a
 * box in pop-up mode, and the sender can have a wording of their own. Fragments follow the main
 * text as boxes.
 */
#include "chat/chatDelivery.h"

#include <map>

#include "chat/chatProfile.h"
#include "chat/coreChat.h"
#include "core/output.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "player/base.h"

namespace drelkan {

namespace {

constexpr std::string_view ellipsis = "...";
constexpr std::size_t leastRoom = 16;

// Listeners who all get the same texts.
struct Audience {
    bool isCrossMode = false;
    bool isPopupMode = false;
    bool isSender = false;
    Language language = Language::EN;

    // The ordering makes Audience usable as a map key. A new field that changes the text must be a
    // member here, or listeners who need different texts would share one.
    auto operator<=>(const Audience&) const = default;
};

std::string shortened(std::string_view text, std::size_t room) {
    // The ellipsis comes on top of `room`, so callers take its length off beforehand.
    return std::string(truncateUtf8(text, room)).append(ellipsis);
}

std::string popupBox(std::string_view text) {
    constexpr std::size_t limit = CoreChat::config.maxPopupMessageLength;
    return text.size() > limit ? shortened(text, limit - ellipsis.size()) : std::string(text);
}

// The fragments, joined where the reader would otherwise get more boxes of the line than the bound.
Strings fragmentBoxes(const Strings& fragments, bool isLineABox) {
    // The line's own box counts towards the bound. With a bound of 3, a boxed line and 5
    // fragments, room is 2: the first fragment gets a box, and the other four share the second.
    const std::size_t room = CoreChat::config.maxBoxesOfALine - (isLineABox ? 1 : 0);
    if (fragments.size() <= room) return fragments;
    Strings boxes(fragments.begin(), fragments.begin() + static_cast<std::ptrdiff_t>(room));
    // With no room at all the fragments are dropped; `back()` below needs at least one box.
    if (boxes.empty()) return boxes;
    for (std::size_t index = room; index < fragments.size(); ++index) boxes.back().append(" ").append(fragments[index]);
    return boxes;
}

void showBox(Game& game, std::span<const Pid> readers, const std::string& label) {
    for (const Pid reader : readers) game.output.MessageBox(reader, Output::noticeId, label);
}

void deliverCrossMode(Game& game, const ChatMessage& message, Language language, std::span<const Pid> readers) {
    const auto show = [&](std::string_view text) {
        showBox(game, readers, crossModeBox(game, language, message.isRolePlay, text));
    };
    show(message.crossMode.text);
    // The message itself was shown as a box just above, so it takes one place of the bound.
    for (const std::string& fragment : fragmentBoxes(message.fragments, true)) {
        show(message.crossMode.fragmentPrefix + fragment);
    }
}

void deliverSameMode(Game& game, const ChatMessage& message, const Audience& audience, std::span<const Pid> readers) {
    const std::string& text = audience.isSender ? message.senderText : message.sameMode.text;
    if (audience.isPopupMode) {
        // The pop-up text takes precedence over the sender's wording too: a sender in pop-up mode
        // reads popupText if there is one.
        showBox(game, readers, popupBox(message.popupText.value_or(text)));
    } else {
        const std::string line = text + '\n';
        // Chat lines go past the filter that CoreChat installs on the output.
        for (const Pid reader : readers) game.output.unfiltered().SendMessage(reader, line);
    }
    for (const std::string& fragment : fragmentBoxes(message.fragments, audience.isPopupMode)) {
        showBox(game, readers, popupBox(message.sameMode.fragmentPrefix + fragment));
    }
}

}  // namespace

void deliver(Game& game, const ChatMessage& message, std::span<BasePlayer* const> listeners) {
    std::map<Audience, std::vector<Pid>> audiences;
    for (BasePlayer* listener : listeners) {
        ChatProfile profile(*listener);
        profile.giveDefaults(game.chance);
        // Fields that do not affect the text keep their defaults: the language in the same mode,
        // the pop-up and sender flags across modes. Setting them all would split one audience into
        // several with equal texts.
        Audience audience{.isCrossMode = profile.isRolePlaying() != message.isRolePlay};
        if (audience.isCrossMode) {
            audience.language = game.localization.GetLanguage(listener->pid);
        } else {
            audience.isPopupMode = profile.isPopupMode();
            // A message without a sender matches nobody here, since an empty optional equals no
            // pid.
            audience.isSender = listener->pid == message.sender;
        }
        audiences[audience].push_back(listener->pid);
    }

    for (const auto& [audience, readers] : audiences) {
        if (audience.isCrossMode) {
            deliverCrossMode(game, message, audience.language, readers);
        } else {
            deliverSameMode(game, message, audience, readers);
        }
    }
}

std::string crossModeBox(Game& game, Language language, bool isRolePlay, std::string_view text) {
    constexpr std::size_t limit = CoreChat::config.crossModeMaxLength;
    const std::string footer =
        std::string(color::Gray) + game.localization.Get(language, "coreChat",
                                                         isRolePlay ? "cross_rp_footer" : "cross_ooc_footer",
                                                         {{"limit", limit}});
    // Sizes are in bytes. If the limit were 200 and the footer 60, room would be 200 - 63 = 137,
    // and a cut text would fill the box exactly: 137 + 3 + 60. The inner minimum keeps the
    // unsigned subtraction from wrapping when the footer is longer than the limit; the text then
    // still gets leastRoom bytes, even past the limit.
    const std::size_t room = std::max(leastRoom, limit - std::min(limit, footer.size() + ellipsis.size()));
    return (text.size() > room ? shortened(text, room) : std::string(text)) + footer;
}

}  // namespace drelkan
