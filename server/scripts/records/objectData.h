// What the server remembers of one object or actor.
#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/enumerations.h"
#include "host/ids.h"
#include "lib/boxed.h"
#include "lib/clock.h"
#include "records/item.h"
#include "records/progress.h"
#include "records/spells.h"

namespace drelkan {

// An object that was only moved has no rotation, and one that was only turned has no position.
struct Location {
    std::optional<double> posX;
    std::optional<double> posY;
    std::optional<double> posZ;
    std::optional<double> rotX;
    std::optional<double> rotY;
    std::optional<double> rotZ;
    Table unknown;

    // All six values are there and finite.
    bool isComplete() const;
};
BOOST_DESCRIBE_STRUCT(Location, (), (posX, posY, posZ, rotX, rotY, rotZ))
// A value that is not a number counts as absent, and the replay then drops the object.
void readJson(const Value& in, Location& location);

struct Summon {
    int effectId = 0;
    std::string spellId;
    // Seconds.
    double duration = 0;
    Timestamp startTime = 0;
    Agent summoner;
    Table unknown;

    double secondsLeft(Timestamp now) const {
        return static_cast<double>(startTime) - static_cast<double>(now) + duration;
    }
};
BOOST_DESCRIBE_STRUCT(Summon, (), (effectId, spellId, duration, startTime, summoner))

struct ActorStats {
    double healthBase = 0;
    double healthCurrent = 0;
    double healthModified = 0;
    double magickaBase = 0;
    double magickaCurrent = 0;
    double magickaModified = 0;
    double fatigueBase = 0;
    double fatigueCurrent = 0;
    double fatigueModified = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(ActorStats, (),
                      (healthBase, healthCurrent, healthModified, magickaBase, magickaCurrent, magickaModified,
                       fatigueBase, fatigueCurrent, fatigueModified))

// One crossing from cell to cell on an actor's way from home.
struct RouteHop {
    std::optional<std::string> fromCell;
    double fromX = 0;
    double fromY = 0;
    double fromZ = 0;
    std::optional<std::string> toCell;
    double toX = 0;
    double toY = 0;
    double toZ = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(RouteHop, (), (fromCell, fromX, fromY, fromZ, toCell, toX, toY, toZ))

struct ActorHome {
    std::optional<std::string> cell;
    std::optional<double> posX;
    double posY = 0;
    double posZ = 0;
    double rotZ = 0;
    std::optional<Timestamp> awayTime;
    // Oldest first.
    std::vector<RouteHop> route;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(ActorHome, (), (cell, posX, posY, posZ, rotZ, awayTime, route))

struct AiPackage {
    AiAction action = AiAction::CANCEL;
    // An account name.
    std::optional<std::string> targetPlayer;
    std::optional<UniqueIndex> targetUniqueIndex;
    // The target player's group when the package was received.
    std::optional<std::string> groupId;
    std::optional<double> posX;
    std::optional<double> posY;
    std::optional<double> posZ;
    std::optional<double> distance;
    std::optional<double> duration;
    std::optional<bool> shouldRepeat;
    // Of an order to travel: the way home.
    Boxed<ActorHome> home;
    Table unknown;

    // Only in packets.
    std::optional<Pid> targetPid;

    // The packages of a companion, which outlast fights and errands.
    bool isFollowOrEscort() const { return action == AiAction::FOLLOW || action == AiAction::ESCORT; }
};
BOOST_DESCRIBE_STRUCT(AiPackage, (),
                      (action, targetPlayer, targetUniqueIndex, groupId, posX, posY, posZ, distance, duration,
                       shouldRepeat, home))

struct ObjectData {
    // Absent in the marker that an actor leaves in its home cell.
    std::optional<std::string> refId;
    std::optional<Location> location;

    // Of a placed item, where it differs from a single, whole, empty one.
    std::optional<std::int64_t> count;
    std::optional<int> charge;
    std::optional<double> enchantmentCharge;
    std::optional<std::string> soul;
    std::optional<std::string> poisonId;
    std::optional<int> poisonCharges;
    std::optional<int> goldValue;
    std::optional<bool> droppedByPlayer;

    std::optional<int> lockLevel;
    std::optional<int> goldPool;
    std::optional<double> lastGoldRestockHour;
    std::optional<int> lastGoldRestockDay;
    std::optional<double> scale;
    // Enabled or disabled.
    std::optional<bool> state;
    std::optional<DoorState> doorState;
    std::optional<std::string> clientScriptId;
    Boxed<ScriptVariables> variables;
    std::optional<Inventory> inventory;

    // Of an actor.
    Boxed<Summon> summon;
    Boxed<ActorStats> stats;
    Boxed<Equipment> equipment;
    Boxed<SpellsActive> spellsActive;
    Boxed<AiPackage> ai;
    std::optional<int> deathState;
    Boxed<Agent> killer;
    // In its home cell: the cell that it is in now.
    Boxed<std::string> cellChangeTo;
    // In the cell that it is in now: its home cell.
    Boxed<std::string> cellChangeFrom;
    Boxed<ActorHome> home;

    Table unknown;
};
BOOST_DESCRIBE_STRUCT(ObjectData, (),
                      (refId, location, count, charge, enchantmentCharge, soul, poisonId, poisonCharges, goldValue,
                       droppedByPlayer, lockLevel, goldPool, lastGoldRestockHour, lastGoldRestockDay, scale, state,
                       doorState, clientScriptId, variables, inventory, summon, stats, equipment, spellsActive, ai,
                       deathState, killer, cellChangeTo, cellChangeFrom, home))

}  // namespace drelkan
