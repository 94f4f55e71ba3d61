/*
 * Builds the parts of the server quests around one Game and routes events to them. The constructor
 * links the parts, then loads the definitions and registers the chat commands and event hooks,
 * unless the settings have the quests switched off. Most handlers first turn the pid into a
 * logged-in player and drop the event when there is none, so the parts are handed a player and not
 * a bare pid. State that is kept by pid is dropped on connect as well as on disconnect.
 */
#include "quests/serverQuestSystem.h"

#include "core/config.h"
#include "core/controlLine.h"
#include "core/customEventHooks.h"
#include "core/dknCore.h"
#include "host/exitCode.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "quests/requirements.h"

namespace drelkan {

// The parts are built in the order in which the class declares them, whatever the order of this
// list. The callback given to definitions uses runtime, which is built after it, so it must not be
// called before runtime exists. The callback and the hooks capture this object, which therefore
// has to outlive them.
ServerQuestSystem::ServerQuestSystem(Game& game, GroupHelper& groupHelper,
                                     const PrivateCellInstances& privateCellInstances)
    : game(game),
      definitions(game, [this] { runtime.SyncAll(); }),
      runtime(game, definitions, groupHelper, privateCellInstances),
      conversations(game, definitions, runtime),
      playerViews(game, definitions),
      edits(game, definitions),
      studio(game, definitions, edits),
      giverPicker(edits, studio),
      boxEditor(game, *this),
      chatCommands(game, *this) {
    Initialize();
}

void ServerQuestSystem::Initialize() {
    if (!game.config.serverQuests.enabled) {
        game.dknCore.LogInfo("Server quest system disabled by config");
        return;
    }
    if (!definitions.LoadAll()) game.vantor.StopServer(exitCode::unusableData);
    chatCommands.registerCommands();
    registerHooks();
    registerGiverHooks();
    game.dknCore.LogInfo("quest hand-in resync + journal injection + Quest Studio autofit initialized");
}

void ServerQuestSystem::registerHooks() {
    CustomEventHooks& hooks = game.customEventHooks;

    hooks.OnGUIAction.registerHandler([this](EventStatus&, Pid pid, int idGui, const std::string& data) {
        if (BasePlayer* player = activePlayer(pid)) onGuiAction(*player, idGui, data);
    });
    hooks.OnPlayerAuthentified.registerHandler([this](EventStatus&, Pid pid) {
        if (BasePlayer* player = activePlayer(pid)) quests::ensurePlayerData(*player);
    });
    hooks.OnPlayerFinishLogin.registerHandler([this](EventStatus&, Pid pid) {
        if (BasePlayer* player = activePlayer(pid)) onPlayerFinishLogin(*player);
    });

    // Works from the pid alone, since the remembered state has to go even when no logged-in player
    // is found.
    hooks.OnPlayerDisconnect.registerHandler([this](EventStatus&, Pid pid) { forget(pid); });
    // A player who was kicked leaves without that event.
    hooks.OnPlayerConnect.registerHandler([this](EventStatus&, Pid pid) { forget(pid); });
}

void ServerQuestSystem::registerGiverHooks() {
    CustomEventHooks& hooks = game.customEventHooks;

    hooks.OnObjectActivate.registerHandler(
        [this](EventStatus&, Pid pid, const std::string& cell, ObjectPacket& packet) {
            if (BasePlayer* player = activePlayer(pid)) {
                giverPicker.onObjectActivateQuestPicker(*player, cell, packet);
                conversations.onObjectActivateQuestResync(*player, cell, packet);
            }
        });
    hooks.OnPlayerInventory.registerHandler([this](EventStatus&, Pid pid, InventoryPacket&) {
        if (BasePlayer* player = activePlayer(pid)) conversations.onPlayerInventoryResync(*player);
    });

    // Also while the quests are switched off, since clients still show the topics that they were sent.
    hooks.OnObjectDialogueChoice.registerValidator([](EventStatus&, Pid, const std::string&, ObjectPacket& packet) {
        // Looks only at the packet, so the answer does not depend on a logged-in player, while the
        // handler below does need one.
        return quests::carriesQuestToken(packet) ? makeEventStatus(false, true) : Verdict();
    });
    hooks.OnObjectDialogueChoice.registerHandler(
        [this](EventStatus&, Pid pid, const std::string& cell, ObjectPacket& packet) {
            if (BasePlayer* player = activePlayer(pid)) conversations.handleServerQuestDialogue(*player, cell, packet);
        });
}

BasePlayer* ServerQuestSystem::activePlayer(Pid pid) const {
    // The setting is read for each event, so switching the quests off on a running server silences
    // these handlers although they stay registered.
    return game.config.serverQuests.enabled ? game.players.findLoggedIn(pid) : nullptr;
}

void ServerQuestSystem::onGuiAction(BasePlayer& player, int idGui, const std::string& data) {
    if (idGui == questTransportGuiId) return studio.handleQuestStudioCommand(player, data);
    // Every other dialog id ends up here, including those of boxes that have nothing to do with
    // the editor.
    boxEditor.onGuiAction(player, idGui, data);
}

void ServerQuestSystem::onPlayerFinishLogin(BasePlayer& player) {
    runtime.SyncPlayer(player);
    // The inventory of a login comes from the record, and the client may hold something else.
    quests::requestInventoryResync(game, player);
}

void ServerQuestSystem::forget(Pid pid) {
    // A pid that disconnects and is then taken again comes through here twice, so both calls must
    // accept a pid with nothing stored.
    conversations.dropPendingChoice(pid);
    edits.dropEditorState(pid);
}

}  // namespace drelkan
