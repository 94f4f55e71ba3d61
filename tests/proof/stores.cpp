// The operator's hand on the stores between two starts, and a host that is killed right after an event. A start on a
// damaged store stops and writes nothing, and once the store is put back nothing has changed; a start from the folder
// that a killed process left holds every change that the crowd was told had been accepted. Judged by what the files
// and the database hold, read here, and by what the clients were sent.
#include <fmt/format.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cell/base.h"
#include "core/config.h"
#include "host/exitCode.h"
#include "lib/fileHelper.h"
#include "lib/json.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "player/base.h"
#include "serverCore.h"
#include "simulation.h"

namespace drelkan::simulation {
namespace {

namespace fs = std::filesystem;

constexpr const char* database = "database.db";

// Every file of the data folder by its path inside it, and every folder, as nothing. The database's shared memory
// belongs to the process that has it open, not to the folder.
using Snapshot = std::map<std::string, std::optional<std::string>>;

std::string wholeFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeWhole(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
}

Snapshot snapshotOf(const fs::path& root) {
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (name.ends_with("-shm")) continue;
        snapshot[name] = entry.is_directory() ? std::nullopt : std::optional(wholeFile(entry.path()));
    }
    return snapshot;
}

// As the operator puts back a copy of the whole folder.
void restore(const fs::path& root, const Snapshot& snapshot) {
    Strings strays;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (!snapshot.contains(name)) strays.push_back(name);
    }
    for (const std::string& name : strays) fs::remove_all(root / name);
    for (const auto& [name, bytes] : snapshot) {
        if (!bytes) {
            fs::create_directories(root / name);
        } else if (!fs::is_regular_file(root / name) || wholeFile(root / name) != *bytes) {
            writeWhole(root / name, *bytes);
        }
    }
}

// What the second holds that the first does not, each change named.
std::optional<std::string> changesOf(const Snapshot& before, const Snapshot& after) {
    Strings changes;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end()) changes.push_back(fmt::format("made {}", name));
        if (was != before.end() && was->second != bytes) changes.push_back(fmt::format("wrote {}", name));
    }
    for (const auto& [name, bytes] : before) {
        if (!after.contains(name)) changes.push_back(fmt::format("removed {}", name));
    }
    return changes.empty() ? std::nullopt : std::optional(join(changes, ", "));
}

std::string compact(const Value& value) {
    JsonWriter writer(JsonLayout::Compact);
    writer.value(value);
    return writer.finish();
}

