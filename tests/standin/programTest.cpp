// The real server on the stand-in: through the program, and through the sandbox.

#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <set>

#include "core/config.h"
#include "lib/json.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

// Starts the built programs as child processes. The script, the transcript, the error text and
// new/data all lie under dataPath(), so runs within one test share them, and a later run sees the
// data an earlier one left.
class Program : public ServerTest {
protected:
    // Options go into the shell command as they are, so they may hold a redirection such as
    // "<script" or a quoted path. Each call overwrites the files script, out and errors, so a test
    // has to read them before its next run.
    int run(std::string_view options, std::string_view script) {
        writeText("script", script);
        // The link names the running test binary, so the host is looked for in that binary's
        // folder, whatever the current folder is.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        // After the cd, the relative names script, new/data, out and errors fall in the test's
        // data folder. Should the cd fail, && keeps the host from starting elsewhere.
        const std::string command =
            fmt::format("cd '{}' && '{}/drelkan-host' --data new/data --settings '{}' {} >out 2>errors", dataPath(),
                        program.string(), settingsFolder(), options);
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2.
        const int status = std::system(command.c_str());
        return WEXITSTATUS(status);
    }
};

TEST_F(Program, InstallsItsDataFolderAndTracesAScriptFromStandardInput) {
    ASSERT_EQ(run("--now 1700000000 --trace <script", "{\"wait\":3000}\n"), 0) << readText("errors");

    const Strings lines = split(readText("out"), "\n");
    // Every line must parse by itself, since a reader of the trace takes it line by line.
    for (const std::string& line : lines) EXPECT_NO_THROW(parseJson(line)) << line;
    // One such line ends the start and one ends the wait. The exit adds none.
    EXPECT_EQ(std::ranges::count(lines, R"({"done":true})"), 2);
    EXPECT_THAT(lines, Contains(HasSubstr("OnServerExit")));
    EXPECT_TRUE(hasFile("new/data/requiredDataFiles.json"));
    EXPECT_TRUE(hasFile("new/data/custom/quests"));
}

// The steps share one data folder and build on each other: 1 stands for a bad script line or bad
// settings, 2 for damaged data. Their order matters, because each damage must be mended or
// outranked before the next is tried.
TEST_F(Program, ItsExitCodeSaysWhatWentWrong) {
    EXPECT_EQ(run("script", "# A comment\n{\"event\":\"OnNothing\"}\n"), 1);
    EXPECT_THAT(readText("errors"), StartsWith("line 2: "));

    writeText("new/data/requiredDataFiles.json", "[{");
    EXPECT_EQ(run("script", ""), 2);
    // A failed start must leave the damaged file as it was, or what could still be rescued from it
    // would be lost.
    EXPECT_EQ(readText("new/data/requiredDataFiles.json"), "[{");

    // A damaged store, or a database that is not one, is damaged data too, though the server's constructor finds it.
    writeText("new/data/requiredDataFiles.json", "[]");
    // This good run proves that the folder is whole again, so the next 2 can come only from the
    // counter.
    ASSERT_EQ(run("script", ""), 0) << readText("errors");
    // The text is valid JSON, so this failure comes from checking the value and not from parsing.
    writeText("new/data/world/coreVariables.json", R"({"currentMpNum": -3})");
    EXPECT_EQ(run("script", ""), 2);
    EXPECT_THAT(readText("errors"), HasSubstr("world/coreVariables.json: its currentMpNum is not a whole number"));
    // This also removes the bad counter, so that the database file is the one thing wrong in the
    // new folder.
    std::filesystem::remove_all(dataPath("new/data"));
    writeText("new/data/database.db", "not a database, but cut or damaged");
    // The same bad file is tried before and after the setting names sqlite3, and both runs must
    // end with 2.
    EXPECT_EQ(run("script", ""), 2);
    setSetting("databaseType", "sqlite3");
    EXPECT_EQ(run("script", ""), 2);
    EXPECT_THAT(readText("errors"), HasSubstr("database.db"));

    setSettingsText("loginTime = = 5");
    // The damaged database is still there, so a 1 instead of a 2 shows that unreadable settings
    // end the run first.
    EXPECT_EQ(run("script", ""), 1);
    EXPECT_THAT(readText("errors"), StartsWith("The server cannot start: "));
}

