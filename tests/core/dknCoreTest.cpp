/*
 * Checks how old tags are cut from log messages, and how JSON data files are created, loaded and
 * protected through DknCore. A missing file is written from the defaults, a readable one wins over
 * them, and an unreadable one is left alone while the defaults serve in memory. FeatureFiles
 * starts the server and clears the log first, so the log lines compared are those of the test
 * itself.
 */
#include "core/dknCore.h"
#include "core/script.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

TEST(LegacyTag, OneTagAndThenOneChangeTokenAreStripped) {
    // The tag is looked for first and the token second, each once. So "[a] [b] ready" keeps "[b]",
    // and "X123 [a] ready" loses only the token.
    const std::pair<const char*, const char*> cases[] = {
        {"[Drelkan Core] ready", "ready"}, {" \t[group_helper-2]X123b  ready", "ready"},
        {"[a] [b] ready", "[b] ready"},    {"x123 x456 ready", "x456 ready"},
        {"X123 [a] ready", "[a] ready"},
    };
    for (const auto& [message, rest] : cases) EXPECT_EQ(DknCore::StripLegacyTag(message), rest);

    // These come back unchanged, leading space included. A token needs exactly three digits, at
    // most one lower-case letter, and some text after it.
    for (const char* kept :
         {"", " ready", "[] a", "[v1.2] a", "[open", "X12 a", "X1234 a", "X123B a", "X123b", "X123"}) {
        EXPECT_EQ(DknCore::StripLegacyTag(kept), kept);
    }
}

class FeatureFiles : public ServerTest {
protected:
    FeatureFiles() {
        startServer();
        forget();
    }

    DknCore& dknCore() { return server().core().dknCore; }

    const Table defaults{{"version", 1}};
};

TEST_F(FeatureFiles, AMissingFileIsCreatedWithItsFoldersAndThenLoadedSilently) {
    const auto first = dknCore().EnsureJson("custom/a/b/state.json", defaults);
    EXPECT_TRUE(first.created);
    EXPECT_EQ(first.data, defaults);
    EXPECT_EQ(readJson("custom/a/b/state.json"), defaults);

    // Version 2 differs from the defaults, so the next load shows that the file wins.
    EXPECT_TRUE(dknCore().SaveJson("custom/a/b/state.json", {{"version", 2}}));
    const auto second = dknCore().EnsureJson("custom/a/b/state.json", defaults);
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.data["version"], 2);
    EXPECT_THAT(logLines(), ElementsAre("[Drelkan Core] Created missing data file custom/a/b/state.json"));
}

TEST_F(FeatureFiles, AFileThatCannotBeReadIsNeverReplacedInThisRun) {
    // Only "locked.json" fails to be read. The other two can be read, but one is unfinished JSON
    // and the other is a number where a table is needed.
    files.failReads("locked");
    const std::pair<const char*, const char*> cases[] = {
        {"broken.json", R"({"groups": [)"}, {"scalar.json", "5"}, {"locked.json", R"({"version": 9})"}};
    for (const auto& [file, contents] : cases) {
        SCOPED_TRACE(file);
        writeText(file, contents);
        forget();

        const auto ensured = dknCore().EnsureJson(file, defaults, "the groups");
        EXPECT_EQ(ensured.data, defaults);
        EXPECT_FALSE(ensured.created);
        EXPECT_THAT(logLines(LogLevel::ERROR),
                    Contains("[Drelkan Core] Could not parse the groups; the existing file was left untouched and "
                             "defaults are being used for this session"));
        // Without this refusal, the next save would replace the damaged file with the defaults.
        EXPECT_FALSE(dknCore().SaveJson(file, defaults));
        EXPECT_EQ(readText(file), contents);
    }
}

TEST_F(FeatureFiles, FailedWritesAreReported) {
    // SaveJson does not create missing folders, whereas EnsureJson does.
    EXPECT_FALSE(dknCore().SaveJson("nowhere/state.json", defaults));
    EXPECT_FALSE(hasFile("nowhere"));
    files.failWrites();
    EXPECT_EQ(dknCore().EnsureJson("custom/state.json", defaults, "the state").data, defaults);

    EXPECT_THAT(
        logLines(LogLevel::ERROR),
        ElementsAre("[Drelkan Core] Could not save nowhere/state.json; the data path may be read-only or missing",
                    "[Drelkan Core] Could not create the state; continuing with in-memory defaults, changes "
                    "will not persist"));
}

TEST_F(FeatureFiles, RegisteredFilesExistAfterStartUp) {
    addCustomScript("shop", script([&](Game& game) { game.dknCore.RegisterDataFile("custom/shop.json", defaults); }));
    // The constructor has already started the server without the script, so it takes a second
    // start to load it and create the file.
    restartServer();
    EXPECT_EQ(readJson("custom/shop.json"), defaults);
}

}  // namespace
}  // namespace drelkan
