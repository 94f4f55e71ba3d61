/*
 * Backs the name lookups of the header: a search that ignores letter case, the wording for AI
 * actions, and store names derived from the record types.
 */
#include "host/enumerations.h"

#include <string>

#include "lib/utils.h"

namespace drelkan::enumerations {

std::optional<std::size_t> detail::positionIgnoringCase(std::span<const std::string_view> candidates,
                                                        std::string_view name) {
    // The candidates are upper-case already, so only the name is converted. The result is a
    // position, not a number: "closed" gives 1, which fromName turns into the door state 2.
    const auto found = std::ranges::find(candidates, toUpper(name));
    if (found == candidates.end()) return std::nullopt;
    return static_cast<std::size_t>(found - candidates.begin());
}

std::string_view aiPrintableAction(AiAction action) {
    switch (action) {
        case AiAction::CANCEL: return "cancelling current AI";
        case AiAction::ACTIVATE: return "activating";
        case AiAction::COMBAT: return "initiating combat with";
        case AiAction::ESCORT: return "escorting";
        case AiAction::FOLLOW: return "following";
        case AiAction::TRAVEL: return "travelling to";
        case AiAction::WANDER: return "wandering";
    }
    return {};
}

std::string_view storeTypeName(RecordType type) {
    // Built once and kept, because the returned views point into these strings.
    static const auto storeTypes = [] {
        std::array<std::string, values<RecordType>().size()> lowered;
        std::ranges::transform(detail::names<RecordType>, lowered.begin(), toLower);
        return lowered;
    }();
    // Keeps a number from outside the enumeration from being used as an index.
    if (!nameOf(type)) return {};
    return storeTypes[static_cast<std::size_t>(type)];
}

std::optional<RecordType> storeTypeFromName(std::string_view name) {
    for (const RecordType type : values<RecordType>()) {
        if (storeTypeName(type) == name) return type;
    }
    return std::nullopt;
}

}  // namespace drelkan::enumerations
