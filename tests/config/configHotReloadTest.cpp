#include <filesystem>

#include "core/config.h"
#include "core/configFile.h"
#include "core/configHotReload.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

constexpr std::string_view reloaded = "[Drelkan Core] RAW config reloaded successfully; applying live server settings";

class LiveSettings : public ServerTest {
protected:
    Config& config() { return server().core().config; }

    // Long enough for several looks at the file.
    void letItPoll() {
        forget();
        wait(7000);
    }
};

TEST_F(LiveSettings, TheServerDoesNotStartOnUnusableSettings) {
    const auto start = [&] { startServer(); };
    setSetting("loginTime", {});
    EXPECT_THAT(start,
                ThrowsMessage<ConfigError>(EndsWith("config.toml: required setting config.loginTime is missing")));
    setSettingsText("\n\nloginTime = = 1");
    EXPECT_THAT(start, ThrowsMessage<ConfigError>(HasSubstr("config.toml:3: ")));
    files.failReads(settingsFolder());
    EXPECT_THAT(start, ThrowsMessage<ConfigError>(HasSubstr("cannot be read in \"" + settingsFolder())));
}

TEST_F(LiveSettings, ASavedChangeReplacesEverythingOnce) {
    startServer();
    EXPECT_THAT(logLines(), Contains("[Drelkan Core] Watching " + settingsFolder() + "/config.toml"));
    config().enforcedCollisionRefIds.push_back("crate");
    letItPoll();
    EXPECT_THAT(logLines(), Not(Contains(reloaded)));

    setSetting("gameMode", "Hardcore");
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::INFO), Contains(reloaded).Times(1));
    EXPECT_THAT(calls("SetGameMode"), ElementsAre(ElementsAre(Value("Hardcore"))));
    EXPECT_THAT(config().enforcedCollisionRefIds, IsEmpty());
}

TEST_F(LiveSettings, EachBadVersionIsReportedOnceAndChangesNothing) {
    startServer();
    const std::string working = settingsText();
    config().enforcedCollisionRefIds.push_back("crate");

    setSetting("loginTime", 5);
    setSetting("rankColors.admin", 1);
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre("[Drelkan Core] RAW config reload rejected; previous working config remains active: "
                            "setting config.rankColors.admin must be a text"));

    setSettingsText("gameMode = \"Hard");
    letItPoll();
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre(StartsWith("[Drelkan Core] RAW config syntax rejected; previous working config remains "
                                       "active: " +
                                       settingsFolder() + "/config.toml:1: ")));
    EXPECT_EQ(settingsText(), "gameMode = \"Hard");

    setSettingsText(working);
    letItPoll();
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("RAW config"))));
    EXPECT_EQ(config().loginTime, 60);
    EXPECT_THAT(config().enforcedCollisionRefIds, ElementsAre("crate"));

    setSettingsText(working + "# only a comment\n");
    letItPoll();
    EXPECT_THAT(logLines(), Contains(reloaded));
}

TEST_F(LiveSettings, AFileThatGoesAwayIsAwaitedInSilenceAndNoOtherTakesItsPlace) {
    startServer();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(dataPath() + "/server/scripts");
    writeText("server/scripts/config.toml", settingsText() + "# another server's\n");
    std::filesystem::current_path(dataPath());
    files.failReads(settingsFolder());
    setSetting("loginTime", 5);
    letItPoll();
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("config"))));

    files.stopFailing();
    letItPoll();
    EXPECT_EQ(config().loginTime, 5);
    std::filesystem::current_path(before);
}

TEST_F(LiveSettings, TheDataFolderChangesOnlyAtAStart) {
    startServer();
    std::filesystem::create_directories(dataPath() + "/other/world");
    writeText("other/world/world.json", "{}");
    setSetting("dataPath", dataPath() + "/other");
    letItPoll();
    EXPECT_THAT(logLines(), AllOf(Contains(reloaded), Contains(HasSubstr("dataPath takes effect at the next start"))));
    stopServer();
    EXPECT_EQ(readText("other/world/world.json"), "{}");
}

TEST_F(LiveSettings, TheFirstReadableVersionIsOnlyTheBaseline) {
    startServer();
    ConfigHotReload watcher(server().core(), settingsFolder());
    files.failReads("config.toml");
    EXPECT_FALSE(watcher.Initialize());
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(StartsWith("[Drelkan Core] Could not locate config;")));
    EXPECT_EQ(watcher.GetPath(), std::nullopt);

    files.stopFailing();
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
    watcher.amendEveryReload([](Config& fresh) { fresh.playerStartupScripts.push_back("added"); });
    watcher.Initialize();
    for (const char* script : {"first", "second"}) {
        setSetting("playerStartupScripts", Table::array({script}));
        EXPECT_TRUE(watcher.Check());
        EXPECT_THAT(config().playerStartupScripts, ElementsAre(script, "added"));
    }
}

}  // namespace
}  // namespace drelkan
