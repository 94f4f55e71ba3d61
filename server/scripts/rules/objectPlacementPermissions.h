// Ordinary players may move and turn by hand only what a player has dropped.
#pragma once

#include <map>
#include <string>

#include "host/ids.h"
#include "lib/clock.h"

namespace drelkan {

struct Game;
struct ObjectPacket;

class ObjectPlacementPermissions {
public:
    explicit ObjectPlacementPermissions(Game& game) : game(game) {}

    // About the received object list. One protected object refuses all of it.
    bool IsAllowed(Pid pid, const std::string& cellDescription, const ObjectPacket& packet) const;
    // Has the client put the object back. Of a burst of refusals only the first is explained and logged.
    void Deny(Pid pid, const std::string& cellDescription);
    void Clear(Pid pid) { latestRefusals.erase(pid); }

private:
    Game& game;
    std::map<Pid, Timestamp> latestRefusals;
};

}  // namespace drelkan
