// The event bus: every event of the server, with the arguments that its validators and handlers get.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/event.h"
#include "host/enumerations.h"
#include "host/ids.h"
#include "records/progress.h"

namespace drelkan {

// Declarations are enough here because the events only mention these types by reference. A source
// file whose callback looks inside a packet must include the packet's own header.
class Value;
struct ActorPacket;
struct AttributePacket;
struct CellChangePacket;
struct ContainerPacket;
struct CooldownsPacket;
struct EquipmentPacket;
struct InventoryPacket;
struct JournalPacket;
struct LevelPacket;
struct MapTile;
struct ObjectPacket;
struct QuickKeysPacket;
struct RecordPacket;
struct ShapeshiftPacket;
struct SkillPacket;
struct SpellbookPacket;
struct SpellsActivePacket;

// A player's packet about a cell, which is named by its description.
template <typename... Args>
using CellEvent = Event<Pid, const std::string&, Args...>;

// The string given to each event repeats the member's name. CoreDrelkan_BaseScript logs a failed
// callback under event.name(), so a string that differs would send the reader of the log to the
// wrong event.
struct CustomEventHooks {
    // Must stay the first member: members are initialised in order of declaration, and each event
    // below is built with this reference. The object behind it has to outlive the struct.
    // CustomCommandHooks borrows the same object for the undo steps of its commands.
    Registrations& registrations;

    // A callback takes EventStatus& first and then the event's arguments, so for an event without
    // arguments it takes the status alone.
    Event<> OnServerInit{registrations, "OnServerInit"};
    // DknCore has a handler here that creates or checks the registered data files. A file must be
    // registered before that handler runs to be included.
    Event<> OnServerPostInit{registrations, "OnServerPostInit"};
    // Handlers only. Gets the host's error state or, after a crash, the error message.
    Event<const Value&> OnServerExit{registrations, "OnServerExit"};
    // Handlers only: an existing world has been loaded.
    Event<> OnWorldReload{registrations, "OnWorldReload"};

    // Here the callback's parameters are EventStatus& and Pid.
    Event<Pid> OnPlayerConnect{registrations, "OnPlayerConnect"};
    Event<Pid> OnLoginTimeExpiration{registrations, "OnLoginTimeExpiration"};
    // Handlers only, and only for an account that existed before this connection.
    Event<Pid> OnPlayerFinishLogin{registrations, "OnPlayerFinishLogin"};
    Event<Pid> OnPlayerEndCharGen{registrations, "OnPlayerEndCharGen"};
    // Handlers only: follows a login and the end of character creation alike.
    Event<Pid> OnPlayerAuthentified{registrations, "OnPlayerAuthentified"};
    // The handlers run when the player is no longer registered.
    Event<Pid> OnPlayerDisconnect{registrations, "OnPlayerDisconnect"};

    // The text is const, so a validator can judge a line but not rewrite it. CustomCommandHooks
    // has a validator here that holds back the default handler once a slash command has run.
    Event<Pid, const std::string&> OnPlayerSendMessage{registrations, "OnPlayerSendMessage"};
    // The dialog's id and the answer.
    Event<Pid, int, const std::string&> OnGUIAction{registrations, "OnGUIAction"};

    // This packet and those below come by non-const reference, so a callback can change them in
    // place. A callback that only reads should declare its parameter const, to avoid changing what
    // others may see.
    Event<Pid, AttributePacket&> OnPlayerAttribute{registrations, "OnPlayerAttribute"};
    Event<Pid, SkillPacket&> OnPlayerSkill{registrations, "OnPlayerSkill"};
    Event<Pid, LevelPacket&> OnPlayerLevel{registrations, "OnPlayerLevel"};
    Event<Pid, ShapeshiftPacket&> OnPlayerShapeshift{registrations, "OnPlayerShapeshift"};
    Event<Pid, EquipmentPacket&> OnPlayerEquipment{registrations, "OnPlayerEquipment"};
    Event<Pid, InventoryPacket&> OnPlayerInventory{registrations, "OnPlayerInventory"};
    Event<Pid, SpellbookPacket&> OnPlayerSpellbook{registrations, "OnPlayerSpellbook"};
    Event<Pid, SpellsActivePacket&> OnPlayerSpellsActive{registrations, "OnPlayerSpellsActive"};
    Event<Pid, CooldownsPacket&> OnPlayerCooldowns{registrations, "OnPlayerCooldowns"};
    Event<Pid, QuickKeysPacket&> OnPlayerQuickKeys{registrations, "OnPlayerQuickKeys"};
    Event<Pid, JournalPacket&> OnPlayerJournal{registrations, "OnPlayerJournal"};
    // Also gets the previous cell.
    Event<Pid, CellChangePacket&, const std::string&> OnPlayerCellChange{registrations, "OnPlayerCellChange"};
    // The action is passed by value, so a change that a callback makes to its parameter stays in
    // that callback.
    Event<Pid, FactionAction> OnPlayerFaction{registrations, "OnPlayerFaction"};
    // Carries the player's id and no packet, like several events below; a callback has to get any
    // details elsewhere.
    Event<Pid> OnPlayerTopic{registrations, "OnPlayerTopic"};
    Event<Pid> OnPlayerBounty{registrations, "OnPlayerBounty"};
    Event<Pid> OnPlayerReputation{registrations, "OnPlayerReputation"};
    Event<Pid> OnPlayerBook{registrations, "OnPlayerBook"};
    Event<Pid> OnPlayerMarkLocation{registrations, "OnPlayerMarkLocation"};
    Event<Pid> OnPlayerSelectedSpell{registrations, "OnPlayerSelectedSpell"};
    // The item's refId.
    Event<Pid, const std::string&> OnPlayerItemUse{registrations, "OnPlayerItemUse"};
    Event<Pid> OnPlayerDeath{registrations, "OnPlayerDeath"};
    Event<Pid> OnDeathTimeExpiration{registrations, "OnDeathTimeExpiration"};
    // Handlers only.
    Event<Pid> OnPlayerResurrect{registrations, "OnPlayerResurrect"};

