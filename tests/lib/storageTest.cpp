/*
 * Covers storage at two levels: plain file operations on a temporary folder, and records that a
 * running server core loads, changes and saves. StoredPurse ties a small struct to a RecordFile,
 * and the file asks for the encoded text through a callback when it has to write. Changes made
 * inside an entry point wait and reach the disk when it ends, so the tests make them there and
 * then look at the file text, the write counts and the log. The harness can also make writes fail.
 */
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "core/epilogue.h"
#include "core/jsonInterface.h"
#include "core/recordFile.h"
#include "lib/codec.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class Files : public testing::Test {
protected:
    // Declared first because path is built from it; in another order path would read a folder that
    // does not exist yet.
    TemporaryFolder folder;
    const std::string path = folder.path + "/a.json";
    StandardFiles files;
};

// Makes every file fill its disk after a few bytes.
class FullDisk {
public:
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call reports an error instead, and that is the failure the test wants.
    FullDisk() : handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &usual);
        // Only the soft limit drops, to 4 bytes. The hard limit stays as it was, since an ordinary
        // process could not raise it again in the destructor.
        const rlimit tiny = {4, usual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        // The limit goes back up before the signal handler returns, so no moment exists in which a
        // write could hit the limit with the default handler in place.
        setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, handler);
    }

private:
    void (*handler)(int);
    rlimit usual{};
};

TEST_F(Files, AWriteThatFailsHalfwayKeepsTheOldFileAndLeavesNothingBehind) {
    // These three bytes are written under the usual limit. The later text has 18 bytes, so it
    // breaks off after the fourth.
    ASSERT_TRUE(files.write(path, "old", Durability::Synced));
    // The limit holds for the whole process, so the lambda ends it before any expectation runs or
    // reports.
    const auto writeOnFullDisk = [&] {
        const FullDisk full;
        return files.write(path, "a much longer text", Durability::Cached);
    };
    EXPECT_FALSE(writeOnFullDisk());
    EXPECT_FALSE(files.write(folder.path + "/missing/b.json", "new", Durability::Cached));
    EXPECT_EQ(files.read(path).contentOr(""), "old");
    // A leftover partial or temporary file would show up as a second name in this list.
    EXPECT_EQ(files.list(folder.path).contentOr({}), Strings{"a.json"});
}

TEST_F(Files, APrivateFileStaysPrivate) {
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    files.write(path, "old", Durability::Cached);
    // The second write must keep the mode it finds. A replacement made with default permissions
    // would open the file to others and fail the check below.
    fs::permissions(path, ownerOnly);
    EXPECT_TRUE(files.write(path, "new", Durability::Cached));
    EXPECT_EQ(fs::status(path).permissions(), ownerOnly);
}

TEST_F(Files, UnreadableIsNotAbsentAndAnImpossibleNameReachesNothing) {
    // Puts a folder where the file is expected: the name exists, yet it cannot be read as a text.
    // Such a read must count as unreadable, not as absent.
    ASSERT_TRUE(files.createFolders(path));
    EXPECT_TRUE(files.exists(path));
    EXPECT_TRUE(files.read(path).isUnreadable());
    // The s suffix keeps the bytes after the NUL. A C call would stop at the NUL and reach path
    // itself, which exists. The second name is over 300 characters long, above the usual limit of
    // 255 bytes for one name.
    for (const std::string& impossible : {path + "\0.json"s, path + std::string(300, 'x')}) {
        EXPECT_FALSE(files.exists(impossible));
        EXPECT_FALSE(files.write(impossible, "new", Durability::Cached));
    }
}

struct Purse {
    int gold = 0;
};
BOOST_DESCRIBE_STRUCT(Purse, (), (gold))

const std::string purseFile = "custom/Purse.json";

struct StoredPurse {
    // The callback captures this and reads data at the moment of encoding, so a StoredPurse must
    // stay at its address while file can still call it.
    explicit StoredPurse(Core& core, const std::string& name = purseFile)
        : file(core, name, [this](JsonLayout layout, auto order) { return codec::encode(data, layout, order); }) {}

    bool load() {
        return file.load([this](const Value& document) { data = codec::decode<Purse>(document); });
    }

    void change(int gold) {
        data.gold = gold;
        file.quicksave();
    }

    // Stands before file so that it is built first and destroyed last; the encoder of file reads
    // it.
    Purse data;
    RecordFile file;
};

class Storage : public ServerTest {
protected:
    void SetUp() override {
        writeText(purseFile, R"({"gold": 1})");
        startServer();
        // Drops what the start logged and called, so that the tests see only their own entries.
        forget();
    }

    Core& core() { return server().core(); }
    JsonInterface& jsonInterface() { return core().jsonInterface; }
    void inEntryPoint(const std::function<void()>& body) { core().epilogue.run(body); }
    std::optional<double> storedGold() const { return readJson(purseFile)["gold"].number(); }
};

