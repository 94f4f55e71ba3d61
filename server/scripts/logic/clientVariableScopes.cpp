/*
 * Turns the static table of variable lists into two lookups: the ids of each scope in order, and
 * the scope of each id. `load` fills both from the same pass, so they agree, and the other methods
 * only read them. The sharing switches are not stored but read from the config on each question,
 * so a changed switch takes effect without another `load`.
 */
#include "logic/clientVariableScopes.h"

#include "core/config.h"
#include "lib/tableHelper.h"
#include "logic/clientVariableLists.h"

namespace drelkan {

void ClientVariableScopes::load(std::span<const std::string> clientDataFiles) {
    // Both containers are emptied first, so a repeated load replaces the earlier result; otherwise
    // the ids would stand in the lists twice.
    lists = {};
    scopeById.clear();
    for (const ClientVariableList& list : clientVariableLists()) {
        // The names of content files are compared without regard to letter case, so
        // `morrowind.esm` in the server's list still brings in the rows of `Morrowind.esm`.
        if (!tableHelper::containsCaseInsensitiveString(clientDataFiles, list.contentFile)) continue;
        for (const std::string& id : split(list.ids, whiteSpace)) {
            // The scope's enum value is the index, so `Quest` goes to `lists[2]`. The array has
            // eight places for the eight scopes, and a new enum value needs one more.
            lists[static_cast<std::size_t>(list.scope)].push_back(id);
            // `emplace` keeps an entry that is already there. This relies on the rule that no id
            // stands in two lists: a repeated id would keep its first scope here and yet appear in
            // both lists above.
            scopeById.emplace(id, list.scope);
        }
    }
}

const Strings& ClientVariableScopes::globals(Scope scope) const {
    // `Unknown` has a place in the array too, and as no row of the table uses that scope, asking
    // for it gives an empty list.
    return lists[static_cast<std::size_t>(scope)];
}

bool ClientVariableScopes::isIgnored(std::string_view id) const {
    // Unlike the other scopes, this one goes by the exact spelling.
    const auto entry = scopeById.find(id);
    // The map finds an id in any letter case, so the stored key is compared once more with the
    // given one. For the listed `gamehour`, the id `GameHour` finds the entry but fails the last
    // test and is not ignored.
    return entry != scopeById.end() && entry->second == Scope::Ignored && entry->first == id;
}

bool ClientVariableScopes::isShared(std::string_view id, const Config& config) const {
    const auto entry = scopeById.find(id);
    // An id that is not in the map is treated as `Unknown`, which ends in the default branch and
    // so is not shared.
    switch (entry == scopeById.end() ? Scope::Unknown : entry->second) {
        case Scope::Kills:
        case Scope::Worldwide: return true;
        // Quest variables follow the journal's switch, so that progress kept in globals is shared
        // exactly when the journal is. With `shareJournal` off, `hortatorvotes` is not shared,
        // while a kill counter such as `ratskilled` still is.
        case Scope::Quest: return config.shareJournal;
        case Scope::FactionRanks: return config.shareFactionRanks;
        case Scope::FactionExpulsion: return config.shareFactionExpulsion;
        // Covers `Ignored`, `Personal` and `Unknown`. A scope added to the enum also lands here,
        // and stays unshared until it gets a case of its own.
        default: return false;
    }
}

}  // namespace drelkan
