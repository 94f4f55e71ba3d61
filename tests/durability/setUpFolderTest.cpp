// A data folder or a database that has been set up is never taken for a new one: each store that the server writes,
// gone, emptied or without what it always holds, stops the start, and the start writes nothing.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "database/database.h"
#include "host/exitCode.h"
#include "lib/json.h"
#include "lib/utils.h"
#include "logic/game.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "logic/storeManifest.h"
#include "player/base.h"
#include "standin/installation.h"
#include "support/hall.h"

namespace drelkan {
namespace {

namespace fs = std::filesystem;

using Snapshot = std::map<std::string, std::string>;

Value& memberAt(Value& document, std::string_view path) {
    Value* value = &document;
    for (const std::string& step : splitFields(path, '.')) {
        if (!value->table()) *value = Table();
        Table& table = *value->table();
        if (!table.find(step)) table.set(step, Table());
        value = table.find(step);
    }
    return *value;
}

void removeMember(Value& document, std::string_view path) {
    const std::size_t dot = path.rfind('.');
    Value& holder = dot == std::string_view::npos ? document : memberAt(document, path.substr(0, dot));
    if (holder.table()) holder.table()->erase(std::string(dot == std::string_view::npos ? path : path.substr(dot + 1)));
}

std::string textOf(const Value& value) {
    JsonWriter writer(JsonLayout::Compact);
    writer.value(value);
    return writer.finish();
}

Value exampleOf(Shape shape) {
    switch (shape) {
        case Shape::Object: return Table();
        case Shape::List: return Table::array({});
        case Shape::Text: return "x";
        case Shape::Number:
        case Shape::Count: return 1;
    }
    return {};
}

// Values that a member of this shape never holds.
std::vector<Value> misfitsOf(Shape shape) {
    switch (shape) {
        case Shape::Object:
        case Shape::List: return {5, "x"};
        case Shape::Text: return {5, Table()};
        case Shape::Number: return {"x", Table()};
        case Shape::Count: return {"x", -3, 1.5};
    }
    return {};
}

struct Fault {
    std::string what;
    // Nothing: the file is removed.
    std::optional<std::string> contents;
};

class SetUpFolder : public Hall, public testing::WithParamInterface<std::string> {
protected:
    bool isSqlite() const { return GetParam() == "sqlite3"; }

    // Alice owns the server, a cup lies in the hall, an address is banned and a group is formed.
    void prepare() {
        setSetting("databaseType", GetParam());
        setSetting("databasePath", "database.db");
        open();
        alice.say("/ban ip 10.0.0.99");
        alice.say("/group create Band");
        tell(alice, "OnObjectPlace", {created("cup", 1)});
        stopServer();
        for (const StoredFile& file : storedFiles()) {
            if (applies(file) && instancesOf(file).empty()) writeExample(file);
        }
        startServer();
        stopServer();
    }

    bool applies(const StoredFile& file) const {
        return file.under == Under::Either || (file.under == Under::Json) != isSqlite();
    }

    // The files of the data folder that the pattern stands for.
    Strings instancesOf(const StoredFile& file) const {
        const std::string pattern(file.pattern);
        const std::size_t star = pattern.find('*');
        if (star == std::string::npos) return hasFile(pattern) ? Strings{pattern} : Strings{};
        const std::string folder = pattern.substr(0, star - 1);
        Strings found;
        if (!fs::is_directory(dataPath(folder))) return found;
        for (const auto& entry : fs::directory_iterator(dataPath(folder))) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.ends_with(".json") && name != "index.json") {
                found.push_back(folder + "/" + name);
            }
        }
        std::ranges::sort(found);
        return found;
    }

    // A store that the play above did not make, as the server would write it.
    void writeExample(const StoredFile& file) {
        Value document = Table{{"example", true}};
        for (const auto& [path, shape] : file.members)
            memberAt(document, path.substr(0, path.find('|'))) = exampleOf(shape);
        std::string name(file.pattern);
        name = replaceAll(name, "*", "example");
        writeJson(name, document);
    }

    Snapshot snapshot() const {
        Snapshot files;
        for (const auto& entry : fs::recursive_directory_iterator(dataPath())) {
            const std::string name = fs::relative(entry.path(), dataPath()).string();
            if (!entry.is_regular_file() || name.starts_with("database.db")) continue;
            files[name] = readText(name);
        }
        return files;
    }

    std::vector<Fault> faultsOf(const StoredFile& file, const std::string& name) const {
        std::vector<Fault> faults{{"emptied", ""}, {"{}", "{}"}, {"[]", "[]"}, {"cut short", "{\"a"}};
        if (!file.mayBeMissing) faults.push_back({"missing", std::nullopt});
        const Value whole = readJson(name);
        for (const auto& [paths, shape] : file.members) {
            // An older form after `|` is not written by this server.
            const std::string_view path = paths.substr(0, paths.find('|'));
            Value without = whole;
            removeMember(without, path);
            faults.push_back({fmt::format("without {}", path), textOf(without)});
            for (const Value& misfit : misfitsOf(shape)) {
                Value wrong = whole;
                memberAt(wrong, path) = misfit;
                faults.push_back({fmt::format("{} = {}", path, textOf(misfit)), textOf(wrong)});
            }
        }
        return faults;
    }

