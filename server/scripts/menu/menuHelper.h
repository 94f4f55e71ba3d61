// Shows menus to single players and carries out what their buttons do. Where a player stands in the menus lasts until
// the disconnection and is never saved.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ids.h"
#include "menu/menuNames.h"

namespace drelkan {

namespace menu {
struct Button;
struct Menu;
}  // namespace menu

class MenuHelper {
public:
    // With the menus of the setting `menuHelperFiles`.
    MenuHelper(Game& game, Registrations& registrations);

    // Replaces an earlier menu of that name. A faulty definition, such as one that calls a function which is not in
    // `names` yet, is logged and skipped.
    void define(const std::string& menuName, menu::Menu definition);

    // Shows the menu and makes it the player's current one. A name without a definition shows nothing.
    void open(BasePlayer& player, const std::string& menuName);
    // The player's answer to the menu box: the index of a button, from 0.
    void press(BasePlayer& player, std::string_view answer);
    // The buttons of the box that the player was last shown do nothing from now on.
    void withdrawButtons(Pid pid);

    MenuNames names;

private:
    struct Position {
        // Always set: a position begins with the opening of a menu.
        std::optional<std::string> currentCustomMenu;
        std::optional<std::string> previousCustomMenu;
        // They point into `displayedMenu`.
        std::vector<const menu::Button*> displayedMenuButtons;
        std::shared_ptr<const menu::Menu> displayedMenu;
    };

    void addPositionName(const std::string& name, std::optional<std::string> Position::*field);
    void DisplayMenu(BasePlayer& player, const std::string& menuName);

    Game& game;
    NameTable<menu::Menu> menus;
    std::map<Pid, Position> positions;
};

}  // namespace drelkan
