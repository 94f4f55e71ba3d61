// What members have in common: allies, journal entries and dialogue topics.
#include <fmt/core.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/dknCore.h"
#include "core/packetBounds.h"
#include "lib/lists.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/players.h"
#include "party/groupHelper.h"
#include "player/base.h"

namespace drelkan {
namespace {

// What partners share was reported by other clients, so a partner's list keeps to the bound of its own reports: a
// merge that would go beyond it adds nothing and is logged.
template <typename T, typename Append>
bool mergeBounded(const Game& game, Bound bound, const BasePlayer& target, std::vector<T>& list, Append append) {
    // The append works on a copy, so a refused merge leaves the target's list exactly as it was.
    std::vector<T> merged = list;
    // Nothing new counts as false too, so the callers neither save nor send anything to the
    // client.
    if (!append(merged)) return false;
    // The bound is asked about the present size and the growth: a list of 40 that would become 45
    // is checked as 40 held and 5 more. The 5 are admitted or refused together.
    if (!PacketBounds(game.config, game.log)
             .admitsHolding(bound, target.chatName(), list.size(), merged.size() - list.size())) {
        return false;
    }
    list = std::move(merged);
    return true;
}

void mergeJournal(const Game& game, BasePlayer& target, const Journal& entries) {
    const auto append = [&](Journal& journal) { return appendMissingEntries(journal, entries); };
    if (!mergeBounded(game, Bound::JournalEntries, target, target.data.journal, append)) return;
    target.QuicksaveToDrive();
    target.LoadJournal(target.pid);
}

void mergeTopics(const Game& game, BasePlayer& target, const Strings& topics) {
    const auto append = [&](Strings& known) { return appendMissing(known, topics); };
    if (!mergeBounded(game, Bound::Topics, target, target.data.topics, append)) return;
    target.QuicksaveToDrive();
    target.LoadTopics(target.pid);
}

}  // namespace

// The list names offline members as well, but only those online are updated here.
void GroupHelper::mirrorAllies(const Group& group) const {
    Strings accountNames;
    for (const auto& [accountName, member] : group.members) accountNames.push_back(accountName);
    for (BasePlayer* member : onlineMembers(group)) setGroupAllies(*member, accountNames);
}

// Replaces the allies an earlier group state put there and leaves the player's own choices alone.
// Example for player A: allies B, C, D, of which B and C came from the group, and new members A,
// C, E. A is taken out as the player itself, B is dropped, D stays because no group added it, and
// E is appended, which leaves C, D, E.
void GroupHelper::setGroupAllies(BasePlayer& player, Strings accountNames) const {
    using tableHelper::containsCaseInsensitiveString;
    if (!settings.nativeAllies) return;
    std::erase_if(accountNames, [&](const auto& name) { return name.empty() || ciEqual(name, player.accountName); });
    std::ranges::sort(accountNames);

    // Must be read before setNativeAllies overwrites it below, or nothing would tell which allies
    // came from the group.
    const Strings formerAllies = membership::nativeAllies(player);
    Strings& allies = player.data.alliedPlayers;
    const std::size_t dropped = std::erase_if(allies, [&](const std::string& ally) {
        return containsCaseInsensitiveString(formerAllies, ally) && !containsCaseInsensitiveString(accountNames, ally);
    });
    // The append stands first because `||` skips its right side: the other way round, a dropped
    // ally would keep the new ones from being added.
    if (appendMissing(allies, accountNames, toLower) || dropped > 0) player.QuicksaveToDrive();
    membership::setNativeAllies(player, accountNames);

    // A failure to publish is only logged, so the saved list stands and the caller's loop goes on
    // to the next member.
    try {
        player.LoadAllies();
    } catch (const std::exception& error) {
        game.dknCore.LogError(fmt::format("could not publish party allies for pid {}: {}", player.pid, error.what()));
    }
}

std::vector<BasePlayer*> GroupHelper::participants(const Group& group, Sharing sharing) const {
    std::vector<BasePlayer*> members = onlineMembers(group);
    std::erase_if(members, [&](const BasePlayer* member) { return !membership::shares(*member, sharing); });
    return members;
}

// The other participants, if the player is one.
std::vector<BasePlayer*> GroupHelper::partnersOf(Pid pid, Sharing sharing) {
    const Group* group = GetPlayerGroup(pid);
    if (!group) return {};
    std::vector<BasePlayer*> partners = participants(*group, sharing);
    // Erasing does two jobs: it takes the player out of the list, and a count of 0 shows that the
    // player does not share this kind. Whoever has switched sharing off therefore gives nothing,
    // just as participants leaves them out of receiving.
    if (std::erase(partners, game.players.find(pid)) == 0) return {};
    return partners;
}

void GroupHelper::SyncJournalChanges(Pid pid, const JournalPacket& packet) {
    // The sender's own journal does not keep an entry of an unknown type either.
    Journal entries = packet.journal;
    std::erase_if(entries, [](const JournalItem& item) { return !enumerations::nameOf(item.type); });
    for (BasePlayer* partner : partnersOf(pid, Sharing::Journal)) mergeJournal(game, *partner, entries);
}

void GroupHelper::SyncTopics(Pid pid) {
    for (BasePlayer* partner : partnersOf(pid, Sharing::Topics)) {
        mergeTopics(game, *partner, game.players.find(pid)->data.topics);
    }
}

// Works in two passes, first the union of what all participants know, then a merge of it into
// each. With entries 1 and 2 on one side and 2 and 3 on the other, the first gains 3 and the
// second gains 1. The bound is checked for each member separately, so one full list does not hold
// up the others.
void GroupHelper::reconcile(const Group& group, Sharing sharing) const {
    const std::vector<BasePlayer*> members = participants(group, sharing);
    if (sharing == Sharing::Journal) {
        Journal entries;
        for (const BasePlayer* member : members) appendMissingEntries(entries, member->data.journal);
        for (BasePlayer* member : members) mergeJournal(game, *member, entries);
    } else {
        Strings topics;
        for (const BasePlayer* member : members) appendMissing(topics, member->data.topics, toLower);
        for (BasePlayer* member : members) mergeTopics(game, *member, topics);
    }
}

}  // namespace drelkan
