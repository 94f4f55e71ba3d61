// A marker on the map, as an account or a group stores it.
#pragma once

#include <boost/describe/class.hpp>

#include <optional>
#include <string>
#include <vector>

#include "lib/table.h"

namespace drelkan {

struct MapMarker {
    std::string id;
    // Which of the client's map views it lies on.
    bool paged = false;
    std::string cell;
    double cellX = 0;
    double cellY = 0;
    double x = 0;
    double y = 0;
    std::string kind;
    std::string color;
    // Of a personal marker: a flag that only the client reads.
    std::optional<bool> group;
    std::string text;
    // Of a group marker: an account name, or empty once that account has been deleted.
    std::optional<std::string> owner;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(MapMarker, (), (id, paged, cell, cellX, cellY, x, y, kind, color, group, text, owner))
// Never fails: a member that makes no sense has its default.
void readJson(const Value& in, MapMarker& marker);

// Oldest first.
struct MapMarkers : std::vector<MapMarker> {};
// Never fails: what is not a marker is skipped.
void readJson(const Value& in, MapMarkers& markers);

}  // namespace drelkan
