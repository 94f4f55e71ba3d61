// Makes what a player has typed fit for other players' chat windows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lib/utils.h"

namespace drelkan {

class ClientText;
struct Config;

// Doubles every "#", so that the text carries no colour code, unless the settings allow those, and shows it as lines
// of a client's text.
std::string escapeDrelkChatText(const ClientText& text, const Config& config, std::string_view sender);
std::string withoutColorCodes(std::string_view text);

struct FormattedMessage {
    std::string text;
    // What stood in triple parentheses, each behind the colour that it had there.
    Strings fragments;
    std::string_view lastColor;
};

// Resolves the inline colours ("\r"), the emphasis ("*text*") and the pop-up fragments ("(((text)))"), in time linear
// in the message's length. Whatever is not closed stays as typed. `firstColor` must outlive the result.
FormattedMessage formatMessage(std::string_view message, std::string_view firstColor);

}  // namespace drelkan