// Under the database the world has no file, so the database tells a folder that was set up, and a folder taken away
// from it is not made anew as if nothing had been there.
TEST_F(Program, AFolderTakenAwayBesideADatabaseIsNotMadeAnew) {
    // The setting has to come before the first run, so that the folder is set up with the database
    // from the start.
    setSetting("databaseType", "sqlite3");
    ASSERT_EQ(run("'" DRELKAN_EXAMPLES "/tour.jsonl'", ""), 0) << readText("errors");
    ASSERT_TRUE(hasFile("new/data/database.db"));
    std::filesystem::remove_all(dataPath("new/data/cell"));
    EXPECT_EQ(run("script", ""), 2);
    EXPECT_THAT(readText("out"), HasSubstr("new/data/cell is missing from a data folder that has been set up"));
    // Were the folder made during the refused start, the next start would find nothing missing and
    // the loss would go unseen.
    EXPECT_FALSE(hasFile("new/data/cell"));
}

TEST_F(Program, TheTourPlaysTwiceOnOneDataFolder) {
    // The order of the two outcomes matters: the first run creates the account, and the second
    // finds it in the same folder and logs in.
    for (const char* outcome : {"successfully registered", "successfully logged in"}) {
        ASSERT_EQ(run("'" DRELKAN_EXAMPLES "/tour.jsonl'", ""), 0) << readText("errors");
        EXPECT_THAT(readText("out"), AllOf(HasSubstr(outcome), Not(HasSubstr("error:")), Not(HasSubstr("Repairing"))));
    }
}

TEST_F(Program, AWritePastTheLimitOnFileSizeFailsAloneAndTheServerGoesOn) {
    // Alice's account is the write that fails. Bob connects and speaks after it, so his message in
    // the transcript proves that later events are still served.
    writeText("script", R"({"event":"OnPlayerConnect","args":[0],"player":{"GetName":"Alice"}}
{"answer":"secret","pid":0}
{"event":"OnPlayerEndCharGen","args":[0]}
{"event":"OnPlayerConnect","args":[1],"player":{"GetName":"Bob"}}
{"event":"OnPlayerSendMessage","args":[1,"Still here"]}
)");
    // Only the program is held to 2 KB, less than an account: its transcript goes through a pipe to the shell's file.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // The parentheses keep the limit inside a subshell, and exec puts the host in its place, so $?
    // is the host's own code. A pipeline returns the status of its last command, here cat, hence
    // the separate status file. POSIX sh counts ulimit -f in blocks of 512 bytes: 4 * 512 = 2048.
    // The doubled braces are fmt's escape for single ones.
    const std::string command = fmt::format(
        "cd '{}' && {{ (ulimit -f 4 && exec '{}/drelkan-host' --data new/data --settings '{}' script 2>errors); "
        "echo $? >status; }} | cat >out",
        dataPath(), program.string(), settingsFolder());
    ASSERT_EQ(std::system(command.c_str()), 0);
    // By default SIGXFSZ kills a process that writes past its limit, so a status of 0 shows that
    // the server outlived the failed write.
    EXPECT_EQ(readText("status"), "0\n") << readText("errors");
    EXPECT_THAT(readText("out"), AllOf(HasSubstr("player/Alice.json cannot be written"), HasSubstr("Still here")));
}

