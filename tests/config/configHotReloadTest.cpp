/*
 * Drives a running server through edits of its settings file and checks what the live config, the
 * log and the host calls show afterwards. The usual course is to start the server, change
 * config.toml on disk, let it poll, then read the captured log and config(). Captured lines are
 * cleared before each wait, so an expectation covers just the latest stretch of polling. Where the
 * exact moment of a look matters, a test builds its own ConfigHotReload and calls Initialize and
 * then Check by hand.
 */
#include <filesystem>

#include "core/config.h"
#include "core/configFile.h"
#include "core/configHotReload.h"
#include "serverCore.h"
#include "standin/installation.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

constexpr std::string_view reloaded = "[Drelkan Core] RAW config reloaded successfully; applying live server settings";

class LiveSettings : public ServerTest {
protected:
    // Looked up through the server at each use and returned as a mutable reference. A test can
    // therefore plant a value that exists in memory but in no file, and see later whether a reload
    // has wiped it.
    Config& config() { return server().core().config; }

    // Long enough for several looks at the file.
    void letItPoll() {
        // Clearing has to come before the wait. The other way round would throw away the very
        // lines that the polling produced.
        forget();
        wait(7000);
    }
};

// The faults pile up: the file is not restored between the steps, so each longer message also
// contains the faults planted before it.
TEST_F(LiveSettings, TheServerDoesNotStartOnUnusableSettingsAndNamesThemAll) {
    // ThrowsMessage invokes the callable itself, so the start is wrapped in a lambda and each
    // expectation makes a new attempt.
    const auto start = [&] { startServer(); };
    // An empty value takes the key out of the file, which is why the message says missing and not
    // that the type is wrong.
    setSetting("loginTime", {});
    EXPECT_THAT(start,
                ThrowsMessage<ConfigError>(EndsWith("config.toml: required setting config.loginTime is missing")));
    // The colour is broken before the month, yet the message names the month first, so its order
    // does not follow the order of the edits.
    setSetting("rankColors.admin", 1);
    setSetting("defaultTimeTable.month", 13);
    EXPECT_THAT(start,
                ThrowsMessage<ConfigError>(EndsWith(
                    "config.toml: required setting config.loginTime is missing; setting "
                    "config.defaultTimeTable.month must be a number from 1 to 12; setting config.rankColors.admin "
                    "must be a text")));
    // A wrong value that is checked first, as it hints at a file still being written, names the others too.
    setSetting("difficulty", "hard");
    EXPECT_THAT(start, ThrowsMessage<ConfigError>(EndsWith(
                           "config.toml: setting config.difficulty must be a number; required setting "
                           "config.loginTime is missing; setting config.defaultTimeTable.month must be a number from 1 "
                           "to 12; setting config.rankColors.admin must be a text")));
    // The two leading newlines put the bad line third, hence the 3 in the expected prefix. The
    // whole text is replaced here, so the earlier faults are gone and the syntax error stands
    // alone.
    setSettingsText("\n\nloginTime = = 1");
    EXPECT_THAT(start, ThrowsMessage<ConfigError>(HasSubstr("config.toml:3: ")));
    // The text on disk still has the syntax error of the step before. The message about reading
    // shows that a failed read is reported before any parsing.
    files.failReads(settingsFolder());
    EXPECT_THAT(start, ThrowsMessage<ConfigError>(HasSubstr("cannot be read in \"" + settingsFolder())));
}

TEST_F(LiveSettings, ASavedChangeReplacesEverythingOnce) {
    startServer();
    EXPECT_THAT(logLines(), Contains("[Drelkan Core] Watching " + settingsFolder() + "/config.toml"));
    // This entry lives only in memory. It disappears once a reload replaces the config as a whole,
    // so it serves as a marker for whether one took place.
    config().enforcedCollisionRefIds.push_back("crate");
    letItPoll();
    EXPECT_THAT(logLines(), Not(Contains(reloaded)));

    setSetting("gameMode", "Hardcore");
    letItPoll();
    // The wait spans several looks at the file, so Times(1) proves that an edit already applied is
    // not applied again at the next look.
    EXPECT_THAT(logLines(LogLevel::INFO), Contains(std::string(reloaded) + "; changed: gameMode").Times(1));
    // The outer ElementsAre lists the calls and the inner one the arguments of a call: exactly one
    // call, with one argument.
    EXPECT_THAT(calls("SetGameMode"), ElementsAre(ElementsAre(Value("Hardcore"))));
    EXPECT_THAT(config().enforcedCollisionRefIds, IsEmpty());
}

