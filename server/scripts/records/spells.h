// Spells that are in effect on a player or an actor.
#pragma once

#include <boost/describe/class.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/ids.h"
#include "lib/clock.h"
#include "lib/table.h"

namespace drelkan {

// Who cast, summoned or killed: a player by account name, or an actor.
struct Agent {
    std::optional<std::string> playerName;
    std::optional<std::string> refId;
    std::optional<UniqueIndex> uniqueIndex;
    Table unknown;

    // Only in packets; a pid means nothing once its player has left, so it is never stored.
    std::optional<Pid> pid;
};
BOOST_DESCRIBE_STRUCT(Agent, (), (playerName, refId, uniqueIndex))

struct ActiveEffect {
    int id = 0;
    double magnitude = 0;
    double duration = 0;
    double timeLeft = 0;
    int arg = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(ActiveEffect, (), (id, magnitude, duration, timeLeft, arg))

struct SpellInstance {
    std::string displayName;
    // Whether several instances of the spell may be in effect at once.
    bool stackingState = false;
    std::vector<ActiveEffect> effects;
    Timestamp startTime = 0;
    std::optional<Agent> caster;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(SpellInstance, (), (displayName, stackingState, effects, startTime, caster))

// By spell id.
using SpellsActive = std::map<std::string, std::vector<SpellInstance>>;

// A stacking instance joins the others of its spell; any other takes the place of the first.
void addSpellInstance(SpellsActive& spells, const std::string& spellId, SpellInstance instance, Timestamp now);
// The instances of every spell together, which is what a bound of active spells counts.
std::size_t instanceCount(const SpellsActive& spells);

}  // namespace drelkan
