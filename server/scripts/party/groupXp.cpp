// Shared experience: the clients' signals, the events that vouch for them, and the split.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "core/controlLine.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/namedFields.h"
#include "logic/players.h"
#include "party/groupHelper.h"
#include "player/base.h"
#include "records/cellPackets.h"

namespace drelkan {
namespace {

constexpr std::string_view signalPrefix = "dkn-xp|v1|";
constexpr const char* killKind = "kill";
constexpr const char* questKind = "quest";

// A client may send signals faster than anything pays them, and a refused level packet pays none, so only the newest
// of each player wait. Far more than one player's kills and journal entries within a signal's lifetime.
constexpr std::size_t mostWaiting = 100;

template <typename Entry>
void keepNewest(std::vector<Entry>& entries) {
    // Entries are appended as they arrive, so the oldest stand in front: of 103, the first 3 go.
    if (entries.size() > mostWaiting) entries.erase(entries.begin(), entries.end() - mostWaiting);
}

// With `scaled`, the client applies its own multipliers.
void sendXp(const BasePlayer& player, double amount, bool scaled, std::string_view kind, std::string_view reason) {
    // A negative amount passes, which leaves SendXpAdjustment able to take experience away.
    if (amount == 0 || !std::isfinite(amount)) return;
    player.Message(ControlLine("XP").fixed(amount, 6).flag(scaled).text(kind).text(reason).line());
}

}  // namespace

// Reads a reward key as a signal, or gives nothing when it is an ordinary key. For example
// "dkn-xp|v1|quest|25|someQuest|10" becomes a quest claim of 25 for someQuest at index 10, stamped
// with the server's time. Without a fourth piece the index is 0.
std::optional<GroupHelper::XpSignal> GroupHelper::parseSignal(std::string_view key) const {
    if (!key.starts_with(signalPrefix)) return std::nullopt;
    // Kind, amount, quest, and perhaps the journal index and a nonce.
    const Strings pieces = split(key.substr(signalPrefix.size()), "|");
    if (pieces.size() < 3) return std::nullopt;

    const std::string& kind = pieces[0];
    if (kind != killKind && kind != questKind) return std::nullopt;
    // Text that is no number becomes 0, which the range test below refuses.
    const double amount = parseNumber(pieces[1]).value_or(0);
    const double largest = kind == killKind ? settings.maxClientKillXpSignal : settings.maxClientQuestXpSignal;
    if (amount <= 0 || amount > largest) return std::nullopt;

    const double index = pieces.size() > 3 ? parseNumber(pieces[3]).value_or(0) : 0;
    return XpSignal{{kind, pieces[2], index}, amount, game.clock.now()};
}

// Moves signals out of the packet's reward keys into the player's queue, so that only ordinary
// keys remain in the packet. It pays nothing itself: that waits for ProcessPendingXp to find a
// matching event. True means that at least one key was taken out.
bool GroupHelper::PreprocessPlayerLevel(Pid pid, LevelPacket& packet) {
    if (!game.players.findLoggedIn(pid)) return false;
    const std::size_t found = std::erase_if(packet.stats.xpRewardKeys, [&](const std::string& key) {
        const std::optional<XpSignal> signal = parseSignal(key);
        if (signal) xpQueues[pid].signals.push_back(*signal);
        return signal.has_value();
    });
    if (found == 0) return false;
    // Tells RebuildOutgoingXpKeysIfNeeded that the keys held by the host no longer match.
    xpQueues[pid].stripped = true;
    forgetStaleXp(xpQueues[pid]);
    return true;
}

bool GroupHelper::RebuildOutgoingXpKeysIfNeeded(Pid pid) {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    // Reading the flag also clears it, so one stripped packet leads to one rebuild.
    if (!player || !std::exchange(xpQueues[pid].stripped, false)) return false;
    game.vantor.ClearXpRewardKeys(pid);
    // The keys come from the player's stored stats, not from the packet.
    for (const std::string& key : player->data.stats.xpRewardKeys) game.vantor.AddXpRewardKey(pid, key);
    return true;
}

// Pairs what a client claims with what the server has recorded. Either may come first: an
// unmatched signal or event waits in its queue until its partner arrives or it grows stale.
void GroupHelper::ProcessPendingXp(Pid pid) {
    if (!game.players.findLoggedIn(pid)) return;
    std::vector<XpSignal>& signals = xpQueues[pid].signals;
    std::vector<XpEvent>& events = xpQueues[pid].events;
    // Stale entries go before the matching, so an old event cannot vouch for a late signal.
    forgetStaleXp(xpQueues[pid]);

    std::erase_if(signals, [&](const XpSignal& signal) {
        const XpCause& claimed = signal.cause;
        const auto event = std::ranges::find_if(events, [&](const XpEvent& candidate) {
            const XpCause& seen = candidate.cause;
            // A kill signal does not say what was killed, so any waiting kill event will do. A
            // quest must agree in name, whatever the case, and in index: a claim for index 10 is
            // not met by an event for index 20.
            return seen.kind == claimed.kind &&
                   (seen.kind == killKind || (ciEqual(seen.quest, claimed.quest) && seen.index == claimed.index));
        });
        if (event == events.end()) return false;
        pay(event->recipients, signal.amount, true, claimed.kind, "");
        // An event is used up by the first signal it vouches for, so two kill signals need two
        // kill events.
        events.erase(event);
        return true;
    });
}

// An entry lives up to and including its lifetime: with a lifetime of 5 seconds it stays at age 5
// and goes at 6. Events from a summon's kill have a lifetime of their own. The cap on numbers
// comes last, so stale entries do not push out fresh ones.
void GroupHelper::forgetStaleXp(XpQueues& queues) const {
    const auto ageOf = [now = game.clock.now()](const auto& entry) { return static_cast<double>(now - entry.time); };
    std::erase_if(queues.signals,
                  [&](const XpSignal& signal) { return ageOf(signal) > settings.xpSignalLifetimeSeconds; });
    std::erase_if(queues.events, [&](const XpEvent& event) {
        return ageOf(event) >
               (event.viaSummon ? settings.summonXpEventLifetimeSeconds : settings.xpSignalLifetimeSeconds);
    });
    keepNewest(queues.signals);
    keepNewest(queues.events);
}

// Credits a kill to the player named as killer or, if none is named and the setting allows it, to
// the owner of the summon that did it. A kill that ends with no logged-in player to credit leaves
// no event.
void GroupHelper::RecordKillEvents(Pid pid, const std::string& cellDescription, const ActorPacket& packet) {
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    const BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!sender) return;
    for (const auto& [uniqueIndex, actor] : packet.actors) {
        std::optional<Pid> credited = actor.killer.pid;
        const bool viaSummon = !credited;
        if (viaSummon && settings.summonKillXp && actor.killer.uniqueIndex) {
            credited = GetActorOwnerPid(cellDescription, *actor.killer.uniqueIndex);
            // A client may name any summon as the killer, so it counts for its owner as the owner's own kill would.
            if (credited && !mayName(game, ruleOf("GetActorKillerPid"), *sender, cell, *credited)) credited.reset();
        }
        BasePlayer* player = credited ? game.players.findLoggedIn(*credited) : nullptr;
        if (!player) continue;

        // The recipients are settled now, so whoever enters or leaves the cell before the signal
        // arrives changes nothing.
        xpQueues[player->pid].events.push_back(
            {{.kind = killKind}, game.clock.now(), viaSummon, recipientsIn(cellDescription, *player)});
        ProcessPendingXp(player->pid);
    }
}

