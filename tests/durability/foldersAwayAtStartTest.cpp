// A folder of records taken away from a data folder that was set up, as a mount that is not up yet: the start stops
// before it writes anything, and goes on once the folder is back, with the world and its owner as they were.
#include <filesystem>
#include <map>

#include "cell/base.h"
#include "host/exitCode.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "support/hall.h"
#include "world/base.h"

namespace drelkan {
namespace {

namespace fs = std::filesystem;

struct Away {
    std::string storage;
    // Relative to the data folder.
    std::vector<std::string> taken;
    std::string named;
};

void PrintTo(const Away& away, std::ostream* out) {
    *out << away.storage << " without " << join(away.taken, " and ");
}

const Away aways[] = {
    {"json", {"world"}, "world/"},
    {"json", {"player"}, "player/"},
    {"json", {"cell"}, "cell/"},
    {"sqlite3", {"cell"}, "cell/"},
    // Beside the cells, a new database would copy a world that is not there.
    {"sqlite3", {"database.db", "world"}, "world/"},
};

class FolderAwayAtStart : public GameTest, public testing::WithParamInterface<Away> {
protected:
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dataPath())) {
            const std::string name = fs::relative(entry.path(), dataPath()).string();
            files[name] = entry.is_regular_file() ? readText(name) : "a folder";
        }
        return files;
    }
};

TEST_P(FolderAwayAtStart, StopsTheStartBeforeAnythingIsWritten) {
    setSetting("databaseType", GetParam().storage);
    setSetting("databasePath", "database.db");
    startServer();
    const Client alice = join("Alice");
    alice.loadCell("Attic");
    alice.send("OnObjectPlace", {"Attic"}, objects({created("cup", 1)}));
    const std::optional<std::string> owner = game().worldInstance.ownerName();
    stopServer();

    const fs::path aside = fs::path(dataPath()).parent_path() / "aside";
    fs::create_directories(aside);
    for (const std::string& taken : GetParam().taken) fs::rename(dataPath(taken), aside / taken);
    const auto before = snapshot();
    EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr(GetParam().named)));
    EXPECT_EQ(snapshot(), before);

    for (const std::string& taken : GetParam().taken) fs::rename(aside / taken, dataPath(taken));
    startServer();
    EXPECT_EQ(game().worldInstance.ownerName(), owner);
    EXPECT_TRUE(TemporaryCell(game(), "Attic")->data.objectData.contains({0, 1}));
}

INSTANTIATE_TEST_SUITE_P(, FolderAwayAtStart, testing::ValuesIn(aways));

}  // namespace
}  // namespace drelkan
