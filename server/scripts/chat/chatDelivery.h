// Brings one message to its listeners, each in the form that their mode asks for. A form is put together once and sent
// to all its readers in a row, so that it is also translated once.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/roster.h"
#include "lib/utils.h"

namespace drelkan {

class BasePlayer;
struct Game;

struct ChatMessage {
    // How the message reads on one side of the line between role-players and the others.
    struct Wording {
        std::string text;
        std::string fragmentPrefix;
    };

    bool isRolePlay = false;
    Wording sameMode;
    Wording crossMode;
    // In place of the same-mode text, for listeners in pop-up mode.
    std::optional<std::string> popupText = {};
    // In place of the same-mode text, for the sender.
    std::optional<Pid> sender = {};
    std::string senderText = {};
    Strings fragments = {};
};

// The listeners get the defaults of their chat profiles first.
void deliver(Game& game, const ChatMessage& message, std::span<BasePlayer* const> listeners);

// The label of the box in which a listener reads a text from the other mode: cut to fit, and with a footer.
std::string crossModeBox(Game& game, Language language, bool isRolePlay, std::string_view text);

}  // namespace drelkan
