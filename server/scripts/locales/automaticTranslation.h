// Translates finished English texts by tables that were prepared once: whole texts, then rules, then phrases.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "locales/dictionary.h"
#include "locales/phraseTable.h"
#include "locales/textTemplate.h"

namespace drelkan {

class AutomaticTranslation {
public:
    explicit AutomaticTranslation(AutomaticTables tables);

    // The answer holds until the next call.
    const std::string& translate(std::string_view text);

private:
    std::string translateAnew(std::string_view text) const;

    Texts exact;
    std::vector<TextTemplate> rules;
    PhraseTable phrases;
    // A broadcast arrives as one send for each player, all of the same text.
    std::string lastText;
    std::string lastTranslation;
};

}  // namespace drelkan
