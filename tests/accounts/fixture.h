#pragma once

#include <functional>

#include "core/customEventHooks.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "standin/hostServices.h"
#include "support/gameTest.h"

namespace drelkan {

class AccountTest : public GameTest {
protected:
    static constexpr int loginDialog = 1;
    static constexpr int registerDialog = 2;

    // Writes an account with these sections, whose password is the usual one.
    void storeAccount(const std::string& name, std::string_view sections = "{}") {
        Table record = json(sections);
        Table& login = record.subtable("login");
        if (!login.contains("name")) login.set("name", name);
        if (!record["settings"]["staffRank"].isSet() && !record["settings"]["admin"].isSet()) {
            record.subtable("settings").set("staffRank", 0);
        }
        login.set("passwordSalt", "salt");
        login.set("passwordHash", sha256(std::string(usualPassword) + "salt"));
        writeJson("player/" + name + ".json", record);
    }

    Client returning(std::string name, const Table& answers = {}) {
        Client player = client(std::move(name));
        logIn(player, answers);
        return player;
    }

    bool isLoggedIn(const Client& player) { return game().players.findLoggedIn(player.pid) != nullptr; }
    CustomEventHooks& hooks() { return game().customEventHooks; }

    // Runs the action as a command would: inside an entry point, with all that the host does after one.
    void inEvent(std::function<void(LogicHandler&)> action);
    // Notes the event's name in `raised` whenever its handlers run.
    template <typename... Args>
    void watch(Event<Args...>& event) {
        event.registerHandler([this, &event](EventStatus&, Args...) { raised.emplace_back(event.name()); });
    }

    Strings raised;
};

// The host runs a kicked client's disconnection either inside the kick or after the entry point.
class KickTest : public AccountTest, public testing::WithParamInterface<KickTiming> {
protected:
    KickTest() { host.setKickTiming(GetParam()); }
};

}  // namespace drelkan
