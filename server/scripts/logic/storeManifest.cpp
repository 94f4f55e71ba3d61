#include "logic/storeManifest.h"

#include <fmt/format.h>

#include <cmath>

#include "core/config.h"
#include "core/core.h"
#include "core/jsonInterface.h"
#include "core/recordFile.h"
#include "database/database.h"
#include "host/enumerations.h"
#include "lib/json.h"
#include "lib/utils.h"
#include "world/base.h"

namespace drelkan {

namespace {

const std::vector<StoredMember> cellMembers{
    {"entry", Shape::Object}, {"objectData", Shape::Object}, {"packets", Shape::Object}};

const StoredFile files[] = {
    // Its owner is checked against the accounts.
    {"world/world.json", Under::Json, false, {}},
    // A world without it counts on from `general.currentMpNum` of world/world.json, as an older one kept it, or from 0.
    {"world/coreVariables.json", Under::Json, true, {{"currentMpNum", Shape::Count}}},
    {"player/*.json",
     Under::Json,
     true,
     {{"login", Shape::Object},
      {"login.name", Shape::Text},
      {"settings", Shape::Object},
      // An older account holds its rank as `admin`.
      {"settings.staffRank|settings.admin", Shape::Number}}},
    // Every start makes a store of each type that the settings load, so once one is there, each is.
    {"recordstore/*.json",
     Under::Either,
     true,
     {{"general", Shape::Object},
      {"general.currentGeneratedNum", Shape::Count},
      {"permanentRecords", Shape::Object},
      {"generatedRecords", Shape::Object}}},
    {"cell/*.json", Under::Either, true, cellMembers},
    {"cell/backup/*.json", Under::Either, true, cellMembers},
    {"banlist.json", Under::Either, true, {{"playerNames", Shape::List}, {"ipAddresses", Shape::List}}},
    // A copy of what every account inherits once; each account keeps its own.
    {"world/legacySharedProgress.json",
     Under::Either,
     true,
     {{"journal", Shape::Object}, {"topics", Shape::List}},
     false},
    // Without it the next group would take an id that the accounts and the markers still name.
    {"custom/groupHelper.json",
     Under::Either,
     true,
     {{"version", Shape::Number}, {"nextId", Shape::Count}, {"groups", Shape::Object}},
     true,
     true},
    {"custom/groupMapMarkers.json",
     Under::Either,
     true,
     {{"version", Shape::Number}, {"groups", Shape::Object}},
     true,
     true},
    // An older index keyed its list "1", "2"; the index itself tells the rest.
    {"custom/quests/index.json", Under::Either, true, {{"quests", Shape::Object}}},
    // A quest that the index lists and whose file is missing stays listed, and loads once the file is back.
    // Its file's name is its id, and every other member has a default. One that cannot be read, empty ones included,
    // is not loaded and stays listed with its summary, so that it loads once mended.
    {"custom/quests/*.json", Under::Either, true, {}, false},
    {"custom/questIndex.json",
     Under::Either,
     true,
     {{"contentKey", Shape::Text}, {"indexHash", Shape::Text}, {"entries", Shape::Object}}},
};

// The tables whose loss would hand out again an account's name, a rank, the owner or object numbers. The other tables
// of the accounts are made anew when missing, as for an older database.
const StoredTable tables[] = {
    {"player_login", {{"name", Shape::Text}}},
    {"player_settings", {{"staffRank", Shape::Number}}},
    {"world_general", {{"currentMpNum", Shape::Count}}},
    {"record_sections", {}},
};

std::string_view nameOf(Shape shape) {
    switch (shape) {
        case Shape::Object: return "an object";
        case Shape::List: return "a list";
        case Shape::Text: return "a text";
        case Shape::Number: return "a number";
        case Shape::Count: return "a whole number of at least 0";
    }
    return "";
}

bool fits(const Value& value, Shape shape) {
    switch (shape) {
        case Shape::Object: return value.table() != nullptr;
        case Shape::List: return value.table() && value.table()->length() == value.table()->size();
        case Shape::Text: return value.text() != nullptr;
        case Shape::Number: return value.number() && std::isfinite(*value.number());
        case Shape::Count: {
            const std::optional<double> number = value.number();
            return number && std::isfinite(*number) && *number >= 0 && std::floor(*number) == *number;
        }
    }
    return false;
}

const Value& memberAt(const Value& document, std::string_view path) {
    const Value* value = &document;
    for (const std::string& step : splitFields(path, '.')) value = &(*value)[step];
    return *value;
}

std::optional<std::string> faultOf(const Value& document, std::span<const StoredMember> members) {
    if (!document.table()) return "it holds no record";
    if (document.table()->empty()) return "it is empty";
    for (const auto& [paths, shape] : members) {
        // One path, and after `|` those of its older forms.
        const Strings forms = splitFields(paths, '|');
        const std::string& path = forms.front();
        const Value* found = &memberAt(document, path);
        for (const std::string& older : forms) {
            if (found->isNil()) found = &memberAt(document, older);
        }
        const Value& member = *found;
        if (member.isNil()) return fmt::format("it has no {}", path);
        if (!fits(member, shape)) return fmt::format("its {} is not {}", path, nameOf(shape));
    }
    return std::nullopt;
}

bool applies(Under under, bool isSqlite, bool checksFileRecords) {
    return under == Under::Either || (under == Under::Json && (!isSqlite || checksFileRecords));
}

std::string folderOf(std::string_view pattern) {
    const std::size_t slash = pattern.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(pattern.substr(0, slash));
}

// The names, folder included, of the files that a pattern stands for.
Strings filesOf(Core& core, std::string_view pattern) {
    if (!pattern.ends_with("/*.json"))
        return core.jsonInterface.exists(std::string(pattern)) ? Strings{std::string(pattern)} : Strings{};
    const std::string folder = folderOf(pattern);
    if (!core.jsonInterface.isFolder(folder)) return {};
    const StoreRead<Strings> names = core.jsonInterface.list(folder);
    Strings found;
    if (!names.hasContent()) return found;
    for (const std::string& name : *names) {
        // The index of the quests has a row of its own.
        if (!name.ends_with(".json") || (folder == "custom/quests" && name == "index.json")) continue;
        found.push_back(folder + "/" + name);
    }
    return found;
}

class FileCheck {
public:
    FileCheck(Core& core, bool isSqlite, bool checksFileRecords)
        : core(core), isSqlite(isSqlite), checksFileRecords(checksFileRecords) {}

