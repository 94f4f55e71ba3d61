/*
 * Turns the configuration into the switches of the running server and into the list of rules that
 * a server browser shows. rulesOf builds that list; applyServerRules first sets the switches and
 * then publishes each rule through the call that fits its type. applyLiveSettings repeats this
 * while the server runs and follows it with a round of packets to the logged-in players. Nothing
 * is kept here between calls, since both functions read server.config afresh.
 */
#include <variant>

#include "logic/clientSettings.h"
#include "player/base.h"
#include "serverModules.h"

namespace drelkan {
namespace {

// What a server browser shows about this server.
struct Rule {
    std::string_view name;
    // Text is held as a view and is not copied. It points at a literal or, for the default respawn
    // cell, into the Config, so a Rule must not outlive the Config that it was made from.
    std::variant<std::string_view, double> value;
};

std::string_view truth(bool setting) {
    return setting ? "true" : "false";
}

std::string_view permission(bool setting) {
    return setting ? "allowed" : "not allowed";
}

// With both flags set the text names both places, with one flag only that place, and with neither
// it is the description of the configured default cell.
std::string_view respawnCell(const Config& config) {
    if (config.respawnAtImperialShrine) {
        return config.respawnAtTribunalTemple ? "nearest Imperial shrine or Tribunal temple"
                                              : "nearest Imperial shrine";
    }
    if (config.respawnAtTribunalTemple) return "nearest Tribunal temple";
    return config.defaultRespawn.cellDescription;
}

std::vector<Rule> rulesOf(const Config& config) {
    return {
        {"enforceDataFiles", truth(config.enforceDataFiles)},
        {"ignoreScriptErrors", truth(config.ignoreScriptErrors)},
        {"difficulty", config.difficulty},
        {"deathPenaltyJailDays", config.deathPenaltyJailDays},
        {"console", permission(config.allowConsole)},
        {"bedResting", permission(config.allowBedRest)},
        {"wildernessResting", permission(config.allowWildernessRest)},
        {"waiting", permission(config.allowWait)},
        {"enforcedLogLevel", config.enforcedLogLevel},
        {"physicsFramerate", config.physicsFramerate},
        {"shareJournal", truth(config.shareJournal)},
        {"shareFactionRanks", truth(config.shareFactionRanks)},
        {"shareFactionExpulsion", truth(config.shareFactionExpulsion)},
        {"shareFactionReputation", truth(config.shareFactionReputation)},
        {"shareTopics", truth(config.shareTopics)},
        {"shareBounty", truth(config.shareBounty)},
        {"shareReputation", truth(config.shareReputation)},
        {"shareMapExploration", truth(config.shareMapExploration)},
        {"enablePlacedObjectCollision", truth(config.enablePlacedObjectCollision)},
        {"respawnCell", respawnCell(config)},
    };
}

}  // namespace

void applyServerRules(ServerModules& server) {
    Vantor& vantor = server.vantor;
    const Config& config = server.config;

    vantor.SetGameMode(config.gameMode);
    vantor.SetDataFileEnforcementState(config.enforceDataFiles);
    vantor.SetScriptErrorIgnoringState(config.ignoreScriptErrors);
    vantor.SetPlayerCollisionState(config.enablePlayerCollision);
    vantor.SetActorCollisionState(config.enableActorCollision);
    vantor.SetPlacedObjectCollisionState(config.enablePlacedObjectCollision);
    vantor.UseActorCollisionForPlacedObjects(config.useActorCollisionForPlacedObjects);

    for (const auto& [name, value] : rulesOf(config)) {
        // get_if gives null when the rule holds text, so the else branch can take the string_view
        // without std::get throwing.
        if (const double* number = std::get_if<double>(&value)) {
            vantor.SetRuleValue(name, *number);
        } else {
            vantor.SetRuleString(name, std::get<std::string_view>(value));
        }
    }
}

void applyLiveSettings(ServerModules& server) {
    server.friendlyFire.applyReloadedMode();
    applyServerRules(server);
    // The server's own rules are in place by now, so clients are told of settings that already
    // hold.
    for (const BasePlayer* player : server.players.allLoggedIn()) {
        sendServerSettings(server.core, player->pid);
        server.logicHandler.SendClientScriptSettings(player->pid, false);
        server.logicHandler.SendConfigCollisionOverrides(player->pid, false);
    }
    server.dknCore.LogInfo("Live settings applied to server and connected players");
}

}  // namespace drelkan