// The pages must quote the example sources character for character, so an edit to an example has
// to be repeated in the page.
TEST(Documents, ShowTheExamplesAsTheyAre) {
    StandardFiles files;
    EXPECT_THAT(*files.read(DRELKAN_EXAMPLES "/../docs/scripts.md"),
                HasSubstr(*files.read(DRELKAN_EXAMPLES "/guestbook.h")));

    // Each piece of the smallest host between "// snippet: NAME" and "// end snippet" is quoted whole.
    const std::string host = *files.read(DRELKAN_EXAMPLES "/smallestHost.cpp");
    const std::string embedding = *files.read(DRELKAN_EXAMPLES "/../docs/embedding.md");
    Strings quoted;
    for (std::size_t start = host.find("// snippet: "); start != std::string::npos;
         start = host.find("// snippet: ", start + 1)) {
        // The snippet starts on the line after its marker, which leaves the marker and its name
        // out of the quoted text.
        const std::size_t body = host.find('\n', start) + 1;
        const std::string_view snippet = std::string_view(host).substr(body, host.find("// end snippet", body) - body);
        Strings lines = splitFields(snippet, '\n');
        // The last field is what stands before the end marker on its own line, nothing or its
        // indentation, and is not part of the snippet.
        lines.pop_back();
        std::string unindented;
        for (const std::string& line : lines) {
            // The first line decides whether the snippet is indented. If so, four spaces go from
            // each line that has them: "    a();" becomes "a();" and "        b();" becomes "
            // b();". An empty line stays as it is.
            unindented += snippet.starts_with("    ") && line.starts_with("    ") ? line.substr(4) : line;
            unindented += '\n';
        }
        EXPECT_THAT(embedding, HasSubstr("```cpp\n" + unindented + "```")) << host.substr(start, body - start);
        quoted.push_back("```cpp\n" + unindented + "```");
    }
    // Without this count the loop would pass even if it found no marker at all.
    EXPECT_EQ(quoted.size(), 7);
    // And the page shows no code but these, so that all it shows is built and run.
    for (std::size_t start = embedding.find("```cpp\n"); start != std::string::npos;
         start = embedding.find("```cpp\n", start + 1)) {
        // The opening fence with its newline is 7 characters long, so the search from start + 7
        // finds the closing fence and not the opening one. The 3 takes the closing fence into the
        // block.
        const std::string block = embedding.substr(start, embedding.find("```", start + 7) + 3 - start);
        EXPECT_THAT(quoted, Contains(block));
    }
}

// The rows of the first table after the heading: the first two cells of each, without their backticks.
std::vector<std::pair<std::string, std::string>> tableAfter(std::string_view document, std::string_view heading) {
    std::vector<std::pair<std::string, std::string>> rows;
    const Strings lines = splitFields(document.substr(document.find(heading)), '\n');
    const auto table = std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with('|'); });
    // The first two lines of the table are its header and the dashes below it. The rows end at the
    // first line that does not start with a pipe.
    for (auto line = table + 2; line != lines.end() && line->starts_with('|'); ++line) {
        // A row starts with a pipe, so field 0 is the empty text before it: "| `A` | b |" gives
        // "", " `A` ", " b " and "", and the wanted cells are 1 and 2. A row with fewer cells
        // makes at() throw.
        const Strings cells = splitFields(*line, '|');
        const auto unquoted = [](std::string cell) {
            std::erase(cell, '`');
            return trim(cell);
        };
        rows.emplace_back(unquoted(cells.at(1)), unquoted(cells.at(2)));
    }
    return rows;
}

