// The progress that is never shared: the locals of the character's scripts, its allies and the books it has read.
#include <optional>
#include <string_view>
#include <unordered_set>

#include "core/log.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

constexpr std::string_view bookRewardPrefix = "book:";

// The book that a reward key names, or nothing.
std::optional<std::string_view> bookOfKey(std::string_view key) {
    // "book:" alone names no book, while "book:abc" yields "abc". The result views the key's own
    // characters, so the key must outlive it.
    if (!key.starts_with(bookRewardPrefix) || key.size() == bookRewardPrefix.size()) return std::nullopt;
    return key.substr(bookRewardPrefix.size());
}

}  // namespace

void BasePlayer::LoadClientScriptLocals() {
    if (data.clientVariables.locals.empty()) return;
    // At login the client has not reported a cell yet.
    const std::string reportedCell = game.vantor.GetCell(pid);
    game.packetBuilder.beginObjectList(pid, reportedCell.empty() ? data.location.cell : reportedCell);

    bool hasEntries = false;
    for (const auto& [key, script] : data.clientVariables.locals) {
        // The key is in lower case, while a stored scriptId has the spelling last reported. The |=
        // keeps an earlier success when a later script adds nothing.
        hasEntries |=
            game.packetBuilder.AddPlayerClientScriptLocal(pid, script.scriptId.value_or(key), script.variables);
    }
    if (hasEntries) game.vantor.SendClientScriptLocal(false, false);
}

// Counts single values, not scripts: held is the total over all scripts, added only the indexes
// not yet stored under the same script and type. With indexes 1 and 2 stored, a report of 2 and 3
// adds one.
bool BasePlayer::admitsClientScriptLocal(const std::string& scriptId, const ScriptVariables& variables) const {
    std::size_t held = 0;
    for (const auto& [key, script] : data.clientVariables.locals) {
        for (const auto& [type, values] : script.variables) held += values.size();
    }
    const auto found = data.clientVariables.locals.find(toLower(scriptId));
    std::size_t added = 0;
    for (const auto& [type, values] : variables) {
        const std::map<int, double>* stored = nullptr;
        if (found != data.clientVariables.locals.end()) {
            const auto ofType = found->second.variables.find(type);
            if (ofType != found->second.variables.end()) stored = &ofType->second;
        }
        for (const auto& entry : values) added += stored && stored->contains(entry.first) ? 0 : 1;
    }
    return admitsMore(Bound::ClientScriptLocals, pid, held, added);
}

void BasePlayer::SaveClientScriptLocal(const std::string& scriptId, const ScriptVariables& variables) {
    // The check comes before operator[] creates an entry, so a refused report leaves no empty
    // script behind.
    if (scriptId.empty() || !admitsClientScriptLocal(scriptId, variables)) return;
    ScriptLocals& script = data.clientVariables.locals[toLower(scriptId)];
    script.scriptId = scriptId;
    for (const auto& [type, values] : variables) {
        // Merges into what is stored: indexes that the report leaves out keep their values.
        for (const auto& [index, value] : values) script.variables[type][index] = value;
    }
    QuicksaveToDrive();
}

// With an id, only that script's values go, found by its lower-case key as in
// SaveClientScriptLocal. Without one, all of them go.
void BasePlayer::ClearClientScriptLocals(std::optional<std::string_view> scriptId) {
    auto& locals = data.clientVariables.locals;
    if (locals.empty()) return;
    if (scriptId) {
        locals.erase(toLower(*scriptId));
    } else {
        locals.clear();
    }
    QuicksaveToDrive();
}

// Only allies who are logged in have a pid to send. FinishLogin also calls this for each of those
// allies, so that their lists take in the newcomer.
void BasePlayer::LoadAllies() {
    game.vantor.ClearAlliedPlayersForPlayer(pid);
    for (const std::string& allyName : data.alliedPlayers) {
        if (const BasePlayer* ally = game.players.findLoggedIn(allyName)) {
            game.vantor.AddAlliedPlayerForPlayer(pid, ally->pid);
        }
    }
    game.vantor.SendAlliedPlayers(pid, true, false);
}

// Asks first whether the list of keys may grow, then whether the books that they name would fit.
// The list is compared by size with the stored one: 10 held and 12 given ask for 2 more.
bool BasePlayer::admitsRewardKeys(const Strings& keys) const {
    const std::size_t held = data.stats.xpRewardKeys.size();
    if (keys.size() > held && !admitsMore(Bound::XpRewardKeys, pid, held, keys.size() - held)) return false;
    // Each book that a key names becomes a read book at the next login.
    std::unordered_set<std::string_view> known(data.books.begin(), data.books.end());
    std::size_t books = 0;
    for (const std::string& key : keys) {
        // The insertion fails for a book already read or named by an earlier key, so each new book
        // counts once.
        if (const auto bookId = bookOfKey(key); bookId && known.insert(*bookId).second) ++books;
    }
    return admitsMore(Bound::Books, pid, data.books.size(), books);
}

void BasePlayer::LoadBooks() {
    // A book that has paid its experience was read, even if the client never reported it. One search per key would
    // cost a login the square of their number.
    std::unordered_set<std::string> known(data.books.begin(), data.books.end());
    const std::size_t most = PacketBounds(game.config, game.log).most(Bound::Books);
    std::size_t passedOver = 0;
    bool added = false;
    for (const std::string& key : data.stats.xpRewardKeys) {
        const auto bookId = bookOfKey(key);
        if (!bookId || !known.emplace(*bookId).second) continue;
        // With a bound of 100 and 98 books read, five new ones give 2 added and 3 passed over.
        // Books already stored stay, even above the bound.
        if (data.books.size() >= most) {
            ++passedOver;
            continue;
        }
        data.books.emplace_back(*bookId);
        added = true;
    }
    if (passedOver > 0) {
        game.log.warn(
            "[Drelkan Core] {} books that the reward keys of {} name are not read books, since most books is "
            "{}",
            passedOver, chatName(), most);
    }
    if (added) QuicksaveToDrive();
    game.vantor.ClearBookChanges(pid);
    for (const std::string& bookId : data.books) game.vantor.AddBook(pid, bookId);
    game.vantor.SendBookChanges(pid);
}

// Reads the changes that the host holds for this player and adds all the new books or, if they are
// refused, none. LoadBooks instead fills the list up to the bound.
void BasePlayer::AddBooks() {
    // One search per book would cost a packet of many books the square of their number.
    std::unordered_set<std::string> known(data.books.begin(), data.books.end());
    Strings added;
    for (int index = 0, size = game.vantor.GetBookChangesSize(pid); index < size; ++index) {
        std::string bookId = game.vantor.GetBookId(pid, index);
        // The set takes its own copy of the id, so moving it afterwards does no harm.
        if (!bookId.empty() && known.insert(bookId).second) added.push_back(std::move(bookId));
    }
    if (added.empty() || !admitsMore(Bound::Books, pid, data.books.size(), added.size())) return;
    for (std::string& bookId : added) {
        game.log.info("Adding read book {} to {}", bookId, chatName());
        data.books.push_back(std::move(bookId));
    }
    QuicksaveToDrive();
}

}  // namespace drelkan