    void expectRefused(const std::string& name) {
        const Snapshot before = snapshot();
        try {
            startServer();
            ADD_FAILURE() << "the start went on";
            stopServer();
        } catch (const UnusableData& error) {
            EXPECT_THAT(error.what(), HasSubstr(name));
        }
        EXPECT_EQ(snapshot(), before) << "the start wrote a store";
    }
};

TEST_P(SetUpFolder, EveryStoreThatIsGoneEmptiedOrWithoutWhatItAlwaysHoldsStopsTheStartAndNothingIsWritten) {
    prepare();
    for (const StoredFile& file : storedFiles()) {
        if (!applies(file) || !file.stopsTheStart) continue;
        const Strings names = instancesOf(file);
        ASSERT_FALSE(names.empty()) << file.pattern;
        const std::string& name = names.front();
        const std::string whole = readText(name);
        for (const Fault& fault : faultsOf(file, name)) {
            SCOPED_TRACE(name + ": " + fault.what);
            if (fault.contents) {
                writeText(name, *fault.contents);
            } else {
                removeFile(name);
            }
            expectRefused(name);
            writeText(name, whole);
        }
    }
    // Mended, everything is as it was.
    forget();
    startServer();
    logIn(alice);
    EXPECT_TRUE(game().players.findLoggedIn("Alice"));
    EXPECT_THAT(logLines(LogLevel::ERROR), Not(Contains(HasSubstr("cannot be read"))));
}

TEST_P(SetUpFolder, AFolderThatLostItsWorldIsNoNewWorld) {
    prepare();
    fs::rename(dataPath("world"), dataPath("world.away"));
    fs::create_directory(dataPath("world"));
    if (isSqlite()) fs::rename(dataPath("database.db"), dataPath("database.away"));
    // Under SQLite the new database would copy the world files, and they are gone.
    expectRefused("world/world.json");
}

// What the walk above cannot see store by store: a counter file, a record store or all of them, the groups or the
// quest index gone, or a database emptied of its rows beside cells, would hand out again the numbers and ids that the
// cells, accounts and markers hold, or leave the quests unlisted.
TEST_P(SetUpFolder, AStoreThatOthersStillNameIsNotTakenForNewWhenItIsGone) {
    struct Case {
        std::string what;
        std::function<void()> damage;
        std::string named;
        Under under;
    };
    const std::vector<Case> cases = {
        {"the counter file gone", [&] { removeFile("world/coreVariables.json"); },
         "world/coreVariables.json: it is missing from a data folder that has been set up, though cell/", Under::Json},
        {"one record store gone", [&] { removeFile("recordstore/potion.json"); },
         "recordstore/potion.json: it is missing", Under::Either},
        {"the groups gone", [&] { removeFile("custom/groupHelper.json"); }, "custom/groupHelper.json: it is missing",
         Under::Either},
        {"the quest index gone beside a quest", [&] { removeFile("custom/quests/index.json"); },
         "custom/quests/index.json: it is missing", Under::Either},
        {"every record store gone",
         [&] {
             for (const auto& entry : fs::directory_iterator(dataPath("recordstore"))) fs::remove(entry.path());
         },
         "recordstore/", Under::Either},
        {"every row of the database deleted",
         [&] {
             startServer();
             Database& database = *game().storage.database();
             database.Execute("PRAGMA foreign_keys = OFF");
             const std::vector<Table> tables =
                 database.Execute("SELECT name FROM sqlite_master WHERE type = 'table'").value();
             for (const Table& table : tables) {
                 database.Execute(fmt::format("DELETE FROM {}", sqlIdentifier(table["name"].toString())));
             }
             killServer();
         },
         "world/world.json: it is missing", Under::Sqlite},
    };
    prepare();
    const fs::path whole = fs::path(dataPath()).parent_path() / "whole";
    fs::copy(dataPath(), whole, fs::copy_options::recursive);
    for (const Case& each : cases) {
        if (each.under != Under::Either && (each.under == Under::Sqlite) != isSqlite()) continue;
        SCOPED_TRACE(each.what);
        each.damage();
        expectRefused(each.named);
        fs::remove_all(dataPath());
        fs::copy(whole, dataPath(), fs::copy_options::recursive);
    }
}

INSTANTIATE_TEST_SUITE_P(, SetUpFolder, testing::Values("json", "sqlite3"));

class SetUpDatabase : public Hall {
protected:
    void prepare() {
        setSetting("databaseType", "sqlite3");
        setSetting("databasePath", "database.db");
        open();
    }

    // False when the database itself refuses the damage, as a column that it holds to NOT NULL.
    bool damage(const std::string& statement) {
        Database& database = *game().storage.database();
        database.Execute("PRAGMA foreign_keys = OFF");
        const bool isDone = database.Execute(statement).has_value();
        killServer();
        return isDone;
    }
};

