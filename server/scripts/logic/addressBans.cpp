#include "logic/addressBans.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/banList.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

bool isStaff(Rank rank) {
    return rank >= Rank::Moderator;
}

Rank rankOf(const BasePlayer& account) {
    return account.reachRank();
}

std::string lastAddressOf(const BasePlayer& player) {
    return player.data.ipAddresses.empty() ? "" : player.data.ipAddresses.back();
}

}  // namespace

std::map<std::string, AddressBans::Shelter>& AddressBans::offlineStaff() {
    if (staff) return *staff;
    staff.emplace();
    const Strings names = game.storage.accountNames();
    for (const std::string& name : names) {
        const std::unique_ptr<BasePlayer> account = game.storage.makePlayer(offlinePid, name);
        if (!account->HasAccount() || !account->LoadFromDrive()) continue;
        const Rank rank = rankOf(*account);
        if (isStaff(rank)) staff->insert_or_assign(toLower(name), Shelter{name, rank, lastAddressOf(*account)});
    }
    game.log.info("Read {} accounts for the addresses of staff, and found {}", names.size(), staff->size());
    return *staff;
}

void AddressBans::noteDeparture(const BasePlayer& player) {
    if (!staff || !player.hasLoggedIn) return;
    const std::string key = toLower(player.accountName);
    const Rank rank = rankOf(player);
    // A kick has closed the account's storage by now, so whether it still exists is left to the next start.
    if (isStaff(rank)) {
        staff->insert_or_assign(key, Shelter{player.accountName, rank, lastAddressOf(player)});
    } else {
        staff->erase(key);
    }
}

std::optional<SparedAddress> AddressBans::shelterAt(const std::string& address, Rank issuer) {
    // A banned account shelters nothing, or its own ban would keep its addresses open.
    const auto isBanned = [&](const std::string& accountName) {
        return tableHelper::containsValue(game.banList.playerNames, toLower(accountName));
    };
    for (const BasePlayer* player : game.players.allLoggedIn()) {
        if (player->address() != address || isBanned(player->accountName)) continue;
        if (isOutOfReach(rankOf(*player), issuer)) return SparedAddress{address, player->accountName, true};
    }
    // The rank that a login has is that of its account file.
    for (const auto& [key, shelter] : offlineStaff()) {
        if (shelter.lastAddress != address || !isOutOfReach(shelter.rank, issuer) || isBanned(key)) continue;
        if (game.players.findLoggedIn(shelter.accountName)) continue;
        return SparedAddress{address, shelter.accountName, false};
    }
    return std::nullopt;
}

AddressClosure AddressBans::close(const Strings& addresses, Rank issuer) {
    AddressClosure closure;
    const auto isSpared = [&](const std::string& address) {
        return std::ranges::any_of(closure.spared,
                                   [&](const SparedAddress& spared) { return spared.address == address; });
    };
    for (const std::string& address : addresses) {
        if (address.empty() || tableHelper::containsValue(closure.closed, address) || isSpared(address)) continue;
        if (std::optional<SparedAddress> spared = shelterAt(address, issuer)) {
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
        if (tableHelper::containsValue(closure.closed, player->address())) leaving.push_back(player);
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
