/*
 * Registers the entry points through which the host reports events, and passes nearly all of them
 * on to the event handler. Events of the same shape come from the tables and are logged; the rest
 * are registered one by one. Client text is bounded in two ways: text that arrives as an argument
 * is checked by admitsArgument before the handler runs, while text that a handler fetches from the
 * host is bounded by the reading that readBounded holds open. In both cases the packet is dropped
 * and the server carries on.
 */
#include "records/cellPackets.h"
#include "serverModules.h"

namespace drelkan {
namespace {

// Pairs an entry point's name with what sets it apart from the others in its table: a handler
// method, or a packet type for a handler that several events share.
template <typename Target>
struct Callback {
    const char* name;
    Target target;
};

// These events bring only a pid, so the handler fetches the contents of the packet from the host.
// A new event of this shape needs just a row here. The tables have static storage, which lets the
// registered lambdas refer to their rows after registration is over.
constexpr Callback<void (EventHandler::*)(Pid)> playerCallbacks[] = {
    {"OnPlayerDisconnect", &EventHandler::OnPlayerDisconnect},
    {"OnPlayerDeath", &EventHandler::OnPlayerDeath},
    {"OnPlayerAttribute", &EventHandler::OnPlayerAttribute},
    {"OnPlayerLevel", &EventHandler::OnPlayerLevel},
    {"OnPlayerShapeshift", &EventHandler::OnPlayerShapeshift},
    {"OnPlayerCellChange", &EventHandler::OnPlayerCellChange},
    {"OnPlayerEquipment", &EventHandler::OnPlayerEquipment},
    {"OnPlayerInventory", &EventHandler::OnPlayerInventory},
    {"OnPlayerSpellbook", &EventHandler::OnPlayerSpellbook},
    {"OnPlayerSpellsActive", &EventHandler::OnPlayerSpellsActive},
    {"OnPlayerCooldowns", &EventHandler::OnPlayerCooldowns},
    {"OnPlayerQuickKeys", &EventHandler::OnPlayerQuickKeys},
    {"OnPlayerJournal", &EventHandler::OnPlayerJournal},
    {"OnPlayerFaction", &EventHandler::OnPlayerFaction},
    {"OnPlayerTopic", &EventHandler::OnPlayerTopic},
    {"OnPlayerQuestIndex", &EventHandler::OnPlayerQuestIndex},
    {"OnPlayerBounty", &EventHandler::OnPlayerBounty},
    {"OnPlayerReputation", &EventHandler::OnPlayerReputation},
    {"OnPlayerBook", &EventHandler::OnPlayerBook},
    {"OnPlayerItemUse", &EventHandler::OnPlayerItemUse},
    {"OnPlayerMiscellaneous", &EventHandler::OnPlayerMiscellaneous},
    {"OnPlayerEndCharGen", &EventHandler::OnPlayerEndCharGen},
    {"OnVideoPlay", &EventHandler::OnVideoPlay},
    {"OnRecordDynamic", &EventHandler::OnRecordDynamic},
    {"OnWorldKillCount", &EventHandler::OnWorldKillCount},
    {"OnWorldMap", &EventHandler::OnWorldMap},
    {"OnWorldWeather", &EventHandler::OnWorldWeather},
    {"OnClientScriptGlobal", &EventHandler::OnClientScriptGlobal},
};

// These events also bring the cell they concern, as a text argument that addCellCallback checks
// before the handler sees it.
constexpr Callback<void (EventHandler::*)(Pid, const std::string&)> cellCallbacks[] = {
    {"OnCellLoad", &EventHandler::OnCellLoad},
    {"OnCellUnload", &EventHandler::OnCellUnload},
    {"OnActorAI", &EventHandler::OnActorAI},
    {"OnActorDeath", &EventHandler::OnActorDeath},
    {"OnActorCellChange", &EventHandler::OnActorCellChange},
    {"OnConsoleCommand", &EventHandler::OnConsoleCommand},
    {"OnContainer", &EventHandler::OnContainer},
    {"OnClientScriptLocal", &EventHandler::OnClientScriptLocal},
};

// These all go to OnGenericActorEvent, which is told the packet type; "OnActorEquipment", for one,
// arrives there as ActorPacketType::ActorEquipment.
constexpr Callback<ActorPacketType> actorCallbacks[] = {
    {"OnActorList", ActorPacketType::ActorList},
    {"OnActorEquipment", ActorPacketType::ActorEquipment},
    {"OnActorSpellsActive", ActorPacketType::ActorSpellsActive},
};

// The counterpart for OnGenericObjectEvent. Names and types need not match word for word:
// "OnDoorState" stands for ObjectPacketType::DoorState.
constexpr Callback<ObjectPacketType> objectCallbacks[] = {
    {"OnObjectActivate", ObjectPacketType::ObjectActivate},
    {"OnObjectHit", ObjectPacketType::ObjectHit},
    {"OnObjectPlace", ObjectPacketType::ObjectPlace},
    {"OnObjectSpawn", ObjectPacketType::ObjectSpawn},
    {"OnObjectDelete", ObjectPacketType::ObjectDelete},
    {"OnObjectMove", ObjectPacketType::ObjectMove},
    {"OnObjectRotate", ObjectPacketType::ObjectRotate},
    {"OnObjectLock", ObjectPacketType::ObjectLock},
    {"OnObjectDialogueChoice", ObjectPacketType::ObjectDialogueChoice},
    {"OnObjectMiscellaneous", ObjectPacketType::ObjectMiscellaneous},
    {"OnObjectRestock", ObjectPacketType::ObjectRestock},
    {"OnObjectTrap", ObjectPacketType::ObjectTrap},
    {"OnObjectScale", ObjectPacketType::ObjectScale},
    {"OnObjectSound", ObjectPacketType::ObjectSound},
    {"OnObjectState", ObjectPacketType::ObjectState},
    {"OnDoorState", ObjectPacketType::DoorState},
};

// Handles a packet of `sender`, which is refused whole when one of its texts passes its bound: the handlers read a
// packet before they keep anything of it.
template <typename Handle>
void readBounded(ServerModules& server, Pid sender, const Handle& handle) {
    try {
        // Covers the handler's whole run and ends with the scope, also when an exception leaves
        // it, so it is over before the catch block asks for the sender's name.
        const BoundedHost::Reading reading(server.vantor, sender);
        // Only TextPastBound is caught below; other errors from the handler go on to the caller.
        // Since nothing is rolled back, a handler has to fetch its texts before it changes state.
        handle();
    } catch (const TextPastBound& past) {
        // Built anew from the current settings, to give the warning both the key of the bound that
        // was passed and its value.
        const PacketBounds bounds(server.config, server.log);
        server.log.warn("[Drelkan Core] {} sent {} bytes in {}, more than {} ({}); discarding the packet",
                        server.logicHandler.GetChatName(sender), past.bytes, past.getter, bounds.key(past.bound),
                        bounds.most(past.bound));
    }
}

// A text that the host hands to an entry point as an argument.
bool admitsArgument(ServerModules& server, Pid sender, Bound bound, std::string_view what, std::string_view text) {
    // Only the size is checked, in bytes and not in characters. On false the caller must return
    // without touching the text.
    return PacketBounds(server.config, server.log)
        .admitsText(bound, server.logicHandler.GetChatName(sender), what, text.size());
}

// A command or an answer to a box keeps what it decides as it goes, and may read where its sender stands on the way.
// That text is read first, so that one past its bound refuses the line before anything of it is kept.
void readSendersCellFirst(ServerModules& server, Pid sender) {
    // The name itself is not wanted, hence the cast. The call matters because it throws
    // TextPastBound when the text is too long, so it has to stand inside readBounded and ahead of
    // the handler.
    static_cast<void>(server.vantor.GetCell(sender));
}

void logCall(const ServerModules& server, std::string_view name, Pid pid) {
    server.log.info("Called \"{}\" for {}", name, server.logicHandler.GetChatName(pid));
}

void addCellCallback(ServerModules& server, const char* name, std::function<void(Pid, const std::string&)> handle) {
    // The lambda outlives this function, so it takes the local `handle` by move. The name is kept
    // as a bare pointer, which works because the callers pass string literals from the tables.
    server.entryPoints.add(name, [&server, name, handle = std::move(handle)](Pid pid, const std::string& cell) {
        // Comes before the log line, so a cell name past its bound is never written out there in
        // full.
        if (!admitsArgument(server, pid, Bound::RecordIdBytes, "a cell", cell)) return;
        server.log.info("Called \"{}\" for {} and cell {}", name, server.logicHandler.GetChatName(pid), cell);
        readBounded(server, pid, [&] { handle(pid, cell); });
    });
}

void addLoggedCallbacks(ServerModules& server) {
    EventHandler& handler = server.eventHandler;

    for (const auto& callback : playerCallbacks) {
        // Capturing by reference holds up after this function returns: `callback` is a row of a
        // static table, and `server` and `handler` refer to objects outside this function.
        server.entryPoints.add(callback.name, [&](Pid pid) {
            logCall(server, callback.name, pid);
            // A disconnection is the host's news, and is handled whatever the client sent before.
            if (callback.target == &EventHandler::OnPlayerDisconnect) {
                // No sender is named, and readBounded is left out, so nothing here discards the
                // event. Were a disconnection dropped like a packet, its handler would not finish
                // with the player who has left.
                const BoundedHost::Reading news(server.vantor, std::nullopt);
                return std::invoke(callback.target, handler, pid);
            }
            readBounded(server, pid, [&] { std::invoke(callback.target, handler, pid); });
        });
    }
    for (const auto& callback : cellCallbacks) {
        // Binds the method to the handler, leaving the pid and the cell to be supplied: for
        // "OnCellLoad" the call becomes handler.OnCellLoad(pid, cell).
        addCellCallback(server, callback.name, std::bind_front(callback.target, &handler));
    }
    for (const auto& callback : actorCallbacks) {
        addCellCallback(server, callback.name, [&](Pid pid, const std::string& cell) {
            // The type is read from the table row at the time of the call, so one lambda serves
            // every row.
            handler.OnGenericActorEvent(pid, cell, callback.target);
        });
    }
    for (const auto& callback : objectCallbacks) {
        addCellCallback(server, callback.name, [&](Pid pid, const std::string& cell) {
            handler.OnGenericObjectEvent(pid, cell, callback.target);
        });
    }

    server.entryPoints.add("OnPlayerConnect", [&](Pid pid) {
        server.log.info("Called \"OnPlayerConnect\" for pid {}", pid);
        handler.OnPlayerConnect(pid);
    });
    server.entryPoints.add("OnCellDeletion", [&](const std::string& cell) {
        server.log.info("Called \"OnCellDeletion\" for cell {}", cell);
        handler.OnCellDeletion(cell);
    });
    server.entryPoints.add("OnGUIAction", [&](Pid pid, int idGui, const std::string& data) {
        logCall(server, "OnGUIAction", pid);
        // The call has already been logged, but without the answer's text, so a refused answer
        // leaves its name in the log and not its contents.
        if (!admitsArgument(server, pid, Bound::LongTextBytes, "an answer to a menu", data)) return;
        readBounded(server, pid, [&] {
            readSendersCellFirst(server, pid);
            handler.OnGUIAction(pid, idGui, data);
        });
    });
}

// The frequent events, those whose handlers write a better line, and the timers.
void addSilentCallbacks(ServerModules& server) {
    EntryPoints& entryPoints = server.entryPoints;
    EventHandler& handler = server.eventHandler;

    // There is no "Called" line for chat. The message is checked as an argument first, then the
    // cell is read, and only then may the handler act on a command.
    entryPoints.add("OnPlayerSendMessage", [&](Pid pid, const std::string& message) {
        if (!admitsArgument(server, pid, Bound::LineBytes, "a line of chat", message)) return;
        readBounded(server, pid, [&] {
            readSendersCellFirst(server, pid);
            handler.OnPlayerSendMessage(pid, message);
        });
    });
    entryPoints.add("OnLauncherGlobalChat", [&](const std::string& author, const Value& userId, const Value& level,
                                                const Value& colorRgb, const std::string& text) {
        // This line comes without a pid, so there is no player to hold a reading for, and it goes
        // straight to the chat module.
        server.coreChat.SendLauncherGlobal(author, userId, level, colorRgb, text);
    });
    entryPoints.add("OnPlayerSkill", [&](Pid pid) { readBounded(server, pid, [&] { handler.OnPlayerSkill(pid); }); });
    entryPoints.add("OnPlayerPosition",
                    [&](Pid pid) { readBounded(server, pid, [&] { handler.OnPlayerPosition(pid); }); });
    entryPoints.add("OnMpNumIncrement", [&](std::int64_t mpNum) { handler.OnMpNumIncrement(mpNum); });
    // No method of the event handler is involved: the event goes straight to whatever has hooked
    // into it.
    entryPoints.add("OnPlayerResurrect",
                    [&](Pid pid) { server.customEventHooks.OnPlayerResurrect.triggerHandlers({}, pid); });

    entryPoints.add("OnLoginTimeExpiration",
                    [&](Pid pid, const std::string& accountName) { handler.OnLoginTimeExpiration(pid, accountName); });
    entryPoints.add("OnDeathTimeExpiration",
                    [&](Pid pid, const std::string& accountName) { handler.OnDeathTimeExpiration(pid, accountName); });
    entryPoints.add("OnObjectLoopTimeExpiration",
                    [&](int loopIndex) { handler.OnObjectLoopTimeExpiration(loopIndex); });
}

}  // namespace

void addEventEntryPoints(ServerModules& server) {
    addLoggedCallbacks(server);
    addSilentCallbacks(server);
}

}  // namespace drelkan
