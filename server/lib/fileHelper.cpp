/*
 * Turns names into file names by trimming them and replacing characters, and into lower-case keys
 * by which files are compared. All comparisons go through the key, so they follow the same
 * replacements as the stored names.
 */
#include "lib/fileHelper.h"

#include "lib/patterns.h"
#include "lib/tableHelper.h"

namespace drelkan::fileHelper {

namespace {

// Replaces one character by one, so the length stays: "a.b:c" becomes "a,b;c".
std::string fixCharacters(std::string fixed) {
    for (char& character : fixed) {
        if (character == ':') {
            character = ';';
        } else if (character == '.') {
            character = ',';
        } else if (patterns::invalidFileCharacters.find(character) != std::string_view::npos) {
            character = '_';
        }
    }
    return fixed;
}

}  // namespace

std::string fixFilename(std::string_view name) {
    std::string fixed = fixCharacters(trim(name));
    // Checked after trimming, so " CON " is caught as well and becomes "_CON".
    return tableHelper::containsValue(invalidFilenames, fixed) ? "_" + fixed : fixed;
}

std::string fileKey(std::string_view name) {
    return toLower(fixFilename(name));
}

bool isSameFile(std::string_view name, std::string_view other) {
    return fileKey(name) == fileKey(other);
}

bool fileKeyStartsWith(std::string_view name, std::string_view start) {
    // Only the name's end is cut, not the start's: the blank after " for" belongs to the start.
    while (!start.empty() && trim(start.substr(0, 1)).empty()) start.remove_prefix(1);
    // The start gets no underscore for a reserved name: "CON" must still match "CON 2", whose key
    // is "con 2".
    return fileKey(name).starts_with(toLower(fixCharacters(std::string(start))));
}

}  // namespace drelkan::fileHelper