TEST_F(LiveSettings, WhatTheServerMakesOfAValueInSpiteOfTheFileIsNamedAtTheStartAndAtEveryReload) {
    const std::string file = "[Drelkan Core] " + settingsFolder() + "/config.toml: ";
    // Keeps only the warnings that begin with the path of the settings file, so that warnings
    // about other matters cannot upset the exact lists below.
    const auto warnings = [&] {
        Strings lines = logLines(LogLevel::WARN);
        std::erase_if(lines, [&](const std::string& line) { return !line.starts_with(file); });
        return lines;
    };
    startServer();
    EXPECT_THAT(warnings(), IsEmpty()) << "the shipped settings";

    // Each entry has one fault of its own: a key in the wrong case, a value of the wrong type, a
    // word outside the permitted ones, or a number below its least. The last is a number written
    // as text, which is not converted: \"10\" gives 30, not 10.
    const std::pair<std::string_view, Value> changes[] = {
        {"logintime", 30},
        {"positionSafety.autosaveSeconds", "often"},
        {"friendlyFireMode", "sometimes"},
        {"serverLanguage", "DE"},
        {"rawConfigReloadInterval", -5},
        {"localChatRadius", -100},
        {"embeddedRestart.intervalHours", -1},
        {"deathRecovery.xp decay seconds", "10"},
    };
    for (const auto& [key, value] : changes) setSetting(key, value);
    // The order differs from that of the edits: serverLanguage is fourth in the list above and
    // second here. A number that is too low is raised to its least, as -5 becomes 1, while a wrong
    // type or word gives way to a fallback, as \"often\" becomes 10.
    const auto named = ElementsAre(
        file + "unknown setting config.logintime is ignored",
        file + "setting config.serverLanguage = \"DE\" must be \"EN\", \"RU\" or \"AUTO\"; \"AUTO\" is used instead",
        file + "setting config.rawConfigReloadInterval = -5 is below its least 1; 1 is used instead",
        file + "setting config.localChatRadius = -100 is below its least 0; 0 is used instead",
        file +
            "setting config.friendlyFireMode = \"sometimes\" must be \"disabled\", \"enabled\" or \"group\"; "
            "\"group\" is used instead",
        file + "setting config.positionSafety.autosaveSeconds = \"often\" must be a number; 10 is used instead",
        file + "setting config.deathRecovery.xp decay seconds = \"10\" must be a number; 30 is used instead",
        file + "setting config.embeddedRestart.intervalHours = -1 is below its least 0.25; 0.25 is used instead");
    letItPoll();
    EXPECT_THAT(warnings(), named);
    // Drops the warnings of the reload, so the same matcher now judges those of the new start
    // alone.
    forget();
    restartServer();
    EXPECT_THAT(warnings(), named);

    // The 30 was stored under the key logintime, so the real setting keeps its 60.
    EXPECT_EQ(config().loginTime, 60);
    EXPECT_EQ(config().positionSafety.autosaveSeconds, 10);
    EXPECT_EQ(config().friendlyFireMode, FriendlyFireMode::Group);
    // AUTO is held as an empty optional, not as a language of its own.
    EXPECT_EQ(config().serverLanguage, std::nullopt);
    EXPECT_EQ(config().rawConfigReloadInterval, 1);
    EXPECT_EQ(config().localChatRadius, 0);
    EXPECT_EQ(config().embeddedRestart.intervalHours, 0.25);
    EXPECT_EQ(config().deathRecovery.xpDecaySeconds, 30);
}