// The database, as an operator's own tool opens it.
class DatabaseFile {
public:
    explicit DatabaseFile(const fs::path& path) {
        if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            throw std::runtime_error(fmt::format("the database {} cannot be opened", path.string()));
        }
        execute("PRAGMA foreign_keys = OFF");
    }
    DatabaseFile(const DatabaseFile&) = delete;
    ~DatabaseFile() { sqlite3_close(handle); }

    // Throws when the database refuses it: an operator's tool that fails has damaged nothing.
    void execute(const std::string& statement) {
        if (sqlite3_exec(handle, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return;
        throw std::runtime_error(fmt::format("the database refused \"{}\": {}", statement, sqlite3_errmsg(handle)));
    }

    // The rows, each as its columns' texts; a null is "".
    std::vector<Strings> rows(const std::string& query) {
        std::vector<Strings> found;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return found;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Strings& row = found.emplace_back();
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const unsigned char* text = sqlite3_column_text(statement, column);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(statement);
        return found;
    }

private:
    sqlite3* handle = nullptr;
};

// The operator at work on the folder of a stopped server.
struct Operator {
    fs::path root;
    Words& words;

    bool has(std::string_view file) const { return fs::exists(root / file); }
    Value json(std::string_view file) const { return parseJson(wholeFile(root / file)); }
    void write(std::string_view file, std::string_view text) const { writeWhole(root / file, text); }
    void remove(std::string_view file) const { fs::remove_all(root / file); }
    bool hasDatabase() const { return has(database); }

    // The JSON files of a folder, with the folder.
    Strings filesIn(std::string_view folder) const {
        Strings found;
        if (!fs::is_directory(root / folder)) return found;
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.ends_with(".json")) found.push_back(fmt::format("{}/{}", folder, name));
        }
        std::ranges::sort(found);
        return found;
    }
    std::optional<std::string> anyIn(std::string_view folder) const {
        const Strings found = filesIn(folder);
        return found.empty() ? std::nullopt : std::optional(words.pick(found));
    }

    // Changes one member of a JSON file: removes it when `to` is nil.
    bool edit(std::string_view file, std::string_view path, const Value& to) const {
        if (!has(file)) return false;
        Value document = json(file);
        Value* holder = &document;
        const Strings steps = splitFields(path, '.');
        for (std::size_t step = 0; step + 1 < steps.size(); ++step) {
            if (!holder->table() || !holder->table()->find(steps[step])) return false;
            holder = holder->table()->find(steps[step]);
        }
        if (!holder->table()) return false;
        to.isNil() ? holder->table()->erase(steps.back()) : holder->table()->set(steps.back(), to);
        write(file, compact(document));
        return true;
    }
    // One of the texts that a store never is: nothing at all, an empty object, an empty list.
    bool blank(std::string_view file, std::size_t way) const {
        if (!has(file)) return false;
        write(file, std::array{"", "{}", "[]"}.at(way));
        return true;
    }

    std::optional<std::string> owner() const {
        if (hasDatabase()) {
            DatabaseFile opened(root / database);
            const auto found =
                opened.rows("SELECT json FROM record_sections WHERE owner = 0 AND section = 'customVariables'");
            if (found.empty()) return std::nullopt;
            const Value name = parseJson(found.front().front())["drelkanServerOwner"];
            return name.text() ? std::optional(*name.text()) : std::nullopt;
        }
        if (!has("world/world.json")) return std::nullopt;
        const Value name = json("world/world.json")["customVariables"]["drelkanServerOwner"];
        return name.text() ? std::optional(*name.text()) : std::nullopt;
    }

    bool execute(const std::string& statement) const {
        if (!hasDatabase()) return false;
        DatabaseFile opened(root / database);
        opened.execute(statement);
        return true;
    }
    std::optional<std::string> anyAccountRow() const {
        if (!hasDatabase()) return std::nullopt;
        DatabaseFile opened(root / database);
        const auto found = opened.rows("SELECT dbPid FROM player_login");
        return found.empty() ? std::nullopt : std::optional(words.pick(found).front());
    }
};

// Where a damage lies: in files that the start reads (those of the accounts and the world only while there is no
// database), in the database, or in files that either storage keeps.
enum class Lies { InFiles, InDatabase, Anywhere };

struct Damage {
    std::string_view store;
    Lies lies;
    // What each way does to the store.
    std::vector<std::string_view> ways;
    // Does it the way of that place; false when the folder holds no such store.
    bool (*deal)(const Operator& hand, std::size_t way);
};

