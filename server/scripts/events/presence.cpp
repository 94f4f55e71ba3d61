/*
 * Announces arrivals and departures to the other logged-in players, and kicks clients whose name
 * is refused. The join notice sets a flag on the player, which makes a second call do nothing and
 * which the leave notice needs before it says anything. Both refusals end in the same notice and
 * kick, so a true answer means that the client has already been dealt with.
 */
#include "events/presence.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/clientText.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/fileHelper.h"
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

bool isControlCharacter(char character) {
    // Where char is signed, the bytes of a non-ASCII UTF-8 letter are negative: without the cast
    // 0xC3 would be -61 and count as below 0x20.
    return static_cast<unsigned char>(character) < 0x20 || character == 0x7f;
}

// A blank name would make one account of all blank names, and a control character would reach file names and the lines
// that everybody reads.
bool isUsableName(std::string_view name) {
    return !fileHelper::fixFilename(name).empty() && std::ranges::none_of(name, isControlCharacter);
}

void turnAway(Game& game, Pid pid, std::string_view name, std::string_view triedName) {
    game.output.SendMessage(pid, fmt::format("{} ({}) joined and tried to use {}.\n", ClientText(name), pid, triedName),
                            true);
    BasePlayer* player = game.players.find(pid);
    // A pid that has no player entry is kicked through the host directly.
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
    // The name's form is tested first, so IsNameAllowed is asked only about usable names.
    if (isUsableName(name) && game.logicHandler.IsNameAllowed(name)) return false;
    turnAway(game, pid, name, "a disallowed name");
    return true;
}

bool refuseTakenName(Game& game, Pid pid, std::string_view name) {
    if (!game.logicHandler.IsPlayerNameLoggedIn(name)) return false;
    turnAway(game, pid, name, "an existing player's name");
    return true;
}

}  // namespace drelkan
