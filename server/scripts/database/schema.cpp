/*
 * Defines the columns of the player and world tables, creates those tables, and turns a record
 * section into a row and back. On the way in, takeColumns moves each value that fits its column
 * out of the section, and addRemainder then encodes what is left, so the two must run in that
 * order. On the way back, restoreFields sets the columns first and merges the remainder last. The
 * creating methods of Database run their statements inside one write and throw when it fails.
 */
#include "database/schema.h"

#include <stdexcept>

#include "core/core.h"
#include "database/database.h"
#include "host/vantor.h"
#include "lib/codec.h"
#include "lib/tableHelper.h"

namespace drelkan {

namespace {

using Kind = Column::Kind;
using Definitions = std::vector<Database::ColumnDefinition>;

// definitionsOf, addRemainder and restoreFields share this name, so that the column created is the
// one written and read. No layout may use it for a column of its own.
constexpr const char* remainderColumn = "unknown";

Column text(std::string name) {
    return {std::move(name), Kind::Text, "TEXT"};
}

// SQLite keeps text that is no number as it is in an INTEGER or NUMERIC column, so "default"
// survives in either.
Column integer(std::string name) {
    return {std::move(name), Kind::Number, "INTEGER"};
}

Column numeric(std::string name) {
    return {std::move(name), Kind::Number, "NUMERIC"};
}

// The column is TEXT because it holds "default" beside the booleans; restoreFields decodes any
// other text back to a boolean.
Column toggle(std::string name) {
    return {std::move(name), Kind::Switch, "TEXT"};
}

// Ids run from 0 to count - 1, and a count of 0 gives no columns. The count must not be negative:
// the cast would make it huge and reserve would throw.
std::vector<Column> eachOf(int count, const std::function<Column(int)>& column) {
    std::vector<Column> columns;
    columns.reserve(static_cast<std::size_t>(count));
    for (int id = 0; id < count; ++id) columns.push_back(column(id));
    return columns;
}

// A value that fails here is not lost: takeColumns leaves it in the fields, from where it goes to
// the remainder.
bool fits(const Value& value, Kind kind) {
    switch (kind) {
        case Kind::Text: return value.text() != nullptr;
        case Kind::Number: return value.number() || value == Value("default");
        case Kind::Switch: return value.boolean().has_value() || value == Value("default");
        case Kind::Bit: return value == Value(0) || value == Value(1);
    }
    return false;
}

// The object that holds the column's value, and the value's key in it.
Table& holderOf(const TableLayout& layout, const Column& column, Table& fields) {
    // With the member "base", a column X stands for fields[X]["base"]; without a member it stands
    // for fields[X].
    return layout.member.empty() ? fields : fields.subtable(column.name);
}

const std::string& keyOf(const TableLayout& layout, const Column& column) {
    return layout.member.empty() ? column.name : layout.member;
}

// The remainder column comes after the keys and the layout's columns. Table constraints are not
// added here, since SQL wants them after the last column.
Definitions definitionsOf(const TableLayout& layout, Definitions keys) {
    for (const Column& column : layout.columns) keys.push_back({column.name, column.definition});
    keys.push_back({remainderColumn, "TEXT"});
    return keys;
}

void createPlayerTable(Database& database, const TableLayout& layout) {
    const bool isLogin = layout.section == "login";
    // With slots an account has many rows, so dbPid cannot be the primary key; the unique index on
    // dbPid and slot takes its place.
    Definitions keys{{"dbPid", layout.hasSlots ? "INTEGER" : "INTEGER PRIMARY KEY ASC"}};
    if (layout.hasSlots) keys.push_back({"slot", "INTEGER"});
    // NOCASE makes names that differ only in the case of ASCII letters collide, so "Anna" and
    // "anna" cannot both have an account.
    if (isLogin) keys.push_back({"name", "TEXT UNIQUE COLLATE NOCASE"});

    Definitions definitions = definitionsOf(layout, std::move(keys));
    if (!isLogin) definitions.push_back({"constraint", "FOREIGN KEY(dbPid) REFERENCES player_login(dbPid)"});
    database.CreateTable(layout.name, definitions);
    if (layout.hasSlots) {
        database.Execute(fmt::format("CREATE UNIQUE INDEX IF NOT EXISTS {0}_key ON {0} (dbPid, slot)", layout.name));
    }
}

// A failed write becomes an exception, so the caller cannot go on without its tables.
void create(Database& database, const std::function<void()>& tables) {
    if (!database.write(Durability::Cached, tables)) {
        throw std::runtime_error("The tables of the database cannot be created; the log says why");
    }
}

// The primary key allows one row for each pair of owner and section. The owner has no foreign key
// to player_login, because worldOwner, 0, is no account.
void createSectionsTable(Database& database) {
    const Definitions columns{{"owner", "INTEGER NOT NULL"},
                              {"section", "TEXT NOT NULL"},
                              {"json", "TEXT NOT NULL"},
                              {"constraint", "PRIMARY KEY(owner, section)"}};
    database.CreateTable(sectionsTable, columns);
}

}  // namespace

std::vector<TableLayout> playerTableLayouts(Vantor& vantor) {
    const auto attributes =
        eachOf(vantor.GetAttributeCount(), [&](int id) { return integer(vantor.GetAttributeName(id)); });
    const auto skills = eachOf(vantor.GetSkillCount(), [&](int id) { return integer(vantor.GetSkillName(id)); });
    const auto progress = eachOf(vantor.GetSkillCount(), [&](int id) { return numeric(vantor.GetSkillName(id)); });
    const std::vector item{text("refId"), integer("count"), integer("charge"),       numeric("enchantmentCharge"),
                           text("soul"),  text("poisonId"), integer("poisonCharges")};
    // The settings must hold a boolean or "default" here: takeColumns has no fallback for a
    // Switch, and NOT NULL refuses a row without the value.
    const Column consoleAllowed{"consoleAllowed", Kind::Switch,
                                "TEXT NOT NULL CHECK (consoleAllowed IN ('true', 'false', 'default'))"};
    // NOT NULL holds even for a character without a gender, because takeColumns then writes 0.
    const Column gender{"gender", Kind::Bit, "BOOLEAN NOT NULL CHECK (gender IN (0, 1))"};

    // Only older databases hold anything in `password` and `admin`.
    return {
        {"player_login", "login", {text("password"), text("passwordSalt"), text("passwordHash")}},
        {"player_settings",
         "settings",
         {integer("admin"), consoleAllowed, integer("staffRank"), numeric("difficulty"), toggle("bedRestAllowed"),
          toggle("wildernessRestAllowed"), toggle("waitAllowed"), integer("enforcedLogLevel"),
          numeric("physicsFramerate")}},
        {"player_character",
         "character",
         {text("race"), text("head"), text("hair"), gender, text("class"), text("birthsign"), text("modelOverride")}},
        {"player_customClass",
         "customClass",
         {text("name"), text("description"), integer("specialization"), text("majorAttributes"), text("majorSkills"),
          text("minorSkills")}},
        {"player_location",
         "location",
         {text("cell"), numeric("posX"), numeric("posY"), numeric("posZ"), numeric("rotX"), numeric("rotY"),
          numeric("rotZ"), text("regionName")}},
        {"player_stats",
         "stats",
         {integer("level"), integer("levelProgress"), numeric("healthBase"), numeric("healthCurrent"),
          numeric("magickaBase"), numeric("magickaCurrent"), numeric("fatigueBase"), numeric("fatigueCurrent"),
          numeric("experience"), numeric("skillPoints")}},
        {.name = "player_attributes", .section = "attributes", .columns = attributes, .member = "base"},
        {.name = "player_attributeSkillIncreases",
         .section = "attributes",
         .columns = attributes,
         .member = "skillIncrease"},
        {.name = "player_skills", .section = "skills", .columns = skills, .member = "base"},
        {.name = "player_skillProgress", .section = "skills", .columns = progress, .member = "progress"},
        {.name = "player_slots_equipment", .section = "equipment", .columns = item, .hasSlots = true},
        {.name = "player_slots_inventory", .section = "inventory", .columns = item, .hasSlots = true},
        {.name = "player_slots_spellbook", .section = "spellbook", .columns = {text("spellId")}, .hasSlots = true},
    };
}

TableLayout worldTableLayout() {
    return {.name = "world_general", .columns = {integer("currentMpNum"), toggle("hasRunStartupScripts")}};
}

Table takeColumns(const TableLayout& layout, Table& fields) {
    Table row;
    for (const Column& column : layout.columns) {
        // An object that is missing, or is no table, is passed over before holderOf asks for it;
        // whatever stands there stays for the remainder.
        if (!layout.member.empty() && !fields[column.name].table()) continue;
        Table& holder = holderOf(layout, column, fields);
        const std::string& key = keyOf(layout, column);
        if (fits(holder[key], column.kind)) {
            row.set(column.name, holder[key]);
            // Erased only after it is copied to the row, and erased so that the remainder does not
            // store it twice. With a member, only that member goes; the object around it stays in
            // the fields.
            holder.erase(key);
        } else if (column.kind == Kind::Bit) {
            row.set(column.name, 0);
        }
    }
    return row;
}

void addRemainder(Table& row, const Table& fields) {
    // With nothing left the column stays unset, and restoreFields then skips the merge.
    if (!fields.empty()) row.set(remainderColumn, codec::encode(fields));
}

void restoreFields(const TableLayout& layout, const Table& row, Table& fields) {
    for (const Column& column : layout.columns) {
        Value value = row[column.name];
        // A column without a value leaves its field absent instead of setting it to nil.
        if (value.isNil()) continue;
        if (column.kind == Kind::Switch && value != Value("default")) value = codec::decode<bool>(value);
        holderOf(layout, column, fields).set(keyOf(layout, column), std::move(value));
    }
    if (const std::string* remainder = row[remainderColumn].text()) {
        tableHelper::merge(fields, codec::decode<Table>(parseJson(*remainder)));
    }
}

void Database::CreatePlayerTables() {
    // Set before the write, since the lambda creates the tables from this member.
    playerTables = playerTableLayouts(core.vantor);
    create(*this, [this] {
        for (const TableLayout& layout : playerTables) createPlayerTable(*this, layout);
        createSectionsTable(*this);
    });
}

void Database::CreateWorldTables() {
    create(*this, [this] {
        const TableLayout layout = worldTableLayout();
        CreateTable(layout.name, definitionsOf(layout, {}));
        createSectionsTable(*this);
    });
}

void Database::CreateCellTables() {
    const Definitions columns{{"dbCid", "INTEGER PRIMARY KEY ASC"}, {"description", "TEXT UNIQUE"}};
    create(*this, [&] { CreateTable("cell_entry", columns); });
}

}  // namespace drelkan
