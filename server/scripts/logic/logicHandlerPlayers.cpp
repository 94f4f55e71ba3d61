// Who a player is, whether they may play, and what staff can do to them.
#include <fmt/format.h>

#include <algorithm>

#include "core/banList.h"
#include "core/clientText.h"
#include "core/config.h"
#include "core/controlLine.h"
#include "core/epilogue.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/addresses.h"
#include "lib/fileHelper.h"
#include "lib/tableHelper.h"
#include "locales/localization.h"
#include "logic/addressBans.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "player/base.h"
#include "player/placement.h"
#include "world/base.h"

namespace drelkan {

namespace {

// The form in which a banned name is kept: `BanPlayer` stores it and `UnbanPlayer` erases by it.
// Both must build it here, or a name typed in another letter case would miss its own entry.
std::string banKey(std::string_view name) {
    return toLower(fileHelper::fixFilename(name));
}

}  // namespace

std::string LogicHandler::GetChatName(Pid pid) const {
    // Also finds a player who is connected but not logged in. Only a pid without any player gets
    // the placeholder, such as "Unlogged player (3)", so callers need not check the pid first.
    const BasePlayer* player = game.players.find(pid);
    return player ? player->chatName() : fmt::format("Unlogged player ({})", pid);
}

Strings LogicHandler::GetChatNames(std::span<const Pid> pids) const {
    Strings names;
    for (const Pid pid : pids) names.push_back(GetChatName(pid));
    return names;
}

BasePlayer* LogicHandler::CheckPlayerValidity(std::optional<Pid> requester, std::string_view typedPid) const {
    const std::optional<int> number = parseInteger(typedPid);
    BasePlayer* target = number ? game.players.findLoggedIn(Pid{*number}) : nullptr;
    // Without a requester the failure is silent and null is the only sign of it. Text that is a
    // number but not a whole one also counts as a player who is not logged in.
    if (!target && requester) {
        game.output.SendMessage(
            *requester, parseNumber(typedPid) ? "That player is not logged in!\n" : "Please specify the player ID.\n");
    }
    return target;
}

std::optional<Pid> LogicHandler::GetLowestPingPid(std::span<const Pid> pids) const {
    // `std::ranges::min` must not be given an empty range. On a tie the first wins: with pings of
    // 80, 40 and 40 the second pid is returned.
    if (pids.empty()) return std::nullopt;
    return std::ranges::min(pids, {}, [this](Pid pid) { return game.vantor.GetAvgPing(pid); });
}

bool LogicHandler::IsNameAllowed(std::string_view name) {
    // Some lines begin with a name or an account's name, and clients would obey them.
    return !isControlLine(fileHelper::fixFilename(name)) &&
           !patternCache.matchesAny(name, game.config.disallowedNameStrings);
}

bool LogicHandler::IsPlayerNameLoggedIn(std::string_view name) const {
    // A name counts as taken if the lookup of the registry finds it or if it equals, letter case
    // aside, the name of a player who is logged in.
    const auto isNamesake = [name](const BasePlayer* player) { return ciEqual(player->name, name); };
    return game.players.findLoggedIn(name) || std::ranges::any_of(game.players.allLoggedIn(), isNamesake);
}

bool LogicHandler::IsPlayerAllowedConsole(Pid pid) const {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    // An Admin may in any case. For others the player's own setting, when there is one, overrides
    // `allowConsole`: with true in the config and false on the player, the answer is no.
    return player && (player->IsAdmin() || player->GetConsoleAllowed().value_or(game.config.allowConsole));
}

BasePlayer* LogicHandler::GetPlayerByName(std::string_view name) {
    // The live object comes first, so that callers see and change the data in play and not a
    // second copy from the disk. It also lets `BanPlayer` compare pointers to tell whether staff
    // named themselves.
    if (BasePlayer* online = game.players.findLoggedIn(name)) return online;
    std::unique_ptr<BasePlayer> stored = game.storage.makePlayer(offlinePid, std::string(name));
    if (!stored->HasAccount() || !stored->LoadFromDrive()) return nullptr;
    // Taken before the move, which leaves `stored` empty. The epilogue then owns the object, so
    // callers must not delete the pointer or keep it beyond the entry point.
    BasePlayer* account = stored.get();
    game.epilogue.retire(std::move(stored));
    return account;
}

void LogicHandler::PrintPlayerPosition(Pid requester, std::string_view typedPid) const {
    const BasePlayer* target = CheckPlayerValidity(requester, typedPid);
    if (!target) return;
    Vantor& vantor = game.vantor;
    const Pid pid = target->pid;
    game.output.SendMessage(requester,
                            fmt::format("{} is in {} at [{} {} {}]\n", target->chatName(),
                                        ClientText(vantor.GetCell(pid)).line(), formatNumber(vantor.GetPosX(pid)),
                                        formatNumber(vantor.GetPosY(pid)), formatNumber(vantor.GetPosZ(pid))));
}

void LogicHandler::BanPlayer(Pid requester, const std::string& name) {
    const BasePlayer* issuer = game.players.findLoggedIn(requester);
    // A requester who is not logged in, so has no rank of their own, acts with `serverAsIssuer`.
    const Rank issuerRank = issuer ? issuer->reachRank() : serverAsIssuer;
    // May be null. That is reported only after the check for an existing ban, so a banned name
    // without an account is still answered with "was already banned".
    BasePlayer* account = GetPlayerByName(name);
    // A ban reaches whom a kick reaches, so that nobody locks out those who could undo it.
    if (account && account == issuer) return game.output.SendMessage(requester, "You cannot ban yourself.\n");
    if (account && isOutOfReach(account->reachRank(), issuerRank)) {
        return game.output.SendMessage(requester, account->reachRank() >= Rank::Admin
                                                      ? "You cannot ban an Admin from the server.\n"
                                                      : "You cannot ban a fellow Moderator from the server.\n");
    }
    Strings& bannedNames = game.banList.playerNames;
    const std::string key = banKey(name);
    if (tableHelper::containsValue(bannedNames, key)) {
        return game.output.SendMessage(requester, ClientText(name).line() + " was already banned.\n");
    }
    if (!account)
        return game.output.SendMessage(requester,
                                       ClientText(name).line() + " does not have an account on this server.\n");

    // The name ban is stored and saved before the player is kicked and the addresses are closed,
    // so it already stands when those steps run.
    bannedNames.push_back(key);
    game.banList.playerNameIssuers[key] = static_cast<int>(issuerRank);
    game.banList.SaveBanList();
    // A copy, so the list does not depend on what the kick does to the account.
    const Strings addresses = account->data.ipAddresses.value_or(Strings());
    if (account->IsLoggedIn()) account->Kick();
    const AddressClosure closure = addressBans.close(addresses, issuerRank);
    // The single summary line is used only when no address was spared or passed over. Otherwise
    // the requester is told the outcome of each.
    if (closure.spared.empty() && closure.passedOver.empty()) {
        game.output.SendMessage(requester,
                                "All IP addresses stored for " + ClientText(name).line() + " are now banned.\n");
    } else {
        // Line by line, so that each is translated as the line it is.
        game.output.SendMessage(requester, ClientText(name).line() + " is now banned.\n");
        for (const std::string& address : closure.closed)
            game.output.SendMessage(requester, address + " is now banned.\n");
        for (const SparedAddress& spared : closure.spared) game.output.SendMessage(requester, describeSpared(spared));
        for (const std::string& text : closure.passedOver) {
            game.output.SendMessage(requester, describePassedOver(text));
        }
    }
}

void LogicHandler::UnbanPlayer(Pid requester, const std::string& name) {
    // `std::erase` takes out every equal entry and returns how many there were. At zero nothing is
    // saved and no address is touched.
    if (std::erase(game.banList.playerNames, banKey(name)) == 0) {
        return game.output.SendMessage(requester, ClientText(name).line() + " is not banned.\n");
    }
    game.banList.playerNameIssuers.erase(banKey(name));
    game.banList.SaveBanList();
    // Must come after the name has left `playerNames`: `isBannedOtherwise` goes through that list,
    // and would otherwise find this same account there and keep all its addresses closed.
    unbanAddressesOf(requester, name);
}

void LogicHandler::unbanAddressesOf(Pid requester, const std::string& name) {
    const BasePlayer* account = GetPlayerByName(name);
    // The name ban is already lifted and saved by now; without an account there are just no
    // addresses to open.
    if (!account) {
        return game.output.SendMessage(
            requester, ClientText(name).line() +
                           " does not have an account on this server, but has been removed from the ban list.\n");
    }
    const Strings addresses = account->data.ipAddresses.value_or(Strings());
    // If the account used two addresses and another banned account also used the second, the first
    // ends up in `lifted` and the second in `kept`. Entries that are no address end up in neither.
    Strings lifted;
    Strings kept;
    for (const std::string& address : addresses) {
        // A name ban never closes what is no address, and the host might read it as a pattern of many.
        if (!canonicalAddress(address)) continue;
        if (isBannedOtherwise(address)) {
            kept.push_back(address);
            continue;
        }
        game.vantor.UnbanAddress(address);
        lifted.push_back(address);
    }
    if (kept.empty()) {
        return game.output.SendMessage(
            requester, "All IP addresses stored for " + ClientText(name).line() + " are now unbanned.\n");
    }
    // Line by line, so that each is translated as the line it is.
    game.output.SendMessage(requester, ClientText(name).line() + " is now unbanned.\n");
    for (const std::string& address : lifted) game.output.SendMessage(requester, address + " is now unbanned.\n");
    for (const std::string& address : kept)
        game.output.SendMessage(requester, address + " stays banned by another ban.\n");
}

bool LogicHandler::isBannedOtherwise(const std::string& address) {
    // Bans by hand are checked first, as this needs no account to be read.
    if (tableHelper::containsValue(game.banList.ipAddresses, address)) return true;
    // A copy: each account that is read may end up in the epilogue, and the list stays as it is.
    const Strings names = game.banList.playerNames;
    // Stops at the first match, but may read every banned account from the disk, and
    // `unbanAddressesOf` calls this once per address. Each account read that way stays in memory
    // until the entry point returns.
    return std::ranges::any_of(names, [&](const std::string& name) {
        const BasePlayer* account = GetPlayerByName(name);
        // A banned name whose account is gone or cannot be read holds no address closed.
        return account && tableHelper::containsValue(account->data.ipAddresses.value_or(Strings()), address);
    });
}

void LogicHandler::TeleportToPlayer(Pid requester, std::string_view typedOrigin, std::string_view typedTarget) {
    const BasePlayer* origin = CheckPlayerValidity(requester, typedOrigin);
    // The target is looked up only when the origin is valid, so the requester gets one error
    // message at most.
    const BasePlayer* target = origin ? CheckPlayerValidity(requester, typedTarget) : nullptr;
    if (!target) return;
    if (origin == target) return game.output.SendMessage(requester, "You can't teleport to yourself.\n");

    const Pid from = origin->pid;
    const Pid to = target->pid;
    // Read as a cell change is, so that a position that is no number is not sent on.
    const Place destination = game.packetReader.GetPlayerPacketTables<CellChangePacket>(to).location;
    TeleportToCell(from, destination);

    origin->Message(fmt::format("You have been teleported to {}'s location. ({})\n", target->name,
                                ClientText(destination.cell).line()));
    target->Message(fmt::format("Teleporting {} to your location.\n", origin->name));
}

void LogicHandler::TeleportToCell(Pid pid, const Place& destination) {
    // The cell goes out before the transform, because the coordinates belong to the destination
    // cell.
    game.vantor.SetCell(pid, destination.cell);
    game.vantor.SendCell(pid);
    sendTransform(game.vantor, pid, destination);
}

bool LogicHandler::AuthCheck(Pid pid) {
    BasePlayer* player = game.players.find(pid);
    // An unknown pid is logged and refused, with nobody to kick.
    if (!player) {
        game.log.info("Player with pid {} does not exist but auth check was called with pid.", pid);
        return false;
    }
    if (player->IsLoggedIn()) return true;
    // Sent before the kick, while the connection can still be told the reason.
    game.localization.Message(pid, "core", "auth_failed", {{"name", player->chatName()}});
    player->Kick();
    // One who was kicked out of the game still holds cells, which only the disconnection lets go of.
    if (!player->hasLoggedIn) game.players.remove(pid);
    return false;
}

}  // namespace drelkan
