/*
 * Answers the client's colour commands and reports the chat state to it, while CoreChat holds the
 * colours and settings themselves. After authentication a player is given a colour and then sent
 * the state. Later a command may change the colour, and the state goes out again. The registered
 * callbacks keep `this`, so the helper must live as long as the hooks can call them.
 */
#include "chat/chatColorHelper.h"

#include "chat/coreChat.h"
#include "core/config.h"
#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "logic/players.h"

namespace drelkan {

ChatColorHelper::ChatColorHelper(Game& game, CoreChat& coreChat) : game(game), coreChat(coreChat) {
    for (const char* name : {"chatcolor", "nickcolor"}) {
        game.customCommandHooks.registerCommand(name, std::bind_front(&ChatColorHelper::runCommand, this));
    }
    game.customEventHooks.OnPlayerAuthentified.registerHandler([this](EventStatus&, Pid pid) {
        // The colour comes first, so that the state sent next can already carry its index.
        EnsureColor(pid);
        SendState(pid);
    });
}

std::optional<int> ChatColorHelper::GetIndex(Pid pid) const {
    // CoreChat's own getter also answers for a player who has not logged in, so the login is
    // checked here.
    return game.players.findLoggedIn(pid) ? coreChat.GetColorIndex(pid) : std::nullopt;
}

std::string ChatColorHelper::GetColor(Pid pid) const {
    return game.config.chatNameColors.enabled ? coreChat.GetPlayerColor(pid) : std::string(color::White);
}

void ChatColorHelper::EnsureColor(Pid pid) const {
    // The result is dropped on purpose: asking CoreChat for the colour draws and saves one where
    // none is stored. While name colours are switched off, GetColor does not ask, and nothing is
    // drawn here.
    GetColor(pid);
}

std::optional<std::string> ChatColorHelper::SetIndex(Pid pid, int index, bool quiet) const {
    if (!game.players.findLoggedIn(pid)) return "Player is not logged in";
    // The login was checked above, so a refusal here means an index outside 1 to paletteSize.
    if (!coreChat.SetColorIndex(pid, index)) return fmt::format("Colour index must be between 1 and {}", paletteSize);
    if (!quiet) SendState(pid);
    return std::nullopt;
}

void ChatColorHelper::SendState(Pid pid) const {
    if (!game.players.findLoggedIn(pid)) return;
    std::vector<Strings> palette;
    for (int index = 1; index <= paletteSize; ++index) {
        palette.push_back({std::string(playerColors[index - 1]), coreChat.GetColorName(pid, index)});
    }
    ControlLine state("COLOR");
    // An index of 0 tells the client that no palette colour is stored, since real indexes start at
    // 1.
    state.text("STATE").number(GetIndex(pid).value_or(0)).records(palette);
    state.flag(coreChat.IsRP(pid)).number(static_cast<int>(coreChat.GetChannel(pid))).flag(coreChat.IsPopupMode(pid));
    game.output.SendMessage(pid, state.line());
}

void ChatColorHelper::runCommand(Pid pid, const Strings& words) const {
    const std::string action = words.size() > 1 ? toLower(words[1]) : "state";
    if (action == "menu") return coreChat.ShowColorMenu(pid);
    // Quiet, because the state is sent below in any case. After a refused pick such as 99 the
    // client thus gets the index that is still stored.
    if (const std::optional<int> index = parseInteger(action)) SetIndex(pid, *index, true);
    SendState(pid);
}

}  // namespace drelkan