const std::vector<Damage>& damages() {
    static const std::vector<Damage> all = {
        // Taken away, as a host leaves it that makes the folders of a new data folder.
        {"world/",
         Lies::InFiles,
         {"emptied"},
         [](const Operator& hand, std::size_t) {
             if (!hand.has("world/world.json")) return false;
             hand.remove("world");
             fs::create_directory(hand.root / "world");
             return true;
         }},
        {"world/world.json",
         Lies::InFiles,
         {"gone", "emptied", "{}", "[]", "without customVariables", "without its owner",
          "with an owner that is no text"},
         [](const Operator& hand, std::size_t way) {
             constexpr const char* file = "world/world.json";
             if (hand.filesIn("player").empty()) return false;
             if (way == 0 && hand.has(file)) hand.remove(file);
             if (way == 0) return true;
             if (way <= 3) return hand.blank(file, way - 1);
             if (way == 4) return hand.edit(file, "customVariables", {});
             return hand.edit(file, "customVariables.drelkanServerOwner", way == 5 ? Value() : Value(5));
         }},
        {"world/coreVariables.json",
         Lies::InFiles,
         {"{}", "without currentMpNum", "with a currentMpNum of 1.5", "with a currentMpNum of -3",
          "with a currentMpNum that is no number"},
         [](const Operator& hand, std::size_t way) {
             constexpr const char* file = "world/coreVariables.json";
             if (way == 0) return hand.blank(file, 1);
             const Value to[] = {Value(), 1.5, -3, "x"};
             return hand.edit(file, "currentMpNum", to[way - 1]);
         }},
        {"an account",
         Lies::InFiles,
         {"emptied", "{}", "[]", "without login", "without login.name", "without settings", "without its rank",
          "with a rank that is no number"},
         [](const Operator& hand, std::size_t way) {
             const std::optional<std::string> file = hand.anyIn("player");
             if (!file) return false;
             if (way <= 2) return hand.blank(*file, way);
             if (way == 3) return hand.edit(*file, "login", {});
             if (way == 4) return hand.edit(*file, "login.name", {});
             if (way == 5) return hand.edit(*file, "settings", {});
             // An older account holds its rank as `admin`.
             hand.edit(*file, "settings.admin", {});
             return hand.edit(*file, "settings.staffRank", way == 6 ? Value() : Value("x"));
         }},
        {"the owner's account",
         Lies::InFiles,
         {"gone"},
         [](const Operator& hand, std::size_t) {
             const std::optional<std::string> owner = hand.owner();
             if (!owner || owner->empty()) return false;
             for (const std::string& file : hand.filesIn("player")) {
                 if (toLower(file) == toLower(fmt::format("player/{}.json", fileHelper::fixFilename(*owner)))) {
                     hand.remove(file);
                     return true;
                 }
             }
             return false;
         }},
        {"a record store",
         Lies::Anywhere,
         {"gone", "emptied", "{}", "[]", "without general", "without its counter", "with a counter of 1.5",
          "with a counter of -3", "without generatedRecords"},
         [](const Operator& hand, std::size_t way) {
             const std::optional<std::string> file = hand.anyIn("recordstore");
             if (!file) return false;
             if (way == 0) hand.remove(*file);
             if (way == 0) return true;
             if (way <= 3) return hand.blank(*file, way - 1);
             if (way == 4) return hand.edit(*file, "general", {});
             if (way == 8) return hand.edit(*file, "generatedRecords", {});
             const Value to[] = {Value(), 1.5, -3};
             return hand.edit(*file, "general.currentGeneratedNum", to[way - 5]);
         }},
        {"a cell",
         Lies::Anywhere,
         {"emptied", "{}", "[]", "without objectData", "without packets", "with an entry that is no object"},
         [](const Operator& hand, std::size_t way) {
             const std::optional<std::string> file = hand.anyIn("cell");
             if (!file) return false;
             if (way <= 2) return hand.blank(*file, way);
             if (way == 3) return hand.edit(*file, "objectData", {});
             if (way == 4) return hand.edit(*file, "packets", {});
             return hand.edit(*file, "entry", 5);
         }},
        {"banlist.json",
         Lies::Anywhere,
         {"emptied", "{}", "without playerNames", "with ipAddresses that are no list"},
         [](const Operator& hand, std::size_t way) {
             if (way <= 1) return hand.blank("banlist.json", way);
             return way == 2 ? hand.edit("banlist.json", "playerNames", {})
                             : hand.edit("banlist.json", "ipAddresses", 5);
         }},
        {"custom/groupHelper.json",
         Lies::Anywhere,
         {"{}", "with groups that are no object", "with a nextId of -3"},
         [](const Operator& hand, std::size_t way) {
             constexpr const char* file = "custom/groupHelper.json";
             if (way == 0) return hand.blank(file, 1);
             return way == 1 ? hand.edit(file, "groups", 5) : hand.edit(file, "nextId", -3);
         }},
        {"custom/quests/index.json",
         Lies::Anywhere,
         {"{}", "without quests"},
         [](const Operator& hand, std::size_t way) {
             constexpr const char* file = "custom/quests/index.json";
             return way == 0 ? hand.blank(file, 1) : hand.edit(file, "quests", {});
         }},
        {"a table",
         Lies::InDatabase,
         {"player_login dropped", "player_settings dropped", "world_general dropped", "record_sections dropped"},
         [](const Operator& hand, std::size_t way) {
             const char* tables[] = {"player_login", "player_settings", "world_general", "record_sections"};
             return hand.execute(fmt::format("DROP TABLE {}", tables[way]));
         }},
        {"an account's rank",
         Lies::InDatabase,
         {"its row gone", "null", "no number"},
         [](const Operator& hand, std::size_t way) {
             const std::optional<std::string> account = hand.anyAccountRow();
             if (!account) return false;
             return hand.execute(way == 0 ? fmt::format("DELETE FROM player_settings WHERE dbPid = {}", *account)
                                          : fmt::format("UPDATE player_settings SET staffRank = {} WHERE dbPid = {}",
                                                        way == 1 ? "NULL" : "'x'", *account));
         }},
        {"world_general",
         Lies::InDatabase,
         {"its row gone", "a currentMpNum of null", "a currentMpNum of 1.5", "a currentMpNum of -3"},
         [](const Operator& hand, std::size_t way) {
             if (way == 0) return hand.execute("DELETE FROM world_general");
             return hand.execute(
                 fmt::format("UPDATE world_general SET currentMpNum = {}", std::array{"NULL", "1.5", "-3"}[way - 1]));
         }},
        {"the owner's login",
         Lies::InDatabase,
         {"its row gone"},
         [](const Operator& hand, std::size_t) {
             const std::optional<std::string> owner = hand.owner();
             if (!owner || owner->empty()) return false;
             return hand.execute(fmt::format("DELETE FROM player_login WHERE name = '{}' COLLATE NOCASE",
                                             replaceAll(*owner, "'", "''")));
         }},
        {"the world's owner",
         Lies::InDatabase,
         {"its section gone", "without its owner", "with an owner that is no text"},
         [](const Operator& hand, std::size_t way) {
             constexpr const char* section = "WHERE owner = 0 AND section = 'customVariables'";
             if (way == 0) return hand.execute(fmt::format("DELETE FROM record_sections {}", section));
             return hand.execute(fmt::format(
                 "UPDATE record_sections SET json = {} {}",
                 way == 1 ? "json_remove(json, '$.drelkanServerOwner')" : "json_set(json, '$.drelkanServerOwner', 5)",
                 section));
         }},
        {"database.db",
         Lies::InDatabase,
         {"emptied", "cut short"},
         [](const Operator& hand, std::size_t way) {
             if (!hand.hasDatabase()) return false;
             const std::string whole = wholeFile(hand.root / database);
             hand.write(database, way == 0 ? "" : whole.substr(0, whole.size() / 2));
             return true;
         }},
        // A folder without its world and its database is no new one: its accounts and its cells are there.
        {"database.db and world/",
         Lies::InDatabase,
         {"taken away, and world/ emptied"},
         [](const Operator& hand, std::size_t) {
             if (!hand.hasDatabase()) return false;
             for (const char* file : {database, "database.db-wal", "world"}) hand.remove(file);
             fs::create_directory(hand.root / "world");
             return true;
         }},
    };
    return all;
}

