/*
 * Keeps lists of map markers and turns a marker into the control line that tells a client of it. A
 * marker's kind and color are matched against fixed choices both when it is stored and when it is
 * sent, so a value read from a file cannot reach the client unmatched. Ids are given out by the
 * list and survive an update.
 */
#include "party/mapMarkers.h"

#include <algorithm>
#include <cmath>

#include "core/controlLine.h"
#include "lib/codec.h"
#include "party/partyFile.h"
#include "records/lenientReading.h"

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

// The distance is tested on each axis and must be below 2: markers 1.9 apart in x and in y are at
// the same place, those 2 apart in x are not.
bool atSamePlace(const MapMarker& first, const MapMarker& second) {
    return first.paged == second.paged && first.cell == second.cell &&
           std::abs(first.x - second.x) < samePlaceDistance && std::abs(first.y - second.y) < samePlaceDistance;
}

std::string personalLine(const MapMarker& marker) {
    return beginLine("PMARK", marker).flag(marker.group.value_or(false)).text(marker.text).line();
}

std::string groupLine(const MapMarker& marker) {
    return beginLine("GMARK", marker).text(marker.text).text(marker.owner.value_or("")).line();
}

void MarkerList::put(MapMarker marker, int limit) {
    marker.kind = choose(kinds, marker.kind);
    marker.color = choose(colors, marker.color);
    const auto earlier = std::ranges::find_if(markers, [&](const MapMarker& other) {
        return atSamePlace(other, marker) && ciEqual(other.owner.value_or(""), marker.owner.value_or(""));
    });
    if (earlier != markers.end()) {
        // The new marker takes over the id, the owner's stored spelling and the unknown members.
        // It also keeps the old position in the list, so an update does not make it younger when
        // the limit is applied.
        marker.id = earlier->id;
        marker.owner = earlier->owner;
        marker.unknown = earlier->unknown;
        *earlier = std::move(marker);
    } else {
        const auto isTaken = [&](const std::string& id) {
            return std::ranges::any_of(markers, [&](const MapMarker& other) { return other.id == id; });
        };
        // The counter may lag behind the stored ids, as when it was missing from the file:
        // starting from 1 with ids 1 and 2 taken, the loop ends at 3.
        do {
            marker.id = std::to_string(takeNext(nextId));
        } while (isTaken(marker.id));
        markers.push_back(std::move(marker));
    }
    if (std::ssize(markers) > limit) markers.erase(markers.begin(), markers.end() - limit);
}

void readJson(const Value& in, MarkerList& list) {
    readMembersOrKeepDefaults(in, list);
}

void readJson(const Value& in, GroupMarkers& stored) {
    Table contents = withoutMisfits(in, {}, {"groups"});
    contents.erase("version");
    codec::readMembers(contents, stored);
}

}  // namespace drelkan
