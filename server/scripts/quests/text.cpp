/*
 * Turns loose text into ids and values, and values back into text. The id checks build on one
 * another: a quest id must first pass the general character check.
 */
#include "quests/text.h"

#include "lib/ascii.h"

namespace drelkan::quests {

std::string normalizeId(std::string_view text) {
    // Other characters are kept, so the result may still fail validId: " Lost  Ring! " gives
    // "lost_ring!".
    return join(split(toLower(text), whiteSpace), "_");
}

bool validId(std::string_view id) {
    return !id.empty() && std::ranges::all_of(id, [](char character) {
        return (character >= 'a' && character <= 'z') || isDigit(character) || contains("_.-", {&character, 1});
    });
}

bool validQuestId(std::string_view id) {
    // The index would otherwise list a quest that can never have a file.
    constexpr std::size_t longestId = 255 - std::string_view(".json.tmp").size();
    // The suffix takes 9 of the 255 characters, so an id of 246 passes and one of 247 does not.
    return validId(id) && id != "index" && id.size() <= longestId;
}

Strings splitPipe(std::string_view text) {
    Strings parts = splitFields(text, '|');
    for (std::string& part : parts) part = trim(part);
    return parts;
}

Value parseValue(std::string_view text) {
    if (text == "true" || text == "false") return text == "true";
    if (const auto number = parseNumber(text)) return *number;
    return text;
}

std::string toText(const Value& value) {
    return value.isNil() ? "" : value.toString();
}

const Value& either(const Value& first, const Value& second) {
    // The result refers to one of the arguments, so it must not outlive a temporary passed as
    // either.
    return first.isNil() ? second : first;
}

bool isList(const Value& value) {
    return value.table() && std::ranges::all_of(*value.table(), [](const Table::Entry& entry) {
               return entry.key.number() || parseNumber(*entry.key.text());
           });
}

}  // namespace drelkan::quests