    // With no extra arguments this is Event<Pid, const std::string&>, the same type as
    // OnPlayerSendMessage. The compiler will therefore not notice a chat callback registered here
    // by mistake.
    CellEvent<> OnCellLoad{registrations, "OnCellLoad"};
    CellEvent<> OnCellUnload{registrations, "OnCellUnload"};
    // No player is involved, so this is not a CellEvent: the string follows directly after the
    // status, and a callback written for OnCellUnload does not fit.
    Event<const std::string&> OnCellDeletion{registrations, "OnCellDeletion"};

    // Written out, the callback's parameters are EventStatus&, Pid, const std::string& for the
    // cell, and ActorPacket&.
    CellEvent<ActorPacket&> OnActorList{registrations, "OnActorList"};
    CellEvent<ActorPacket&> OnActorEquipment{registrations, "OnActorEquipment"};
    CellEvent<ActorPacket&> OnActorSpellsActive{registrations, "OnActorSpellsActive"};
    CellEvent<ActorPacket&> OnActorAI{registrations, "OnActorAI"};
    CellEvent<ActorPacket&> OnActorDeath{registrations, "OnActorDeath"};
    // Unlike the other actor events here, this one passes no ActorPacket, so their callbacks
    // cannot be reused for it.
    CellEvent<> OnActorCellChange{registrations, "OnActorCellChange"};

    // The object events from here to OnClientScriptLocal have one type and share ObjectPacket. One
    // callback can serve several of them, but its arguments do not say which event called it;
    // register a separate lambda for each where that matters.
    CellEvent<ObjectPacket&> OnObjectActivate{registrations, "OnObjectActivate"};
    CellEvent<ObjectPacket&> OnObjectHit{registrations, "OnObjectHit"};
    CellEvent<ObjectPacket&> OnObjectSound{registrations, "OnObjectSound"};
    CellEvent<ObjectPacket&> OnObjectPlace{registrations, "OnObjectPlace"};
    CellEvent<ObjectPacket&> OnObjectSpawn{registrations, "OnObjectSpawn"};
    CellEvent<ObjectPacket&> OnObjectDelete{registrations, "OnObjectDelete"};
    CellEvent<ObjectPacket&> OnObjectMove{registrations, "OnObjectMove"};
    CellEvent<ObjectPacket&> OnObjectRotate{registrations, "OnObjectRotate"};
    CellEvent<ObjectPacket&> OnObjectLock{registrations, "OnObjectLock"};
    CellEvent<ObjectPacket&> OnObjectDialogueChoice{registrations, "OnObjectDialogueChoice"};
    CellEvent<ObjectPacket&> OnObjectMiscellaneous{registrations, "OnObjectMiscellaneous"};
    CellEvent<ObjectPacket&> OnObjectRestock{registrations, "OnObjectRestock"};
    CellEvent<ObjectPacket&> OnObjectTrap{registrations, "OnObjectTrap"};
    CellEvent<ObjectPacket&> OnObjectScale{registrations, "OnObjectScale"};
    CellEvent<ObjectPacket&> OnObjectState{registrations, "OnObjectState"};
    CellEvent<ObjectPacket&> OnDoorState{registrations, "OnDoorState"};
    CellEvent<ObjectPacket&> OnClientScriptLocal{registrations, "OnClientScriptLocal"};
    // The command comes before its targets.
    CellEvent<const std::string&, ObjectPacket&> OnConsoleCommand{registrations, "OnConsoleCommand"};
    // Has a packet type of its own, so a callback for the object events does not compile here.
    CellEvent<ContainerPacket&> OnContainer{registrations, "OnContainer"};
    // The loop's target and its index.
    Event<Pid, int> OnObjectLoopTimeExpiration{registrations, "OnObjectLoopTimeExpiration"};

    // The videos' file names.
    Event<Pid, const std::vector<std::string>&> OnVideoPlay{registrations, "OnVideoPlay"};
    // Passes no cell description, so the packet comes right after the Pid.
    Event<Pid, RecordPacket&> OnRecordDynamic{registrations, "OnRecordDynamic"};
    Event<Pid> OnWorldKillCount{registrations, "OnWorldKillCount"};
    Event<Pid> OnWorldWeather{registrations, "OnWorldWeather"};
    // The list itself can be changed: a callback may edit, add or remove tiles, which the const
    // list of OnVideoPlay does not allow. Doing so needs the full definition of MapTile, which is
    // only declared above.
    Event<Pid, std::vector<MapTile>&> OnWorldMap{registrations, "OnWorldMap"};
    // Also open to change, with entries found by their string key. Reading with operator[] would
    // add a missing key to the map that was passed in; use find instead.
    Event<Pid, std::map<std::string, ClientGlobal>&> OnClientScriptGlobal{registrations, "OnClientScriptGlobal"};
};

}  // namespace drelkan
