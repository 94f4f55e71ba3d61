// What changes a group's roster.
#include <fmt/core.h>

#include <algorithm>

#include "core/pendingQuestions.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "party/groupHelper.h"
#include "party/groupMapHelper.h"
#include "party/partyText.h"
#include "player/base.h"

namespace drelkan {
namespace {

// The refusal text in createGroup spells out this number, so the two have to change together.
constexpr std::size_t shortestGroupName = 2;
constexpr std::size_t longestGroupName = 32;

constexpr const char* notInGroup = "You are not in a group";
constexpr const char* invitationExpired = "The invitation has expired";

// The first in the order of names, and one who is online before any who is not.
const std::string& chooseLeader(const Group& group, const Players& players) {
    for (const auto& [accountName, member] : group.members) {
        if (players.findLoggedIn(accountName)) return accountName;
    }
    // Needs at least one member, since begin() of an empty map can't be read; depart calls this
    // only after checking for that.
    return group.members.begin()->first;
}

// Gives the key in the group's member map. An exact account name wins over a display name, which
// is compared without regard to case, and an empty input matches no display name.
std::optional<std::string> findStoredMember(const Group& group, std::string_view typedName) {
    std::string name = trim(typedName);
    if (group.members.contains(name)) return name;
    for (const auto& [accountName, member] : group.members) {
        if (!name.empty() && ciEqual(member.name, name)) return accountName;
    }
    return std::nullopt;
}

}  // namespace

// Searches logged-in players only. The first whose display name or account name matches is taken,
// so the order of allLoggedIn() settles a tie.
BasePlayer* GroupHelper::findByTypedName(std::string_view typedName) const {
    const std::string name = trim(typedName);
    for (BasePlayer* player : game.players.allLoggedIn()) {
        if (!name.empty() && (ciEqual(player->name, name) || ciEqual(player->accountName, name))) return player;
    }
    return nullptr;
}

// Also drops an expired invitation on the way: with 0 seconds left it is returned, with -1 it is
// erased and the answer is null. A caller that must tell "expired" from "none" has to look in the
// map before calling this.
const GroupHelper::Invitation* GroupHelper::pendingInvitation(const BasePlayer& player) {
    const auto entry = invitations.find(player.accountName);
    if (entry == invitations.end()) return nullptr;
    // An invitation stands through the moment of its deadline.
    if (entry->second.deadline.secondsLeft(game) >= 0) return &entry->second;
    invitations.erase(entry);
    return nullptr;
}

// The roster, the player's own group id, the saved registry and the allies change together here.
// Nothing is sent to the panels; acceptInvite does that with a broadcast afterwards.
void GroupHelper::admit(Group& group, BasePlayer& player) {
    group.members[player.accountName] = {.name = player.name, .joinedAt = game.clock.now()};
    membership::setGroupId(player, group.id);
    saveRegistry();
    mirrorAllies(group);
}

void GroupHelper::depart(Group& group, const std::string& accountName) {
    BasePlayer* player = game.players.findLoggedIn(accountName);
    // Copied because erasing the group from the registry below destroys the object that group
    // refers to. From there on group may be used only while hasEnded is false.
    const std::string groupId = group.id;
    group.members.erase(accountName);
    if (player) membership::setGroupId(*player, std::nullopt);

    const bool hasEnded = group.members.empty();
    if (hasEnded) {
        registry.groups.erase(groupId);
    } else if (group.isLedBy(accountName)) {
        // The leaver is already out of the member map, so the choice can't fall on them again. The
        // leader field still holds the old name until this line, which is why isLedBy can be asked
        // after the erase.
        group.leader = chooseLeader(group, game.players);
    }
    saveRegistry();

    if (!hasEnded) mirrorAllies(group);
    // The player's group id is cleared by now, so the state and the marker list sent below are
    // those of someone without a group.
    if (player) setGroupAllies(*player, {});
    if (!hasEnded) broadcast(group);
    if (player) {
        SendState(player->pid);
        groupMapHelper.SyncGroup(player->pid);
    }
    if (hasEnded) groupMapHelper.DeleteGroup(groupId);
}

// An account may be offline here, and depart copes with that by skipping what needs a player. Each
// depart takes the account out of one group's members, which is what brings the loop to its end.
void GroupHelper::forgetAccount(const std::string& accountName) {
    invitations.erase(accountName);
    groupMapHelper.disown(accountName);
    while (Group* group = registry.findListing(accountName)) depart(*group, accountName);
}

GroupHelper::Outcome GroupHelper::createGroup(BasePlayer& player, std::string_view requestedName) {
    if (groupOf(player)) return {false, "You are already in a group"};
    const std::string name = cleanName(requestedName, longestGroupName);
    if (name.size() < shortestGroupName) return {false, "Group name must contain at least 2 characters"};

    const Timestamp now = game.clock.now();
    std::string id;
    do {
        // The id joins the time and a running number: time 1000 and number 7 give "1000-7". If
        // that id is taken, the loop draws another number.
        id = fmt::format("{}-{}", now, takeNext(registry.nextId));
    } while (registry.groups.contains(id));
    // The assignment yields the group stored in the registry, not a temporary, so admit adds the
    // creator to the entry that it then saves. The leader is named before the member exists, and
    // no save comes between the two.
    admit(registry.groups[id] = {.id = id, .name = name, .leader = player.accountName, .createdAt = now}, player);
    return {true, "Group created: " + name};
}

GroupHelper::Outcome GroupHelper::invitePlayer(BasePlayer& player, std::string_view targetName) {
    const Group* group = groupOf(player);
    if (!group) return {false, "Create a group first"};
    if (!group->isLedBy(player.accountName)) return {false, "Only the group leader can invite players"};
    BasePlayer* target = findByTypedName(targetName);
    if (!target) return {false, "Player not found or offline"};
    if (target == &player) return {false, "You cannot invite yourself"};
    if (groupOf(*target)) return {false, "That player is already in a group"};
    // An expired invitation comes back as null and is erased, so it doesn't block a new one from
    // any group.
    if (const Invitation* pending = pendingInvitation(*target)) {
        if (pending->groupId != group->id)
            return {false, "That player already has a pending invitation from another group"};
        // One box for one question: the invited player is not asked again while the invitation stands.
        return {false, "That player has not answered your invitation yet"};
    }

    // The panels compare the inviter's cell with everyone's. Read before anything is kept, a cell past its bound
    // refuses the command whole, and no invitation waits that its box never showed.
    static_cast<void>(game.vantor.GetCell(player.pid));
    // Names are copied, so the box and the later answer don't depend on the inviter being online.
    // On acceptance the group is looked up again by its id.
    const Invitation invitation{.groupId = group->id,
                                .groupName = group->name,
                                .inviterAccount = player.accountName,
                                .inviterName = player.name,
                                .deadline = QuestionDeadline(PendingQuestion::GroupInvitation, game)};
    // Whoever left without answering may never come back to find the invitation expired.
    std::erase_if(invitations, [&](const auto& entry) {
        return entry.second.deadline.secondsLeft(game) < 0 && !game.players.findLoggedIn(entry.first);
    });
    // Stored before SendState, which reads the invitation back from this map to put it on the
    // target's panel.
    invitations[target->accountName] = invitation;
    SendState(target->pid);
    showInvitation(*target, invitation);
    return {true, "Invitation sent to " + target->name};
}

GroupHelper::Outcome GroupHelper::acceptInvite(BasePlayer& player) {
    const bool isPending = pendingInvitation(player) != nullptr;
    // The invitation is used up whatever the outcome, even when the player is refused for being in
    // a group. The node may be empty, so mapped() is read only after isPending has been checked;
    // isPending itself has to be worked out before the extraction.
    const auto taken = invitations.extract(player.accountName);
    if (groupOf(player)) return {false, "Leave your current group first"};
    if (!isPending) return {false, invitationExpired};
    // The group may have been disbanded since the invitation was sent.
    Group* group = registry.find(taken.mapped().groupId);
    if (!group) return {false, "The group no longer exists"};

    // Admission comes before the broadcast, so the newcomer is among the members who get the new
    // state and markers.
    admit(*group, player);
    tellInviter(taken.mapped(), player, true);
    broadcast(*group);
    return {true, "Joined group: " + group->name};
}

GroupHelper::Outcome GroupHelper::declineInvite(BasePlayer& player) {
    // Asked first, because pendingInvitation erases an expired entry and the two answers could
    // then no longer be told apart.
    if (!invitations.contains(player.accountName)) return {false, "There is no pending invitation"};
    if (!pendingInvitation(player)) return {false, invitationExpired};
    tellInviter(invitations.extract(player.accountName).mapped(), player, false);
    return {true, "Invitation declined"};
}

GroupHelper::Outcome GroupHelper::leaveGroup(BasePlayer& player) {
    Group* group = groupOf(player);
    if (!group) return {false, notInGroup};
    depart(*group, player.accountName);
    return {true, "You left the group"};
}

GroupHelper::Outcome GroupHelper::disbandGroup(BasePlayer& player) {
    const Group* group = groupOf(player);
    if (!group) return {false, notInGroup};
    if (!group->isLedBy(player.accountName)) return {false, "Only the leader can disband the group"};

    // The id and the online members are taken while the group still exists; after the erase below,
    // group points at nothing.
    const std::string groupId = group->id;
    const std::vector<BasePlayer*> members = onlineMembers(*group);
    registry.groups.erase(groupId);
    saveRegistry();
    // All members are released before any state is sent. Each panel also shows whether other
    // players are in a group, so with a single loop the first member would see the rest as still
    // grouped.
    for (BasePlayer* member : members) {
        membership::setGroupId(*member, std::nullopt);
        setGroupAllies(*member, {});
    }
    groupMapHelper.DeleteGroup(groupId);
    for (const BasePlayer* member : members) {
        SendState(member->pid);
        groupMapHelper.SyncGroup(member->pid);
        notify(*member, {true, "The group was disbanded"});
    }
    // The message is empty because the leader is among the members told above, and notify shows
    // nothing for an empty text.
    return {true, ""};
}

GroupHelper::Outcome GroupHelper::kickMember(BasePlayer& player, std::string_view targetName) {
    Group* group = groupOf(player);
    if (!group) return {false, notInGroup};
    if (!group->isLedBy(player.accountName)) return {false, "Only the leader can remove members"};
    BasePlayer* target = findByTypedName(targetName);
    // Stored names are searched only when no one online matches, which is how an offline member
    // can be removed.
    const std::optional<std::string> accountName = target ? target->accountName : findStoredMember(*group, targetName);
    if (!accountName || !group->members.contains(*accountName)) return {false, "Group member not found"};
    // As the leader can't be removed here, the group keeps at least one member and needs no check
    // for having ended.
    if (group->isLedBy(*accountName)) return {false, "Transfer leadership before removing the leader"};

    // Read before the erase, while the member's entry is still there to give the name.
    const std::string name = group->nameOf(*accountName);
    group->members.erase(*accountName);
    if (target) {
        membership::setGroupId(*target, std::nullopt);
        SendState(target->pid);
        groupMapHelper.SyncGroup(target->pid);
        notify(*target, {false, "You were removed from " + group->name});
    }
    saveRegistry();
    mirrorAllies(*group);
    if (target) setGroupAllies(*target, {});
    broadcast(*group);
    return {true, name + " removed from the group"};
}

GroupHelper::Outcome GroupHelper::transferLeader(BasePlayer& player, std::string_view targetName) {
    Group* group = groupOf(player);
    if (!group) return {false, notInGroup};
    if (!group->isLedBy(player.accountName)) return {false, "Only the leader can transfer leadership"};
    const BasePlayer* target = findByTypedName(targetName);
    const auto member = target ? group->members.find(target->accountName) : group->members.end();
    // Covers both no online match and a match outside the group. Unlike kickMember, an offline
    // member is not accepted.
    if (member == group->members.end()) return {false, "Choose an online group member"};
    if (target == &player) return {false, "You are already the leader"};

    group->leader = member->first;
    // The stored display name is brought up to the player's present one, as panels show the leader
    // by the name kept in the group.
    member->second.name = target->name;
    saveRegistry();
    broadcast(*group);
    return {true, target->name + " is now the group leader"};
}

GroupHelper::Outcome GroupHelper::toggleSync(BasePlayer& player, Sharing sharing) {
    const Group* group = groupOf(player);
    if (!group) return {false, notInGroup};

    // The new setting is the opposite of the present one: a player who shares the journal gets
    // false, and the answer reads "Journal synchronization disabled". Reconciling with the group
    // happens only on switching on.
    const bool isOn = !membership::shares(player, sharing);
    membership::setSharing(player, sharing, isOn);
    if (isOn) reconcile(*group, sharing);
    SendState(player.pid);
    return {true, fmt::format("{} synchronization {}", sharing == Sharing::Journal ? "Journal" : "Topics",
                              isOn ? "enabled" : "disabled")};
}

}  // namespace drelkan
