#include "logic/storage.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>

#include "core/config.h"
#include "core/core.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "database/database.h"
#include "database/fileImport.h"
#include "host/exitCode.h"
#include "lib/files.h"
#include "logic/game.h"
#include "logic/storeManifest.h"
#include "player/json.h"
#include "player/sql.h"
#include "world/json.h"
#include "world/sql.h"

namespace drelkan {

namespace {

[[noreturn]] void refuseDamagedFolder(Core& core, const std::string& damage) {
    throw UnusableData(fmt::format(
        "The data folder {} cannot be used: {}. It has been set up before, so this is damage, not a new store; mend or "
        "restore it. Nothing was written",
        core.jsonInterface.fullPath(""), damage));
}

class JsonStorage final : public Storage {
public:
    explicit JsonStorage(Game& game) : game(game) {}

    std::unique_ptr<BasePlayer> makePlayer(Pid pid, const std::string& playerName) override {
        return std::make_unique<JsonPlayer>(game, pid, playerName);
    }

    StoreRead<Strings> accountNames() override {
        const StoreRead<Strings> files = game.jsonInterface.list("player");
        // Without its folder the accounts are out of reach, not gone.
        if (!files.hasContent())
            return StoreRead<Strings>::unreadable(files.isAbsent() ? ENOENT : files.failure().error);
        Strings names;
        for (const std::string& file : *files) {
            if (file.ends_with(".json")) names.push_back(file.substr(0, file.size() - 5));
        }
        return StoreRead<Strings>::content(std::move(names));
    }

    std::unique_ptr<BaseWorld> makeWorld() override { return std::make_unique<JsonWorld>(game); }

    std::optional<std::string> missingFolder() override {
        for (const char* folder : {"player", "cell"}) {
            if (!game.jsonInterface.isFolder(folder)) return folder;
        }
        return std::nullopt;
    }

private:
    Game& game;
};

class SqlStorage final : public Storage {
public:
    SqlStorage(Core& core, Game& game, Backlog& backlog) : game(game), backlog(backlog), sqlite(core) {
        const std::string& setting = core.config.databasePath;
        const std::string path =
            std::filesystem::path(setting).is_absolute() ? setting : core.jsonInterface.fullPath(setting);
        // A database is new only when its file is. One that is there and holds no table at all, such as an emptied
        // file, lost what it held: taken for new, it would hand ownership to the next account. Opening writes the
        // header, so an empty file is told before.
        const auto refuseAsDamaged = [&] {
            throw UnusableData(fmt::format(
                "The database {} cannot be used: it holds no tables, so it is damaged, not new. Restore it from a "
                "backup; it stays as it is",
                path));
        };
        std::error_code unknown;
        const bool existed = std::filesystem::exists(path, unknown) || unknown;
        if (existed && std::filesystem::file_size(path, unknown) == 0 && !unknown) refuseAsDamaged();
        connect(path);
        if (existed && !holdsAnyTable()) refuseAsDamaged();
        if (const std::optional<std::string> damage = existed ? findDamagedTable(sqlite) : std::nullopt) {
            throw UnusableData(fmt::format(
                "The database {} cannot be used: {}. It is damaged, not new; restore it from a backup. Nothing was "
                "written",
                path, *damage));
        }
        // The files beside a database are checked once the database is known to be whole, and before anything is
        // written. One without a row is new only where the files say so, as for a database that is not there: beside
        // cells and no world to copy, its counter would start again under the objects that they hold.
        if (const std::optional<std::string> damage =
                existed ? findDamagedFile(core, true, !isSetUp(sqlite)) : std::nullopt) {
            refuseDamagedFolder(core, *damage);
        }
        sqlite.Execute("PRAGMA foreign_keys = ON;");
        sqlite.CreatePlayerTables();
        sqlite.CreateWorldTables();
        importJsonFiles(core, sqlite);
    }

    std::unique_ptr<BasePlayer> makePlayer(Pid pid, const std::string& playerName) override {
        return std::make_unique<SqlPlayer>(game, sqlite, backlog, pid, playerName);
    }

    StoreRead<Strings> accountNames() override {
        const std::optional<std::vector<Database::Row>> rows = sqlite.Execute("SELECT name FROM player_login");
        if (!rows) return StoreRead<Strings>::unreadable(ReadFailure{EIO, "the database cannot be read"});
        Strings names;
        for (const Database::Row& row : *rows) {
            if (const std::string* name = row["name"].text()) names.push_back(*name);
        }
        return StoreRead<Strings>::content(std::move(names));
    }

    std::unique_ptr<BaseWorld> makeWorld() override { return std::make_unique<SqlWorld>(game, sqlite, backlog); }

    // The cells are files under either storage.
    std::optional<std::string> missingFolder() override {
        if (!game.jsonInterface.isFolder("cell")) return "cell";
        return std::nullopt;
    }
    Database* database() override { return &sqlite; }

private:
    // A database that cannot be opened is no new one either.
    void connect(const std::string& path) {
        try {
            sqlite.Connect(path);
        } catch (const UnusableData&) {
            throw;
        } catch (const std::runtime_error& error) {
            throw UnusableData(error.what());
        }
    }

    bool holdsAnyTable() {
        const std::optional<std::vector<Database::Row>> tables =
            sqlite.Execute("SELECT name FROM sqlite_master WHERE type = 'table' LIMIT 1");
        // A schema that cannot be read is no proof of a new database either.
        return !tables || !tables->empty();
    }

    Game& game;
    Backlog& backlog;
    Database sqlite;
};

}  // namespace

std::unique_ptr<Storage> bindStorage(Core& core, Game& game, Backlog& backlog) {
    const std::string& driver = core.config.databaseType;
    // A word that was meant for the database and read as the files would bring back the counter of the day of the move.
    if (driver != "json" && driver != "sqlite3") {
        throw UnusableData(fmt::format("The setting databaseType = \"{}\" must be \"json\" or \"sqlite3\"", driver));
    }
    const std::optional<std::string> version = Database::LoadDriver(driver);
    const std::string& setting = core.config.databasePath;
    const std::string databasePath =
        std::filesystem::path(setting).is_absolute() ? setting : core.jsonInterface.fullPath(setting);
    std::error_code unknown;
    const bool hasDatabase = !setting.empty() && (std::filesystem::exists(databasePath, unknown) || unknown);
    // Before any store is read or written, so that a damaged one leaves every other store as it was too. The files
    // beside a database that is there are checked after it.
    const std::optional<std::string> damage =
        version && hasDatabase ? std::nullopt : findDamagedFile(core, version.has_value(), !hasDatabase);
    if (damage) refuseDamagedFolder(core, *damage);
    // The files stay behind after a move to the database, with the counter of that day.
    if (!version && !setting.empty() && std::filesystem::is_regular_file(databasePath, unknown)) {
        throw UnusableData(fmt::format(
            "The data folder has moved to the database {}, whose accounts and counter are newer than the files: set "
            "databaseType = \"sqlite3\". Nothing was written",
            databasePath));
    }
    if (!version) return std::make_unique<JsonStorage>(game);
    core.log.info("Using {} with {} driver", *version, driver);
    return std::make_unique<SqlStorage>(core, game, backlog);
}

}  // namespace drelkan
