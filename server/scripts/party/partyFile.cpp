/*
 * Loads a data file through a reader function and lets it be saved only after that reader has
 * accepted its contents, so a damaged file is not overwritten with defaults.
 */
#include "party/partyFile.h"

#include <fmt/core.h>

#include "core/dknCore.h"
#include "lib/json.h"

namespace drelkan {

bool PartyFile::load(const Value& defaults, const std::function<void(const Value&)>& read) {
    try {
        DknCore::EnsuredJson ensured = dknCore.EnsureJson(path, *defaults.table());
        // The reader is not called here, so the caller's struct keeps the values it had.
        if (ensured.unreadable) return dknCore.IsOutOfReach(path);
        read(ensured.data);
        isLoaded = true;
    } catch (const JsonError& error) {
        dknCore.LogError(fmt::format(
            "Could not parse {}; the existing file was left untouched and defaults are being used for this session: {}",
            path, error.what()));
        // The reader may have thrown halfway, so it runs again on the defaults. isLoaded stays
        // false, which makes save refuse.
        read(defaults);
        return dknCore.IsOutOfReach(path);
    }
    return true;
}

bool PartyFile::save(const Value& contents) {
    if (isLoaded) return dknCore.SaveJson(path, *contents.table());
    dknCore.NoteUnsaved();
    return false;
}

Table withoutMisfits(const Value& in, std::initializer_list<const char*> numbers,
                     std::initializer_list<const char*> tables) {
    Table fitting = in.table() ? *in.table() : Table();
    for (const char* name : numbers) {
        // A text is no counter, even "5": the counter starts again.
        if (!in[name].number()) fitting.erase(name);
    }
    for (const char* name : tables) {
        if (!in[name].table()) fitting.erase(name);
    }
    return fitting;
}

}  // namespace drelkan
