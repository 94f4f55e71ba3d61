// Keeps each player's stored position current at a bounded rate of writes, and puts a character that its client lets
// fall just after the login back where it was saved.
#pragma once

#include <string_view>

#include "host/ids.h"

namespace drelkan {

struct Game;

class PositionSafetyHelper {
public:
    explicit PositionSafetyHelper(Game& game);

    // True when the record took the position that the host holds.
    bool CacheCurrentPosition(Pid pid);
    // True for a logged-in player. The host's position is worthless during a disconnection, so the cached one stands.
    bool FlushCachedPosition(Pid pid) const;
    // True when the guard was armed.
    bool StartLoginGuard(Pid pid);
    // One step of the guard. True when the saved position was sent.
    bool ReassertLoginPosition(Pid pid, std::string_view accountName);

private:
    Game& game;
};

}  // namespace drelkan
