#pragma once

#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "support/gameTest.h"

namespace drelkan {

class MenuTest : public GameTest {
protected:
    PlayerRecord& recordOf(const Client& player) { return live(player).data; }

    // The inventory that the client was last sent, as "2 refId".
    static Strings inventorySentTo(const Client& player) {
        Strings stacks;
        for (const Table& entry : player.lastPacket("SendInventoryChanges").entries)
            stacks.push_back(entry["count"].toString() + " " + entry["refId"].toString());
        return stacks;
    }

    // Presses the button with exactly that caption, and answers with the box that follows, if any.
    static ShownDialog press(const Client& player, std::string_view caption) {
        const Strings captions = player.lastDialog().choices();
        const auto button = std::ranges::find(captions, caption);
        EXPECT_NE(button, captions.end()) << caption;
        return pressIndex(player, button - captions.begin());
    }

    static ShownDialog pressIndex(const Client& player, const Value& index) {
        const std::size_t shownBefore = player.dialogs().size();
        player.answer(index);
        return player.dialogs().size() > shownBefore ? player.lastDialog() : ShownDialog();
    }
};

}  // namespace drelkan