// A table dropped or a column emptied is the loss of an owner, a rank or a counter, not a new database.
TEST_F(SetUpDatabase, EveryTableThatIsGoneOrWithoutWhatItAlwaysHoldsStopsTheStart) {
    std::vector<std::pair<std::string, std::string>> faults;
    for (const StoredTable& table : storedTables()) {
        faults.emplace_back(fmt::format("DROP TABLE {}", table.name), std::string(table.name));
        for (const auto& [column, shape] : table.columns) {
            for (const std::string misfit : {"NULL", "'x'", shape == Shape::Count ? "-3" : "X'00'"}) {
                if (shape == Shape::Text && misfit == "'x'") continue;
                faults.emplace_back(fmt::format("UPDATE {} SET {} = {}", table.name, column, misfit),
                                    std::string(table.name));
            }
        }
    }
    faults.emplace_back("DELETE FROM world_general", "world_general");
    faults.emplace_back("DELETE FROM player_settings", "player_settings");
    faults.emplace_back("DELETE FROM record_sections WHERE section = 'customVariables'", "record_sections");
    faults.emplace_back("DELETE FROM player_login WHERE name = 'Absent Owner'",
                        "player_login has no row for Absent Owner");

    for (const auto& [statement, named] : faults) {
        SCOPED_TRACE(statement);
        fs::remove_all(dataPath());
        installDataFolder(dataPath());
        prepare();
        if (!damage(statement)) continue;
        EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr(named)));
    }
}

using Stores = GameTest;

// What one store says of another: taken for new, each of these would hand out again an owner or the numbers of objects.
TEST_F(Stores, AStoreThatDisagreesWithTheOthersStopsTheStart) {
    struct Case {
        std::string what;
        std::function<void()> damage;
        std::string named;
    };
    const auto setWorld = [&](const std::function<void(Table&)>& change) {
        Value world = readJson("world/world.json");
        change(*world.table());
        writeJson("world/world.json", world);
    };
    const std::vector<Case> cases = {
        {"a world without its owner beside accounts",
         [&] { setWorld([](Table& world) { world.erase("customVariables"); }); }, "customVariables.drelkanServerOwner"},
        {"an owner that is no text",
         [&] { setWorld([](Table& world) { world.subtable("customVariables").set("drelkanServerOwner", 5); }); },
         "customVariables.drelkanServerOwner"},
        // Whoever registered that name next would own the server.
        {"the owner's account gone", [&] { removeFile("player/" + absentOwner + ".json"); },
         "player/Absent Owner.json: the account of the owner that world/world.json names is missing"},
        {"a move to the database that would copy an empty account",
         [&] {
             writeText("player/Mira.json", "{}");
             setSetting("databaseType", "sqlite3");
         },
         "player/Mira.json: it is empty"},
        {"files again after the move",
         [&] {
             setSetting("databaseType", "sqlite3");
             startServer();
             stopServer();
             setSetting("databaseType", "json");
         },
         "has moved to the database"},
    };
    setSetting("databasePath", "database.db");
    startServer();
    join("Alice");
    stopServer();
    const fs::path whole = fs::path(dataPath()).parent_path() / "whole";
    fs::copy(dataPath(), whole, fs::copy_options::recursive);
    const std::string settings = settingsText();

    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        each.damage();
        EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr(each.named)));
        // Of a copy that would fail, nothing is made.
        if (each.what.starts_with("a move")) {
            EXPECT_FALSE(hasFile("database.db"));
        }
        fs::remove_all(dataPath());
        fs::copy(whole, dataPath(), fs::copy_options::recursive);
        setSettingsText(settings);
    }
    startServer();
    logIn(client("Alice"));
    EXPECT_TRUE(game().players.findLoggedIn("Alice"));
}

using NewFolder = GameTest;

// The do-nothing answer of a host is no file, so the server makes its stores and finds them again.
TEST_F(NewFolder, AHostThatFindsNoFileStillGetsEveryStore) {
    host.setAnswer("GetCaseInsensitiveFilename", "");
    startServer();
    const Client alice = join("Alice");
    restartServer();
    logIn(alice);
    EXPECT_TRUE(game().players.findLoggedIn("Alice"));
    for (const char* file : {"world/world.json", "world/coreVariables.json", "recordstore/potion.json"}) {
        EXPECT_TRUE(hasFile(file)) << file;
    }
    EXPECT_FALSE(host.exitCode());
}

// Accounts alone, without cells, may be what an operator put in place: their world is new, names no owner yet, and
// starts again as one that has been set up.
TEST_F(NewFolder, ANewWorldBesideAccountsStartsAgain) {
    startServer();
    join("Alice");
    stopServer();
    fs::remove_all(dataPath("world"));
    fs::create_directory(dataPath("world"));
    startServer();
    restartServer();
    EXPECT_EQ(readJson("world/world.json")["customVariables"]["drelkanServerOwner"], Value(""));
    logIn(client("Alice"));
    EXPECT_TRUE(game().players.findLoggedIn("Alice"));
}

}  // namespace
}  // namespace drelkan
