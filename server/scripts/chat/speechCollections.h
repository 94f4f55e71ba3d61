// The voice files that the game has for each race, in the base game and in each expansion.
#pragma once

#include <string_view>
#include <vector>

namespace drelkan {

class ClientDataFiles;

// The numbered lines of one speech type.
struct SpeechFileSet {
    std::string_view type;
    // The highest index; the lowest is 1.
    int count;
    // The indexes that have no file.
    std::vector<int> skip = {};
    std::string_view filePrefixOverride = {};
    std::string_view indexPrefixOverride = {};
};

struct SpeechCollection {
    static constexpr std::string_view defaultKey = "default";

    // In lower case.
    std::string_view race;
    std::string_view key;
    std::string_view folderPath;
    std::string_view malePrefix;
    std::string_view femalePrefix;
    std::vector<SpeechFileSet> maleFiles;
    std::vector<SpeechFileSet> femaleFiles;

    const std::vector<SpeechFileSet>& filesOf(int gender) const { return gender == 0 ? femaleFiles : maleFiles; }
};

using SpeechCollections = std::vector<SpeechCollection>;

// Those that every client has, the default collections first. None without the base game.
SpeechCollections speechCollectionsFor(const ClientDataFiles& content);

}  // namespace drelkan