// By the key of its file, which holds no letter case and nothing that no file name can hold.
std::string cellFileKey(std::string_view description) {
    return fileHelper::fileKey(fileHelper::fixFilename(description) + ".json");
}

}  // namespace

Simulation::StoredHoldings Simulation::storedHoldings() {
    const Operator hand{sandbox.dataPath(), words};
    StoredHoldings held{.owner = hand.owner().value_or("")};
    const auto number = [](const Value& value) { return saturate<std::int64_t>(value.toNumber().value_or(-1)); };
    if (hand.hasDatabase()) {
        DatabaseFile opened(hand.root / database);
        for (const Strings& row :
             opened.rows("SELECT name, staffRank FROM player_login LEFT JOIN player_settings USING (dbPid)")) {
            // By the name of its file, so that a folder that has just moved to the database compares with its files.
            held.ranks[toLower(fileHelper::fixFilename(row[0]))] = row[1];
        }
        const auto counter = opened.rows("SELECT currentMpNum FROM world_general");
        held.counter = counter.empty() ? -1 : parseInteger(counter.front().front()).value_or(-1);
    } else {
        for (const std::string& file : hand.filesIn("player")) {
            const Value account = hand.json(file);
            const Value& rank = account["settings"]["staffRank"];
            const std::string name = file.substr(7, file.size() - 12);
            held.ranks[toLower(name)] = (rank.isNil() ? account["settings"]["admin"] : rank).toString();
        }
        if (hand.has("world/coreVariables.json"))
            held.counter = number(hand.json("world/coreVariables.json")["currentMpNum"]);
    }
    for (const std::string& file : hand.filesIn("recordstore")) {
        held.recordCounters[file] = number(hand.json(file)["general"]["currentGeneratedNum"]);
    }
    return held;
}

