#pragma once

#include <limits>

#include "core/customEventHooks.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "support/gameTest.h"

namespace drelkan {

inline constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

class CharacterTest : public GameTest {
protected:
    // Starts the server and logs Alice in. Her account holds these sections in place of a new character's, and her
    // inbox what the login sent.
    Client returning(const Table& sections) {
        startServer();
        Client alice = join("Alice");
        alice.disconnect();
        Table stored = *account(alice).table();
        for (const auto& [name, section] : sections) stored.set(name, section);
        writeJson("player/Alice.json", stored);
        forget();
        logIn(alice);
        return alice;
    }

    Client newcomer(const Table& answers = {}) {
        startServer();
        Client alice = join("Alice", Rank::Player, answers);
        forget();
        return alice;
    }

    Value accountAfterLeaving(const Client& player) {
        player.disconnect();
        return account(player);
    }

    template <typename Event>
    static void refuse(Event& event) {
        event.registerValidator([](auto&...) { return makeEventStatus(false, {}); });
    }
};

}  // namespace drelkan
