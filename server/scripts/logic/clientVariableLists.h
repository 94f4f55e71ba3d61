// The global script variables of every content file that the server knows, by scope.
#pragma once

#include <span>
#include <string_view>

#include "logic/clientVariableScopes.h"

namespace drelkan {

struct ClientVariableList {
    std::string_view contentFile;
    ClientVariableScopes::Scope scope;
    // Separated by white space.
    std::string_view ids;
};

// In the order in which they apply. No id stands in two lists, in any letter case.
std::span<const ClientVariableList> clientVariableLists();

}  // namespace drelkan
