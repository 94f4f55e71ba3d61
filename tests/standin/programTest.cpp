// The real server on the stand-in: through the program, and through the sandbox.

#include <sys/wait.h>

#include <filesystem>

#include "core/config.h"
#include "lib/json.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

class Program : public ServerTest {
protected:
    int run(std::string_view options, std::string_view script) {
        writeText("script", script);
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        const std::string command =
            fmt::format("cd '{}' && '{}/drelkan-host' --data new/data --settings '{}' {} >out 2>errors", dataPath(),
                        program.string(), settingsFolder(), options);
        const int status = std::system(command.c_str());
        return WEXITSTATUS(status);
    }
};

TEST_F(Program, InstallsItsDataFolderAndTracesAScriptFromStandardInput) {
    ASSERT_EQ(run("--now 1700000000 --trace <script", "{\"wait\":3000}\n"), 0) << readText("errors");

    const Strings lines = split(readText("out"), "\n");
    for (const std::string& line : lines) EXPECT_NO_THROW(parseJson(line)) << line;
    EXPECT_EQ(std::ranges::count(lines, R"({"done":true})"), 2);
    EXPECT_THAT(lines, Contains(HasSubstr("OnServerExit")));
    EXPECT_TRUE(hasFile("new/data/requiredDataFiles.json"));
    EXPECT_TRUE(hasFile("new/data/custom/quests"));
}

TEST_F(Program, ItsExitCodeSaysWhatWentWrong) {
    EXPECT_EQ(run("script", "# A comment\n{\"event\":\"OnNothing\"}\n"), 1);
    EXPECT_THAT(readText("errors"), StartsWith("line 2: "));

    writeText("new/data/requiredDataFiles.json", "[{");
    EXPECT_EQ(run("script", ""), 2);
    EXPECT_EQ(readText("new/data/requiredDataFiles.json"), "[{");

    setSettingsText("loginTime = = 5");
    EXPECT_EQ(run("script", ""), 1);
    EXPECT_THAT(readText("errors"), StartsWith("The server cannot start: "));
}

TEST_F(Program, TheTourPlaysTwiceOnOneDataFolder) {
    for (const char* outcome : {"successfully registered", "successfully logged in"}) {
        ASSERT_EQ(run("'" DRELKAN_EXAMPLES "/tour.jsonl'", ""), 0) << readText("errors");
        EXPECT_THAT(readText("out"), AllOf(HasSubstr(outcome), Not(HasSubstr("error:")), Not(HasSubstr("Repairing"))));
    }
}

TEST_F(Program, AWritePastTheLimitOnFileSizeFailsAloneAndTheServerGoesOn) {
    writeText("script", R"({"event":"OnPlayerConnect","args":[0],"player":{"GetName":"Alice"}}
{"answer":"secret","pid":0}
{"event":"OnPlayerEndCharGen","args":[0]}
{"event":"OnPlayerConnect","args":[1],"player":{"GetName":"Bob"}}
{"event":"OnPlayerSendMessage","args":[1,"Still here"]}
)");
    // Only the program is held to 2 KB, less than an account: its transcript goes through a pipe to the shell's file.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string command = fmt::format(
        "cd '{}' && {{ (ulimit -f 4 && exec '{}/drelkan-host' --data new/data --settings '{}' script 2>errors); "
        "echo $? >status; }} | cat >out",
        dataPath(), program.string(), settingsFolder());
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readText("status"), "0\n") << readText("errors");
    EXPECT_THAT(readText("out"), AllOf(HasSubstr("player/Alice.json cannot be written"), HasSubstr("Still here")));
}

