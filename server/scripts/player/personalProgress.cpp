// The progress that is never shared: the locals of the character's scripts, its allies and the books it has read.
#include <unordered_set>

#include "core/log.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

constexpr std::string_view bookRewardPrefix = "book:";

bool addBook(Strings& books, const std::string& bookId) {
    return !bookId.empty() && tableHelper::insertValueIfMissing(books, bookId);
}

}  // namespace

void BasePlayer::LoadClientScriptLocals() {
    if (data.clientVariables.locals.empty()) return;
    // At login the client has not reported a cell yet.
    const std::string reportedCell = game.vantor.GetCell(pid);
    game.packetBuilder.beginObjectList(pid, reportedCell.empty() ? data.location.cell : reportedCell);

    bool hasEntries = false;
    for (const auto& [key, script] : data.clientVariables.locals) {
        hasEntries |=
            game.packetBuilder.AddPlayerClientScriptLocal(pid, script.scriptId.value_or(key), script.variables);
    }
    if (hasEntries) game.vantor.SendClientScriptLocal(false, false);
}

void BasePlayer::SaveClientScriptLocal(const std::string& scriptId, const ScriptVariables& variables) {
    if (scriptId.empty()) return;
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
    if (!admitsMore(Bound::ClientScriptLocals, pid, held, added)) return;
    ScriptLocals& script = data.clientVariables.locals[toLower(scriptId)];
    script.scriptId = scriptId;
    for (const auto& [type, values] : variables) {
        for (const auto& [index, value] : values) script.variables[type][index] = value;
    }
    QuicksaveToDrive();
}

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

void BasePlayer::LoadAllies() {
    game.vantor.ClearAlliedPlayersForPlayer(pid);
    for (const std::string& allyName : data.alliedPlayers) {
        if (const BasePlayer* ally = game.players.findLoggedIn(allyName)) {
            game.vantor.AddAlliedPlayerForPlayer(pid, ally->pid);
        }
    }
    game.vantor.SendAlliedPlayers(pid, true, false);
}

void BasePlayer::LoadBooks() {
    // A book that has paid its experience was read, even if the client never reported it.
    for (const std::string& key : data.stats.xpRewardKeys) {
        if (key.starts_with(bookRewardPrefix) && addBook(data.books, key.substr(bookRewardPrefix.size()))) {
            QuicksaveToDrive();
        }
    }
    game.vantor.ClearBookChanges(pid);
    for (const std::string& bookId : data.books) game.vantor.AddBook(pid, bookId);
    game.vantor.SendBookChanges(pid);
}

void BasePlayer::AddBooks() {
    // One search per book would cost a packet of many books the square of their number.
    std::unordered_set<std::string> known(data.books.begin(), data.books.end());
    Strings added;
    for (int index = 0, size = game.vantor.GetBookChangesSize(pid); index < size; ++index) {
        std::string bookId = game.vantor.GetBookId(pid, index);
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
