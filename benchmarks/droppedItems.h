// Items as players leave them on the shelves and floors of a cell, for the benchmarks that fill one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standin/play.h"

namespace drelkan {

// One object packet of `count` items numbered from `firstMpNum`, each named by `refIdOf(mpNum)`.
template <typename RefIdOf>
Table droppedItems(std::int64_t firstMpNum, std::int64_t count, RefIdOf refIdOf) {
    std::vector<Table> items;
    for (std::int64_t mpNum = firstMpNum; mpNum < firstMpNum + count; ++mpNum) {
        // The game's coordinates are single-precision numbers, which take many digits to write.
        const auto scattered = [&](float step) { return static_cast<float>(mpNum % 977) * step; };
        items.push_back({{"GetObjectRefId", std::string(refIdOf(mpNum))},
                         {"GetObjectMpNum", mpNum},
                         {"GetObjectCount", 1},
                         {"GetObjectCharge", -1},
                         {"GetObjectEnchantmentCharge", -1},
                         {"GetObjectGoldValue", 1},
                         {"GetObjectPosX", scattered(7.31F)},
                         {"GetObjectPosY", scattered(-3.77F)},
                         {"GetObjectPosZ", scattered(0.41F)},
                         {"GetObjectRotZ", scattered(0.0031F)}});
    }
    return objects(items);
}

inline Table droppedItems(std::int64_t firstMpNum, std::int64_t count) {
    return droppedItems(firstMpNum, count, [](std::int64_t) { return "misc_com_bottle_04"; });
}

}  // namespace drelkan
