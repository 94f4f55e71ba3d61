// Shows a text in the language of the player who reads it. A lookup never fails and never exposes its key: a text that
// no dictionary holds is empty, and is logged once.
#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/roster.h"
#include "locales/dictionary.h"

namespace drelkan {

class AutomaticTranslation;
struct Core;

// The value of the placeholder "{name}".
struct Placeholder {
    Placeholder(std::string_view name, std::string_view text) : name(name), value(text) {}
    Placeholder(std::string_view name, double number);
    template <std::integral Integer>
    Placeholder(std::string_view name, Integer number) : name(name) {
        if constexpr (std::same_as<Integer, bool>) {
            value = number ? "true" : "false";
        } else {
            value = std::to_string(number);
        }
    }

    std::string name;
    std::string value;
};
using Placeholders = std::vector<Placeholder>;

// "EN" or "RU".
std::string_view languageCode(Language language);

class Localization {
public:
    using Dictionaries = std::map<std::string, Dictionary, std::less<>>;

    Localization(Core& core, Roster& roster);
    ~Localization();

    // Loads `core`, `coreChat` and `serverQuests`, and logs what is lost with each one that fails.
    void loadStandardDictionaries();
    // `moduleName` names a dictionary built into the server, such as "locales.core".
    bool LoadDictionary(std::string_view space, std::string_view moduleName);
    // Replaces an earlier dictionary of that namespace. False for an empty namespace.
    bool RegisterDictionary(std::string_view space, Dictionary dictionary);
    // The registry itself. Asking is what makes the next translation prepare its tables anew, so ask for every change.
    Dictionaries& GetDictionaries();

    // "RU", "RU-RU" and "RUSSIAN" in any case are Russian; every other tag is English.
    static Language NormalizeLanguage(std::string_view tag);
    // The language forced on every client; nothing while each reads its own.
    std::optional<Language> GetServerLanguage() const;
    // Takes "AUTO", "RU" or "EN" in any case. It holds until the settings are read again.
    bool SetServerLanguage(std::string_view language);
    // What the player reads: the server's language, else the client's.
    Language GetLanguage(Pid pid);
    // The client's own choice. What the host reports is also stored with the player.
    Language GetClientLanguage(Pid pid);
    Language RefreshPlayerLanguage(Pid pid) { return GetClientLanguage(pid); }
    bool SetPlayerLanguage(Pid pid, Language language) { return roster.setLanguage(pid, language); }

    std::string Get(Pid pid, std::string_view space, std::string_view key, const Placeholders& variables = {});
    std::string Get(Language language, std::string_view space, std::string_view key,
                    const Placeholders& variables = {});
    // The key is looked up once, in the language of `pid`, also for the other players.
    void Message(Pid pid, std::string_view space, std::string_view key, const Placeholders& variables = {},
                 bool sendToOtherPlayers = false, bool skipAttachedPlayer = false);
    void MessageBox(Pid pid, int id, std::string_view space, std::string_view key, const Placeholders& variables = {});

    // Translates a finished English text. A hidden control line comes back as it is.
    std::string TranslateText(Pid pid, std::string_view text);
    std::string TranslateText(Language language, std::string_view text);

private:
    const std::string* findText(Language language, std::string_view space, std::string_view key) const;
    void warnMissingLookup(std::string_view space, std::string_view key);

    Core& core;
    Roster& roster;
    Dictionaries dictionaries;
    std::set<std::string> missingLookupWarnings;
    // Absent from a change of the dictionaries until the next text for a Russian reader.
    std::unique_ptr<AutomaticTranslation> russian;
};

}  // namespace drelkan