    std::optional<std::string> run() {
        if (!isSetUp()) return std::nullopt;

        for (const StoredFile& file : files) {
            if (!file.stopsTheStart || !applies(file.under, isSqlite, checksFileRecords)) continue;
            if (auto fault = check(file)) return fault;
        }
        if (auto fault = checkRecordStores()) return fault;
        if (auto fault = checkQuestIndex()) return fault;
        if (isSqlite && !checksFileRecords) return std::nullopt;
        if (auto fault = checkCounter()) return fault;
        return checkOwner();
    }

private:
    // Every first start writes the world (or the database), so it tells a folder that was set up, an older one too.
    // Without it, a folder
    // that holds both accounts and cells, which only players make, has lost its world; cells or record stores alone may
    // be what an operator put in place before the first start.
    bool isSetUp() {
        // A database that is there has been set up, or is found damaged when it is opened.
        if (isSqlite && !checksFileRecords) return true;
        for (const char* world : {"world/world.json", "world/coreVariables.json"}) {
            if (core.jsonInterface.exists(world)) return true;
        }
        // Under SQLite the accounts were in the database that is not there.
        const bool hasAccounts = isSqlite || !filesOf(core, "player/*.json").empty();
        return hasAccounts && !filesOf(core, "cell/*.json").empty();
    }

    // Every start of this server writes its counter file or its database; an older server wrote neither.
    bool isOfThisServer() {
        return (isSqlite && !checksFileRecords) || core.jsonInterface.exists("world/coreVariables.json");
    }

