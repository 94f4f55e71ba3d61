// The server's owner: the first account to be created, whose name the world record keeps. At every login the owner gets
// the highest rank and the console, and every other account loses the console unless the staff granted it.
#pragma once

#include <optional>
#include <string>

#include "host/ids.h"
#include "world/base.h"

namespace drelkan {

class BasePlayer;
struct Game;

class HelperDrelka {
public:
    // In the world's `customVariables`.
    static constexpr const char* ownerKey = BaseWorld::ownerKey;

    explicit HelperDrelka(Game& game);
    HelperDrelka(const HelperDrelka&) = delete;

    std::optional<std::string> GetOwnerName() const;

private:
    void claimIfVacant(const BasePlayer& player);
    void applyConsoleState(BasePlayer& player);
    void tellOwner(Pid pid) const;

    Game& game;
};

}  // namespace drelkan
