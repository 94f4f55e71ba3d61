#include "lib/fileHelper.h"

#include "lib/patterns.h"
#include "lib/tableHelper.h"

namespace drelkan::fileHelper {

std::string fixFilename(std::string_view name) {
    std::string fixed = trim(name);
    for (char& character : fixed) {
        if (character == ':') {
            character = ';';
        } else if (character == '.') {
            character = ',';
        } else if (patterns::invalidFileCharacters.find(character) != std::string_view::npos) {
            character = '_';
        }
    }
    return tableHelper::containsValue(invalidFilenames, fixed) ? "_" + fixed : fixed;
}

}  // namespace drelkan::fileHelper
