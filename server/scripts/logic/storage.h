// The back end that keeps accounts and the world. Cells and record stores are always JSON files.
#pragma once

#include <memory>
#include <string>

#include "host/ids.h"

namespace drelkan {

class BasePlayer;
class BaseWorld;
struct Game;

class Storage {
public:
    virtual ~Storage() = default;

    // The object knows whether its account exists; it has not read it yet.
    virtual std::unique_ptr<BasePlayer> makePlayer(Pid pid, const std::string& playerName) = 0;
    // The world is part of `Game`, so it is made first and may only remember that.
    virtual std::unique_ptr<BaseWorld> makeWorld() = 0;
};

// The back end that the settings ask for.
std::unique_ptr<Storage> bindStorage(Game& game);

}  // namespace drelkan
