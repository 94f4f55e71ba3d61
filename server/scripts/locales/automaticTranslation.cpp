/*
 * Turns a finished English text into its translation: a whole-text row answers at once, otherwise
 * the rules rewrite it in order and the phrases replace what is left.
 */
#include "locales/automaticTranslation.h"

namespace drelkan {

AutomaticTranslation::AutomaticTranslation(AutomaticTables tables)
    : exact(std::move(tables.exact)), rules(tables.patterns.begin(), tables.patterns.end()), phrases(tables.phrases) {}

const std::string& AutomaticTranslation::translate(std::string_view text) {
    if (text != lastText) {
        // If this throws, the remembered text and its translation still belong together.
        lastTranslation = translateAnew(text);
        lastText = text;
    }
    return lastTranslation;
}

std::string AutomaticTranslation::translateAnew(std::string_view text) const {
    if (const auto row = exact.find(text); row != exact.end()) return row->second;

    std::string current(text);
    for (const TextTemplate& rule : rules) {
        if (auto rewritten = rule.rewrite(current)) current = std::move(*rewritten);
    }
    return phrases.replaceIn(std::move(current));
}

}  // namespace drelkan