    std::optional<std::string> check(const StoredFile& file) {
        const std::string folder = folderOf(file.pattern);
        // A folder that is away is refused where it is needed (and custom/ runs on its defaults meanwhile).
        if (!core.jsonInterface.isFolder(folder)) return std::nullopt;
        const Strings names = filesOf(core, file.pattern);
        if (names.empty() && (!file.mayBeMissing || (file.isWrittenByEveryStart && isOfThisServer()))) {
            return fmt::format("{}: it is missing from a data folder that has been set up", file.pattern);
        }
        for (const std::string& name : names) {
            const StoreRead<Value> document = core.jsonInterface.load(name);
            if (document.isUnreadable()) return fmt::format("{}: {}", name, document.failure().text());
            if (!document.hasContent()) continue;
            if (auto fault = faultOf(*document, file.members)) return fmt::format("{}: {}", name, *fault);
        }
        return std::nullopt;
    }

    // Every start makes a store of each type that the settings load, so a folder that was set up holds them all: one
    // that holds none lost them, and its counters would hand out the ids of records that cells and accounts still name.
    std::optional<std::string> checkRecordStores() {
        // A folder that is away is refused where it is needed. A world of an older server, which kept no counter file,
        // may have none yet.
        if (!core.jsonInterface.isFolder("recordstore")) return std::nullopt;
        if (!isOfThisServer() && filesOf(core, "recordstore/*.json").empty()) return std::nullopt;
        for (const std::vector<RecordType>& level : core.config.recordStoreLoadOrder) {
            for (const RecordType type : level) {
                const std::string name = fmt::format("recordstore/{}.json", enumerations::storeTypeName(type));
                if (!core.jsonInterface.exists(name)) {
                    return fmt::format("{}: it is missing from a data folder that has been set up", name);
                }
            }
        }
        return std::nullopt;
    }

    // Every start writes the index of the quests, so one that is missing beside quest files lost them: a new, empty
    // index would list none of them, and they would never load again.
    std::optional<std::string> checkQuestIndex() {
        if (!core.jsonInterface.isFolder("custom/quests") || core.jsonInterface.exists("custom/quests/index.json")) {
            return std::nullopt;
        }
        const Strings quests = filesOf(core, "custom/quests/*.json");
        if (quests.empty()) return std::nullopt;
        return fmt::format(
            "custom/quests/index.json: it is missing from a data folder that has been set up, though {} "
            "is there",
            quests.front());
    }

    // The counter has its own file since the world stopped keeping it. Without that file, and without the older form in
    // the world, it counts from 0 again, which is damage once a cell holds an object that it numbered.
    std::optional<std::string> checkCounter() {
        if (!core.jsonInterface.isFolder("world") || core.jsonInterface.exists("world/coreVariables.json")) {
            return std::nullopt;
        }
        const StoreRead<Value> world = core.jsonInterface.load("world/world.json");
        if (!world.hasContent() || !(*world)["general"]["currentMpNum"].isNil()) return std::nullopt;
        for (const char* pattern : {"cell/*.json", "cell/backup/*.json"}) {
            for (const std::string& name : filesOf(core, pattern)) {
                const StoreRead<Value> cell = core.jsonInterface.load(name);
                const Table* objects = cell.hasContent() ? (*cell)["objectData"].table() : nullptr;
                if (!objects) continue;
                for (const auto& [key, object] : *objects) {
                    const std::string index = key.toString();
                    if (!index.starts_with("0-") || index == "0-0") continue;
                    return fmt::format(
                        "world/coreVariables.json: it is missing from a data folder that has been set up, though {} "
                        "holds the object {} that it numbered",
                        name, index);
                }
            }
        }
        return std::nullopt;
    }

    // The world names its owner once an account is made; an empty name is one that staff cleared by hand. The account
    // of the owner that it names is there too: without it, whoever registered that name next would own the server.
    std::optional<std::string> checkOwner() {
        // A folder of accounts that is away is refused where it is needed.
        if (!core.jsonInterface.isFolder("player")) return std::nullopt;
        const StoreRead<Value> world = core.jsonInterface.load("world/world.json");
        if (!world.hasContent()) return std::nullopt;
        const Value& owner = (*world)["customVariables"][BaseWorld::ownerKey];
        if (!owner.text()) {
            if (filesOf(core, "player/*.json").empty()) return std::nullopt;
            return fmt::format("world/world.json: its customVariables.{} is not a text, though accounts are there",
                               BaseWorld::ownerKey);
        }
        const std::string& name = *owner.text();
        if (name.empty()) return std::nullopt;
        if (RecordFile::findIgnoringCase(core, "player/" + name + ".json").isAbsent()) {
            return fmt::format("player/{}.json: the account of the owner that world/world.json names is missing", name);
        }
        return std::nullopt;
    }

