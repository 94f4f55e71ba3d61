/*
 * Registers the entry points for the server's start, end and crash, and for the data file request.
 * Start-up has two stages: the first prepares the world, the record stores, the tick and the bans,
 * and the second sets up the event handling and the server rules. A normal exit and a crash share
 * one shut-down path, so both run the exit hooks and write out what is pending.
 */
#include "commands/confiscation.h"
#include "host/exitCode.h"
#include "logic/addressBans.h"
#include "player/base.h"
#include "serverModules.h"

namespace drelkan {
namespace {

// Compared as a prefix, so a suffix is accepted: "0.8.1-test" passes, "0.8.2" does not.
constexpr std::string_view requiredVersionPrefix = "0.8.1";

// The host stops only when start-up has returned to it, so start-up goes on.
void checkHostVersion(ServerModules& server) {
    if (server.vantor.GetServerVersion().starts_with(requiredVersionPrefix)) return;
    server.log.appendError("- The versions of the server and its scripts do not match!");
    server.log.appendError("- The scripts require a server version that begins with {}", requiredVersionPrefix);
    server.vantor.StopServer(exitCode::wrongHostVersion);
}

bool loadRecordStores(ServerModules& server) {
    // The settings give the order, level by level and then within each level. The first store that
    // fails to load ends the attempt.
    for (const std::vector<RecordType>& level : server.config.recordStoreLoadOrder) {
        for (const RecordType storeType : level) {
            if (!server.logicHandler.LoadRecordStore(storeType)) return false;
        }
    }
    return true;
}

void loadBanList(ServerModules& server) {
    // The list gets two callbacks: one finds the addresses known for an account, the other closes
    // addresses on behalf of an issuer.
    server.banList.LoadBanList(
        [&](const std::string& accountName) {
            const BasePlayer* account = server.logicHandler.GetPlayerByName(accountName);
            // An unknown account, or one without recorded addresses, counts as having none.
            return account ? account->data.ipAddresses.value_or(Strings()) : Strings();
        },
        [&](const Strings& addresses, Rank issuer, BanSource source) {
            server.logicHandler.addressBans.close(addresses, issuer, source);
        });
}

void OnServerInit(ServerModules& server) {
    server.log.info("Called \"OnServerInit\"");
    checkHostVersion(server);

    server.customEventHooks.OnServerInit.raise([&] {
        server.friendlyFire.Initialize();
        // Returning here or at the record stores skips the steps below, so the tick does not start
        // over data that failed to load.
        if (!server.logicHandler.InitializeWorld()) return;
        server.configHotReload.Initialize();
        server.questIndexStore.OnServerStart();
        if (!loadRecordStores(server)) return;
        server.tick.start();
        loadBanList(server);
        server.vantor.SetDataFileEnforcementState(server.config.enforceDataFiles);
        server.vantor.SetScriptErrorIgnoringState(server.config.ignoreScriptErrors);
    });
}

void OnServerPostInit(ServerModules& server) {
    server.log.info("Called \"OnServerPostInit\"");
    server.customEventHooks.OnServerPostInit.raise([&] {
        server.clientVariableScopes.load(server.clientDataFiles.names());
        server.speechHelper.loadCollections();
        server.eventHandler.InitializeDefaultValidators();
        server.eventHandler.InitializeDefaultHandlers();
        applyServerRules(server);
    });
    // Stands outside the raised event, after the handlers and the rules are in place.
    server.contentFixer.forceMfrGlobals();
    server.restartHelper.Initialize();
}

void shutDown(ServerModules& server, const Value& errorState) {
    // Before the handlers save the players, so that the targets are saved free.
    releaseEveryConfiscationTarget(server.game);
    // The exit hooks come before writeAll, so changes that they queue are still written.
    server.customEventHooks.OnServerExit.triggerHandlers({}, errorState);
    server.epilogue.writeAll();
    // A run that lost changes did not end well, whatever it was asked to end with.
    if (!server.backlog.retryAtExit()) server.vantor.StopServer(exitCode::unusableData);
}

void OnServerExit(ServerModules& server, const Value& errorState) {
    server.log.info("Called \"OnServerExit\"");
    // An unset value is how the host reports an exit without an error; it is logged as false.
    if (errorState.isSet()) {
        server.log.error("Error state: {}", errorState.toString());
    } else {
        server.log.info("Error state: false");
    }
    shutDown(server, errorState);
}

void OnServerScriptCrash(ServerModules& server, const Value& errorMessage) {
    server.log.error("Server crash from script error!");
    // The message takes the place of the error state, so exit hooks receive it just as they would
    // on a normal exit.
    shutDown(server, errorMessage);
}

}  // namespace

void addLifeCycleEntryPoints(ServerModules& server) {
    EntryPoints& entryPoints = server.entryPoints;
    entryPoints.add("OnServerInit", [&server] { OnServerInit(server); });
    entryPoints.add("OnServerPostInit", [&server] { OnServerPostInit(server); });
    entryPoints.add("OnServerExit", [&server](const Value& errorState) { OnServerExit(server, errorState); });
    entryPoints.add("OnServerScriptCrash", [&server](const Value& message) { OnServerScriptCrash(server, message); });

    // Older hosts ask under the second name.
    for (const char* name : {"OnRequestDataFileList", "OnRequestPluginList"}) {
        // Both names lead to the same handler, so a host may use either.
        entryPoints.add(name, [&server] { server.clientDataFiles.OnRequestDataFileList(); });
    }
}

}  // namespace drelkan