TEST_F(LiveSettings, EachBadVersionIsReportedOnceAndChangesNothing) {
    startServer();
    // Kept so that later steps can cut it short, put it back exactly, or add to it.
    const std::string working = settingsText();
    config().enforcedCollisionRefIds.push_back("crate");

    // This change is valid by itself. It shares a file with a bad colour and must be refused along
    // with it, which the loginTime of 60 further down confirms.
    setSetting("loginTime", 5);
    setSetting("rankColors.admin", 1);
    letItPoll();
    // ElementsAre with a single entry also rules out repeats, although the bad file is looked at
    // several times during the wait.
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre("[Drelkan Core] RAW config reload rejected; previous working config remains active: "
                            "setting config.rankColors.admin must be a text"));

    // A file that ends before its tables is most likely being saved.
    setSettingsText(working.substr(0, working.find("\n[xpLeveling]")));
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre(StartsWith("[Drelkan Core] RAW config reload rejected; previous working config remains "
                                       "active: required table config.xpLeveling is missing (file may still be "
                                       "mid-save); ")));

    // The string is never closed, so parsing fails before any setting is checked. That case has
    // its own wording and gives the file and line.
    setSettingsText("gameMode = \"Hard");
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre(StartsWith("[Drelkan Core] RAW config syntax rejected; previous working config remains "
                                       "active: " +
                                       settingsFolder() + "/config.toml:1: ")));
    // A rejected file stays as its writer left it; the server does not put the working text back.
    EXPECT_EQ(settingsText(), "gameMode = \"Hard");

    // Going back to the text that is already running is no change. No reload line appears, and the
    // planted entry is still there, which a reload would have removed.
    setSettingsText(working);
    letItPoll();
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("RAW config"))));
    EXPECT_EQ(config().loginTime, 60);
    EXPECT_THAT(config().enforcedCollisionRefIds, ElementsAre("crate"));

    // A comment alters the text but no value. The reload still runs and reports none, so the text
    // decides whether to reload and the values decide what is named.
    setSettingsText(working + "# only a comment\n");
    letItPoll();
    EXPECT_THAT(logLines(), Contains(std::string(reloaded) + "; changed: none"));
}

TEST_F(LiveSettings, AFileThatGoesAwayIsReportedOnceAndNoOtherTakesItsPlace) {
    startServer();
    const std::string working = settingsText();
    // The working directory belongs to the whole process, so it is remembered here and put back
    // before the test goes on.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(dataPath() + "/server/scripts");
    // A decoy at a path relative to the new working directory. If the server fell back to it,
    // loginTime would turn 5 instead of staying 60.
    writeText("server/scripts/config.toml", withSetting(working, "loginTime", 5));
    std::filesystem::current_path(dataPath());
    std::filesystem::remove(settingsFolder() + "/config.toml");
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre("[Drelkan Core] " + settingsFolder() +
                            "/config.toml cannot be read; the running settings stay until it can"));
    letItPoll();
    EXPECT_THAT(logLines(), IsEmpty()) << "the file is reported once while it is away";
    EXPECT_EQ(config().loginTime, 60);
    std::filesystem::current_path(before);

    // A third value, neither the running 60 nor the decoy's 5, shows that the returned file itself
    // was read.
    setSettingsText(withSetting(working, "loginTime", 6));
    letItPoll();
    EXPECT_EQ(config().loginTime, 6);
    // This time the file still exists and only reading it fails. It has been readable in between,
    // so the warning is due once more.
    files.failReads(settingsFolder());
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre(HasSubstr("cannot be read"))) << "and again when it goes again";
}

TEST_F(LiveSettings, TheReloadNamesWhatChangedAndWhatWaitsForTheNextStart) {
    startServer();
    std::filesystem::create_directories(dataPath() + "/other/world");
    // The content is a marker: if the running server already saved to the new folder, this text
    // would be overwritten.
    writeText("other/world/world.json", "{}");
    setSetting("dataPath", dataPath() + "/other");
    setSetting("databaseType", "sqlite3");
    setSetting("customScripts", Table::array({"later"}));
    setSetting("loginTime", 30);
    setSetting("positionSafety.autosaveSeconds", 20);
    setSetting("groupSystem.chat notifications", false);
    setSetting("groupSystem.invite popups", false);
    letItPoll();
    // Seven settings changed and four of them wait. The login time, the autosave interval and the
    // chat notifications are missing from the second line because they apply at once.
    EXPECT_THAT(logLines(),
                AllOf(Contains(std::string(reloaded) +
                               "; changed: customScripts, databaseType, loginTime, positionSafety.autosaveSeconds, "
                               "groupSystem.invite popups, groupSystem.chat notifications, dataPath"),
                      Contains("[Drelkan Core] The changed customScripts, databaseType, groupSystem.invite popups, "
                               "dataPath take effect at the next start")));
    EXPECT_EQ(config().loginTime, 30);
    EXPECT_FALSE(config().groupSystem.chatNotifications);
    // The comparison comes after the stop, so it also covers whatever the server writes while
    // shutting down.
    stopServer();
    EXPECT_EQ(readText("other/world/world.json"), "{}");
}

