// The server's own dialogs, the ids under which their answers come back, and the one description of an online player
// that every roster shows. It also offers /ghost, which hides a player's whereabouts there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/ids.h"

namespace drelkan {

struct Game;

// One online player as another sees it.
struct PlayerListEntry {
    Pid pid{};
    std::string name;
    std::string color;
    // The headline, without a leading colour code.
    std::string label;
    // The whole coloured card, of four or five lines.
    std::string block;
};

class GuiHelper {
public:
    enum ID : int { LOGIN = 1, REGISTER, PLAYERSLIST, CELLSLIST };

    explicit GuiHelper(Game& game);
    GuiHelper(const GuiHelper&) = delete;

    void ShowLogin(Pid pid) const;
    void ShowRegister(Pid pid) const;

    // Nothing unless the listed player is logged in.
    std::optional<PlayerListEntry> GetPlayerListEntry(Pid requestingPid, Pid playerIndex) const;
    // The entries of all who are logged in, in order of pid.
    std::vector<PlayerListEntry> playerListEntries(Pid requestingPid) const;

    void ShowPlayerList(Pid pid) const;
    void ShowCellList(Pid pid) const;
    void ShowRegionList(Pid pid) const;
    // The answer is the index of the chosen stack in the inventory of `inventoryPid`.
    void ShowInventoryList(int menuId, Pid pid, Pid inventoryPid) const;

private:
    void toggleGhost(Pid pid) const;

    Game& game;
};

}  // namespace drelkan
