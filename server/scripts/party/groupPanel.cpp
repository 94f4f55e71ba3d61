// What players are shown of their groups: notices, dialogs and the panel.
#include <fmt/core.h>

#include <algorithm>

#include "core/color.h"
#include "core/controlLine.h"
#include "core/output.h"
#include "core/shownBoxes.h"
#include "host/vantor.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/players.h"
#include "party/groupHelper.h"
#include "party/groupMapHelper.h"
#include "party/partyText.h"
#include "player/base.h"

namespace drelkan {
namespace {

constexpr std::size_t longestPanelName = 48;

// Flags follow the name in the order given, so "Al" with true, false, true becomes "Al", "1", "0",
// "1". The callers' order of flags is the order of the fields sent to the client.
Strings panelRecord(std::string_view name, std::initializer_list<bool> flags) {
    Strings record{cleanName(name, longestPanelName)};
    for (const bool flag : flags) record.emplace_back(flag ? "1" : "0");
    return record;
}

}  // namespace

void GroupHelper::notify(const BasePlayer& player, const Outcome& outcome) const {
    // An empty message is how an operation says that there is nothing left to tell.
    if (outcome.message.empty() || !game.config.groupSystem.chatNotifications) return;
    const std::string_view tagColor = outcome.succeeded ? color::Turquoise : color::Red;
    player.Message(fmt::format("{}[Group] {}{}\n", tagColor, color::White, outcome.message));
}

BoxContent GroupHelper::invitationBox(const Invitation& invitation) {
    // The buttons stand in the same order as the "Yes;No" labels in showInvitation. The text
    // beside them ties the box to one group and one inviter, whose account name is lowered so that
    // its case makes no difference.
    return {{"yes", "no"}, invitation.groupId + "\n" + toLower(invitation.inviterAccount)};
}

void GroupHelper::showInvitation(const BasePlayer& player, const Invitation& invitation) const {
    // With popups off no box is shown or remembered, but the invitation still stands and appears
    // in the panel's state.
    if (!settings.invitePopups) return;
    // Time left below zero is shown as 0.
    const auto seconds = saturate<std::int64_t>(std::max(0.0, invitation.deadline.secondsLeft(game)));
    const bool inEnglish = game.localization.GetLanguage(player.pid) == Language::EN;
    game.shownBoxes.remember(player.pid, BoxKind::GroupInvitation, invitationBox(invitation));
    // Both texts take the inviter, the group and the seconds in this order. The format is chosen
    // at run time, so the compiler doesn't check its placeholders. Any language but English gets
    // the Russian text.
    const char* label = inEnglish ? "{} invites you to group '{}'.\nAccept invitation?\nExpires in: {} sec."
                                  : "{} приглашает вас в группу «{}».\nПринять приглашение?\nСрок: {} сек.";
    game.output.CustomMessageBox(
        player.pid, invitationGuiId,
        fmt::format(fmt::runtime(label), invitation.inviterName, invitation.groupName, seconds),
        inEnglish ? "Yes;No" : "Да;Нет");
}

void GroupHelper::tellInviter(const Invitation& invitation, const BasePlayer& invited, bool accepted) const {
    // An inviter who has logged out is not told, and nothing is kept for later.
    const BasePlayer* inviter = game.players.findLoggedIn(invitation.inviterAccount);
    if (!inviter) return;
    const char* english = accepted ? " accepted the group invitation." : " declined the group invitation.";
    const char* russian = accepted ? " принял приглашение в группу." : " отказался от приглашения в группу.";
    const bool inEnglish = game.localization.GetLanguage(inviter->pid) == Language::EN;
    // The texts start with a space because the invited player's name is put straight in front of
    // them.
    game.output.MessageBox(inviter->pid, inviterNoticeGuiId, invited.name + (inEnglish ? english : russian));
}

// Has to run after the roster and the group ids are changed, since it sends them as they stand at
// this moment.
void GroupHelper::broadcast(const Group& group) {
    for (const BasePlayer* member : onlineMembers(group)) SendState(member->pid);
    groupMapHelper.BroadcastGroup(group.id);
}

std::vector<Strings> GroupHelper::memberRecords(const Group& group, const std::string& viewersCell) const {
    Strings accountNames;
    for (const auto& [accountName, member] : group.members) accountNames.push_back(accountName);
    std::ranges::stable_sort(accountNames, {}, [&](const std::string& accountName) {
        // False sorts before true, so the leader comes first and the rest follow by lowered name:
        // leader "Zed" with "bob" and "Al" gives Zed, Al, bob. Equal names keep the order of the
        // member map.
        return std::pair(!group.isLedBy(accountName), toLower(group.nameOf(accountName)));
    });

    std::vector<Strings> records;
    for (const std::string& accountName : accountNames) {
        const BasePlayer* member = game.players.findLoggedIn(accountName);
        // An offline member is never near, nor is anyone when the viewer's cell is unknown. The
        // viewer is in this list too and counts as near.
        const bool isNear = member && !viewersCell.empty() && game.vantor.GetCell(member->pid) == viewersCell;
        records.push_back(
            panelRecord(group.nameOf(accountName), {member != nullptr, isNear, group.isLedBy(accountName)}));
    }
    return records;
}

std::vector<Strings> GroupHelper::rosterRecords(const BasePlayer& viewer, const Group* group,
                                                const std::string& viewersCell) {
    // The client expects the order of the whole texts, in which "Al^" follows "Al B^".
    std::map<std::pair<std::string, Pid>, Strings> sorted;
    for (BasePlayer* other : game.players.allLoggedIn()) {
        if (other == &viewer) continue;
        const Group* theirs = groupOf(*other);
        const bool isNear = game.vantor.GetCell(other->pid) == viewersCell;
        // The check of theirs comes before the comparison, or two players without a group would
        // count as members of the same one, both pointers being null.
        const Strings record = panelRecord(other->name, {theirs != nullptr, theirs && theirs == group, isNear});
        // The pid in the key keeps two players with the same record apart; without it try_emplace
        // would drop the second. It also settles their order.
        sorted.try_emplace({join(record, "^"), other->pid}, record);
    }
    std::vector<Strings> records;
    records.reserve(sorted.size());
    for (auto& [order, record] : sorted) records.push_back(std::move(record));
    return records;
}

void GroupHelper::SendState(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    // Fetched once, so the flag and the two names further down agree even if the deadline passes
    // meanwhile.
    const Invitation* invitation = pendingInvitation(*player);
    const Group* group = groupOf(*player);
    const std::string cell = game.vantor.GetCell(pid);

    // Fields without a value are sent empty rather than left out, so each keeps its place in the
    // line whether or not there is a group or an invitation.
    player->Message(ControlLine("GROUP")
                        .text("STATE")
                        .flag(group != nullptr)
                        .flag(group && group->isLedBy(player->accountName))
                        .flag(membership::shares(*player, Sharing::Journal))
                        .flag(membership::shares(*player, Sharing::Topics))
                        .flag(invitation != nullptr)
                        .text(group ? group->name : "")
                        .text(group ? group->nameOf(group->leader) : "")
                        .records(group ? memberRecords(*group, cell) : std::vector<Strings>())
                        .text(invitation ? invitation->inviterName : "")
                        .text(invitation ? invitation->groupName : "")
                        .records(rosterRecords(*player, group, cell))
                        .line());
}

}  // namespace drelkan
