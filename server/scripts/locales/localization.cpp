/*
 * Finds the text for a key in a player's language and translates finished English texts into
 * Russian. A lookup by key goes through the settings (core space), the registered dictionary and,
 * again for core, a built-in fallback, and then fills the placeholders. A finished text passes the
 * control-line check, the replacement of old banners and then the automatic tables. Their
 * translator is built from all dictionaries when a Russian text first needs it, and dropped
 * whenever the dictionaries are handed out for a change.
 */
#include "locales/localization.h"

#include <exception>

#include "core/config.h"
#include "core/controlLine.h"
#include "core/core.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/braces.h"
#include "lib/utils.h"
#include "locales/automaticTranslation.h"
#include "locales/builtInDictionaries.h"

namespace drelkan {
namespace {

constexpr std::string_view coreSpace = "core";

std::optional<Dictionary> buildDictionary(std::string_view moduleName, const Config& config) {
    if (moduleName == "locales.core") return coreDictionary(config);
    if (moduleName == "locales.coreChat") return coreChatDictionary();
    if (moduleName == "locales.serverQuests") return serverQuestsDictionary();
    return std::nullopt;
}

// Russian falls back to English, but not the other way round: a key with a Russian text alone
// gives null for English.
const std::string* textIn(const Dictionary& dictionary, Language language, std::string_view key) {
    if (language == Language::RU) {
        if (const auto row = dictionary.russian.find(key); row != dictionary.russian.end()) return &row->second;
    }
    const auto row = dictionary.english.find(key);
    return row == dictionary.english.end() ? nullptr : &row->second;
}

std::optional<std::string> getCoreConfigText(const Config& config, Language language, std::string_view key) {
    if (key == "welcome_login" || key == "welcome_register") {
        // The asked language comes first, then English, then Russian. With a Russian block alone,
        // an English player gets the Russian welcome; with no block at all, the dictionary
        // answers.
        for (const Language candidate : {language, Language::EN, Language::RU}) {
            const auto block = config.startupMessage.find(candidate);
            if (block == config.startupMessage.end()) continue;
            return key == "welcome_login" ? block->second.login : block->second.registration;
        }
    }
    if (key == "chat_instructions") {
        // English without a setting of its own shares the general one. If that is unset too, the
        // empty result sends Get on to the dictionary.
        if (language == Language::EN && config.chatWindowInstructionsEN) return config.chatWindowInstructionsEN;
        return config.chatWindowInstructions;
    }
    if (key == "startup_welcome") return config.startupScriptsInstructions;
    return std::nullopt;
}

std::string applyVariables(std::string_view text, const Placeholders& variables) {
    return fillBraces(text, [&](std::string_view name) -> std::optional<std::string_view> {
        // If two placeholders have the same name, the first is used.
        const auto variable = std::ranges::find(variables, name, &Placeholder::name);
        if (variable == variables.end()) return std::nullopt;
        return variable->value;
    });
}

// Older custom scripts still send the two banners that the settings have since taken over.
std::string_view normalizeLegacyStartupText(const Config& config, Language language, std::string_view text) {
    // In bytes, to spare longer texts that merely quote the banner: one of 127 bytes is replaced,
    // one of 128 stays.
    constexpr std::size_t welcomeBannerLimit = 128;

    // All three pieces must occur, so a line that mentions just one of them is left alone. A
    // Russian player without Russian instructions gets the English ones, which TranslateText then
    // translates.
    if (contains(text, "/invite <pid>") && contains(text, "Chat Window Mode") && contains(text, "friendly fire")) {
        if (language == Language::RU && config.chatWindowInstructions) return *config.chatWindowInstructions;
        if (config.chatWindowInstructionsEN) return *config.chatWindowInstructionsEN;
    }
    if (text.size() < welcomeBannerLimit && contains(text, "Welcome to Drelkan!")) {
        if (config.startupScriptsInstructions) return *config.startupScriptsInstructions;
        return " \n";
    }
    return text;
}

// Of two dictionaries that give the same English, the first by name holds.
AutomaticTables gatherAutomaticTables(const Localization::Dictionaries& dictionaries) {
    AutomaticTables all;
    for (const auto& [space, dictionary] : dictionaries) {
        const auto& [exact, patterns, phrases] = dictionary.automatic;
        all.exact.insert(exact.begin(), exact.end());
        // Rules are appended without a check for duplicates, so the order of the dictionaries is
        // also the order in which their rules run.
        all.patterns.insert(all.patterns.end(), patterns.begin(), patterns.end());
        all.phrases.insert(phrases.begin(), phrases.end());
    }
    return all;
}

// Empty when the host does not know the client's language, or cannot say.
std::string reportedLanguage(Vantor& vantor, Pid pid) {
    try {
        return vantor.Offers("GetLanguage") ? vantor.GetLanguage(pid) : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

Placeholder::Placeholder(std::string_view name, double number) : name(name), value(formatNumber(number)) {}

std::string_view languageCode(Language language) {
    return language == Language::RU ? "RU" : "EN";
}

Localization::Localization(Core& core, Roster& roster) : core(core), roster(roster) {}

Localization::~Localization() = default;

void Localization::loadStandardDictionaries() {
    // All three are tried before anything is reported, and a failure stops neither the others nor
    // the server's start here.
    const bool hasCore = LoadDictionary(coreSpace, "locales.core");
    const bool hasChat = LoadDictionary("coreChat", "locales.coreChat");
    const bool hasQuests = LoadDictionary("serverQuests", "locales.serverQuests");

    if (!hasQuests) {
        core.log.warn("Drelkan serverQuests localization dictionary failed to load; quest notices will be suppressed");
    }
    if (!hasCore) {
        core.log.error("Drelkan core localization dictionary failed to load; safe built-in fallbacks are active");
    }
    if (!hasChat) {
        core.log.error(
            "Drelkan coreChat localization dictionary failed to load; missing chat texts will be suppressed instead of "
            "exposing keys");
    }
}

bool Localization::LoadDictionary(std::string_view space, std::string_view moduleName) {
    if (moduleName.empty()) return false;
    auto dictionary = buildDictionary(moduleName, core.config);
    if (!dictionary) {
        core.log.error("Unable to load localization dictionary {}: the server has no dictionary of that name",
                       moduleName);
        return false;
    }
    return RegisterDictionary(space, std::move(*dictionary));
}

bool Localization::RegisterDictionary(std::string_view space, Dictionary dictionary) {
    if (space.empty()) return false;
    // Replaces the whole dictionary of that space; rows of the earlier one are not merged in.
    GetDictionaries()[std::string(space)] = std::move(dictionary);
    return true;
}

Localization::Dictionaries& Localization::GetDictionaries() {
    // The caller may change the dictionaries through the reference, so the translator built from
    // them must go. Don't keep the reference: a change made after the next Russian translation
    // would not reach the new translator.
    russian.reset();
    return dictionaries;
}

Language Localization::NormalizeLanguage(std::string_view tag) {
    // The whole tag is compared, without regard to case. "ru-RU" is Russian, while "ru_RU", like
    // any other tag, counts as English.
    return ciEqual(tag, "RU") || ciEqual(tag, "RU-RU") || ciEqual(tag, "RUSSIAN") ? Language::RU : Language::EN;
}

std::optional<Language> Localization::GetServerLanguage() const {
    return core.config.serverLanguage;
}

bool Localization::SetServerLanguage(std::string_view language) {
    // AUTO lifts the forced language, so each client's own counts again. Other words than these
    // three leave the setting as it was, even "RU-RU", which NormalizeLanguage would take.
    if (ciEqual(language, "AUTO")) {
        core.config.serverLanguage.reset();
    } else if (ciEqual(language, "RU") || ciEqual(language, "EN")) {
        core.config.serverLanguage = NormalizeLanguage(language);
    } else {
        return false;
    }
    return true;
}

Language Localization::GetLanguage(Pid pid) {
    const std::optional<Language> forced = GetServerLanguage();
    return forced ? *forced : GetClientLanguage(pid);
}

Language Localization::GetClientLanguage(Pid pid) {
    const std::string tag = reportedLanguage(core.vantor, pid);
    // Without an answer from the host, the language last stored in the roster holds, then the
    // configured default.
    if (tag.empty()) return roster.languageOf(pid).value_or(core.config.defaultLanguage);

    const Language language = NormalizeLanguage(tag);
    roster.setLanguage(pid, language);
    return language;
}

std::string Localization::Get(Pid pid, std::string_view space, std::string_view key, const Placeholders& variables) {
    return Get(GetLanguage(pid), space, key, variables);
}

std::string Localization::Get(Language language, std::string_view space, std::string_view key,
                              const Placeholders& variables) {
    if (space == coreSpace) {
        // The settings come before the registered dictionary, so the operator's text wins over a
        // dictionary row with the same key.
        if (const auto text = getCoreConfigText(core.config, language, key)) return applyVariables(*text, variables);
    }
    if (const std::string* text = findText(language, space, key)) return applyVariables(*text, variables);

    warnMissingLookup(space, key);
    // The fallback has core texts alone, so a miss in another space ends as an empty text.
    if (space != coreSpace) return {};
    const Dictionary fallback = coreFallbackDictionary();
    const std::string* text = textIn(fallback, language, key);
    // The pointer leads into the local fallback, so the text is copied out before that goes.
    return text ? applyVariables(*text, variables) : std::string();
}

void Localization::Message(Pid pid, std::string_view space, std::string_view key, const Placeholders& variables,
                           bool sendToOtherPlayers, bool skipAttachedPlayer) {
    core.output.SendMessage(pid, Get(pid, space, key, variables), sendToOtherPlayers, skipAttachedPlayer);
}

void Localization::MessageBox(Pid pid, int id, std::string_view space, std::string_view key,
                              const Placeholders& variables) {
    core.output.MessageBox(pid, id, Get(pid, space, key, variables));
}

std::string Localization::TranslateText(Pid pid, std::string_view text) {
    return TranslateText(GetLanguage(pid), text);
}

std::string Localization::TranslateText(Language language, std::string_view text) {
    // Comes first, so neither the banner replacement nor a rule can alter a control line.
    if (isControlLine(text)) return std::string(text);
    text = normalizeLegacyStartupText(core.config, language, text);
    // English texts stop here, but after the banner step, which applies to both languages.
    if (language == Language::EN || text.empty()) return std::string(text);

    // Gathering copies every dictionary's tables, so it waits for the first Russian text and is
    // then kept until GetDictionaries resets it.
    if (!russian) russian = std::make_unique<AutomaticTranslation>(gatherAutomaticTables(dictionaries));
    const std::string& translation = russian->translate(text);
    // A rule may move a player's words to the front, where the client would obey them.
    return isControlLine(translation) ? std::string(text) : translation;
}

const std::string* Localization::findText(Language language, std::string_view space, std::string_view key) const {
    const auto dictionary = dictionaries.find(space);
    return dictionary == dictionaries.end() ? nullptr : textIn(dictionary->second, language, key);
}

void Localization::warnMissingLookup(std::string_view space, std::string_view key) {
    // The set remembers each "space.key" pair, so a text that is asked for at every chat line is
    // logged once. Later misses still get the same fallback.
    const auto [identifier, isNew] = missingLookupWarnings.insert(fmt::format("{}.{}", space, key));
    if (!isNew) return;
    core.log.error("Missing localization entry {}; using safe fallback instead of exposing the key to clients",
                   *identifier);
}

}  // namespace drelkan
