// The server's own dialogs and the ids under which their answers come back.
#pragma once

#include "host/ids.h"

namespace drelkan {

struct Game;

class GuiHelper {
public:
    enum ID : int { LOGIN = 1, REGISTER, PLAYERSLIST, CELLSLIST };

    explicit GuiHelper(Game& game) : game(game) {}

    void ShowLogin(Pid pid) const;
    void ShowRegister(Pid pid) const;

private:
    Game& game;
};

}  // namespace drelkan