// The lists are compared as vectors, so the table must have the events in the order of the header,
// with the argument types spelled alike.
TEST(Documents, ListEveryEventWithItsArgumentsAsTheBusDeclaresThem) {
    StandardFiles files;
    const std::string header = *files.read(DRELKAN_EXAMPLES "/../server/scripts/core/customEventHooks.h");
    std::vector<std::pair<std::string, std::string>> declared;
    for (std::string line : splitFields(header, '\n')) {
        line = trim(line);
        const bool isCellEvent = line.starts_with("CellEvent<");
        if (!isCellEvent && !line.starts_with("Event<")) continue;
        const std::size_t open = line.find('<');
        // The last "> " closes the outer template even when an argument is a template too: in
        // "Event<Pid, std::optional<int>> x" the inner bracket is followed by another bracket, not
        // by a space.
        const std::size_t close = line.rfind("> ");
        std::string arguments = line.substr(open + 1, close - open - 1);
        // The page spells out the two arguments that a CellEvent leaves unsaid: "CellEvent<>" is
        // listed as "Pid, const std::string&", and "CellEvent<int>" as "Pid, const std::string&,
        // int".
        if (isCellEvent)
            arguments = arguments.empty() ? "Pid, const std::string&" : "Pid, const std::string&, " + arguments;
        const std::size_t name = line.find('"') + 1;
        declared.emplace_back(line.substr(name, line.find('"', name) - name), arguments);
    }
    // A floor for the parser above: if it stopped recognising declarations, a short list could
    // otherwise match an equally short table.
    EXPECT_THAT(declared, SizeIs(testing::Ge(60)));
    const std::string scripts = *files.read(DRELKAN_EXAMPLES "/../docs/scripts.md");
    EXPECT_EQ(tableAfter(scripts, "## Events and their arguments"), declared);
}

// A host that leaves out a function that the server asks about learns from the page what it goes without.
TEST(Documents, NameEveryOptionalFunctionThatTheServerAsksAbout) {
    StandardFiles files;
    // Offers("Name"), and the lists of names that the quest rewards pass to their own offers(game, {...}).
    const std::regex asks(R"re((?:Offers\(|offers\([^{;]*\{)([^)};]*))re");
    // The first pattern captures a whole argument list, and this one takes the names out of it:
    // from offers(game, {"A", "B"}) the first captures "A", "B" and this one yields A and B.
    const std::regex name(R"re("(\w+)")re");
    std::set<std::string> asked;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DRELKAN_EXAMPLES "/../server/scripts")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string source = *files.read(entry.path().string());
        // Leaving out the first letter covers both spellings, Offers( and offers(, and spares the
        // other sources the slower regex.
        if (source.find("ffers(") == std::string::npos) continue;
        for (auto found = std::sregex_iterator(source.begin(), source.end(), asks); found != std::sregex_iterator();
             ++found) {
            // The match is copied into a named string because the inner iterators point into it; a
            // temporary would be gone before the loop used it.
            const std::string names = (*found)[1];
            for (auto each = std::sregex_iterator(names.begin(), names.end(), name); each != std::sregex_iterator();
                 ++each) {
                // A set, since one function may be asked about in several places and the order of
                // the folder walk is not fixed.
                asked.insert((*each)[1]);
            }
        }
    }
    EXPECT_THAT(asked, SizeIs(testing::Ge(6)));
    std::set<std::string> listed;
    const std::string embedding = *files.read(DRELKAN_EXAMPLES "/../docs/embedding.md");
    for (const auto& [functions, feature] : tableAfter(embedding, "## The optional functions")) {
        // One row may name several functions, parted by commas, that serve the same feature.
        for (const std::string& function : splitFields(functions, ',')) listed.insert(trim(function));
    }
    // Equality checks both ways: a function asked about but not listed fails, and so does a listed
    // one that is no longer asked about.
    EXPECT_EQ(listed, asked);
}

TEST(Documents, EveryTableHasItsHeader) {
    StandardFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(DRELKAN_EXAMPLES "/../docs")) {
        const Strings lines = splitFields(*files.read(entry.path().string()), '\n');
        bool isCode = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A fence switches between text and code, so a line of code that starts with a pipe is
            // not taken for a table.
            if (lines[i].starts_with("```")) isCode = !isCode;
            // Only the first line of a table goes on to the check: one that starts with a pipe
            // while the line above does not.
            if (isCode || !lines[i].starts_with('|') || (i > 0 && lines[i - 1].starts_with('|'))) continue;
            // Without the dashes below its first line, Markdown shows a table as plain text. The
            // size is tested first because a table may start on the last line of a page.
            EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].starts_with("|---"))
                << entry.path().filename().string() << ':' << i + 1 << ": " << lines[i];
        }
    }
}

