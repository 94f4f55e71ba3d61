/*
 * Turns the present state of the server into text and opens it on one player's client as a
 * password dialog or a list box. For the roster, cardsFor settles what the viewer may see,
 * describe makes a card of each logged-in player, and ShowPlayerList keeps only the finished
 * blocks. The cell, region and inventory lists build one string per row and share showCountedList
 * for the title and the joining. No list is kept between calls, so each box is a snapshot. Only
 * toggleGhost alters a player's record.
 */
#include "chat/guiHelper.h"

#include <fmt/format.h>

#include "cell/base.h"
#include "chat/chatProfile.h"
#include "chat/playerCards.h"
#include "core/clientText.h"
#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "core/output.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

// The rights are those of the viewer, not of the player described. Ranks are compared by order, so
// one above Admin counts as well.
PlayerCards cardsFor(Game& game, Pid viewer) {
    return {game, viewer, game.players.staffRankOf(viewer) >= Rank::Admin};
}

// Gives a row such as "Balmora (auth: 3, loaded by 2)", with a dash when no player holds
// authority.
std::string loadedPlaceItem(std::string_view name, std::optional<Pid> authority, std::size_t visitorCount) {
    return fmt::format("{} (auth: {}, loaded by {})", ClientText(name).line(),
                       authority ? fmt::format("{}", *authority) : "-", visitorCount);
}

// Under a title such as "2 loaded cells".
void showCountedList(Output& output, Pid pid, int id, std::string_view noun, const Strings& items) {
    // The plural only adds an s, so pass a singular noun that allows it: 1 gives "1 item" and 0
    // gives "0 items", over an empty list.
    output.ListBox(pid, id, fmt::format("{} {}{}", items.size(), noun, items.size() == 1 ? "" : "s"),
                   join(items, "\n"));
}

}  // namespace

GuiHelper::GuiHelper(Game& game) : game(game) {
    // The handler keeps `this`, so the helper must live for as long as the command can be called.
    game.customCommandHooks.registerCommand("ghost", [this](Pid pid, const Strings&) { toggleGhost(pid); });
}

void GuiHelper::ShowLogin(Pid pid) const {
    game.output.PasswordDialog(pid, LOGIN, game.localization.Get(pid, "core", "login_dialog_title"), "");
}

void GuiHelper::ShowRegister(Pid pid) const {
    game.output.PasswordDialog(pid, REGISTER, game.localization.Get(pid, "core", "register_dialog_title"),
                               game.localization.Get(pid, "core", "register_dialog_note"));
}

std::optional<PlayerListEntry> GuiHelper::GetPlayerListEntry(Pid requestingPid, Pid playerIndex) const {
    BasePlayer* player = game.players.findLoggedIn(playerIndex);
    if (!player) return std::nullopt;
    return cardsFor(game, requestingPid).describe(*player);
}

std::vector<PlayerListEntry> GuiHelper::playerListEntries(Pid requestingPid) const {
    const PlayerCards cards = cardsFor(game, requestingPid);
    std::vector<PlayerListEntry> entries;
    for (BasePlayer* player : game.players.allLoggedIn()) entries.push_back(cards.describe(*player));
    return entries;
}

void GuiHelper::ShowPlayerList(Pid pid) const {
    Strings blocks;
    // A block has several lines, so two players fill eight to ten rows. The title counts blocks,
    // not rows, and a row number is not a player's place in the list.
    for (PlayerListEntry& entry : playerListEntries(pid)) blocks.push_back(std::move(entry.block));
    const std::string title = game.localization.Get(pid, "coreChat", "players_online", {{"count", blocks.size()}});
    game.output.ListBox(pid, PLAYERSLIST, title, join(blocks, "\n"));
}

void GuiHelper::ShowCellList(Pid pid) const {
    Strings items;
    for (const BaseCell* cell : game.loadedCells.all()) {
        items.push_back(loadedPlaceItem(cell->description, cell->GetAuthority(), cell->visitors.size()));
    }
    showCountedList(game.output, pid, CELLSLIST, "loaded cell", items);
}

void GuiHelper::ShowRegionList(Pid pid) const {
    Strings items;
    for (const auto& [name, region] : game.worldInstance.storedRegions) {
        // Regions stay in the store when nobody is there, so those without visitors are left out.
        if (!region.visitors.empty()) items.push_back(loadedPlaceItem(name, region.authority, region.visitors.size()));
    }
    showCountedList(game.output, pid, CELLSLIST, "loaded region", items);
}

void GuiHelper::ShowInventoryList(int menuId, Pid pid, Pid inventoryPid) const {
    const BasePlayer* owner = game.players.findLoggedIn(inventoryPid);
    if (!owner) return;
    Strings items;
    for (const Item& item : owner->data.inventory) {
        // A client chooses the id, and a line feed in it would make the answer name another stack.
        const std::string refId = replaceAll(item.refId, "\n", " ");
        // The number shown counts from 1. No stack is skipped or sorted, because the answer is a
        // position in the inventory: leaving out the second of three would make the last row name
        // the wrong stack.
        items.push_back(fmt::format("{}: {} (count: {})", items.size() + 1, refId, item.count));
    }
    showCountedList(game.output, pid, menuId, "item", items);
}

void GuiHelper::toggleGhost(Pid pid) const {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    ChatProfile profile(*player);
    // Holds the new state, which picks the notice as well. The save comes after setGhost so that
    // it writes this state.
    const bool isOn = !profile.isGhost();
    profile.setGhost(isOn);
    game.localization.MessageBox(pid, Output::noticeId, "coreChat", isOn ? "ghost_enabled" : "ghost_disabled");
    player->Save();
}

}  // namespace drelkan
