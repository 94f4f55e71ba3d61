// Refuses the potions of a player who has too few empty bottles. It only counts: the client uses the bottles up.
#pragma once

#include <cstdint>

#include "core/config.h"
#include "core/event.h"
#include "host/ids.h"

namespace drelkan {

struct Game;
struct RecordPacket;

class AlchemyBottleHelper {
public:
    explicit AlchemyBottleHelper(Game& game);
    AlchemyBottleHelper(const AlchemyBottleHelper&) = delete;

    std::int64_t CountBottles(Pid pid) const;

private:
    bool isBottle(std::string_view refId) const;
    Verdict validate(Pid pid, const RecordPacket& packet) const;

    Game& game;
    // As they were at the start.
    const Config::AlchemySystem settings;
};

}  // namespace drelkan