TEST_F(Program, TheSmallestHostRegistersAPlayerAndLetsHerInAgain) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string command = fmt::format("cd '{}' && '{}/smallest-host' data '{}' >out 2>errors", dataPath(),
                                            program.string(), settingsFolder());
    // Both runs use the same data folder, so the second can log in only if the first stored the
    // account.
    for (const char* outcome : {"You have successfully registered.", "You have successfully logged in."}) {
        ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << readText("errors");
        EXPECT_THAT(readText("out"),
                    AllOf(HasSubstr("Alice is asked for a password"), HasSubstr(outcome), Not(HasSubstr("error"))));
    }
    EXPECT_TRUE(hasFile("data/requiredDataFiles.json"));
    EXPECT_THAT(readJson("data/player/Alice.json")["login"]["passwordHash"].toString(), SizeIs(64));
    // She dropped a dagger in each run, and the host numbered the second from the number that the server stored.
    const Value cellar = readJson("data/cell/Cellar.json");
    EXPECT_EQ(cellar["packets"]["place"], json(R"(["0-1", "0-2"])"));
    EXPECT_EQ(cellar["objectData"]["0-2"]["refId"], "iron dagger");
}

TEST_F(Program, InTheQuestExampleAModeratorsQuestIsCompletedAndPaid) {
    ASSERT_EQ(run("'" DRELKAN_EXAMPLES "/quest.jsonl'", ""), 0) << readText("errors");

    EXPECT_THAT(readText("out"), HasSubstr("I gave the ring back"));
    EXPECT_THAT(readJson("new/data/custom/quests/lost_ring.json"),
                Holds({{"author", "Mira"}, {"status", "published"}}));
    const Value piet = readJson("new/data/player/Piet.json");
    EXPECT_THAT(piet["customVariables"]["serverQuests"]["lost_ring"], Holds({{"state", "completed"}, {"stage", 20}}));
    Values inventory;
    // The inventory is keyed by position. The stacks alone are collected, so the checks do not
    // depend on where the reward landed.
    for (const auto& [position, stack] : *piet["inventory"].table()) inventory.push_back(stack);
    EXPECT_THAT(inventory, Contains(Holds({{"refId", "gold_001"}, {"count", 50}})));
    // The ring was handed over, so it must have left the inventory as well as the payment having
    // come in.
    EXPECT_THAT(inventory, Not(Contains(Holds({{"refId", "silver_ring"}}))));
}

TEST_F(ServerTest, ChangedSettingsHoldAtStartAndAfterALiveReload) {
    setSetting("gameMode", "Before");
    setSetting("embeddedRestart.intervalHours", 1.5);
    startServer();
    EXPECT_THAT(calls("SetGameMode"), ElementsAre(ElementsAre("Before")));
    EXPECT_EQ(server().core().config.embeddedRestart.intervalHours, 1.5);

    // Clears the calls of the start, so that the list below holds just what the reload did.
    forget();
    setSetting("gameMode", "After");
    // No restart here: the server has to notice the changed settings while its clock runs on.
    wait(5000);
    EXPECT_THAT(calls("SetGameMode"), ElementsAre(ElementsAre("After")));
}

TEST_F(ServerTest, TheFilesOfARestartedServerAreCountedAndCanFail) {
    startServer();
    // Without this, the reads of the first start would be counted with those of the restart.
    forget();
    restartServer();
    EXPECT_EQ(files.reads("requiredDataFiles.json"), 1);
    EXPECT_EQ(host.exitCode(), std::nullopt);

    files.failWrites("player/");
    EXPECT_FALSE(files.write(dataPath("player/Alice.json"), "{}", Durability::Synced));
    files.failReads("requiredDataFiles.json");
    // A file that cannot be read ends the start with 2, the same code the host program gives for
    // damaged data.
    restartServer();
    EXPECT_EQ(host.exitCode(), 2);
}

}  // namespace
}  // namespace drelkan
