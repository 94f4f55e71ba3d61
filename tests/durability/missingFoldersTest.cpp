// A folder of the data folder taken away for a while, or a plain file put in its place: what it held is not new.
#include <filesystem>
#include <fstream>
#include <map>

#include "instancing/questIndexStore.h"
#include "support/hall.h"

namespace drelkan {
namespace {

struct Absence {
    std::string name;
    // Relative to the data folder; "" for the data folder itself.
    std::string folder;
    bool isPlainFile = false;
    // The file that must come through whole.
    std::string file;
    // Whether the server is started anew while the folder is away.
    bool isAtStart = false;
};

void PrintTo(const Absence& absence, std::ostream* out) {
    *out << absence.name;
}

const Absence absences[] = {
    {"CellFolderMissing", "cell", false, "cell/Attic.json"},
    {"CellFolderIsAFile", "cell", true, "cell/Attic.json"},
    {"DataFolderMissing", "", false, "cell/Attic.json"},
    {"AccountFolderMissing", "player", false, "player/Bob.json"},
    {"AccountFolderIsAFile", "player", true, "player/Bob.json"},
    {"WorldFolderIsAFile", "world", true, "world/world.json", true},
};

class MissingFolder : public GameTest, public testing::WithParamInterface<Absence> {
protected:
    std::filesystem::path folder() const {
        return std::filesystem::path(dataPath(GetParam().folder)).lexically_normal().native();
    }
    std::filesystem::path aside() const { return folder().parent_path() / (folder().filename().native() + ".away"); }

    void takeAway() {
        std::filesystem::rename(folder(), aside());
        if (GetParam().isPlainFile) std::ofstream(folder()) << "not a folder";
    }

    void putBack() {
        std::filesystem::remove(folder());
        std::filesystem::rename(aside(), folder());
    }

    // Bob has an account, and the attic holds a cup.
    void prepare() {
        startServer();
        alice = join("Alice");
        signUp(bob);
        bob.disconnect();
        alice.loadCell("Attic");
        alice.send("OnObjectPlace", {"Attic"}, objects({created("cup", 1)}));
        alice.unloadCell("Attic");
        send("OnCellDeletion", {"Attic"});
        if (GetParam().isAtStart) stopServer();
    }

    void visit() {
        if (GetParam().isAtStart) startServer();
        if (GetParam().file.starts_with("cell/")) return alice.loadCell("Attic");
        bob.connect();
        bob.answer(usualPassword);
    }

    Client alice = client("Alice");
    const Client bob = client("Bob");
};

TEST_P(MissingFolder, RefusesTheRecordAndNeverWritesOverIt) {
    prepare();
    const std::string before = readText(GetParam().file);
    takeAway();
    forget();
    visit();
    EXPECT_EQ(host.exitCode(), 2);
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains(GetParam().file + " cannot be read!"));
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains(StartsWith("Could not read " + GetParam().file + ": a folder")));
    EXPECT_THAT(alice.entries("SendObjectPlace"), IsEmpty());
    EXPECT_THAT(bob.dialogs(), Not(Contains(testing::Field(&ShownDialog::label, HasSubstr("Create new password")))));

