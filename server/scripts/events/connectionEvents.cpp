// A client's arrival, up to the password dialog, and its departure.
#include "chat/guiHelper.h"
#include "commands/confiscation.h"
#include "core/color.h"
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "events/eventHandler.h"
#include "events/presence.h"
#include "events/regionVisits.h"
#include "host/vantor.h"
#include "instancing/privateCellInstances.h"
#include "instancing/questIndexStore.h"
#include "lib/time.h"
#include "locales/localization.h"
#include "logic/clientSettings.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "logic/storage.h"
#include "player/base.h"
#include "player/positionSafetyHelper.h"
#include "recordstore/base.h"
#include "rules/objectPlacementPermissions.h"
#include "rules/profileHelper.h"
#include "world/base.h"

namespace drelkan {

namespace {

constexpr std::size_t longestName = 35;

// What a client must know before it is sent to any cell.
void sendFirstRecords(Game& game, PrivateCellInstances& privateCellInstances, const BasePlayer& player) {
    const Config& config = game.config;
    if (const std::optional<std::string> ownCell = player.instancedSpawnCell()) {
        game.packetBuilder.sendCellCopy(player.pid, *ownCell, config.instancedSpawn->cellDescription);
    }
    privateCellInstances.SendCellRecords(player);
    if (config.recordStoreLoadOrder.empty()) return;
    for (const RecordType type : config.recordStoreLoadOrder.front()) {
        if (BaseRecordStore* store = game.recordStores.find(type)) store->loadPermanentRecords(player.pid);
    }
}

void sendServerRules(Game& game, Pid pid) {
    const Config& config = game.config;
    Vantor& vantor = game.vantor;
    setServerSettings(game, pid);
    vantor.SendSettings(pid);

    game.logicHandler.SendClientScriptDisables(pid, false);
    game.logicHandler.SendClientScriptSettings(pid, false);

    vantor.SetPlayerCollisionState(config.enablePlayerCollision);
    vantor.SetActorCollisionState(config.enableActorCollision);
    vantor.SetPlacedObjectCollisionState(config.enablePlacedObjectCollision);
    vantor.UseActorCollisionForPlacedObjects(config.useActorCollisionForPlacedObjects);
    game.logicHandler.SendConfigCollisionOverrides(pid, false);
}

// Adds the player to those who share its address or, when they are too many already, kicks it.
bool admitAtAddress(Game& game, const BasePlayer& player, std::vector<Pid>& housemates) {
    if (!housemates.empty()) {
        const std::string names = join(game.logicHandler.GetChatNames(housemates), ", ");
        player.Message(fmt::format("{}[IP] {}{}\n", color::Grey, names, color::Default));
    }
    const int limit = game.config.maxClientsPerIP;
    if (std::ssize(housemates) < limit) {
        housemates.push_back(player.pid);
        return true;
    }
    game.localization.Message(player.pid, "core", "max_ip_clients", {{"name", player.chatName()}, {"max", limit}});
    game.vantor.Kick(player.pid);
    game.players.remove(player.pid);
    return false;
}

void askForPassword(Game& game, const GuiHelper& guiHelper, BasePlayer& player) {
    // Neither a login nor a registration is safe while the storage cannot say which this is.
    if (player.IsAccountUnknown()) {
        game.localization.Message(player.pid, "core", "account_unknown");
        return player.Kick();
    }
    const double loginTime = game.config.loginTime;
    player.HasAccount() ? guiHelper.ShowLogin(player.pid) : guiHelper.ShowRegister(player.pid);
    game.localization.Message(player.pid, "core", player.HasAccount() ? "welcome_login" : "welcome_register",
                              {{"name", player.name}, {"seconds", loginTime}, {"count", game.players.size()}});

    const Value arguments[] = {static_cast<int>(player.pid), player.accountName};
    player.loginTimerId =
        game.vantor.CreateTimerEx("OnLoginTimeExpiration", time::timerDelay(time::seconds(loginTime)), "is", arguments);
    game.vantor.StartTimer(*player.loginTimerId);
}

void endSession(Game& game, BasePlayer& player) {
    Timestamps& timestamps = player.data.timestamps;
    timestamps.lastDisconnect = game.clock.now();
    timestamps.lastSessionDuration = timestamps.lastDisconnect - timestamps.lastLogin;
    ProfileHelper::AccumulateSession(player);
    player.UpdateActiveSpellTimes();
}

void saveLastState(Game& game, PositionSafetyHelper& positionSafetyHelper, BasePlayer& player) {
    positionSafetyHelper.FlushCachedPosition(player.pid);
    player.SaveStatsDynamic(game.packetReader.GetPlayerPacketTables<StatsDynamicPacket>(player.pid));
    // The save logs "Saving player", and only when there is an account to write.
    player.SaveToDrive();
}

void leaveCellsAndRegion(Game& game, const BasePlayer& player) {
    const Pid pid = player.pid;
    // Unloading a cell takes it off the player's list.
    const Strings cells = player.cellsLoaded;
    for (const std::string& cell : cells) {
        game.customEventHooks.OnCellUnload.raise(pid, cell, [&] { game.logicHandler.UnloadCellForPlayer(pid, cell); });
    }
    leaveRegions(game, pid);
}

// A kick has ended the login already: that player lets go of everything too, but its account is not written.
void leaveWorld(Game& game, PositionSafetyHelper& positionSafetyHelper, BasePlayer& player) {
    if (player.IsLoggedIn()) endSession(game, player);
    player.DeleteSummons();
    releaseConfiscationTarget(game, player);
    if (player.IsLoggedIn()) saveLastState(game, positionSafetyHelper, player);
    leaveCellsAndRegion(game, player);
    player.Destroy();
    game.players.remove(player.pid);
}

// A character that was never created leaves its name to whoever comes next, unless somebody has taken it already. (A
// deleted profile has let go of its name at once.) A kick has cleared `hasAccount`, so the storage is asked.
void releaseUncreatedName(Game& game, ProfileHelper& profileHelper, const BasePlayer& leaver) {
    if (leaver.hadAccountAtConnection) return;
    const std::unique_ptr<BasePlayer> stored = game.storage.makePlayer(offlinePid, leaver.name);
    if (stored->HasAccount() || stored->IsAccountUnknown()) return;
    const auto holdsName = [&](const BasePlayer* other) {
        return other != &leaver && ciEqual(other->accountName, leaver.accountName);
    };
    if (std::ranges::none_of(game.players.allLoggedIn(), holdsName)) profileHelper.forgetName(leaver.accountName);
}

void saveEmptyWorld(Game& game) {
    game.worldInstance.SaveToDrive();
    for (BaseRecordStore* store : game.recordStores.all()) {
        store->DeleteUnlinkedRecords();
        store->SaveToDrive();
    }
}

}  // namespace

void EventHandler::OnPlayerConnect(Pid pid) {
    const std::string name = game.vantor.GetName(pid).substr(0, longestName);
    if (refuseDisallowedName(game, pid, name) || refuseTakenName(game, pid, name)) return;
    game.log.appendInfo("- New player is named {}", name);

    BasePlayer& player = game.players.add(game.storage.makePlayer(pid, name));
    player.hadAccountAtConnection = player.HasAccount();
    player.language = game.localization.GetClientLanguage(pid);
    game.log.appendInfo("- Client language flag: {}", languageCode(player.language));
    game.log.appendInfo("- Effective server message language: {}", languageCode(game.localization.GetLanguage(pid)));

    const auto& event = game.customEventHooks.OnPlayerConnect;
    EventStatus status = event.triggerValidators(pid);
    // A validator may have kicked the client.
    if (status.validDefaultHandler && game.players.find(pid)) {
        sendFirstRecords(game, features.privateCellInstances, player);
        sendServerRules(game, pid);
        game.worldInstance.LoadTime(pid, false);
        player.ipAddress = player.address();
        if (!admitAtAddress(game, player, pidsByIpAddress[player.ipAddress])) return;
        askForPassword(game, features.guiHelper, player);
    }
    event.triggerHandlers(status, pid);
}

void EventHandler::OnLoginTimeExpiration(Pid pid, const std::string& accountName) {
    if (game.players.accountNameOf(pid) != accountName) return;
    game.customEventHooks.OnLoginTimeExpiration.raise(pid, [&] { game.logicHandler.AuthCheck(pid); });
}

void EventHandler::OnPlayerDisconnect(Pid pid) {
    features.objectPlacementPermissions.Clear(pid);
    // The host may have forgotten the address by now, and the player may be gone from the registry.
    for (auto& [address, pids] : pidsByIpAddress) std::erase(pids, pid);
    std::erase_if(pidsByIpAddress, [](const auto& entry) { return entry.second.empty(); });
    features.questIndexStore.OnPlayerLeave(pid);
    features.privateCellInstances.OnPlayerLeave(pid);

    if (BasePlayer* player = game.players.find(pid)) {
        game.logicHandler.addressBans.noteDeparture(*player);
        announcePlayerLeft(game, *player);
        player->stopLoginTimer();
        player->stopResurrectTimer();
        if (player->hasLoggedIn) {
            game.customEventHooks.OnPlayerDisconnect.raise(
                pid, [&] { leaveWorld(game, features.positionSafetyHelper, *player); });
            releaseUncreatedName(game, features.profileHelper, *player);
        } else {
            game.players.remove(pid);
        }
    }
    if (game.players.empty()) saveEmptyWorld(game);
}

}  // namespace drelkan
