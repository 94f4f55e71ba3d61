// The answer to a word that should have named a member of one of the host's enumerations.
#pragma once

#include <fmt/core.h>

#include "host/enumerations.h"
#include "lib/utils.h"

namespace drelkan {

template <typename E>
std::string invalidChoice(std::string_view typed, std::string_view kind) {
    Strings names;
    for (const E value : enumerations::values<E>()) names.emplace_back(*enumerations::nameOf(value));
    return fmt::format("{} is not a valid {}. Valid choices are {}\n", typed, kind, join(names, ", "));
}

}  // namespace drelkan