    Core& core;
    bool isSqlite;
    bool checksFileRecords;
};

}  // namespace

std::span<const StoredFile> storedFiles() {
    return files;
}

std::span<const StoredTable> storedTables() {
    return tables;
}

std::optional<std::string> findDamagedFile(Core& core, bool isSqlite, bool checksFileRecords) {
    return FileCheck(core, isSqlite, checksFileRecords).run();
}

bool isSetUp(Database& database) {
    for (const StoredTable& table : tables) {
        const std::string name(table.name);
        const std::optional<std::vector<Table>> found = database.Execute(
            fmt::format("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '{}'", Database::Escape(name)));
        // A schema that cannot be read is no proof of a new database.
        if (!found) return true;
        if (found->empty()) continue;
        const std::optional<std::vector<Table>> row =
            database.Execute(fmt::format("SELECT 1 FROM {} LIMIT 1", sqlIdentifier(name)));
        if (!row || !row->empty()) return true;
    }
    return false;
}

std::optional<std::string> findDamagedTable(Database& database) {
    const auto rows = [&](const std::string& query) { return database.Execute(query).value_or(std::vector<Table>()); };
    if (!isSetUp(database)) return std::nullopt;
    std::vector<std::string_view> missing;
    for (const StoredTable& table : tables) {
        const std::string name(table.name);
        const std::vector<Table> found = rows(
            fmt::format("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '{}'", Database::Escape(name)));
        if (found.empty()) missing.push_back(table.name);
    }
    if (!missing.empty()) return fmt::format("the table {} is missing", missing.front());

    for (const StoredTable& table : tables) {
        for (const auto& [column, shape] : table.columns) {
            const std::string condition = shape == Shape::Text ? fmt::format("typeof({0}) <> 'text'", column)
                                          : shape == Shape::Count
                                              ? fmt::format("typeof({0}) <> 'integer' OR {0} < 0", column)
                                              : fmt::format("typeof({0}) NOT IN ('integer', 'real')", column);
            if (!rows(fmt::format("SELECT 1 FROM {} WHERE {} LIMIT 1", sqlIdentifier(table.name), condition)).empty()) {
                return fmt::format("the table {} holds a row whose {} is not {}", table.name, column, nameOf(shape));
            }
        }
    }
    for (const Table& account :
         rows("SELECT name FROM player_login WHERE dbPid NOT IN (SELECT dbPid FROM player_settings)")) {
        return fmt::format("the table player_settings has no row for the account {}", account["name"].toString());
    }
    if (rows("SELECT 1 FROM world_general").empty()) return "the table world_general has no row";

    const std::vector<Table> variables =
        rows("SELECT json FROM record_sections WHERE owner = 0 AND section = 'customVariables'");
    Value owner;
    if (!variables.empty()) {
        try {
            owner = parseJson(variables.front()["json"].toString())[BaseWorld::ownerKey];
        } catch (const JsonError&) {
        }
    }
    if (!owner.text()) {
        if (rows("SELECT 1 FROM player_login LIMIT 1").empty()) return std::nullopt;
        return fmt::format(
            "the table record_sections holds no {} of the world that is a text, though accounts are there",
            BaseWorld::ownerKey);
    }
    const std::string& name = *owner.text();
    if (!name.empty() &&
        rows(fmt::format("SELECT 1 FROM player_login WHERE name = '{}' COLLATE NOCASE", Database::Escape(name)))
            .empty()) {
        return fmt::format("the table player_login has no row for {}, the owner that the world names", name);
    }
    return std::nullopt;
}

}  // namespace drelkan
