// The hooks, the lookups, the login and the command.
#include "party/groupHelper.h"

#include <algorithm>

#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/dknCore.h"
#include "core/entryPoints.h"
#include "core/jsonInterface.h"
#include "core/shownBoxes.h"
#include "host/exitCode.h"
#include "host/vantor.h"
#include "lib/codec.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

// Connects the party groups with the server's events. The constructor registers the commands, the
// sweep of summons and the hooks, while the registry is loaded only by start(), once the server
// has been initialized. Lookups go through groupOf(), which holds the id stored with a player
// against the registry. Changes asked for by command or by the invitation box go through
// conclude(), which runs the action, tells its outcome and refreshes the group. A login brings
// player and group back in line, and a disconnection takes two steps, because the player can be
// asked only in the first.
GroupHelper::GroupHelper(Game& game, GroupMapHelper& groupMapHelper)
    : game(game),
      groupMapHelper(groupMapHelper),
      settings(game.config.groupSystem),
      file(game.dknCore, "custom/groupHelper.json") {
    for (const char* name : {"groupui", "group"}) {
        game.customCommandHooks.registerCommand(name, [this](Pid pid, const Strings& words) {
            // this->game is spelled out because a plain game would mean the constructor's
            // parameter, which the lambda does not capture.
            if (BasePlayer* player = this->game.players.findLoggedIn(pid)) runCommand(*player, words);
        });
    }
    game.entryPoints.add(sweepEntryPoint, [this] { sweepSummons(); });
    registerHooks();
}

void GroupHelper::registerHooks() {
    CustomEventHooks& hooks = game.customEventHooks;
    hooks.OnServerPostInit.registerHandler([this](EventStatus&) { start(); });
    hooks.OnPlayerAuthentified.registerHandler([this](EventStatus&, Pid pid) {
        if (BasePlayer* player = game.players.findLoggedIn(pid)) reconcileAtLogin(*player);
    });
    hooks.OnGUIAction.registerHandler([this](EventStatus&, Pid pid, int id, const std::string& answer) {
        BasePlayer* player = game.players.findLoggedIn(pid);
        if (!player || id != invitationGuiId || !settings.invitePopups) return;
        // An answer to no box that the player was shown decides nothing.
        if (!game.shownBoxes.isOpen(pid, BoxKind::GroupInvitation)) return;
        const Invitation* pending = pendingInvitation(*player);
        // With no invitation pending, a plain yes and no is compared instead. A changed box is
        // then not shown again, and the answer is left to acceptInvite() or declineInvite().
        const ShownBoxes::Pick pick = game.shownBoxes.take(
            pid, BoxKind::GroupInvitation, answer, pending ? invitationBox(*pending) : BoxContent{{"yes", "no"}, ""});
        // The box asked about another invitation than the one that waits now: that one is asked about anew.
        if (pick.verdict == ShownBoxes::Verdict::Changed && pending) return showInvitation(*player, *pending);
        const bool isAccepted = pick.verdict != ShownBoxes::Verdict::NoLine && pick.line == 0;
        conclude(*player, [&] { return isAccepted ? acceptInvite(*player) : declineInvite(*player); });
    });
    // Runs while the player can still be looked up, and leaves the group's id for
    // afterDisconnection(), which takes it out again. A player without a group leaves no entry.
    hooks.OnPlayerDisconnect.registerValidator([this](EventStatus&, Pid pid) {
        const BasePlayer* player = game.players.find(pid);
        if (const auto groupId = player ? player->groupId() : std::nullopt) groupIdsOfDeparting[pid] = *groupId;
    });
    hooks.OnPlayerDisconnect.registerHandler([this](EventStatus&, Pid pid) { afterDisconnection(pid); });
    hooks.OnPlayerJournal.registerHandler([this](EventStatus& status, Pid pid, const JournalPacket& packet) {
        // An entry that was refused before this handler runs earns no experience and is not shared
        // with the group.
        if (!status.validDefaultHandler) return;
        RecordJournalEvents(pid, packet);
        SyncJournalChanges(pid, packet);
    });
    hooks.OnPlayerTopic.registerHandler([this](EventStatus& status, Pid pid) {
        if (status.validDefaultHandler) SyncTopics(pid);
    });
    hooks.OnActorDeath.registerHandler(
        [this](EventStatus& status, Pid pid, const std::string& cell, const ActorPacket& packet) {
            if (status.validDefaultHandler) RecordKillEvents(pid, cell, packet);
        });
    hooks.OnObjectHit.registerValidator(
        [this](EventStatus& status, Pid pid, const std::string& cell, const ObjectPacket& packet) {
            if (refuseFriendlyHit(pid, cell, packet)) status.validDefaultHandler = false;
        });
}

void GroupHelper::start() {
    // Groups that were there and cannot be seen are no groups to be formed anew: their ids and leaders would clash.
    if (!file.load(codec::toValue(GroupRegistry()), [&](const Value& in) {
            // Every save writes the groups and their counter: a registry that holds nothing lost them.
            if (in.table() && in.table()->empty()) throw JsonError("it holds nothing of the groups");
            registry = codec::decode<GroupRegistry>(in);
        })) {
        game.dknCore.LogError(
            fmt::format("{} cannot be read! Check the disk and the file, or restore it from a backup; "
                        "it is not written over.",
                        game.jsonInterface.fullPath("custom/groupHelper.json")));
        game.vantor.StopServer(exitCode::unusableData);
    }
    if (isSweepOn()) armSweep();
    game.dknCore.LogInfo("loaded: groups, journal/topics sync, shared XP, summon protection");
}

void GroupHelper::saveRegistry() {
    file.save(codec::toValue(registry));
}

