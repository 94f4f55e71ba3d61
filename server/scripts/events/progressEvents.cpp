// The packets about what a player has achieved. What is shared goes to the world and on to the other players; the rest
// stays in the sender's account.
#include <cmath>
#include <set>

#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "events/eventHandler.h"
#include "host/vantor.h"
#include "instancing/questIndexStore.h"
#include "logic/clientVariableScopes.h"
#include "logic/game.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

// One kind of progress whose save needs nothing but the sender's pid: the setting that shares it,
// the method that stores it and the call that relays it. Member pointers let one saveAndRelay
// serve reputation and the faction sections alike.
struct Section {
    bool Config::*isShared;
    // False when the packet was refused: nothing is relayed then.
    bool (StateHelper::*save)(Pid);
    void (Vantor::*send)(Pid, bool sendToOtherPlayers, bool skipAttachedPlayer);
};

constexpr Section reputation{&Config::shareReputation, &StateHelper::SaveReputation, &Vantor::SendReputation};
// In the order of `FactionAction`.
constexpr Section factionSections[] = {
    {&Config::shareFactionRanks, &StateHelper::SaveFactionRanks, &Vantor::SendFactionChanges},
    {&Config::shareFactionExpulsion, &StateHelper::SaveFactionExpulsion, &Vantor::SendFactionChanges},
    {&Config::shareFactionReputation, &StateHelper::SaveFactionReputation, &Vantor::SendFactionChanges},
};

// The world and a player are both a StateHelper, so the caller runs the same save on either. The
// pid it passes stays the sender's, even when the world is the holder.
StateHelper& holderOf(Game& game, BasePlayer& sender, bool isShared) {
    if (isShared) return game.worldInstance;
    return sender;
}

// The setting is read once, so the choice of holder and the decision to relay can't disagree.
// Personal progress is stored but never sent on.
void saveAndRelay(Game& game, BasePlayer& sender, const Section& section) {
    const bool isShared = game.config.*section.isShared;
    const bool isStored = (holderOf(game, sender, isShared).*section.save)(sender.pid);
    if (isStored && isShared) (game.vantor.*section.send)(sender.pid, true, true);
}

// The ids in the order of the packet, each once; then any that a validator added, by name.
Strings idsInPacketOrder(Vantor& vantor, const ClientGlobals& globals) {
    Strings ids;
    std::set<std::string_view> listed;
    for (int index = 0, size = vantor.GetClientGlobalsSize(); index < size; ++index) {
        // An id that a validator has removed is no longer in `globals` and is skipped. The set
        // holds views of the map's own keys, which outlive it. If the packet listed b, a, b and a
        // validator added c, the result is b, a, c.
        const auto global = globals.find(vantor.GetClientGlobalId(index));
        if (global != globals.end() && listed.insert(global->first).second) ids.push_back(global->first);
    }
    for (const auto& [id, global] : globals) {
        if (!listed.contains(id)) ids.push_back(id);
    }
    return ids;
}

// Each global goes to exactly one holder: with x shared and y personal, the world gets x and the
// account gets y. Both bounds are asked before the first save, since a save already made would not
// be undone by a later refusal.
void saveAndRelay(Game& game, BasePlayer& sender, const ClientGlobals& globals) {
    ClientGlobals shared;
    ClientGlobals personal;
    for (const auto& [id, global] : globals) {
        (game.clientVariableScopes.isShared(id, game.config) ? shared : personal).emplace(id, global);
    }
    // A packet refused at either holder's bound changes neither.
    if (!sender.AdmitsClientScriptGlobals(sender.pid, personal) ||
        !game.worldInstance.AdmitsClientScriptGlobals(sender.pid, shared)) {
        return;
    }
    if (!personal.empty()) sender.SaveClientScriptGlobal(sender.pid, personal);
    // A packet with personal globals alone ends here, stored but not relayed.
    if (shared.empty()) return;
    game.worldInstance.SaveClientScriptGlobal(sender.pid, shared);

    // The send takes no globals as an argument, so the copy into the store has to come before it.
    game.vantor.CopyReceivedWorldstateToStore();
    game.vantor.SendClientScriptGlobal(sender.pid, true, true);
    game.log.info("Synchronized ClientScriptGlobal from {} about {}", sender.chatName(),
                  join(idsInPacketOrder(game.vantor, globals), ", "));
}

}  // namespace

