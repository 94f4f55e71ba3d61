#include "party/mapMarkers.h"

#include <algorithm>
#include <cmath>

#include "core/controlLine.h"
#include "lib/codec.h"
#include "party/partyFile.h"

namespace drelkan {
namespace {

constexpr double samePlaceDistance = 2;

constexpr std::string_view kinds[] = {"?", "!", "A", "B", "C"};
constexpr std::string_view colors[] = {"yellow", "red", "green", "blue", "white", "purple", "orange"};

// The first choice stands in for any other text.
std::string choose(std::span<const std::string_view> choices, std::string_view text) {
    const auto choice = std::ranges::find_if(choices, [&](std::string_view each) { return ciEqual(each, text); });
    return std::string(choice == choices.end() ? choices.front() : *choice);
}

ControlLine beginLine(std::string_view tag, const MapMarker& marker) {
    ControlLine line(tag);
    line.text("ADD").text(marker.id).flag(marker.paged).text(marker.cell);
    line.number(marker.cellX).number(marker.cellY).number(marker.x).number(marker.y);
    return line.text(choose(kinds, marker.kind)).text(choose(colors, marker.color));
}

}  // namespace

bool MapMarker::isAt(const MapMarker& place) const {
    return paged == place.paged && cell == place.cell && std::abs(x - place.x) < samePlaceDistance &&
           std::abs(y - place.y) < samePlaceDistance;
}

std::string MapMarker::personalLine() const {
    return beginLine("PMARK", *this).flag(group.value_or(false)).text(text).line();
}

std::string MapMarker::groupLine() const {
    return beginLine("GMARK", *this).text(text).text(owner.value_or("")).line();
}

void MarkerList::put(MapMarker marker, int limit) {
    marker.kind = choose(kinds, marker.kind);
    marker.color = choose(colors, marker.color);
    const auto earlier = std::ranges::find_if(markers, [&](const MapMarker& other) {
        return other.isAt(marker) && ciEqual(other.owner.value_or(""), marker.owner.value_or(""));
    });
    if (earlier != markers.end()) {
        marker.id = earlier->id;
        marker.owner = earlier->owner;
        marker.unknown = earlier->unknown;
        *earlier = std::move(marker);
    } else {
        marker.id = std::to_string(nextId++);
        markers.push_back(std::move(marker));
    }
    if (std::ssize(markers) > limit) markers.erase(markers.begin(), markers.end() - limit);
}

void readJson(const Value& in, MapMarker& marker) {
    Table contents = withoutMisfits(in, {"cellX", "cellY", "x", "y"});
    for (const char* name : {"paged", "group"}) {
        if (!in[name].boolean()) contents.erase(name);
    }
    for (const char* name : {"id", "cell", "kind", "color", "text", "owner"}) {
        if (!in[name].text() && !in[name].number()) contents.erase(name);
    }
    codec::readMembers(contents, marker);
}

void readJson(const Value& in, MarkerList& list) {
    Table contents = withoutMisfits(in, {"nextId"});
    contents.erase("markers");
    codec::readMembers(contents, list);
    if (const Table* markers = in["markers"].table()) {
        for (const auto& [position, marker] : *markers) {
            if (marker.table()) readJson(marker, list.markers.emplace_back());
        }
    }
}

void readJson(const Value& in, GroupMarkers& stored) {
    Table contents = withoutMisfits(in, {}, {"groups"});
    contents.erase("version");
    codec::readMembers(contents, stored);
}

}  // namespace drelkan
