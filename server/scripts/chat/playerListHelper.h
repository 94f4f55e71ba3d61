// Sends the roster to the client's Player Menu, after the login and whenever the client asks for it.
#pragma once

#include "host/ids.h"

namespace drelkan {

class GuiHelper;
struct Game;

class PlayerListHelper {
public:
    // `guiHelper` loads later, so it is only remembered here.
    PlayerListHelper(Game& game, GuiHelper& guiHelper);
    PlayerListHelper(const PlayerListHelper&) = delete;

    void SendState(Pid pid) const;

private:
    Game& game;
    const GuiHelper& guiHelper;
};

}  // namespace drelkan