    putBack();
    wait(10'000);
    stopServer();
    EXPECT_EQ(readText(GetParam().file), before);
}

INSTANTIATE_TEST_SUITE_P(, MissingFolder, testing::ValuesIn(absences), testing::PrintToStringParamName());

void uploadQuestItem(const Client& player, const std::string& refId) {
    for (const int stage : {1, 2, 3}) {
        player.send("OnPlayerQuestIndex", {},
                    {{"GetQuestIndexStage", stage},
                     {"GetQuestIndexContentKey", "0123456789abcdef"},
                     {"GetQuestIndexHash", QuestIndexStore::Hash(refId)},
                     {"GetQuestIndexEntryCount", 1},
                     {"GetQuestIndexChunkSize", 1},
                     {"GetQuestIndexChunkEntry", refId}});
    }
}

// A feature goes on without its file, as when the file is damaged, and makes no folder in the place of the one away.
// Once the folder is back, nothing of that run is written over its files: neither the groups nor the files that a
// damaged one would be replaced by, the reset times and the list of quest items.
TEST_F(GameTest, AFeatureWhoseFolderIsAwayRunsOnItsDefaultsAndWritesNothing) {
    startServer();
    const Client alice = join("Alice");
    alice.say("/group create Wolves");
    enter(alice, "Hall");
    uploadQuestItem(alice, "amulet");
    stopServer();
    std::map<std::string, std::string> before;
    for (const char* file : {"custom/groupHelper.json", "custom/cellResetTimers.json", "custom/questIndex.json"}) {
        before[file] = readText(file);
    }
    ASSERT_THAT(before["custom/cellResetTimers.json"], HasSubstr("Hall"));
    ASSERT_THAT(before["custom/questIndex.json"], HasSubstr("amulet"));
    std::filesystem::rename(dataPath("custom"), dataPath("custom.away"));

    startServer();
    EXPECT_THAT(logLines(LogLevel::ERROR),
                Contains(StartsWith("[Drelkan Core] custom/groupHelper.json is missing, and so is its folder " +
                                    dataPath("custom") + ";")));
    EXPECT_THAT(logLines(LogLevel::ERROR),
                Contains(HasSubstr(dataPath("custom/questIndex.json") + " is missing, and so is its folder")));
    EXPECT_THAT(logLines(), Not(Contains(testing::AnyOf(HasSubstr("Could not parse"), HasSubstr("is unreadable")))));
    EXPECT_THAT(logLines(LogLevel::ERROR),
                Contains(HasSubstr(dataPath("custom/cellResetTimers.json") + " cannot be reached")));
    EXPECT_FALSE(std::filesystem::exists(dataPath("custom")));
    std::filesystem::rename(dataPath("custom.away"), dataPath("custom"));
    logIn(alice);
    alice.say("/group leave");
    forget();
    alice.say("/group create Owls");
    // Nothing of this run will be written, so nothing promises that it will be.
    EXPECT_THAT(alice.chatText(),
                AllOf(HasSubstr("This change holds only until the server stops: it cannot be saved.\n"),
                      Not(HasSubstr("could not be saved yet"))));
    wait(20'000);
    enter(alice, "Tower");
    uploadQuestItem(alice, "ring");
    stopServer();
    for (const auto& [file, contents] : before) EXPECT_EQ(readText(file), contents) << file;
}

// Without its folder every file would be missing, each with a line of its own: the first names the folder itself.
TEST_F(GameTest, AMissingDataFolderIsNamedBeforeItsFiles) {
    setSetting("dataPath", "nowhere");
    startServer();
    const std::string workingFolder = std::filesystem::current_path().string();
    const Strings errors = logLines(LogLevel::ERROR);
    ASSERT_THAT(errors, Not(IsEmpty()));
    EXPECT_THAT(errors.front(),
                StartsWith("The data folder nowhere is missing (a relative path starts at the folder that the host "
                           "runs in, " +
                           workingFolder + "): "));
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

// An empty folder is one that no installer has set up, and the first line says so.
TEST_F(GameTest, ADataFolderThatWasNeverSetUpIsNamedBeforeItsFiles) {
    const std::string empty = dataPath("empty");
    std::filesystem::create_directories(empty);
    setSetting("dataPath", empty);
    startServer();
    const Strings errors = logLines(LogLevel::ERROR);
    ASSERT_THAT(errors, Not(IsEmpty()));
    EXPECT_THAT(errors.front(), StartsWith("The data folder " + empty + " has not been set up: "));
    EXPECT_TRUE(std::filesystem::is_empty(empty));
}

// A backup lies within the cells' folder, and would take the place of the one away.
TEST_F(GameTest, NoCellBackupMakesAFolderInThePlaceOfTheCellsOne) {
    startServer();
    const Client admin = join("Admin", Rank::Admin);
    enter(admin, "Hall");
    admin.say("/savecell");
    std::filesystem::rename(dataPath("cell"), dataPath("cell.away"));
    admin.choose("Save");
    EXPECT_THAT(admin.chatText(), HasSubstr("Could not save the backup of Hall."));
    EXPECT_FALSE(std::filesystem::exists(dataPath("cell")));
}

}  // namespace
}  // namespace drelkan
