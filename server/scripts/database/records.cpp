// Accounts and the world, section by section. Comparing JSON texts finds the few rows that a quicksave must touch.
#include "core/core.h"
#include "core/log.h"
#include "database/database.h"
#include "database/schema.h"
#include "lib/codec.h"
#include "lib/jsonPieces.h"

namespace drelkan {

namespace {

using Layouts = std::span<const TableLayout>;
using Slots = std::map<std::int64_t, std::string>;
using NewSlots = std::map<std::int64_t, std::string_view>;

Table fieldsOf(std::string_view json) {
    return codec::decode<Table>(parseJson(json));
}

// The elements that a list has kept also keep their slots, so taking out the first one does not move all the others.
NewSlots assignSlots(const std::vector<JsonPiece>& elements, const Slots& saved) {
    NewSlots slots;
    // Moves only forward, so slot numbers keep rising in list order. With A, B, C saved in slots 1
    // to 3, the new list B, C, D gives 2, 3 and 4: only slot 1 is deleted and slot 4 written.
    auto old = saved.begin();
    for (const JsonPiece& element : elements) {
        if (!element.name.empty()) {
            // An element with a name comes from a JSON object, and its key is already the slot
            // number.
            slots.emplace(parseInteger(element.name).value_or(0), element.json);
            continue;
        }
        const auto kept = std::find_if(old, saved.end(), [&](const auto& slot) { return slot.second == element.json; });
        // Without a match the position stays, and the element takes over the slot there. When A,
        // B, C becomes A, X, C, X gets slot 2 and C keeps slot 3, so one row is written.
        if (kept != saved.end()) old = kept;
        // Used once the saved slots have run out: one past the highest slot given so far, or 1 for
        // the first.
        const std::int64_t next = slots.empty() ? 1 : slots.rbegin()->first + 1;
        slots.emplace_hint(slots.end(), old == saved.end() ? next : (old++)->first, element.json);
    }
    return slots;
}

// Writes the record of one owner by comparing it with what was saved, and updates that knowledge
// as it goes. Those notes are true only if the transaction commits, so after a failure the caller
// must empty them.
class RecordWriter {
public:
    RecordWriter(Database& database, Layouts layouts, std::int64_t owner, SavedRecord& saved)
        : database(database), layouts(layouts), owner(owner), saved(saved) {}

    void write(std::string_view record) {
        // Nothing is known about the rows in the database, so old ones that the new record lacks
        // would otherwise stay behind.
        if (saved.sections.empty()) deleteEverything();
        const std::vector<JsonPiece> sections = splitJson(record);
        for (const auto& [name, json] : sections) {
            // A new section starts as an empty text, which no JSON text equals, so it is written.
            std::string& known = saved.sections[name];
            if (known == json) continue;
            writeSection(name, json);
            known = json;
        }
        std::erase_if(saved.sections, [&](const auto& section) {
            const bool isGone = std::ranges::find(sections, section.first, &JsonPiece::name) == sections.end();
            // A section that the new record no longer has loses its row, and then its entry in the
            // saved sections.
            if (isGone) database.DeleteRows(sectionsTable, {{"owner", owner}, {"section", section.first}});
            return isGone;
        });
    }

private:
    // The tables with one row for each account need no clearing: every record has their sections.
    void deleteEverything() {
        database.DeleteRows(sectionsTable, {{"owner", owner}});
        for (const TableLayout& layout : layouts) {
            if (layout.hasSlots) database.DeleteRows(layout.name, {{"dbPid", owner}});
        }
    }

    void writeSection(const std::string& name, std::string_view json) {
        // One section can be spread over several tables.
        std::vector<const TableLayout*> tables;
        for (const TableLayout& layout : layouts) {
            if (layout.section == name) tables.push_back(&layout);
        }
        if (tables.empty()) {
            // A section without a table of its own is stored whole, as JSON text.
            database.InsertRow(sectionsTable, {{"owner", owner}, {"section", name}, {"json", json}});
        } else if (tables.front()->hasSlots) {
            writeSlots(*tables.front(), json);
        } else if (name == "login") {
            // The login row already exists, made by addAccount. InsertRow would replace it and
            // lose the name, so it is updated instead.
            updateLogin(*tables.front(), fieldsOf(json));
        } else {
            Table fields = fieldsOf(json);
            for (const TableLayout* layout : tables) {
                Table row = takeColumns(*layout, fields);
                // Only the last table gets the remainder, after each table has had its turn at the
                // fields. Earlier on, it would still include fields that belong in a later table.
                if (layout == tables.back()) addRemainder(row, fields);
                row.set("dbPid", owner);
                database.InsertRow(layout->name, row);
            }
        }
    }

    // The row stays, and so does the account's name in it.
    void updateLogin(const TableLayout& layout, Table fields) {
        // LoadPlayer takes the name from its own column, so an equal name need not be stored
        // twice. A different one stays among the fields.
        if (fields["name"] == database.GetSingleValue(layout.name, "name", {{"dbPid", owner}})) fields.erase("name");
        Table row = takeColumns(layout, fields);
        addRemainder(row, fields);
        // The order is that of the ? marks in the statement below. A field that the record lacks
        // is nil here and is bound as NULL, which clears the old value.
        const Value values[] = {row["password"], row["passwordSalt"], row["passwordHash"], row["unknown"], owner};
        database.Execute(
            "UPDATE player_login SET password = ?, passwordSalt = ?, passwordHash = ?, unknown = ? WHERE dbPid = ?",
            values);
    }

