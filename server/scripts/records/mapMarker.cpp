/*
 * Reads stored map markers leniently, one by one or as a list whose keys are dropped and whose
 * non-table entries are skipped.
 */
#include "records/mapMarker.h"

#include "records/lenientReading.h"

namespace drelkan {

void readJson(const Value& in, MapMarker& marker) {
    readMembersOrKeepDefaults(in, marker);
}

void readJson(const Value& in, MapMarkers& markers) {
    markers.clear();
    if (!in.table()) return;
    for (const auto& [position, marker] : *in.table()) {
        if (marker.table()) readJson(marker, markers.emplace_back());
    }
}

}  // namespace drelkan
