#include "logic/addressBans.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "core/log.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

std::optional<SparedAddress> shelterAt(Game& game, const std::string& address, Rank issuer) {
    for (const BasePlayer* player : game.players.allLoggedIn()) {
        if (game.vantor.GetIP(player->pid) != address) continue;
        if (isOutOfReach(player->data.settings.staffRank, issuer))
            return SparedAddress{address, player->accountName, true};
    }
    // The owner is out of everybody's reach, and is the one account that the server can name while it is away.
    const std::optional<std::string> ownerName = game.worldInstance.ownerName();
    if (!ownerName) return std::nullopt;
    const BasePlayer* owner = game.logicHandler.GetPlayerByName(*ownerName);
    if (!owner || owner->IsLoggedIn() || owner->data.ipAddresses.empty()) return std::nullopt;
    if (owner->data.ipAddresses.back() != address) return std::nullopt;
    return SparedAddress{address, owner->accountName, false};
}

}  // namespace

AddressClosure closeAddresses(Game& game, const Strings& addresses, Rank issuer) {
    AddressClosure closure;
    for (const std::string& address : addresses) {
        if (address.empty() || tableHelper::containsValue(closure.closed, address)) continue;
        if (std::ranges::any_of(closure.spared, [&](const SparedAddress& spared) { return spared.address == address; }))
            continue;
        if (std::optional<SparedAddress> spared = shelterAt(game, address, issuer)) {
            game.log.warn("Not banning {}, which shelters {}, out of the reach of the ban", address,
                          spared->accountName);
            closure.spared.push_back(std::move(*spared));
            continue;
        }
        game.vantor.BanAddress(address);
        closure.closed.push_back(address);
    }
    // The host refuses new connections from a closed address; those already made end here.
    std::vector<BasePlayer*> leaving;
    for (BasePlayer* player : game.players.all()) {
        if (tableHelper::containsValue(closure.closed, game.vantor.GetIP(player->pid))) leaving.push_back(player);
    }
    for (BasePlayer* player : leaving) {
        game.log.info("Disconnecting {}, whose address is now banned", player->chatName());
        player->Kick();
    }
    return closure;
}

std::string describeSpared(const SparedAddress& spared) {
    if (spared.isConnected) {
        return fmt::format("{} stays open, since {}, who is out of your reach, plays from it.\n", spared.address,
                           spared.accountName);
    }
    return fmt::format("{} stays open, since {}, who is out of your reach, last logged in from it.\n", spared.address,
                       spared.accountName);
}

}  // namespace drelkan
