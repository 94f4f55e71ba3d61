// A custom script: it counts each account's visits, greets the player with the count and tells it on /visits.
#pragma once

#include <fmt/format.h>

#include "core/coreDrelkanDataManager.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

class Guestbook : public Module {
public:
    static constexpr const char* moduleName = "guestbook";

    explicit Guestbook(Game& game) : game(game), files(game.modules.require<CoreDrelkan_DataManager>()) {
        game.customEventHooks.OnPlayerAuthentified.registerHandler([this](EventStatus& status, Pid pid) {
            if (status.validCustomHandlers) welcome(pid);
        });
        game.customCommandHooks.registerCommand("visits", [this](Pid pid, const Strings&) { tellVisits(pid); });
    }

    // Runs at the start, and again on "/load guestbook".
    void load() override {
        greeting = files.LoadConfiguration(moduleName, {{"greeting", "Welcome"}})["greeting"].toString();
    }

private:
    static double visitsOf(const BasePlayer& player) {
        return player.data.customVariables["guestbookVisits"].number().value_or(0);
    }

    void welcome(Pid pid) {
        // An earlier handler may have kicked the player.
        BasePlayer* player = game.players.findLoggedIn(pid);
        if (!player) return;

        player->data.customVariables.set("guestbookVisits", visitsOf(*player) + 1);
        player->QuicksaveToDrive();
        player->Message(fmt::format("{}, {}! This is visit {}.\n", greeting, player->accountName, visitsOf(*player)));
    }

    void tellVisits(Pid pid) const {
        const BasePlayer* player = game.players.findLoggedIn(pid);
        if (player) player->Message(fmt::format("Your visits: {}\n", visitsOf(*player)));
    }

    Game& game;
    CoreDrelkan_DataManager& files;
    std::string greeting;
};

}  // namespace drelkan
