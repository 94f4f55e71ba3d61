/*
 * Decides address by address whether a ban may reach the host. `close` filters the list and asks
 * `shelterAt` about each candidate, which looks at the connected players first and then at a table
 * of staff accounts. That table is built from storage at first need and afterwards kept current by
 * `noteDeparture`, so it describes ended logins, while the connected players speak for the present
 * ones. The outcome goes back to the caller sorted into lists, from which the describing functions
 * make lines for the issuer.
 */
#include "logic/addressBans.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/banList.h"
#include "core/clientText.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/addresses.h"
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

// Takes the last entry as the latest login. Both a missing list and an empty one are tested first,
// since `back()` on an empty one is undefined.
std::string lastAddressOf(const BasePlayer& player) {
    const auto& addresses = player.data.ipAddresses;
    return !addresses || addresses->empty() ? "" : addresses->back();
}

}  // namespace

std::map<std::string, AddressBans::Shelter>* AddressBans::offlineStaff() {
    // The pointer leads into the member itself and stays valid while departures change the table,
    // because `staff` is not replaced once it is filled.
    if (staff) return &*staff;
    const StoreRead<Strings> names = game.storage.accountNames();
    if (!names.hasContent()) {
        game.log.error("The accounts cannot be listed for the addresses of staff: {}", names.failure().text());
        return nullptr;
    }
    std::map<std::string, Shelter> found;
    for (const std::string& name : *names) {
        const std::unique_ptr<BasePlayer> account = game.storage.makePlayer(offlinePid, name);
        if (!account->HasAccount()) continue;
        // An account that cannot be read has stopped the server; what was found is not all there is.
        if (!account->LoadFromDrive()) return nullptr;
        const Rank rank = rankOf(*account);
        // The key is in lower case for lookups, while the record keeps the name as it is spelled,
        // for messages and logs.
        if (isStaff(rank)) found.insert_or_assign(toLower(name), Shelter{name, rank, lastAddressOf(*account)});
    }
    game.log.info("Read {} accounts for the addresses of staff, and found {}", names->size(), found.size());
    // Stored only after the whole loop, so a run that broke off halfway leaves `staff` unset and
    // is never taken for the full table.
    return &staff.emplace(std::move(found));
}

void AddressBans::noteDeparture(const BasePlayer& player) {
    // Before the table exists there is nothing to keep current. Someone who never logged in has
    // not proved to own the account, so their address must not be noted for it.
    if (!staff || !player.hasLoggedIn) return;
    const std::string key = toLower(player.accountName);
    const Rank rank = rankOf(player);
    // A kick has closed the account's storage by now, so whether it still exists is left to the next start.
    if (isStaff(rank)) {
        // Overwrites the old record, so a new rank or address counts from now on; an account that
        // is no longer staff is dropped in the other branch.
        staff->insert_or_assign(key, Shelter{player.accountName, rank, lastAddressOf(player)});
    } else {
        staff->erase(key);
    }
}

// Returns whoever keeps the address open, or nothing when it may be closed. One reason is enough,
// so the search ends at the first match, and a connected player is reported before an absent one.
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
    const std::map<std::string, Shelter>* offline = offlineStaff();
    // Not knowing counts as a reason to spare: without the table, `close` leaves the address open.
    if (!offline) return SparedAddress{.address = address, .isUnchecked = true};
    for (const auto& [key, shelter] : *offline) {
        if (shelter.lastAddress != address || !isOutOfReach(shelter.rank, issuer) || isBanned(key)) continue;
        // A connected account was judged above by its present address, and its record here is from
        // an earlier login. If it last left from A and now plays from B, it shelters B but not A.
        if (game.players.findLoggedIn(shelter.accountName)) continue;
        return SparedAddress{address, shelter.accountName, false};
    }
    return std::nullopt;
}

AddressClosure AddressBans::close(const Strings& addresses, Rank issuer, BanSource source) {
    AddressClosure closure;
    const auto isSpared = [&](const std::string& address) {
        return std::ranges::any_of(closure.spared,
                                   [&](const SparedAddress& spared) { return spared.address == address; });
    };
    for (const std::string& address : addresses) {
        // Each address is judged and reported once: of A, B, A, the second A is found in one of
        // the three result lists and skipped, whichever way the first one went.
        if (address.empty() || tableHelper::containsValue(closure.closed, address) || isSpared(address) ||
            tableHelper::containsValue(closure.passedOver, address)) {
            continue;
        }
        // The canonical form serves only as a test. The address is compared, banned and reported
        // as it was written.
        if (source != BanSource::ByHand && !canonicalAddress(address)) {
            game.log.warn("Not banning \"{}\", which is not an IP address", address);
            closure.passedOver.push_back(address);
            continue;
        }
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
    // Goes through everyone connected, logged in or not, and only collects them, so that no `Kick`
    // runs while the players are being iterated.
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
    // Tested first, because `accountName` is empty in this case and the other two sentences need
    // it.
    if (spared.isUnchecked) {
        return fmt::format(
            "{} stays open: the server cannot read the accounts now to see whom it shelters. Try again "
            "later.\n",
            spared.address);
    }
    if (spared.isConnected) {
        return fmt::format("{} stays open, since {}, who is out of your reach, plays from it.\n", spared.address,
                           spared.accountName);
    }
    return fmt::format("{} stays open, since {}, who is out of your reach, last logged in from it.\n", spared.address,
                       spared.accountName);
}

std::string describePassedOver(const std::string& text) {
    return fmt::format("{} is not an IP address, so it stays open.\n", ClientText(text));
}

}  // namespace drelkan
