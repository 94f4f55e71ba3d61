// The back end that keeps accounts and the world. Cells and record stores are always JSON files.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/ids.h"
#include "lib/storeRead.h"
#include "lib/utils.h"

namespace drelkan {

class Backlog;
class BasePlayer;
class BaseWorld;
class Database;
struct Core;
struct Game;

class Storage {
public:
    virtual ~Storage() = default;

    // The object knows whether its account exists; it has not read it yet.
    virtual std::unique_ptr<BasePlayer> makePlayer(Pid pid, const std::string& playerName) = 0;
    // Of every account that is stored. Unreadable when the accounts cannot be listed, their folder included.
    virtual StoreRead<Strings> accountNames() = 0;
    // The world is part of `Game`, so it is made first and may only remember that.
    virtual std::unique_ptr<BaseWorld> makeWorld() = 0;

    // A folder of the data directory that this storage keeps its records in, and that is missing or a plain file. In
    // a data directory that holds a world, that is a folder taken away, not one that was never made.
    virtual std::optional<std::string> missingFolder() = 0;

    // Nothing while the accounts and the world are JSON files.
    virtual Database* database() { return nullptr; }
};

// The back end that the settings ask for. It only remembers `game`. Throws when its database cannot be used.
std::unique_ptr<Storage> bindStorage(Core& core, Game& game, Backlog& backlog);

}  // namespace drelkan
