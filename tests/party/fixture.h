#pragma once

#include "logic/game.h"
#include "party/groupHelper.h"
#include "support/gameTest.h"

namespace drelkan {

class PartyTest : public GameTest {
protected:
    static constexpr const char* registryFile = "custom/groupHelper.json";
    static constexpr const char* markerFile = "custom/groupMapMarkers.json";
    static constexpr const char* wolvesId = "1700000000-1";

    // Alice leads the Wolves, to which Bob belongs and Carol does not. All three are in the hall.
    void startWithWolves() {
        startServer();
        for (Client* player : {&alice, &bob, &carol}) {
            signUp(*player);
            enter(*player, "Hall");
        }
        alice.say("/group create Wolves");
        recruit(bob);
        forget();
    }

    void recruit(const Client& player) {
        alice.say("/group invite " + player.name);
        player.say("/group accept");
    }

    // The chat that a command brings its sender.
    static std::string reply(const Client& player, std::string_view command) {
        player.forget();
        player.say(command);
        return player.chatText();
    }

    // The fields of the panel line that follow "STATE", joined by "|".
    static std::string panel(const Client& player) {
        const std::string prefix = "@@DKN_GROUP@@STATE\t";
        const Strings lines = player.hiddenLines(prefix);
        return lines.empty() ? "none" : replaceAll(trim(lines.back().substr(prefix.size())), "\t", "|");
    }

    GroupHelper& groups() { return game().modules.feature<GroupHelper>(); }
    Value wolves() const { return readJson(registryFile)["groups"][wolvesId]; }

    Client alice = client("Alice");
    Client bob = client("Bob");
    Client carol = client("Carol");
};

}  // namespace drelkan
