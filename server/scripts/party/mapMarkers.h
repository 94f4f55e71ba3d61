// Map markers as they are stored, sent and named in commands.
#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <map>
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

    bool isAt(const MapMarker& place) const;
    // The hidden lines that add it to one of the client's two lists.
    std::string personalLine() const;
    std::string groupLine() const;
};
BOOST_DESCRIBE_STRUCT(MapMarker, (), (id, paged, cell, cellX, cellY, x, y, kind, color, group, text, owner))
// Never fails: a member that makes no sense has its default.
void readJson(const Value& in, MapMarker& marker);

struct MarkerList {
    std::int64_t nextId = 1;
    // Oldest first.
    std::vector<MapMarker> markers;
    Table unknown;

    // Updates the marker that the same owner has at that place, or appends one. Beyond the limit the oldest go.
    void put(MapMarker marker, int limit);
};
BOOST_DESCRIBE_STRUCT(MarkerList, (), (nextId, markers))
void readJson(const Value& in, MarkerList& list);

struct GroupMarkers {
    int version = 1;
    // By group id.
    std::map<std::string, MarkerList> groups;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(GroupMarkers, (), (version, groups))
void readJson(const Value& in, GroupMarkers& stored);

}  // namespace drelkan
