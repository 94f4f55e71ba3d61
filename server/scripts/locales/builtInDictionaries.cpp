/*
 * Fills both language maps from one table and expands colours at that point, so stored texts
 * already carry them.
 */
#include "locales/builtInDictionaries.h"

#include "core/color.h"

namespace drelkan {

void addTexts(Dictionary& dictionary, std::span<const KeyedText> texts) {
    for (const auto& [key, english, russian] : texts) {
        dictionary.english[std::string(key)] = color::expand(english);
        dictionary.russian[std::string(key)] = color::expand(russian);
    }
}

}  // namespace drelkan
