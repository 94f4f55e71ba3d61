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

    Strings accountNames() override {
        Strings names;
        if (!game.jsonInterface.exists("player")) return names;
        for (std::string& file : game.files.list(game.jsonInterface.fullPath("player")).value_or(Strings())) {
            if (file.ends_with(".json")) names.push_back(file.substr(0, file.size() - 5));
        }
        return names;
    }

    std::unique_ptr<BaseWorld> makeWorld() override { return std::make_unique<JsonWorld>(game); }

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

    Strings accountNames() override {
        Strings names;
        for (const Database::Row& row :
             sqlite.Execute("SELECT name FROM player_login").value_or(std::vector<Database::Row>())) {
            if (const std::string* name = row["name"].text()) names.push_back(*name);
        }
        return names;
    }

    std::unique_ptr<BaseWorld> makeWorld() override { return std::make_unique<SqlWorld>(game, sqlite, backlog); }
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
