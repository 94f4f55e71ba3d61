// How the event handlers name and list the entries of a packet.
#pragma once

#include <string>
#include <vector>

#include "records/cellPackets.h"

namespace drelkan {

// "iron dagger 120-0".
inline std::string labelOf(const PacketObject& object) {
    return fmt::format("{} {}", object.refId.value_or(""), object.uniqueIndex);
}

template <typename Entry>
std::vector<UniqueIndex> indexesOf(const PacketEntries<UniqueIndex, Entry>& entries) {
    std::vector<UniqueIndex> indexes;
    indexes.reserve(entries.size());
    for (const auto& [uniqueIndex, entry] : entries) indexes.push_back(uniqueIndex);
    return indexes;
}

}  // namespace drelkan
