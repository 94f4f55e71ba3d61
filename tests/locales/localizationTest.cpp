/*
 * Tests how Localization picks a player's language and then finds the text: from the settings, a
 * dictionary or a built-in fallback, with placeholders filled in. Other tests cover the automatic
 * translation of finished English texts, and check that both languages of the dictionaries fit
 * together. Most work on the server's own Localization; the language test builds one over the fake
 * roster to control what is stored.
 */
#include "fixture.h"
#include "lib/braces.h"

namespace drelkan {
namespace {

using enum Language;

TEST_F(LocalesTest, TheLanguageIsTheServersThenTheHostsThenTheStoredThenTheDefault) {
    Localization chooser(core(), roster);
    const Pid pid{5};
    config().defaultLanguage = RU;
    // An empty report counts as none. With nobody in the roster either, the default RU is left,
    // until a stored EN takes its place.
    reportLanguage(pid, "");
    EXPECT_EQ(chooser.GetLanguage(pid), RU);
    roster.languages[pid] = EN;
    EXPECT_EQ(chooser.GetLanguage(pid), EN);

    // The order matters: a report that names a language is also stored, so the empty fourth one
    // still gives the RU left by the third. Tags with an underscore or for other languages count
    // as English.
    const std::pair<const char*, Language> reports[] = {
        {"ru-Ru", RU}, {"ru_RU", EN}, {"russian", RU}, {"", RU}, {"uk", EN}};
    for (const auto& [tag, language] : reports) {
        reportLanguage(pid, tag);
        EXPECT_EQ(chooser.GetLanguage(pid), language) << tag;
        EXPECT_EQ(roster.languages[pid], language) << tag;
    }

    EXPECT_TRUE(chooser.SetServerLanguage("ru"));
    // The full word is accepted from a host but not as a setting. The refusal leaves "ru" in
    // force.
    EXPECT_FALSE(chooser.SetServerLanguage("russian"));
    EXPECT_EQ(chooser.GetLanguage(pid), RU);
    // The server's choice hides the player's own language without overwriting it, so "auto" brings
    // EN back.
    EXPECT_EQ(chooser.GetClientLanguage(pid), EN);
    EXPECT_TRUE(chooser.SetServerLanguage("auto"));
    EXPECT_EQ(chooser.GetLanguage(pid), EN);

    // Without an answer from the host, the language stored by SetPlayerLanguage decides.
    host.withhold("GetLanguage");
    EXPECT_TRUE(chooser.SetPlayerLanguage(pid, RU));
    EXPECT_EQ(chooser.GetLanguage(pid), RU);
}

TEST_F(LocalesTest, TheWelcomeComesFromTheSettingsThenTheDictionaryThenTheFallback) {
    const auto welcome = [&](Pid pid) {
        return localization().Get(pid, "core", "welcome_register", {{"name", "Al"}, {"count", 3}, {"seconds", 60}});
    };
    // Only a Russian text is set, and the English player gets it too: a setting in the other
    // language comes before the dictionary.
    config().startupMessage = {{RU, {.login = "вход", .registration = "Привет, {name}"}}};
    EXPECT_EQ(welcome(english), "Привет, Al");
    config().startupMessage[EN].registration = "Hello, {name}";
    EXPECT_EQ(welcome(english), "Hello, Al");
    EXPECT_EQ(welcome(russian), "Привет, Al");

    config().startupMessage.clear();
    EXPECT_EQ(welcome(english), "Welcome to the server\nDrelkan, Al\nPlayers online: 3.\n");
    EXPECT_THAT(logLines(), IsEmpty());

    // Without the dictionary the built-in text still reaches the player, with its placeholders
    // filled, and the missing entry is logged.
    localization().GetDictionaries().erase("core");
    EXPECT_THAT(welcome(russian), EndsWith("У вас есть 60 сек. чтобы зарегистрироваться.\n"));
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(HasSubstr("core.welcome_register")));
}

TEST_F(LocalesTest, PlaceholdersAreFilledInOnePass) {
    // The value of name looks like a placeholder itself but is not filled again, so {{name}} gives
    // {{count}}. Names without a value and a lone brace stay as they are. The entry has no Russian
    // text, so the Russian player gets the English one.
    localization().RegisterDictionary("shop", {.english = {{"sale", "{{name}} {count} {price} {open} {absent} {"}}});
    EXPECT_EQ(localization().Get(russian, "shop", "sale",
                                 {{"name", "{count}"}, {"count", 3}, {"price", 5.0}, {"open", true}}),
              "{{count}} 3 5 true {absent} {");
}

TEST_F(LocalesTest, WhatIsMissingIsEmptyAndLoggedOnce) {
    EXPECT_FALSE(localization().LoadDictionary("shop", "locales.shop"));
    // Asks twice, while the log below may hold the entry once.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(localization().Get(RU, "core", "private_cell_notice"), "");
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre(StartsWith("Unable to load localization dictionary locales.shop: "),
                            "Missing localization entry core.private_cell_notice; using safe fallback instead of "
                            "exposing the key to clients"));
}