void GroupHelper::RecordJournalEvents(Pid pid, const JournalPacket& packet) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    // Worked out once, so every entry of the packet has the same recipients.
    const std::vector<Recipient> recipients = recipientsIn(game.vantor.GetCell(pid), *player);
    for (const JournalItem& item : packet.journal) {
        // Entries without a quest or with an index of 0 or less cannot vouch for experience.
        if (item.quest.empty() || item.index <= 0) continue;
        xpQueues[pid].events.push_back(
            {{questKind, item.quest, static_cast<double>(item.index)}, game.clock.now(), false, recipients});
    }
    ProcessPendingXp(pid);
}

// The server itself vouches for this amount, so it is paid at once with no signal or event, and
// the client is told not to scale it.
bool GroupHelper::AwardServerQuestXp(Pid pid, double amount, std::string_view reason) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player || !std::isfinite(amount) || amount <= 0) return false;
    pay(recipientsIn(game.vantor.GetCell(pid), *player), amount, false, questKind, reason);
    return true;
}

// The result tells only whether the player is logged in: an amount of 0 sends nothing and still
// gives true.
bool GroupHelper::SendXpAdjustment(Pid pid, double amount, std::string_view kind) {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    if (player) sendXp(*player, amount, false, kind, "");
    return player != nullptr;
}

// Never empty: with no member in the cell, it is the player alone.
std::vector<GroupHelper::Recipient> GroupHelper::recipientsIn(const std::string& cellDescription, BasePlayer& player) {
    std::vector<Recipient> recipients;
    if (const Group* group = groupOf(player)) {
        for (const BasePlayer* member : onlineMembers(*group)) {
            // The player is held to this as well: if partners are in the cell and the player is
            // elsewhere, the partners alone are listed.
            if (game.vantor.GetCell(member->pid) != cellDescription) continue;
            recipients.push_back({member->pid, member->accountName});
        }
    }
    if (recipients.empty()) recipients.push_back({player.pid, player.accountName});
    return recipients;
}

// Splits evenly: 30 among 3 recipients is 10 each. The list must not be empty, which recipientsIn
// ensures.
void GroupHelper::pay(const std::vector<Recipient>& recipients, double amount, bool scaled, std::string_view kind,
                      std::string_view reason) const {
    const std::size_t count = recipients.size();
    const double share = amount / static_cast<double>(count);
    for (const auto& [pid, accountName] : recipients) {
        // The share is already fixed, so that of someone who has left is lost and does not raise
        // the others'. The account name is checked along with the pid, which another player may
        // hold by now.
        const BasePlayer* recipient = game.players.findLoggedIn(pid, accountName);
        if (!recipient) continue;
        sendXp(*recipient, share, scaled, kind, reason);
        if (count > 1 && game.config.groupSystem.xpShareChatMessages) {
            notify(*recipient,
                   {true, fmt::format("Shared {} XP: {:.1f} each ({} members in cell)", kind, share, count)});
        }
    }
}

}  // namespace drelkan
