/*
 * Reads an object's stored location and tells whether it is whole. Both go by one table that pairs
 * each coordinate's stored name with its member.
 */
#include "records/objectData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace drelkan {

namespace {

struct Coordinate {
    std::string_view name;
    std::optional<double> Location::*member;
};

constexpr std::array<Coordinate, 6> coordinates = {{
    {"posX", &Location::posX},
    {"posY", &Location::posY},
    {"posZ", &Location::posZ},
    {"rotX", &Location::rotX},
    {"rotY", &Location::rotY},
    {"rotZ", &Location::rotZ},
}};

}  // namespace

bool Location::isComplete() const {
    return std::ranges::all_of(coordinates, [this](const Coordinate& coordinate) {
        const std::optional<double>& value = this->*coordinate.member;
        return value && std::isfinite(*value);
    });
}

void readJson(const Value& in, Location& location) {
    // Old values go first, so input that is no table leaves an empty location.
    location = {};
    if (!in.table()) return;
    for (const auto& [key, value] : *in.table()) {
        const std::string_view name = key.text() ? *key.text() : std::string_view();
        if (const auto known = std::ranges::find(coordinates, name, &Coordinate::name); known != coordinates.end()) {
            // A known name whose value is no number is dropped, not kept in `unknown`: `posX: "a"`
            // leaves `posX` absent.
            location.*known->member = value.number();
        } else {
            location.unknown.set(key, value);
        }
    }
}

}  // namespace drelkan
