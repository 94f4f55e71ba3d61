#include "logic/storage.h"

#include <filesystem>

#include "core/config.h"
#include "core/core.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "database/database.h"
#include "database/fileImport.h"
#include "lib/files.h"
#include "logic/game.h"
#include "player/json.h"
#include "player/sql.h"
#include "world/json.h"
#include "world/sql.h"

namespace drelkan {

namespace {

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
        const std::string& path = core.config.databasePath;
        sqlite.Connect(std::filesystem::path(path).is_absolute() ? path : core.jsonInterface.fullPath(path));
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
    Game& game;
    Backlog& backlog;
    Database sqlite;
};

}  // namespace

std::unique_ptr<Storage> bindStorage(Core& core, Game& game, Backlog& backlog) {
    const std::string& driver = core.config.databaseType;
    const std::optional<std::string> version = Database::LoadDriver(driver);
    if (!version) return std::make_unique<JsonStorage>(game);
    core.log.info("Using {} with {} driver", *version, driver);
    return std::make_unique<SqlStorage>(core, game, backlog);
}

}  // namespace drelkan
