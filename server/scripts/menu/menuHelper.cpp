/*
 * Keeps the defined menus and each player's position in them, and turns the answer to a box into
 * effects and further menus. DisplayMenu works out the text and buttons, stores them in the
 * position, has shownBoxes remember the box and then sends it. press compares that box with what
 * the menu would show now before it acts. Functions called by a menu can end the connection at
 * several points, so the login is checked again before a position is written.
 */
#include "menu/menuHelper.h"

#include <fmt/format.h>

#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/output.h"
#include "core/shownBoxes.h"
#include "logic/game.h"
#include "menu/faults.h"
#include "menu/interpreter.h"
#include "menu/menuFiles.h"
#include "player/base.h"

namespace drelkan {
namespace {

constexpr std::pair<std::string_view, menu::File*> menuFiles[] = {
    {"help", &menu::help},
    {"defaultCrafting", &menu::defaultCrafting},
    {"advancedExample", &menu::advancedExample},
};

// Compares with the whole name, so a name in another case is logged as unknown.
void loadMenuFile(Game& game, MenuHelper& menuHelper, std::string_view name) {
    for (const auto& [fileName, defineMenus] : menuFiles) {
        if (fileName == name) return defineMenus(menuHelper, game.config);
    }
    game.log.error("menuHelperFiles names '{}', but there are no such menus", name);
}

// The buttons of a box as the definition's own, of that very definition: a menu that was defined anew is another one.
BoxContent menuBox(const std::shared_ptr<const menu::Menu>& definition,
                   const std::vector<const menu::Button*>& buttons) {
    BoxContent box{.subject = fmt::format("{}", fmt::ptr(definition.get()))};
    // Writes the index within the definition, not within the box: if the second of four buttons is
    // hidden, the lines are 0, 2 and 3. A change in which buttons are visible therefore changes
    // the content. The pointers must lead into this very definition, or the subtraction has no
    // meaning.
    for (const menu::Button* button : buttons) box.lines.push_back(std::to_string(button - definition->buttons.data()));
    return box;
}

}  // namespace

MenuHelper::MenuHelper(Game& game, Registrations& registrations)
    : names(game, registrations), game(game), menus(registrations) {
    addPositionName("player.currentCustomMenu", &Position::currentCustomMenu);
    addPositionName("player.previousCustomMenu", &Position::previousCustomMenu);
    // Without this, a later player with the same pid would start from the old position.
    game.customEventHooks.OnPlayerDisconnect.registerHandler([this](EventStatus&, Pid pid) { positions.erase(pid); });
    for (const std::string& name : game.config.menuHelperFiles) loadMenuFile(game, *this, name);
}

void MenuHelper::addPositionName(const std::string& name, std::optional<std::string> Position::*field) {
    names.values.add(name, [this, field](BasePlayer& player) {
        // Looks without creating, so reading the name never gives a player a position.
        const auto found = positions.find(player.pid);
        return found != positions.end() && found->second.*field ? Value(*(found->second.*field)) : Value();
    });
}

void MenuHelper::define(const std::string& menuName, menu::Menu definition) {
    const Strings faults = menu::findFaults(definition, names, game.vantor);
    if (faults.empty()) return menus.add(menuName, std::move(definition));
    game.log.error("The menu '{}' is skipped: {}", menuName, join(faults, "; "));
}

void MenuHelper::open(BasePlayer& player, const std::string& menuName) {
    if (!player.IsLoggedIn()) return;
    // Set before the display, so that a text or condition that reads player.currentCustomMenu
    // already sees the new menu.
    positions[player.pid].currentCustomMenu = menuName;
    DisplayMenu(player, menuName);
}

void MenuHelper::DisplayMenu(BasePlayer& player, const std::string& menuName) {
    // Holding the shared pointer keeps the definition alive even if something called below defines
    // the menu anew.
    const auto definition = menus.find(menuName);
    if (!definition) return;

    const menu::Interpreter interpreter(names, game.log, game.logicHandler, player, menuName);
    const std::string text = interpreter.expand(definition->text);
    const auto buttons = interpreter.GetDisplayedButtons(*definition);
    Strings captions;
    for (const menu::Button* button : buttons) {
        // A semicolon, in a player's name for one, would make two buttons of one and shift all that follow.
        captions.push_back(replaceAll(interpreter.expand(button->caption), ";", ","));
    }

    // The disconnection erased the position, and the subscript below would create it again.
    if (!player.IsLoggedIn()) return;
    Position& position = positions[player.pid];
    // Stored together with the buttons, which point into it and would dangle if a replaced
    // definition were freed.
    position.displayedMenu = definition;
    position.displayedMenuButtons = buttons;
    game.shownBoxes.remember(player.pid, BoxKind::Menu, menuBox(definition, buttons));
    game.output.CustomMessageBox(player.pid, game.config.customMenuIds.menuHelper, text, join(captions, ";"));
}

void MenuHelper::press(BasePlayer& player, std::string_view answer) {
    const auto found = positions.find(player.pid);
    if (found == positions.end()) return;
    // A copy, since what the button calls may open another menu or end the connection.
    const Position position = found->second;
    // Refers to the copy, so it stays valid when the entry in the map changes or goes.
    const std::string& menuName = *position.currentCustomMenu;

    const menu::Interpreter interpreter(names, game.log, game.logicHandler, player, menuName);
    const auto definition = menus.find(menuName);
    const ShownBoxes::Pick pick = game.shownBoxes.take(
        player.pid, BoxKind::Menu, answer,
        definition ? menuBox(definition, interpreter.GetDisplayedButtons(*definition)) : BoxContent());
    // The menu would show other buttons now, so the one pressed may not be the one seen: it is shown anew.
    if (pick.verdict == ShownBoxes::Verdict::Changed && definition) return DisplayMenu(player, menuName);
    const menu::Destination destination =
        pick ? interpreter.GetButtonDestination(*position.displayedMenuButtons[pick.line]) : menu::Destination();

    if (!player.IsLoggedIn()) return;
    // Set before the effects, so that they can already read it.
    positions[player.pid].previousCustomMenu = menuName;
    if (destination.effects) interpreter.ProcessEffects(*destination.effects);
    if (!destination.targetMenu) return;

    DisplayMenu(player, *destination.targetMenu);
    // While the target's text is worked out, player.currentCustomMenu still names the menu that
    // was left. The login is checked because that display may have ended the connection.
    if (player.IsLoggedIn()) positions[player.pid].currentCustomMenu = destination.targetMenu;
}

// Both have to go: a pick indexes displayedMenuButtons, so a box still remembered with the list
// cleared would lead past its end.
void MenuHelper::withdrawButtons(Pid pid) {
    if (const auto found = positions.find(pid); found != positions.end()) found->second.displayedMenuButtons.clear();
    game.shownBoxes.closeAll(pid, BoxKind::Menu);
}

}  // namespace drelkan
