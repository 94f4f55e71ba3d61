// The back end that keeps accounts and the world. Cells and record stores are always JSON files.
#pragma once

#include <memory>
#include <string>

#include "host/ids.h"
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
    // Of every account that is stored.
    virtual Strings accountNames() = 0;
    // The world is part of `Game`, so it is made first and may only remember that.
    virtual std::unique_ptr<BaseWorld> makeWorld() = 0;

    // Nothing while the accounts and the world are JSON files.
    virtual Database* database() { return nullptr; }
};

// The back end that the settings ask for. It only remembers `game`. Throws when its database cannot be used.
std::unique_ptr<Storage> bindStorage(Core& core, Game& game, Backlog& backlog);

}  // namespace drelkan
