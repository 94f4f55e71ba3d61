// Names, rank and arity are data; a function is only the deed. docs/commands.md lists the same for people.
#include "commands/deeds.h"

namespace drelkan {

using namespace deeds;
using enum Rank;

// clang-format off
std::span<const Command> builtInCommands() {
    static const std::vector<Command> table = {
        // Records, speech and animation.
        {{"storerecord"},                          Admin,     3, &storeRecord},
        {{"createrecord"},                         Admin,     2, &createRecord},
        {{"anim", "a"},                            Player,    2, &animate},
        {{"speech", "s"},                          Player,    1, &speak},

        // Menus.
    };
    return table;
}

std::span<const Command> defaultCommands() {
    static const std::vector<Command> table = {
    };
    return table;
}
// clang-format on

}  // namespace drelkan