TEST(Documents, ShowTheExamplesAsTheyAre) {
    StandardFiles files;
    EXPECT_THAT(*files.read(DRELKAN_EXAMPLES "/../docs/scripts.md"),
                HasSubstr(*files.read(DRELKAN_EXAMPLES "/guestbook.h")));

    // Each piece of the smallest host between "// snippet: NAME" and "// end snippet" is quoted whole.
    const std::string host = *files.read(DRELKAN_EXAMPLES "/smallestHost.cpp");
    const std::string embedding = *files.read(DRELKAN_EXAMPLES "/../docs/embedding.md");
    int snippets = 0;
    for (std::size_t start = host.find("// snippet: "); start != std::string::npos;
         start = host.find("// snippet: ", start + 1)) {
        const std::size_t body = host.find('\n', start) + 1;
        const std::string_view snippet = std::string_view(host).substr(body, host.find("// end snippet", body) - body);
        Strings lines = splitFields(snippet, '\n');
        lines.pop_back();
        std::string unindented;
        for (const std::string& line : lines) {
            unindented += snippet.starts_with("    ") && line.starts_with("    ") ? line.substr(4) : line;
            unindented += '\n';
        }
        EXPECT_THAT(embedding, HasSubstr("```cpp\n" + unindented + "```")) << host.substr(start, body - start);
        ++snippets;
    }
    EXPECT_EQ(snippets, 3);
}

TEST_F(Program, TheSmallestHostStartsTheServerAndLetsAPlayerIn) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string command = fmt::format("cd '{}' && '{}/smallest-host' data '{}' >out 2>errors", dataPath(),
                                            program.string(), settingsFolder());
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << readText("errors");
    EXPECT_THAT(readText("out"),
                AllOf(HasSubstr("Alice is asked for a password"), HasSubstr("log: "), Not(HasSubstr("error"))));
    EXPECT_TRUE(hasFile("data/requiredDataFiles.json"));
}

TEST_F(Program, InTheQuestExampleAModeratorsQuestIsCompletedAndPaid) {
    ASSERT_EQ(run("'" DRELKAN_EXAMPLES "/quest.jsonl'", ""), 0) << readText("errors");

    EXPECT_THAT(readText("out"), HasSubstr("I gave the ring back"));
    EXPECT_THAT(readJson("new/data/custom/quests/lost_ring.json"),
                Holds({{"author", "Mira"}, {"status", "published"}}));
    const Value piet = readJson("new/data/player/Piet.json");
    EXPECT_THAT(piet["customVariables"]["serverQuests"]["lost_ring"], Holds({{"state", "completed"}, {"stage", 20}}));
    Values inventory;
    for (const auto& [position, stack] : *piet["inventory"].table()) inventory.push_back(stack);
    EXPECT_THAT(inventory, Contains(Holds({{"refId", "gold_001"}, {"count", 50}})));
    EXPECT_THAT(inventory, Not(Contains(Holds({{"refId", "silver_ring"}}))));
}

TEST_F(ServerTest, ChangedSettingsHoldAtStartAndAfterALiveReload) {
    setSetting("gameMode", "Before");
    setSetting("embeddedRestart.intervalHours", 1.5);
    startServer();
    EXPECT_THAT(calls("SetGameMode"), ElementsAre(ElementsAre("Before")));
    EXPECT_EQ(server().core().config.embeddedRestart.intervalHours, 1.5);

    forget();
    setSetting("gameMode", "After");
    wait(5000);
    EXPECT_THAT(calls("SetGameMode"), ElementsAre(ElementsAre("After")));
}

TEST_F(ServerTest, TheFilesOfARestartedServerAreCountedAndCanFail) {
    startServer();
    forget();
    restartServer();
    EXPECT_EQ(files.reads("requiredDataFiles.json"), 1);
    EXPECT_EQ(host.exitCode(), std::nullopt);

    files.failWrites("player/");
    EXPECT_FALSE(files.write(dataPath("player/Alice.json"), "{}", Durability::Synced));
    files.failReads("requiredDataFiles.json");
    restartServer();
    EXPECT_EQ(host.exitCode(), 2);
}

}  // namespace
}  // namespace drelkan
