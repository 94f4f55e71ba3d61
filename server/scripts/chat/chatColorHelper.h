// Connects the client's Player Menu to the role-play chat: tells it the palette and the player's chat state, and
// applies its colour picks. It does nothing for a connection that has not logged in.
#pragma once

#include <optional>
#include <string>

#include "host/ids.h"
#include "lib/utils.h"

namespace drelkan {

class CoreChat;
struct Game;

class ChatColorHelper {
public:
    // `coreChat` loads later, so it is only remembered here.
    ChatColorHelper(Game& game, CoreChat& coreChat);
    ChatColorHelper(const ChatColorHelper&) = delete;

    std::optional<int> GetIndex(Pid pid) const;
    // The code to put before the player's name: white while the settings switch name colours off.
    std::string GetColor(Pid pid) const;
    void EnsureColor(Pid pid) const;
    // Answers why it refused, or nothing. Unless `quiet`, the client is sent its new state.
    std::optional<std::string> SetIndex(Pid pid, int index, bool quiet = false) const;
    void SendState(Pid pid) const;

private:
    void runCommand(Pid pid, const Strings& words) const;

    Game& game;
    CoreChat& coreChat;
};

}  // namespace drelkan
