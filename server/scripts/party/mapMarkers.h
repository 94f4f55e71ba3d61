// Map markers in their lists, and as the client is told of them.
#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "lib/table.h"
#include "records/mapMarker.h"

namespace drelkan {

bool atSamePlace(const MapMarker& first, const MapMarker& second);
// The hidden lines that add a marker to one of the client's two lists.
std::string personalLine(const MapMarker& marker);
std::string groupLine(const MapMarker& marker);

struct MarkerList {
    std::int64_t nextId = 1;
    MapMarkers markers;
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
