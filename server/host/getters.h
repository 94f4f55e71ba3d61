// The host's getters as data, made from the lists in host/functions, so that a table of rules about the fields of a
// packet can be checked against every getter there is: a new getter without its row fails a test, not a player.
#pragma once

#include <span>
#include <string_view>

namespace drelkan {

// What a getter's answer is, read off its result type.
enum class GetterAnswer {
    Player,  // Pid
    Cell,    // CellName
    Region,  // RegionName
    Origin,  // PacketOrigin: what the client says caused the packet
    Text,    // std::string
    Float,   // double
    Other,   // whole numbers, flags and the protocol's other enumerations
};

struct ListedGetter {
    std::string_view name;
    GetterAnswer answer;
    // As the list writes them: "(Pid, pid), (int, index)".
    std::string_view parameters;
};

std::span<const ListedGetter> listedGetters();

}  // namespace drelkan
