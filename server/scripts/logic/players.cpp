/*
 * Keeps the connected players under their pid and remembers who summoned what. `entries` owns the
 * players and sorts them by pid, while `byPid` holds plain pointers to the same ones for quick
 * lookup, so `add` and `remove` must change both together. A summon is noted twice, in the
 * `summons` of its player and in `summoners` here; the methods for summons write both, and
 * `remove` clears a leaving player's share of the second. Players who are taken out pass to the
 * epilogue instead of being destroyed on the spot.
 */
#include "logic/players.h"

#include <ranges>

#include "core/epilogue.h"
#include "lib/fileHelper.h"
#include "player/base.h"

namespace drelkan {

Players::Players(Epilogue& epilogue) : epilogue(epilogue) {}

Players::~Players() = default;

BasePlayer& Players::add(std::unique_ptr<BasePlayer> player) {
    const Pid pid = player->pid;
    // Without this the assignment below would destroy a former holder of the pid at once, while
    // pointers to it may still be in use, and leave its summons in `summoners`.
    remove(pid);
    byPid[pid] = player.get();
    return *(entries[pid] = std::move(player));
}

void Players::remove(Pid pid) {
    // Extracting keeps the player alive in `entry` while its summons are read; for an unknown pid
    // the node is empty and nothing happens.
    if (auto entry = entries.extract(pid)) {
        byPid.erase(pid);
        for (const auto& [uniqueIndex, refId] : entry.mapped()->summons) {
            // A summon that has since been noted under another pid stays with that one.
            if (const auto found = summoners.find(uniqueIndex); found != summoners.end() && found->second == pid) {
                summoners.erase(found);
            }
        }
        epilogue.retire(std::move(entry.mapped()));
    }
}

void Players::keepSummon(Pid summoner, UniqueIndex uniqueIndex, const std::string& refId) {
    BasePlayer* player = find(summoner);
    if (!player) return;
    // A summon that passed to another summoner leaves the first one's list.
    if (const std::optional<Pid> before = summonerOf(uniqueIndex); before && before != summoner) {
        // `summonerOf` names only a player whom `find` has, so the pointer needs no check.
        find(*before)->summons.erase(uniqueIndex);
    }
    player->summons[uniqueIndex] = refId;
    summoners[uniqueIndex] = summoner;
}

void Players::forgetSummon(UniqueIndex uniqueIndex) {
    const auto found = summoners.find(uniqueIndex);
    if (found == summoners.end()) return;
    if (BasePlayer* player = find(found->second)) player->summons.erase(uniqueIndex);
    summoners.erase(found);
}

std::optional<Pid> Players::summonerOf(UniqueIndex uniqueIndex) const {
    const auto found = summoners.find(uniqueIndex);
    if (found == summoners.end()) return std::nullopt;
    const BasePlayer* player = findLoggedIn(found->second);
    // Both notes must agree, and a summoner who is not logged in counts as none.
    return player && player->summons.contains(uniqueIndex) ? std::optional(found->second) : std::nullopt;
}

BasePlayer* Players::find(Pid pid) const {
    const auto entry = byPid.find(pid);
    return entry == byPid.end() ? nullptr : entry->second;
}

BasePlayer* Players::findLoggedIn(Pid pid) const {
    BasePlayer* player = find(pid);
    return player && player->IsLoggedIn() ? player : nullptr;
}

BasePlayer* Players::findLoggedIn(Pid pid, std::string_view accountName) const {
    BasePlayer* player = findLoggedIn(pid);
    return player && ciEqual(player->accountName, accountName) ? player : nullptr;
}

BasePlayer* Players::findLoggedIn(std::string_view name) const {
    const std::string accountName = fileHelper::fixFilename(name);
    for (const auto& [pid, player] : entries) {
        if (player->IsLoggedIn() && ciEqual(player->accountName, accountName)) return player.get();
    }
    return nullptr;
}

BasePlayer* Players::confiscatorOf(std::string_view accountName) const {
    for (const auto& [pid, player] : entries) {
        const std::optional<std::string>& target = player->confiscationTargetName;
        if (target && ciEqual(*target, accountName)) return player.get();
    }
    return nullptr;
}

std::vector<BasePlayer*> Players::all() const {
    std::vector<BasePlayer*> players;
    players.reserve(entries.size());
    for (const auto& [pid, player] : entries) players.push_back(player.get());
    return players;
}

std::vector<BasePlayer*> Players::allLoggedIn() const {
    std::vector<BasePlayer*> players = all();
    std::erase_if(players, [](const BasePlayer* player) { return !player->IsLoggedIn(); });
    return players;
}

// The lowest pid, which may belong to somebody still at the login dialog.
std::optional<Pid> Players::anyPid() const {
    return entries.empty() ? std::nullopt : std::optional(entries.begin()->first);
}

std::vector<Pid> Players::pids() const {
    const auto keys = std::views::keys(entries);
    return {keys.begin(), keys.end()};
}

std::optional<std::string> Players::accountNameOf(Pid pid) const {
    const BasePlayer* player = find(pid);
    return player ? std::optional(player->accountName) : std::nullopt;
}

// Also answers for a connection that is not logged in, as `find` does not ask.
std::optional<Rank> Players::staffRankOf(Pid pid) const {
    const BasePlayer* player = find(pid);
    return player ? std::optional(player->data.settings.staffRank) : std::nullopt;
}

std::optional<Language> Players::languageOf(Pid pid) const {
    const BasePlayer* player = find(pid);
    return player ? std::optional(player->language) : std::nullopt;
}

bool Players::setLanguage(Pid pid, Language language) {
    BasePlayer* player = find(pid);
    if (player) player->language = language;
    return player != nullptr;
}

}  // namespace drelkan
