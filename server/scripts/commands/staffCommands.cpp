// Keeping order: finding and fetching players, ranks, kicks and bans.
#include <fmt/format.h>

#include "commands/confiscation.h"
#include "commands/deeds.h"
#include "core/banList.h"
#include "host/vantor.h"
#include "lib/addresses.h"
#include "lib/tableHelper.h"
#include "logic/addressBans.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "menu/menuHelper.h"
#include "player/base.h"

namespace drelkan::deeds {

namespace {

void changeRank(const CommandCall& call, BasePlayer& target, Rank rank, std::string_view news) {
    call.announce(fmt::format("{} was {}!\n", target.name, news));
    // A client can answer a dialog at any later time, and as often as it likes.
    if (rank < target.data.settings.staffRank) call.modules.menuHelper.withdrawButtons(target.pid);
    if (rank < Rank::Moderator) releaseConfiscationTarget(call.game, target);
    target.data.settings.staffRank = rank;
    target.QuicksaveToDrive();
}

bool meansAccount(std::string_view keyword) {
    return keyword == "name" || keyword == "player";
}

constexpr std::string_view notAnAddress =
    "That is not an IP address. Give four numbers from 0 to 255 without leading zeros, such as 10.0.0.1, or an IPv6 "
    "address such as 2001:db8::1, without a port or a pattern.\n";

void banAddress(const CommandCall& call, const std::string& typed) {
    // Any other spelling of an address would slip past the shelter of whoever plays from it.
    const std::optional<std::string> canonical = canonicalAddress(typed);
    if (!canonical) return call.reply(std::string(notAnAddress));
    const std::string& address = *canonical;
    BanList& banList = call.game.banList;
    if (tableHelper::containsValue(banList.ipAddresses, address)) return call.reply(address + " was already banned.\n");
    const AddressClosure closure =
        call.game.logicHandler.addressBans.close({address}, call.issuer.data.settings.staffRank);
    if (!closure.spared.empty()) return call.reply(describeSpared(closure.spared.front()));
    // Listed by hand, it stays closed when the name ban that closes it now is lifted.
    const bool wasBanned = call.game.logicHandler.isBannedOtherwise(address);
    banList.ipAddresses.push_back(address);
    banList.ipAddressIssuers[address] = static_cast<int>(call.issuer.data.settings.staffRank);
    banList.SaveBanList();
    call.reply(address + (wasBanned ? " was already banned by another ban, and is now on the list as well.\n"
                                    : " is now banned.\n"));
}

void unbanAddress(const CommandCall& call, const std::string& typed) {
    BanList& banList = call.game.banList;
    // An entry that the list holds as it stands, no address, can still be taken off it.
    const std::optional<std::string> canonical = canonicalAddress(typed);
    if (!canonical && !tableHelper::containsValue(banList.ipAddresses, typed)) {
        return call.reply(std::string(notAnAddress));
    }
    const std::string address = canonical.value_or(typed);
    const bool wasListed = std::erase(banList.ipAddresses, address) > 0;
    // A name ban that leads to the address still holds it.
    const bool byNameBan = call.game.logicHandler.isBannedOtherwise(address);
    if (!wasListed) return call.reply(address + (byNameBan ? " stays banned by another ban.\n" : " is not banned.\n"));
    banList.ipAddressIssuers.erase(address);
    banList.SaveBanList();
    if (byNameBan) {
        call.reply(address + " is off the list, but stays banned by another ban.\n");
    } else {
        call.reply(address + " is now unbanned.\n");
        call.game.vantor.UnbanAddress(address);
    }
}

std::string listing(std::string_view heading, const Strings& entries) {
    return fmt::format("{}:\n{}\n", heading, join(entries, ", "));
}

}  // namespace

void teleport(const CommandCall& call, BasePlayer& target) {
    const std::string here = fmt::to_string(call.issuer.pid);
    call.game.logicHandler.TeleportToPlayer(call.issuer.pid, fmt::to_string(target.pid), here);
}

void teleportTo(const CommandCall& call) {
    call.game.logicHandler.TeleportToPlayer(call.issuer.pid, fmt::to_string(call.issuer.pid), call.word(2));
}

void getPosition(const CommandCall& call) {
    call.game.logicHandler.PrintPlayerPosition(call.issuer.pid, call.word(2));
}

void kick(const CommandCall& call, BasePlayer& target) {
    call.announce(fmt::format("{} was kicked from the server by {}.\n", target.chatName(), call.issuer.chatName()));
    target.Kick();
}

void addAdmin(const CommandCall& call, BasePlayer& target) {
    if (target.IsAdmin()) return call.reply(target.name + " is already an Admin.\n");
    changeRank(call, target, Rank::Admin, "promoted to Admin");
}

void removeAdmin(const CommandCall& call, BasePlayer& target) {
    if (target.IsServerOwner())
        return call.reply("Cannot demote " + target.name + " because they are a Server Owner.\n");
    if (!target.IsAdmin()) return call.reply(target.name + " is not an Admin.\n");
    changeRank(call, target, Rank::Moderator, "demoted from Admin to Moderator");
}

void addModerator(const CommandCall& call, BasePlayer& target) {
    if (target.IsAdmin()) return call.reply(target.name + " is already an Admin.\n");
    if (target.IsModerator()) return call.reply(target.name + " is already a Moderator.\n");
    changeRank(call, target, Rank::Moderator, "promoted to Moderator");
}

void removeModerator(const CommandCall& call, BasePlayer& target) {
    if (target.IsAdmin()) return call.reply("Cannot demote " + target.name + " because they are an Admin.\n");
    if (!target.IsModerator()) return call.reply(target.name + " is not a Moderator.\n");
    changeRank(call, target, Rank::Player, "demoted from Moderator");
}

void ban(const CommandCall& call) {
    LogicHandler& logicHandler = call.game.logicHandler;
    if (call.has(3)) {
        if (call.word(2) == "ip") return banAddress(call, call.word(3));
        // The ban itself refuses an account out of the issuer's reach.
        if (meansAccount(call.word(2))) return logicHandler.BanPlayer(call.issuer.pid, call.textFrom(3).bytes());
    }
    if (const BasePlayer* target = call.number(2) ? call.player(2) : nullptr) {
        return logicHandler.BanPlayer(call.issuer.pid, target->name);
    }
    call.reply("Invalid input for ban.\n");
}

void unban(const CommandCall& call) {
    if (call.word(2) == "ip") return unbanAddress(call, call.word(3));
    if (meansAccount(call.word(2)))
        return call.game.logicHandler.UnbanPlayer(call.issuer.pid, call.textFrom(3).bytes());
    call.reply("Invalid input for unban.\n");
}

void banlist(const CommandCall& call) {
    const Bans& bans = call.game.banList;
    const std::string& kind = call.word(2);
    if (kind == "names" || kind == "name" || kind == "players") {
        if (bans.playerNames.empty()) return call.reply("No player names have been banned.\n");
        return call.reply(listing("The following player names are banned", bans.playerNames));
    }
    if (ciEqual(kind, "ips") || ciEqual(kind, "ip")) {
        if (bans.ipAddresses.empty()) return call.reply("No IP addresses have been banned.\n");
        return call.reply(listing("The following IP addresses unattached to players are banned", bans.ipAddresses));
    }
    call.reply("Please specify whether you want the banlist for IPs or for names.\n");
}

void ipaddresses(const CommandCall& call) {
    const std::string name = call.textFrom(2).bytes();
    const BasePlayer* account = call.game.logicHandler.GetPlayerByName(name);
    if (!account) return call.reply("Player " + name + " does not exist.\n");
    // An empty list still has its heading; only an account without one gets no answer.
    if (!account->data.ipAddresses) return;
    call.reply(
        listing("Player " + account->accountName + " has used the following IP addresses", *account->data.ipAddresses));
}

}  // namespace drelkan::deeds
