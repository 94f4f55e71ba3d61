// The dictionaries that are built into the server.
#pragma once

#include <span>
#include <string_view>

#include "locales/dictionary.h"

namespace drelkan {

struct Config;

// A colour in a text is written as in the settings: "{SkyBlue}".
struct KeyedText {
    std::string_view key;
    std::string_view english;
    std::string_view russian;
};

// Replaces the texts of keys that the dictionary already has.
void addTexts(Dictionary& dictionary, std::span<const KeyedText> texts);

// Some of its automatic rows come from the settings as they are at this moment.
Dictionary coreDictionary(const Config& config);
// What logging in needs when the `core` dictionary lacks it.
Dictionary coreFallbackDictionary();
Dictionary coreChatDictionary();
Dictionary serverQuestsDictionary();

}  // namespace drelkan