// A lookup that can also write: an id whose group is gone, or whose group no longer lists the
// account, is cleared from the player. Callers get either a group that lists the player or null,
// and need not check membership again.
Group* GroupHelper::groupOf(BasePlayer& player) {
    const std::optional<std::string> groupId = player.groupId();
    if (!groupId) return nullptr;
    Group* group = registry.find(*groupId);
    if (group && group->members.contains(player.accountName)) return group;
    membership::setGroupId(player, std::nullopt);
    return nullptr;
}

std::vector<BasePlayer*> GroupHelper::onlineMembers(const Group& group) const {
    std::vector<BasePlayer*> members = game.players.allLoggedIn();
    std::erase_if(members, [&](const BasePlayer* player) { return !group.members.contains(player->accountName); });
    return members;
}

const Group* GroupHelper::GetPlayerGroup(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    return player ? groupOf(*player) : nullptr;
}

std::optional<std::string> GroupHelper::GetPlayerGroupId(Pid pid) {
    const Group* group = GetPlayerGroup(pid);
    return group ? std::optional(group->id) : std::nullopt;
}

// The first player goes through groupOf(), which may clear an outdated id; the second is only
// compared. A pid compared with itself gives true when its player is in a group.
bool GroupHelper::ArePlayersInSameGroup(Pid first, Pid second) {
    // Every hit on a summon asks this, so the registry is searched only once.
    const Group* group = GetPlayerGroup(first);
    const BasePlayer* other = group ? game.players.findLoggedIn(second) : nullptr;
    return other && other->groupId() == group->id && group->members.contains(other->accountName);
}

bool GroupHelper::HoldsAlliance(Pid first, Pid second) {
    return settings.nativeAllies && ArePlayersInSameGroup(first, second);
}

bool GroupHelper::IsLeader(Pid pid) {
    const Group* group = GetPlayerGroup(pid);
    // The player is not checked for null, because GetPlayerGroup() has just found one logged in
    // under the same pid.
    return group && group->isLedBy(game.players.find(pid)->accountName);
}

std::vector<Pid> GroupHelper::GetGroupMembers(Pid pid, bool sameCellOnly) {
    const Group* group = GetPlayerGroup(pid);
    if (!group) return {};
    const std::string cell = game.vantor.GetCell(pid);
    std::vector<Pid> pids;
    for (const BasePlayer* member : onlineMembers(*group)) {
        if (!sameCellOnly || game.vantor.GetCell(member->pid) == cell) pids.push_back(member->pid);
    }
    return pids;
}

// The stored id is tried first, and then the registry is searched for the account, so that a lost
// or outdated id does not cost the membership. The id is written back before anything is shared,
// and the state is sent last, when group and allies are settled.
void GroupHelper::reconcileAtLogin(BasePlayer& player) {
    Group* group = groupOf(player);
    if (!group) group = registry.findListing(player.accountName);

    if (group) {
        membership::setGroupId(player, group->id);
        group->members.at(player.accountName).name = player.name;
        saveRegistry();
        for (const Sharing sharing : {Sharing::Journal, Sharing::Topics}) {
            if (membership::shares(player, sharing)) reconcile(*group, sharing);
        }
        mirrorAllies(*group);
    } else {
        membership::setGroupId(player, std::nullopt);
        setGroupAllies(player, {});
    }
    SendState(player.pid);
    if (const Invitation* invitation = pendingInvitation(player)) showInvitation(player, *invitation);
}

void GroupHelper::afterDisconnection(Pid pid) {
    xpQueues.erase(pid);
    // Reads and removes the entry in one step, so that the next player with this pid is not taken
    // for a member. The group may have ended in the meantime, and then there are no allies to
    // mirror.
    const auto departed = groupIdsOfDeparting.extract(pid);
    if (const Group* group = departed ? registry.find(departed.mapped()) : nullptr) mirrorAllies(*group);
}

void GroupHelper::runCommand(BasePlayer& player, const Strings& words) {
    const std::string action = words.size() > 1 ? toLower(words[1]) : "state";
    // These three only ask for the panel's state, so they bypass conclude(): there is no outcome
    // to tell and no change to send to the group.
    if (action == "state" || action == "refresh" || action == "roster") {
        SendState(player.pid);
    } else {
        conclude(player, [&] { return runAction(player, action, tableHelper::concatenateFromIndex(words, 3)); });
    }
}

GroupHelper::Outcome GroupHelper::runAction(BasePlayer& player, std::string_view action, const std::string& argument) {
    if (action == "create") return createGroup(player, argument);
    if (action == "invite") return invitePlayer(player, argument);
    if (action == "accept") return acceptInvite(player);
    if (action == "decline") return declineInvite(player);
    if (action == "leave") return leaveGroup(player);
    if (action == "disband") return disbandGroup(player);
    if (action == "kick") return kickMember(player, argument);
    if (action == "leader" || action == "promote") return transferLeader(player, argument);
    if (action == "journal") return toggleSync(player, Sharing::Journal);
    if (action == "topics") return toggleSync(player, Sharing::Topics);
    return {false, "Unknown group action"};
}

// The player's own state is sent in any case, because after leaving there may be no group whose
// broadcast would bring it. The group is looked up after the action, not before: somebody who has
// just joined refreshes the new group, and somebody who has left refreshes none from here. A
// failed action takes the same path.
void GroupHelper::conclude(BasePlayer& player, const std::function<Outcome()>& action) {
    const Outcome outcome = action();
    notify(player, outcome);
    SendState(player.pid);
    if (const Group* group = groupOf(player)) broadcast(*group);
}

}  // namespace drelkan
