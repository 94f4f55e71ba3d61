/*
 * Expands the host's function lists into one constant table, with a row for each getter; calls
 * expand to nothing here and leave no row.
 */
#include "host/getters.h"

#include <string_view>

namespace drelkan {
namespace {

// Goes by the spelling of the type, since `CellName`, `RegionName` and `std::string` are one type
// to the compiler. Any other spelling, such as "int", gives `Other`.
constexpr GetterAnswer answerOf(std::string_view result) {
    if (result == "Pid") return GetterAnswer::Player;
    if (result == "CellName") return GetterAnswer::Cell;
    if (result == "RegionName") return GetterAnswer::Region;
    if (result == "PacketOrigin") return GetterAnswer::Origin;
    if (result == "std::string") return GetterAnswer::Text;
    if (result == "double") return GetterAnswer::Float;
    return GetterAnswer::Other;
}

constexpr ListedGetter getters[] = {
#define VANTOR_GETTER(Result, Name, ...) {#Name, answerOf(#Result), #__VA_ARGS__},
#define VANTOR_CALL(Result, Name, ...)
#include "host/functions/all.inc"
#undef VANTOR_GETTER
#undef VANTOR_CALL
};

}  // namespace

std::span<const ListedGetter> listedGetters() {
    return getters;
}

}  // namespace drelkan
