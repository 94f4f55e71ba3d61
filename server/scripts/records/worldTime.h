#pragma once

#include <boost/describe/class.hpp>

#include "lib/table.h"

namespace drelkan {

// The calendar and clock of the game world.
struct WorldTime {
    int year = 427;
    // From 1; the host counts months from 0.
    int month = 7;
    int day = 16;
    double hour = 9;
    int daysPassed = 1;
    double dayTimeScale = 30;
    double nightTimeScale = 40;
    Table unknown;

    bool operator==(const WorldTime&) const = default;
};
BOOST_DESCRIBE_STRUCT(WorldTime, (), (year, month, day, hour, daysPassed, dayTimeScale, nightTimeScale))

}  // namespace drelkan