TEST_F(LiveSettings, TheReloadNamesOnlyRealSettingsAsChangedAndWarnsOfTheRest) {
    startServer();
    const std::string working = settingsText();
    // Two misspelt keys are mixed with two real ones, to show that the first pair ends up in
    // warnings and the second in the list of changes.
    setSetting("maxclientsperip", 9);
    setSetting("groupSystem.invite lifetme seconds", 5);
    setSetting("loginTime", 30);
    setSetting("arrowStick.stick chance", 0.5);
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::INFO),
                Contains(std::string(reloaded) + "; changed: loginTime, arrowStick.stick chance"));
    EXPECT_THAT(logLines(LogLevel::WARN),
                IsSupersetOf({EndsWith("config.toml: unknown setting config.maxclientsperip is ignored"),
                              EndsWith("config.toml: unknown setting config.groupSystem.invite lifetme seconds is "
                                       "ignored")}));
    // The 9 went to the unknown key, so the real limit keeps its value.
    EXPECT_EQ(config().maxClientsPerIP, 3);

    // A definition that the file no longer has is a setting that changed.
    setSettingsText(withSetting(working, "privateCellInstances.hut", Table{{"baseCellDescription", "Hut"}}));
    // The definition has to be live before its removal can count as a change. The next poll clears
    // the lines of this reload, so the expected line can come only from the removal.
    letItPoll();
    setSettingsText(working);
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::INFO), Contains(std::string(reloaded) + "; changed: privateCellInstances.hut"));
}

TEST_F(LiveSettings, TheFirstReadableVersionIsOnlyTheBaseline) {
    startServer();
    // A second watcher on the same core, whose looks at the file happen exactly where the test
    // calls Check.
    ConfigHotReload watcher(server().core(), settingsFolder());
    files.failReads("config.toml");
    EXPECT_FALSE(watcher.Initialize());
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(StartsWith("[Drelkan Core] Could not locate config;")));
    EXPECT_EQ(watcher.GetPath(), std::nullopt);

    files.stopFailing();
    // The file becomes readable with 5 in it, but there is nothing to compare it with yet. Check
    // remembers the text, returns false and leaves 60 running; only the next edit, to 6, is
    // applied.
    setSetting("loginTime", 5);
    EXPECT_FALSE(watcher.Check());
    EXPECT_EQ(config().loginTime, 60);
    setSetting("loginTime", 6);
    EXPECT_TRUE(watcher.Check());
    EXPECT_EQ(config().loginTime, 6);
}

TEST_F(LiveSettings, AmendmentsOutliveEveryReload) {
    startServer();
    ConfigHotReload watcher(server().core(), settingsFolder());
    // The function receives each freshly read config, so its entry is added after the values from
    // the file.
    watcher.amendEveryReload([](Config& fresh) { fresh.playerStartupScripts.push_back("added"); });
    // Takes the file as it stands for the baseline, so that the first Check in the loop already
    // sees a change.
    watcher.Initialize();
    // Two rounds show that amendments do not build up: the second ends with \"second\", \"added\",
    // with nothing left of the first.
    for (const char* script : {"first", "second"}) {
        setSetting("playerStartupScripts", Table::array({script}));
        EXPECT_TRUE(watcher.Check());
        EXPECT_THAT(config().playerStartupScripts, ElementsAre(script, "added"));
    }
}

}  // namespace
}  // namespace drelkan