void EventHandler::OnPlayerJournal(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    auto packet = game.packetReader.GetPlayerPacketTables<JournalPacket>(pid);
    game.customEventHooks.OnPlayerJournal.raise(pid, packet, [&] {
        // The journal does not fit a Section because its save also takes the packet, the same one
        // that the event's validators were given.
        const bool isStored = holderOf(game, *player, game.config.shareJournal).SaveJournal(pid, packet);
        if (isStored && game.config.shareJournal) game.vantor.SendJournalChanges(pid, true, true);
    });
}

void EventHandler::OnPlayerFaction(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    const FactionAction action = game.vantor.GetFactionChangesAction(pid);
    game.customEventHooks.OnPlayerFaction.raise(pid, action, [&] {
        // The action comes from the client and serves as an array index, so a value without a name
        // must be stopped first, or it would read outside the table. A value of 2 picks the
        // faction reputation entry.
        if (enumerations::nameOf(action)) saveAndRelay(game, *player, factionSections[static_cast<int>(action)]);
    });
}

void EventHandler::OnPlayerTopic(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    game.customEventHooks.OnPlayerTopic.raise(pid, [&] {
        const bool isStored = holderOf(game, *player, game.config.shareTopics).SaveTopics(pid);
        if (isStored && game.config.shareTopics) game.vantor.SendTopicChanges(pid, true, true);
    });
}

void EventHandler::OnPlayerQuestIndex(Pid pid) {
    // The store gets the bare pid: the login lookup and the event that the neighbouring handlers
    // start with do not happen here.
    features.questIndexStore.OnPacket(pid);
}

void EventHandler::OnPlayerBounty(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    game.customEventHooks.OnPlayerBounty.raise(pid, [&] {
        holderOf(game, *player, game.config.shareBounty).SaveBounty(pid);
        // A shared bounty is stored in the world first, and the world then spreads it itself
        // instead of the packet being relayed from here.
        if (game.config.shareBounty) game.worldInstance.SpreadBounty(pid);
    });
}

void EventHandler::OnPlayerReputation(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    game.customEventHooks.OnPlayerReputation.raise(pid, [&] { saveAndRelay(game, *player, reputation); });
}

void EventHandler::OnPlayerBook(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    // No setting shares books: they go to the sender's own record in every case.
    game.customEventHooks.OnPlayerBook.raise(pid, [&] { player->AddBooks(); });
}

void EventHandler::OnClientScriptGlobal(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) {
        // The other handlers here that look up the player just ignore a client that is not logged
        // in; this one kicks it.
        game.vantor.Kick(pid);
        return;
    }
    // Has to precede the table below, which is built from the received worldstate, and the copy
    // that saveAndRelay makes of it.
    game.vantor.ReadReceivedWorldstate();
    ClientGlobals globals = game.packetReader.GetClientScriptGlobalPacketTable();
    // The packet goes on to the others as it came, so one global that is no number refuses it whole.
    for (const auto& [id, global] : globals) {
        // A global without a float value passes. Infinities are refused as well as NaN. With a =
        // 1.5 and b = NaN, the handler returns at b, so a is not stored either and no validator
        // sees the packet.
        if (!global.floatValue || std::isfinite(*global.floatValue)) continue;
        game.log.warn("Rejected ClientScriptGlobal from {}: {} is not a number", player->chatName(), id);
        return;
    }
    game.customEventHooks.OnClientScriptGlobal.raise(pid, globals, [&] { saveAndRelay(game, *player, globals); });
}

}  // namespace drelkan
