/*
 * Turns a typed speech type and index into the path of a voice file, and lists the inputs that a
 * character can use. Both work from the collections that loadCollections fills, matched by the
 * character's race, and then from the file sets of its gender. Playing a line is a path lookup
 * followed by a host call, so an input with no path never reaches the host.
 */
#include "chat/speechHelper.h"

#include <fmt/format.h>

#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

struct SpeechType {
    std::string_view name;
    std::string_view filePrefix;
};

// A type needs a row here as well as a set in the collection; with either missing there is no
// path.
constexpr SpeechType speechTypesToFilePrefixes[] = {
    {"attack", "Atk"},   {"flee", "Fle"},  {"follower", "Flw"}, {"hello", "Hlo"}, {"hit", "Hit"},     {"idle", "Idl"},
    {"intruder", "int"}, {"oppose", "OP"}, {"service", "Srv"},  {"thief", "Thf"}, {"uniform", "uni"},
};

// An empty replacement means that the set has no override.
std::string_view overridden(std::string_view standard, std::string_view replacement) {
    return replacement.empty() ? standard : replacement;
}

// Only a collection with both genders has a folder for each.
std::string_view genderFolder(const SpeechCollection& collection, int gender) {
    if (collection.maleFiles.empty() || collection.femaleFiles.empty()) return "";
    return gender == 0 ? "f\\" : "m\\";
}

}  // namespace

void SpeechHelper::loadCollections() {
    // Rows that are already loaded are kept. After an empty result, a later call asks for them
    // again.
    if (speechCollections.empty()) speechCollections = speechCollectionsFor(game.clientDataFiles);
}

std::optional<std::string> SpeechHelper::GetSpeechPathFromCollection(const SpeechCollection& collection,
                                                                     std::string_view type, int index, int gender) {
    const std::vector<SpeechFileSet>& sets = collection.filesOf(gender);
    const auto set = std::ranges::find(sets, type, &SpeechFileSet::type);
    const auto standard = std::ranges::find(speechTypesToFilePrefixes, type, &SpeechType::name);
    if (set == sets.end() || standard == std::end(speechTypesToFilePrefixes)) return std::nullopt;
    // Both ends of the range are valid, and a gap inside it is refused like an index outside it.
    if (index < 1 || index > set->count || tableHelper::containsValue(set->skip, index)) return std::nullopt;

    // Gender 0 is female and any other value male, as in filesOf and genderFolder; the three have
    // to agree, or the prefix, folder and sets would not match.
    const std::string_view genderPrefix = gender == 0 ? collection.femalePrefix : collection.malePrefix;
    // The index is padded to three digits: "hit" with 12 for a male argonian gives
    // Vo\a\m\Hit_AM012.mp3.
    return fmt::format("Vo\\{}\\{}{}_{}{:03}.mp3", collection.folderPath, genderFolder(collection, gender),
                       overridden(standard->filePrefix, set->filePrefixOverride),
                       overridden(genderPrefix, set->indexPrefixOverride), index);
}

std::optional<std::string> SpeechHelper::GetSpeechPath(Pid pid, std::string_view input, int index) const {
    const BasePlayer* player = game.players.find(pid);
    if (!player) return std::nullopt;
    const Character& character = player->data.character;

    // Split at the first underscore: "tb_hello" becomes key "tb" and type "hello", while plain
    // "hello" gets the default key. "default_hello" therefore means the same as "hello".
    const std::size_t separator = input.find('_');
    const bool hasKey = separator != input.npos;
    const std::string_view key = hasKey ? input.substr(0, separator) : SpeechCollection::defaultKey;
    const std::string_view type = hasKey ? input.substr(separator + 1) : input;
    // The first row with this key and race settles the answer. If it lacks the type or index, no
    // other row is tried.
    for (const SpeechCollection& collection : speechCollections) {
        if (collection.key == key && ciEqual(collection.race, character.race))
            return GetSpeechPathFromCollection(collection, type, index, character.gender);
    }
    return std::nullopt;
}

Strings SpeechHelper::GetPrintableValidListForSpeechCollection(const SpeechCollection& collection, int gender,
                                                               std::string_view keyPrefix) {
    Strings entries;
    for (const SpeechFileSet& set : collection.filesOf(gender)) {
        const std::string exceptions = set.skip.empty() ? "" : fmt::format(" (except {})", fmt::join(set.skip, ", "));
        entries.push_back(fmt::format("{}{} 1-{}{}", keyPrefix, set.type, set.count, exceptions));
    }
    return entries;
}

std::string SpeechHelper::GetPrintableValidListForPid(Pid pid) const {
    const BasePlayer* player = game.players.find(pid);
    if (!player) return "";
    const Character& character = player->data.character;

    Strings entries;
    for (const SpeechCollection& collection : speechCollections) {
        if (!ciEqual(collection.race, character.race)) continue;
        // The prefix is written just as GetSpeechPath splits it off, so "tb_hello" from the
        // printed list can be typed back.
        const std::string keyPrefix =
            collection.key == SpeechCollection::defaultKey ? "" : fmt::format("{}_", collection.key);
        tableHelper::insertValues(entries,
                                  GetPrintableValidListForSpeechCollection(collection, character.gender, keyPrefix));
    }
    return join(entries, ", ");
}

bool SpeechHelper::PlaySpeech(Pid pid, std::string_view input, int index) {
    const std::optional<std::string> path = GetSpeechPath(pid, input, index);
    if (path) game.vantor.PlaySpeech(pid, *path);
    return path.has_value();
}

}  // namespace drelkan
