#pragma once

#include "core/color.h"
#include "lib/tableHelper.h"
#include "support/gameTest.h"

namespace drelkan {

class ChatTest : public GameTest {
protected:
    // In the hall, with the first colour of the palette.
    Client guest(std::string name, double x = 0, Rank rank = Rank::Player, const Table& answers = {}) {
        Client player = join(std::move(name), rank, answers);
        player.say("/chatcolor 1");
        enter(player, "Hall", {{"GetPosX", x}, {"GetPosY", 0}});
        return player;
    }

    // Alice, who reads chat as chat, and readers in pop-up mode and in RP mode.
    struct Readers {
        Client alice, popup, actor;
    };
    Readers readersOfEachMode() {
        Readers readers{guest("Alice"), guest("Popup"), guest("Actor")};
        readers.popup.say("/popup");
        readers.actor.say("/rp");
        return readers;
    }

    void says(const Client& player, std::string_view line) {
        forget();
        player.say(line);
    }

    // Changes the account file between two connections.
    void reconnectWith(const Client& player, std::string_view changes, const Table& answers = {}) {
        player.disconnect();
        Table record = *account(player).table();
        tableHelper::merge(record, json(changes));
        writeJson("player/" + player.name + ".json", record);
        logIn(player, answers);
    }

    static Strings boxes(const Client& player) {
        Strings labels;
        for (const ShownDialog& dialog : player.dialogs()) labels.push_back(dialog.label);
        return labels;
    }

    // Matches exactly these texts, whose colours are written "{Red}".
    static auto Are(Strings texts) {
        for (std::string& text : texts) text = color::expand(text);
        return testing::ElementsAreArray(texts);
    }
};

}  // namespace drelkan
