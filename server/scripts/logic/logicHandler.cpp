// The counts, the origins of packets, and what every client is told of the settings.
#include "logic/logicHandler.h"

#include "core/config.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/clientVariableScopes.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"

namespace drelkan {

// Members are built in the order the header declares them, whatever the order here. `game` is
// bound before `patternCache`, whose initializer calls `makePatternCache()` and reads `game`;
// moving `patternCache` above it in the class would read a reference that is not bound yet.
LogicHandler::LogicHandler(Game& game) : addressBans(game), game(game) {}

int LogicHandler::GetConnectedPlayerCount() const {
    return static_cast<int>(game.players.allLoggedIn().size());
}

int LogicHandler::GetLoadedCellCount() const {
    return static_cast<int>(game.loadedCells.size());
}

bool LogicHandler::DoesPacketOriginRequireLoadedCell(PacketOrigin origin) {
    return origin == PacketOrigin::CLIENT_GAMEPLAY;
}

bool LogicHandler::IsPacketFromConsole(PacketOrigin origin) {
    return origin == PacketOrigin::CLIENT_CONSOLE;
}

bool LogicHandler::IsPacketFromClientScript(PacketOrigin origin) {
    return origin == PacketOrigin::CLIENT_SCRIPT_LOCAL || origin == PacketOrigin::CLIENT_SCRIPT_GLOBAL;
}

bool LogicHandler::IsOriginVouchedFor(Pid pid, PacketOrigin origin) const {
    // For the console the right of the sender decides alone; no script id is looked at.
    if (IsPacketFromConsole(origin)) return IsPlayerAllowedConsole(pid);
    const bool isFromServerScript = origin == PacketOrigin::SERVER_SCRIPT;
    // CLIENT_GAMEPLAY ends here with false, before the script id is read.
    if (!isFromServerScript && !IsPacketFromClientScript(origin)) return false;

    const std::string scriptId = game.vantor.GetObjectListClientScript();
    const Config& config = game.config;
    // Letter case does not matter. An id found only in `synchronizedClientScriptIds` vouches for
    // CLIENT_SCRIPT_LOCAL and CLIENT_SCRIPT_GLOBAL but not for SERVER_SCRIPT. An empty id is
    // refused before a list is searched.
    const auto names = [&](const Strings& scriptIds) {
        return tableHelper::containsCaseInsensitiveString(scriptIds, scriptId);
    };
    // What the server runs is what it starts itself.
    return !scriptId.empty() && (names(config.worldStartupScripts) || names(config.playerStartupScripts) ||
                                 (!isFromServerScript && names(config.synchronizedClientScriptIds)));
}

void LogicHandler::SendClientScriptDisables(Pid pid, bool forEveryone) {
    const Strings& scriptIds = game.config.disabledClientScriptIds;
    game.vantor.ClearRecords();
    game.vantor.SetRecordType(RecordType::SCRIPT);
    for (const std::string& id : scriptIds) {
        // For the id "foo" the text is "begin foo", then "end foo": a script of the same name that
        // does nothing.
        const Table emptyScript{{"scriptText", fmt::format("begin {0}\nend {0}\n", id)}};
        game.packetBuilder.AddRecordByType(id, emptyScript, RecordType::SCRIPT);
    }
    // With no disabled scripts nothing is sent, whereas the two methods below send even when their
    // lists are empty.
    if (!scriptIds.empty()) game.vantor.SendRecordDynamic(pid, forEveryone, false);
}

void LogicHandler::SendClientScriptSettings(Pid pid, bool forEveryone) {
    using enum ClientVariableScopes::Scope;
    Vantor& vantor = game.vantor;
    vantor.ClearSynchronizedClientScriptIds();
    for (const std::string& id : game.config.synchronizedClientScriptIds) vantor.AddSynchronizedClientScriptId(id);
    vantor.ClearSynchronizedClientGlobalIds();
    for (const auto scope : {Personal, Quest, Kills, FactionRanks, FactionExpulsion, Worldwide}) {
        for (const std::string& id : game.clientVariableScopes.globals(scope)) {
            // Global ids go out in lower case; the script ids above go out as the settings spell
            // them.
            vantor.AddSynchronizedClientGlobalId(toLower(id));
        }
    }
    vantor.SendClientScriptSettings(pid, forEveryone, false);
}

void LogicHandler::SendConfigCollisionOverrides(Pid pid, bool forEveryone) {
    // The host keeps the list between calls, so it is emptied before it is filled anew.
    game.vantor.ClearEnforcedCollisionRefIds();
    for (const std::string& refId : game.config.enforcedCollisionRefIds) game.vantor.AddEnforcedCollisionRefId(refId);
    game.vantor.SendWorldCollisionOverride(pid, forEveryone, false);
}

}  // namespace drelkan