// Between two starts, a few stores in turn, each in every way: the start on each stops over the data and writes
// nothing, and once the store is put back the next start goes on. At the last stop, a folder of files is moved to the
// database, as an operator would, so that a seed tries the stores of both storages.
void Simulation::damageStores() {
    const fs::path root = sandbox.dataPath();
    if (damageOrder.empty()) {
        for (std::size_t kind = 0; kind < damages().size(); ++kind) damageOrder.push_back(kind);
        for (std::size_t place = damageOrder.size(); place > 1; --place) {
            std::swap(damageOrder[place - 1], damageOrder[words.below(static_cast<int>(place))]);
        }
    }
    const Snapshot whole = snapshotOf(root);
    const auto tryKind = [&](const Damage& damage) {
        const Operator hand{root, words};
        const bool isInDatabase = hand.hasDatabase();
        if (damage.lies == Lies::InFiles ? isInDatabase : damage.lies == Lies::InDatabase && !isInDatabase) return;
        for (std::size_t way = 0; way < damage.ways.size(); ++way) {
            const std::string what = fmt::format("{} {}", damage.store, damage.ways[way]);
            if (!damage.deal(hand, way)) continue;
            ++tally.damages;
            const Snapshot damaged = snapshotOf(root);
            std::optional<std::string> refusal;
            try {
                refusal = tryStart();
            } catch (const std::exception& error) {
                throw std::runtime_error(fmt::format("a start on {} failed: {}", what, error.what()));
            }
            if (!refusal) throw std::runtime_error(fmt::format("a start on {} went on", what));
            if (const auto change = changesOf(damaged, snapshotOf(root))) {
                throw std::runtime_error(fmt::format("a start on {} stopped, but {}", what, *change));
            }
            restore(root, whole);
        }
    };
    const std::size_t kinds = 3 + words.below(3);
    for (std::size_t count = 0; count < kinds || (isEnding && count < damageOrder.size()); ++count) {
        tryKind(damages()[damageOrder[nextDamage++ % damageOrder.size()]]);
    }
    if (const auto change = changesOf(whole, snapshotOf(root))) {
        throw std::runtime_error(fmt::format("the stores were not put back as they were: {}", *change));
    }
    if (isEnding && !Operator{root, words}.hasDatabase()) {
        sandbox.setSetting("databaseType", "sqlite3");
        if (tryStart(true)) throw std::runtime_error("the move to the database stopped over the data");
        const Snapshot moved = snapshotOf(root);
        for (const Damage& damage : damages()) {
            if (damage.lies == Lies::InDatabase) tryKind(damage);
        }
        restore(root, moved);
    }
    // Checked once the next start has gone on.
    heldBeforeDamage = storedHoldings();
}

void Simulation::checkHoldings() {
    if (!heldBeforeDamage) return;
    const StoredHoldings before = *std::exchange(heldBeforeDamage, std::nullopt);
    const StoredHoldings after = storedHoldings();
    const auto breach = [](std::string_view what) {
        throw std::runtime_error(fmt::format("once the damaged stores were put back, {} changed", what));
    };
    for (const auto& [name, rank] : before.ranks) {
        const auto now = after.ranks.find(name);
        if (now == after.ranks.end()) breach(name + ", which is gone,");
        if (now->second != rank) breach(fmt::format("the rank of {}, from {} to {},", name, rank, now->second));
    }
    for (const auto& [name, rank] : after.ranks) {
        if (!before.ranks.contains(name)) breach(name + ", which is new,");
    }
    if (after.owner != before.owner) breach("the owner");
    if (after.counter < before.counter) breach("the object counter");
    for (const auto& [file, counter] : before.recordCounters) {
        const auto now = after.recordCounters.find(file);
        if (now == after.recordCounters.end() || now->second < counter) breach("the counter of " + file);
    }
}