    void writeSlots(const TableLayout& layout, std::string_view json) {
        // Kept for each section, so that the next write can compare element by element.
        Slots& known = saved.slots[layout.section];
        const NewSlots slots = assignSlots(splitJson(json), known);
        std::erase_if(known, [&](const auto& slot) {
            const bool isGone = !slots.contains(slot.first);
            // Slots that the new list does not use are deleted before the others are written.
            if (isGone) database.DeleteRows(layout.name, {{"dbPid", owner}, {"slot", slot.first}});
            return isGone;
        });
        for (const auto& [slot, element] : slots) {
            std::string& knownElement = known[slot];
            if (knownElement == element) continue;
            // Only an element whose text has changed is parsed and written.
            writeSlot(layout, slot, parseJson(element));
            knownElement = element;
        }
    }

    void writeSlot(const TableLayout& layout, std::int64_t slot, const Value& element) {
        // An element that is only an id goes into the table's one column.
        Table fields = element.table() ? *element.table() : Table{{layout.columns.front().name, element}};
        Table row = takeColumns(layout, fields);
        addRemainder(row, fields);
        row.set("dbPid", owner);
        row.set("slot", slot);
        database.InsertRow(layout.name, row);
    }

    Database& database;
    Layouts layouts;
    std::int64_t owner;
    SavedRecord& saved;
};

void logCategories(const Log& log, Layouts layouts, std::string_view record) {
    for (const JsonPiece& section : splitJson(record)) {
        const auto layout = std::ranges::find(layouts, section.name, &TableLayout::section);
        // Sections with a row for each element are left out of the log, as is the login.
        const bool isList = layout != layouts.end() && layout->hasSlots;
        if (!isList && section.name != "login") log.info("Saving category {}", section.name);
    }
}

// Throws when a stored text is not JSON. A failed select gives an empty table here, but the
// surrounding read then answers false.
Table loadSections(Database& database, std::int64_t owner) {
    Table record;
    for (const Database::Row& row : database.SelectRows(sectionsTable, {{"owner", owner}})) {
        record.set(row["section"].toString(), parseJson(row["json"].toString()));
    }
    return record;
}

std::optional<DbPid> dbPidIn(const std::optional<std::vector<Database::Row>>& rows) {
    if (!rows || rows->empty()) return std::nullopt;
    return codec::decode<DbPid>(rows->front()["dbPid"]);
}

}  // namespace

// Keeps a failed query apart from a name that does not exist, so that addAccount does not mistake
// an error for a free name.
StoreRead<DbPid> Database::findAccount(const std::string& accountName) {
    const Value name[] = {accountName};
    const std::optional<std::vector<Row>> rows =
        Execute("SELECT dbPid FROM player_login WHERE name = ? COLLATE NOCASE", name);
    if (!rows) return StoreRead<DbPid>::unreadable(ReadFailure{EIO, "the database cannot be read"});
    if (rows->empty()) return StoreRead<DbPid>::absent();
    return StoreRead<DbPid>::content(codec::decode<DbPid>(rows->front()["dbPid"]));
}

std::optional<DbPid> Database::addAccount(const std::string& accountName) {
    // The table of an older database tells letter cases apart. One that cannot be searched takes no new name.
    if (!findAccount(accountName).isAbsent()) return std::nullopt;
    const Value name[] = {accountName};
    // RETURNING hands back the new number from the same statement, so no second query is needed.
    return dbPidIn(Execute("INSERT INTO player_login (name) VALUES (?) RETURNING dbPid", name));
}

void Database::SavePlayer(DbPid dbPid, std::string_view record, SavedRecord& saved) {
    // Nothing saved means that the whole record is written. Quicksaves after a successful write
    // find sections here and log no categories.
    if (saved.sections.empty()) logCategories(core.log, playerTables, record);
    RecordWriter(*this, playerTables, static_cast<std::int64_t>(dbPid), saved).write(record);
}

// Starts with the sections kept as JSON and then adds the fields from each table. Several tables
// of one section fill the same subtable, while a table with slots gets one subtable for each row,
// under its slot.
Value Database::LoadPlayer(DbPid dbPid) {
    const auto owner = static_cast<std::int64_t>(dbPid);
    Table record = loadSections(*this, owner);
    for (const TableLayout& layout : playerTables) {
        for (const Row& row : SelectRows(layout.name, {{"dbPid", owner}})) {
            Table& section = record.subtable(layout.section);
            // Set before the other fields are restored, so a name among those takes its place.
            if (layout.section == "login") section.set("name", row["name"]);
            restoreFields(layout, row, layout.hasSlots ? section.subtable(row["slot"].toString()) : section);
        }
    }
    return record;
}

bool Database::hasWorld() {
    // A missing row and an empty counter both count as no world.
    return !GetSingleValue(worldTableLayout().name, "currentMpNum", {}).isNil();
}

void Database::SaveWorld(std::string_view record, SavedRecord& saved) {
    // The world has no tables of its own for sections, so each section goes into the shared one as
    // JSON, under an owner that stands for the world.
    RecordWriter(*this, {}, worldOwner, saved).write(record);
}

Value Database::LoadWorld() {
    return loadSections(*this, worldOwner);
}

void Database::saveCoreVariables(std::string_view coreVariables) {
    const TableLayout layout = worldTableLayout();
    Table fields = fieldsOf(coreVariables);
    Row row = takeColumns(layout, fields);
    addRemainder(row, fields);
    // The fixed rowid makes each save replace the same row, so this does not pile up rows.
    row.set("rowid", 0);
    InsertRow(layout.name, row);
}

Value Database::loadCoreVariables() {
    const TableLayout layout = worldTableLayout();
    Table fields;
    // Without a row there is nothing to restore, and an empty one takes its place.
    restoreFields(layout, SelectRow(layout.name, {}).value_or(Row()), fields);
    return fields;
}

}  // namespace drelkan
