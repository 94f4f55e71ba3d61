#include "events/presence.h"

#include <fmt/format.h>

#include "core/controlLine.h"
#include "core/output.h"
#include "host/vantor.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

void tellOthers(Game& game, const BasePlayer& player, std::string_view key) {
    const Placeholders variables{{"name", player.chatName()}};
    for (const BasePlayer* other : game.players.allLoggedIn()) {
        if (other != &player) game.localization.Message(other->pid, "core", key, variables);
    }
}

void turnAway(Game& game, Pid pid, std::string_view name, std::string_view triedName) {
    game.output.SendMessage(
        pid, fmt::format("{} ({}) joined and tried to use {}.\n", asPlainText(name), pid, triedName), true);
    BasePlayer* player = game.players.find(pid);
    player ? player->Kick() : game.vantor.Kick(pid);
}

}  // namespace

void announcePlayerJoined(Game& game, BasePlayer& player) {
    if (!player.IsLoggedIn() || player.drelkJoinAnnounced) return;
    player.drelkJoinAnnounced = true;
    tellOthers(game, player, "player_joined");
}

void announcePlayerLeft(Game& game, const BasePlayer& player) {
    if (player.IsLoggedIn() && player.drelkJoinAnnounced) tellOthers(game, player, "player_left");
}

bool refuseDisallowedName(Game& game, Pid pid, std::string_view name) {
    if (game.logicHandler.IsNameAllowed(name)) return false;
    turnAway(game, pid, name, "a disallowed name");
    return true;
}

bool refuseTakenName(Game& game, Pid pid, std::string_view name) {
    if (!game.logicHandler.IsPlayerNameLoggedIn(name)) return false;
    turnAway(game, pid, name, "an existing player's name");
    return true;
}

}  // namespace drelkan