// A server that starts on the folder as it stands and is ended at once; what it said when it stopped over the data,
// or nothing when it went on. With `isKept` it ends in order, as one that went on for good.
std::optional<std::string> Simulation::tryStart(bool isKept) {
    sandbox.host.setObserver(nullptr);
    sandbox.host.reset();
    std::optional<std::string> refusal;
    try {
        const auto trial =
            std::make_unique<Server>(sandbox.host.vantor(), Environment{.clock = clock,
                                                                        .chance = dice,
                                                                        .files = sandbox.files,
                                                                        .settingsFolder = sandbox.settingsFolder(),
                                                                        .modules = sandbox.modules});
        sandbox.host.start([&](std::string_view name, std::span<const Value> args) { return trial->call(name, args); });
        if (sandbox.host.exitCode() == exitCode::unusableData) refusal = "it stopped over the data";
        if (isKept && !refusal) sandbox.host.stop();
    } catch (const UnusableData& error) {
        refusal = error.what();
    }
    sandbox.host.reset();
    sandbox.host.setObserver(this);
    return refusal;
}

// The end of the process right after an event: what it had not written is lost. Whatever the end of its objects
// writes, a killed process never would, so the folder is put back as the event left it.
void Simulation::kill() {
    ++tally.kills;
    // Beside the events of a trace, which tell the restarts.
    static const bool isTraced = std::getenv("DRELKAN_TRACE") != nullptr;
    if (isTraced) fmt::print(stderr, "{} the host is killed\n", tally.events);
    const fs::path root = sandbox.dataPath();
    const Snapshot left = snapshotOf(root);
    server.reset();
    sandbox.host.reset();
    restore(root, left);
    checkToldObjects();
    // A kill puts off none of the operator's restarts.
    const std::int64_t restartDue = nextRestart;
    start();
    nextRestart = restartDue;
    checkDepartures();
}

bool Simulation::isKillDue() {
    // Most often right after a pickup, which a cell that stays loaded writes at no other time.
    constexpr int odds[] = {800, 12, 4};
    return words.oneIn(odds[std::exchange(changeTold, 0)]);
}

// The object list that the server builds, and what its relays tell the clients of each object in it.
void Simulation::bookTold(const HostCall& call) {
    if (call.name == "ClearObjectList") {
        toldEntries.clear();
        toldEntry = {};
    } else if (call.name == "SetObjectListCell" && !call.args.empty()) {
        toldCell = call.args[0].toString();
    } else if (call.name == "SetObjectRefNum" && !call.args.empty()) {
        toldEntry.first.refNum = saturate<std::int64_t>(call.args[0].toNumber().value_or(0));
    } else if (call.name == "SetObjectMpNum" && !call.args.empty()) {
        toldEntry.first.mpNum = saturate<std::int64_t>(call.args[0].toNumber().value_or(0));
    } else if (call.name == "SetObjectRefId" && !call.args.empty()) {
        toldEntry.second = toLower(call.args[0].toString());
    } else if (call.name == "AddObject") {
        toldEntries.push_back(std::exchange(toldEntry, {}));
    } else if (call.name == "SendObjectPlace" || call.name == "SendObjectDelete" || call.name == "SendObjectSpawn") {
        // What answers a client's own place or delete; the server's other sends of objects, such as a quest item
        // taken for one character alone, are no word about the cell's file.
        const std::string event = lastEvents.empty() ? "" : lastEvents.back().name;
        const bool isAnswer = call.name == "SendObjectPlace"    ? event == "OnObjectPlace"
                              : call.name == "SendObjectDelete" ? event == "OnObjectDelete"
                                                                : false;
        for (const auto& [uniqueIndex, refId] : toldEntries) {
            const std::pair place{cellFileKey(toldCell), uniqueIndex};
            // Each character takes the quest item for itself, and a creature goes where it likes.
            if (!isAnswer || refId == questItem) {
                toldObjects.erase(place);
                continue;
            }
            toldObjects[place] = {call.name == "SendObjectPlace" ? std::optional(refId) : std::nullopt, tally.events};
        }
        if (isAnswer && !toldEntries.empty() && !invariants.isDiskFailing) {
            changeTold = std::max(changeTold, call.name == "SendObjectDelete" ? 2 : 1);
        }
    }
}

// Only a cell that stays loaded keeps what it was told: one that nobody holds may be reset, or restored from its
// backup, and is written when it is let go.
void Simulation::forgetUnloadedCells() {
    if (toldObjects.empty() || !server) return;
    std::set<std::string> loaded;
    for (const BaseCell* each : game().loadedCells.all()) loaded.insert(cellFileKey(each->description));
    std::erase_if(toldObjects, [&](const auto& entry) { return !loaded.contains(entry.first.first); });
}