TEST_F(LocalesTest, BothLanguagesOfEveryTextHaveTheSamePlaceholders) {
    // Collects the names that fillBraces finds; returning no value leaves the text alone, as only
    // the names matter.
    const auto placeholdersOf = [](const std::string& text) {
        std::set<std::string> names;
        fillBraces(text, [&](std::string_view name) {
            names.emplace(name);
            return std::nullopt;
        });
        return names;
    };
    // Makes sure that the loops below have dictionaries to check; with none they would pass
    // without testing a thing.
    ASSERT_THAT(localization().GetDictionaries(), SizeIs(3));
    for (const auto& [space, dictionary] : localization().GetDictionaries()) {
        for (const auto& [key, text] : dictionary.english) {
            // The at call throws when the Russian text is missing, so that fails the test as well.
            EXPECT_EQ(placeholdersOf(dictionary.russian.at(key)), placeholdersOf(text)) << key;
            // One that begins with a capital is a misspelt colour.
            for (const std::string& name : placeholdersOf(text)) EXPECT_GE(name, "a") << key;
        }
    }
}

TEST_F(LocalesTest, AChangedDictionaryAppliesFromTheNextText) {
    EXPECT_EQ(localization().TranslateText(RU, "Buy"), "Buy");
    localization().RegisterDictionary("shop", {.automatic = {.exact = {{"Buy", "Купить"}}}});
    EXPECT_EQ(localization().TranslateText(RU, "Buy"), "Купить");
    // Changes the dictionary in place, with no call that announces it. A lookup prepared for the
    // earlier texts must notice this too.
    localization().GetDictionaries()["shop"].automatic.exact["Buy"] = "Взять";
    EXPECT_EQ(localization().TranslateText(RU, "Buy"), "Взять");
}

TEST_F(LocalesTest, TheSettingsTextsReplaceTheOldBannersAndHaveTheirOwnRows) {
    config().chatWindowInstructionsEN = "Press Y";
    config().chatWindowInstructions = "Нажмите Y";
    config().startupScriptsInstructions = "Toggle RP mode";
    config().noninstancedSpawn.emplace().text = "No intro.";
    // Loaded again after the settings are changed, so that its rows are made from the new texts.
    ASSERT_TRUE(localization().LoadDictionary("core", "locales.core"));

    const std::string chatBanner = "Use /invite <pid> against friendly fire. F2: Chat Window Mode";
    // The banner is replaced for English readers too, although they otherwise get texts unchanged.
    EXPECT_EQ(localization().TranslateText(EN, chatBanner), "Press Y");
    EXPECT_EQ(localization().TranslateText(RU, chatBanner), "Нажмите Y");
    EXPECT_EQ(localization().TranslateText(RU, "Press Y"), "Нажмите Y");
    EXPECT_THAT(localization().TranslateText(RU, "No intro."), StartsWith("Сетевая игра пропускает стандартное"));

    std::string welcome = "Welcome to Drelkan!";
    // Pads the 19 characters with spaces to 127. At that length the text is still taken for the
    // old banner; one more space makes 128, and it passes through untouched.
    welcome.resize(127, ' ');
    EXPECT_EQ(localization().TranslateText(RU, welcome), "Toggle RP mode");
    welcome += ' ';
    EXPECT_EQ(localization().TranslateText(EN, welcome), welcome);
}

}  // namespace
}  // namespace drelkan
