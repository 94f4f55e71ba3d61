// Knows who is in a fight, so that the commands that free a stuck character are no way out of one.
#pragma once

#include <unordered_map>

#include "host/ids.h"

namespace drelkan {

struct ActorPacket;
struct Game;

class FixCombatGuard {
public:
    explicit FixCombatGuard(Game& game);
    FixCombatGuard(const FixCombatGuard&) = delete;

    void observeAI(const ActorPacket& packet);
    void actorDied(UniqueIndex uniqueIndex);
    // The player has dealt or taken a blow.
    void hit(Pid pid);
    // True for a player who is absent, down, fresh from a blow or under attack.
    bool blocked(Pid pid);

private:
    struct Attack {
        Pid target;
        double expiry;
    };

    void forget(Pid pid);

    Game& game;
    // By the attacking actor.
    std::unordered_map<UniqueIndex, Attack> attacks;
    std::unordered_map<Pid, double> hitExpiries;
};

}  // namespace drelkan