// Every object that the clients were last told is there, or gone, is so in its cell's file.
void Simulation::checkToldObjects() {
    const Operator hand{sandbox.dataPath(), words};
    std::map<std::string, Value> cells;
    for (const std::string& file : hand.filesIn("cell")) {
        const std::string name = fileHelper::fileKey(file.substr(5));
        try {
            cells.emplace(name, hand.json(file));
        } catch (const JsonError&) {
            // Read by the start that follows.
        }
    }
    for (const auto& [place, entry] : std::exchange(toldObjects, {})) {
        const std::optional<std::string>& told = entry.refId;
        const auto& [cell, uniqueIndex] = place;
        const auto file = cells.find(cell);
        const Value* object = file == cells.end() ? nullptr : &file->second["objectData"][uniqueIndex.text()];
        bool isDeleted = false;
        if (const Table* deleted = file == cells.end() ? nullptr : file->second["packets"]["delete"].table()) {
            for (const auto& [position, index] : *deleted)
                isDeleted = isDeleted || index.toString() == uniqueIndex.text();
        }
        const bool isThere = object && !object->isNil() && !isDeleted;
        if (!told && isThere) {
            throw std::runtime_error(fmt::format(
                "the clients were told after event {} that {} in \"{}\" was gone, but its file still holds it",
                entry.event, uniqueIndex, cell));
        }
        if (told && (!isThere || toLower((*object)["refId"].toString()) != *told)) {
            throw std::runtime_error(
                fmt::format("the clients were told after event {} that {} \"{}\" lay in \"{}\", but "
                            "its file {}",
                            entry.event, uniqueIndex, *told, cell, isThere ? "holds another" : "does not hold it"));
        }
    }
}

// An actor that goes to another cell takes its object along, and staff may clear or restore a cell that is loaded,
// which a client learns when it loads the cell again. A login ends with a save: the account's file holds the time at
// which its player left.
void Simulation::bookEvent(const HostEvent& event) {
    const bool isCommand =
        event.name == "OnPlayerSendMessage" && event.args.size() > 1 && event.args[1].toString().starts_with("/");
    if (isCommand || event.name == "OnGUIAction") toldObjects.clear();
    if (event.name == "OnActorCellChange") {
        for (int index = 0; index < wholeAnswer(event, "GetActorListSize"); ++index) {
            const UniqueIndex actor{wholeAnswer(event, "GetActorRefNum", {index}),
                                    wholeAnswer(event, "GetActorMpNum", {index})};
            std::erase_if(toldObjects, [&](const auto& entry) { return entry.first.second == actor; });
        }
    }
    if (event.name != "OnPlayerDisconnect" || !event.pid() || !server) return;
    const BasePlayer* leaver = game().players.find(*event.pid());
    if (!leaver || !leaver->IsLoggedIn() || !leaver->HasAccount()) return;
    const std::string name = toLower(leaver->accountName);
    // Only a departure that the crowd makes itself is judged, not one that follows a kick; and what a failing disk
    // lets through is its own affair.
    const bool isCrowds = crowdEvent && crowdEvent->name == event.name && crowdEvent->pid() == event.pid();
    if (!isCrowds || invariants.isDiskFailing) {
        departures.erase(name);
    } else {
        departures[name] = {leaver->data.login.passwordSalt, game().clock.now()};
    }
}

void Simulation::excuseDeparture(Pid pid) {
    if (!server) return;
    if (const BasePlayer* player = game().players.find(pid)) departures.erase(toLower(player->accountName));
}

void Simulation::checkDepartures() {
    for (const auto& [name, departure] : departures) {
        const auto& [salt, time] = departure;
        const auto account = game().storage.makePlayer(offlinePid, name);
        // A profile that was deleted since has nothing to hold.
        if (!account->HasAccount()) continue;
        if (!account->LoadFromDrive()) throw std::runtime_error(fmt::format("the account {} does not load", name));
        if (account->data.login.passwordSalt != salt) continue;
        const Timestamp stored = account->data.timestamps.lastDisconnect;
        if (stored != time) {
            throw std::runtime_error(
                fmt::format("{} left at {}, but the account holds {} as its last departure", name, time, stored));
        }
    }
}

}  // namespace drelkan::simulation