TEST_F(Storage, OnlyAHeaderAtTheVeryStartIsSkippedAndOnlyBrokenFilesAreLogged) {
    // The brace in the note and the mixed line ends check that whole lines are skipped without
    // looking for JSON in them.
    writeText("custom/a.json", "// A note {\r\n// and another\r\n[1]");
    EXPECT_EQ(jsonInterface().load("custom/a.json").contentOr({}), Value(Table::array({1})));
    EXPECT_TRUE(jsonInterface().load("custom/missing.json").isAbsent());
    EXPECT_THAT(logLines(), IsEmpty());

    for (const char* broken : {"", " // A note\n[1]", "// A note\n [1]", "{\"a\": "}) {
        forget();
        writeText("custom/a.json", broken);
        const StoreRead<Value> read = jsonInterface().load("custom/a.json");
        EXPECT_TRUE(read.isUnreadable() && read.failure().isDamaged) << broken;
        EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(AllOf(HasSubstr("custom/a.json"), HasSubstr("line 1"))));
    }
}

TEST_F(Storage, ManyQuicksavesAreOneWriteAndOnlyFullSavesSync) {
    StoredPurse purse(core());
    ASSERT_TRUE(purse.load());
    // Four quicksaves in one entry point, for 2 to 5, leave a single write that holds the last
    // value, in the compact layout.
    inEntryPoint([&] {
        for (int gold = 2; gold <= 5; ++gold) purse.change(gold);
    });
    EXPECT_EQ(readText(purseFile), R"({"gold":5})");
    inEntryPoint([&] {
        purse.change(6);
        purse.file.save();
    });
    EXPECT_EQ(readText(purseFile), "{\n  \"gold\": 6\n}\n");
    // The quicksave of 6 adds no write of its own, because the full save that follows already
    // carries it. That leaves one compact write and one synced, indented write.
    EXPECT_EQ(files.writes(purseFile), 2);
    EXPECT_EQ(files.syncedWrites(purseFile), 1);
}

TEST_F(Storage, AWaitingWriteIsSeenByReadersOutlivesItsRecordAndDoesNotUndoARemoval) {
    inEntryPoint([&] {
        // The record dies at the end of this lambda, before the entry point finishes, so the
        // waiting write has to manage without it. The file still gets the 3.
        StoredPurse purse(core());
        purse.load();
        purse.change(2);
        EXPECT_EQ(jsonInterface().load(purseFile).contentOr({})["gold"].number(), 2);
        purse.change(3);
    });
    EXPECT_EQ(storedGold(), 3);

    inEntryPoint([&] {
        StoredPurse purse(core());
        purse.load();
        purse.change(4);
        // Removing the file also cancels the waiting write of 4; otherwise the file would come
        // back when the entry point ends.
        EXPECT_TRUE(jsonInterface().remove(purseFile));
    });
    EXPECT_FALSE(hasFile(purseFile));
}

TEST_F(Storage, ABlankRecordNeverReplacesAFileInAnyLetterCase) {
    // The file exists but neither record has loaded it. The second name differs in case only and
    // must be taken for the same file.
    for (const char* name : {"custom/Purse.json", "custom/PURSE.json"}) {
        StoredPurse blank(core(), name);
        blank.change(7);
        // The || chain stops at the first success, so the expected false also proves that all
        // three calls ran and refused.
        EXPECT_FALSE(blank.file.save() || blank.file.create() || blank.file.quicksaveNow());
    }
    EXPECT_EQ(files.writes(), 0);
}

TEST_F(Storage, AnUnreadableRecordStopsTheServerAndIsNeverWritten) {
    // Three ways to fail: JSON that breaks off, a value of the wrong type, and a valid document
    // that is no object.
    for (const char* broken : {"{\"gold\": ", "{\"gold\": \"much\"}", "null"}) {
        StoredPurse purse(core());
        writeText(purseFile, "{}");
        // A good load comes first, so the record may be written at this point. The failed load
        // below has to take that right away again.
        ASSERT_TRUE(purse.load());
        writeText(purseFile, broken);
        forget();
        EXPECT_FALSE(purse.load());
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains("custom/Purse.json cannot be read!"));
        EXPECT_THAT(calls("StopServer"), ElementsAre(ElementsAre(Value(2))));
        purse.change(7);
        EXPECT_FALSE(purse.file.save() || purse.file.create());
        EXPECT_EQ(readText(purseFile), broken);
    }
}

TEST_F(Storage, AFailedWriteIsLoggedAndTheNextSaveTriesAgain) {
    // Without a file on disk even a blank record may be created, so the refusal below comes from
    // the failing write alone.
    removeFile(purseFile);
    StoredPurse purse(core());
    files.failWrites();
    EXPECT_FALSE(purse.file.create());
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(HasSubstr(purseFile)));
    files.stopFailing();
    // Runs outside an entry point, and the new text is on disk by the next line. The failed create
    // has not barred the record from writing.
    purse.change(2);
    EXPECT_EQ(storedGold(), 2);
}

}  // namespace
}  // namespace drelkan
