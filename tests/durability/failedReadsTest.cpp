// A disk that cannot show what it holds: a read, an open or a listing fails, or a file has lost its contents. What the
// server cannot see is not taken for nothing.
#include <filesystem>

#include "host/exitCode.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "standin/installation.h"
#include "support/gameTest.h"

namespace drelkan {
namespace {

const std::string owner = "10.0.0.1";

class FailedReads : public GameTest {
protected:
    // Alice owns the server and last played from `owner`; Mod is a moderator who is online.
    void prepare() {
        startServer();
        signUp(alice, {{"GetIP", owner}});
        alice.disconnect();
        mod = join("Mod", Rank::Moderator);
        forget();
    }

    // What the issuer reads after the line.
    std::string reply(const Client& issuer, const std::string& line) const {
        const std::size_t before = issuer.chatText().size();
        issuer.say(line);
        return issuer.chatText().substr(before);
    }

    std::size_t stops() const { return calls("StopServer").size(); }

    const Client alice{*this, Pid{0}, "Alice"};
    Client mod = client("Mod");
};

TEST_F(FailedReads, AccountsThatCannotBeLookedUpAreNeitherLoggedInNorRegistered) {
    prepare();
    files.failLists("player");
    const Client lower = client("alice");
    lower.connect();
    EXPECT_THAT(lower.chatText(), HasSubstr("cannot check your account right now"));
    EXPECT_FALSE(lower.isConnected());

    // Between the connection and the answer, the registration is refused as well.
    files.stopFailing();
    const Client newcomer = client("Newcomer");
    newcomer.connect();
    files.failLists("player");
    newcomer.answer(usualPassword);
    EXPECT_THAT(newcomer.chatText(), HasSubstr("cannot check your account right now"));
    EXPECT_EQ(newcomer.lastDialog().function, "PasswordDialog");

    files.stopFailing();
    restartServer();
    EXPECT_FALSE(hasFile("player/alice.json") || hasFile("player/Newcomer.json"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataPath("player")), {}), 2);
    logIn(client("alice"), {{"GetIP", owner}});
    EXPECT_TRUE(game().players.findLoggedIn("Alice"));
}

TEST_F(FailedReads, AnAddressStaysOpenWhileTheAccountsCannotBeReadAndIsCheckedOnceTheyCan) {
    prepare();
    const Client ivan = join("Ivan", Rank::Moderator, {{"GetLanguage", "RU"}});
    files.failLists("player");
    EXPECT_THAT(reply(mod, "/ban ip " + owner), HasSubstr(owner + " stays open: the server cannot read the accounts"));
    EXPECT_EQ(reply(ivan, "/ban ip " + owner),
              owner +
                  " остаётся открытым: сервер сейчас не может прочитать учётные записи и узнать, кого он "
                  "защищает. Попробуйте позже.\n");
    EXPECT_THAT(calls("BanAddress"), IsEmpty());

    // The failed listing was not kept as an empty list of staff.
    files.stopFailing();
    EXPECT_EQ(reply(mod, "/ban ip " + owner),
              owner + " stays open, since Alice, who is out of your reach, last logged in from it.\n");
    EXPECT_THAT(calls("BanAddress"), IsEmpty());
    EXPECT_FALSE(hasFile("banlist.json"));
}

// The reset times are replaced when damaged, but a disk that cannot show them now may show them whole later.
TEST_F(FailedReads, ResetTimesThatCannotBeReadAreNotReplaced) {
    const std::string timers = "custom/cellResetTimers.json";
    // A cell that holds nothing keeps no file, and its timer would be dropped at the next start.
    const auto visit = [&](const std::string& cell) {
        enter(mod, cell);
        mod.send("OnObjectPlace", {cell}, objects({{{"GetObjectRefId", "cup"}, {"GetObjectMpNum", 41}}}));
    };
    prepare();
    visit("Hall");
    wait(20'000);
    stopServer();
    const std::string before = readText(timers);
    ASSERT_THAT(before, HasSubstr("Hall"));

    files.failReads(timers);
    startServer();
    files.stopFailing();
    logIn(mod);
    visit("Attic");
    wait(20'000);
    EXPECT_EQ(readText(timers), before);
    restartServer();
    logIn(mod);
    visit("Cellar");
    wait(20'000);
    EXPECT_THAT(readText(timers), AllOf(HasSubstr("Hall"), HasSubstr("Cellar")));
}

struct Damage {
    std::string file;
    // Nil: the file cannot be read at all.
    Value contents;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.file << " " << damage.contents.toString();
}

class DamagedStore : public FailedReads, public testing::WithParamInterface<Damage> {};

// Each of these, taken for new, would hand out again what was handed out: ownership, object numbers, quests, groups.
TEST_P(DamagedStore, StopsTheStartAndIsNotWrittenOver) {
    const auto& [file, contents] = GetParam();
    prepare();
    reply(mod, "/ban ip 10.0.0.99");
    stopServer();
    ASSERT_TRUE(hasFile(file));
    const std::string before = readText(file);
    const std::string damaged = contents.isNil() ? before : contents.toString();
    writeText(file, damaged);
    if (contents.isNil()) files.failReads(file);

    EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr(file)));
    EXPECT_EQ(readText(file), damaged);

    // Mended, nothing is lost.
    files.stopFailing();
    writeText(file, before);
    const std::size_t stopsMended = stops();
    startServer();
    EXPECT_EQ(stops(), stopsMended);
    logIn(alice, {{"GetIP", owner}});
    EXPECT_EQ(live(alice).data.settings.staffRank, Rank::Owner);
}

const Damage damages[] = {
    {"world/world.json", "{}"},
    {"world/world.json", Value()},
    {"world/coreVariables.json", "{}"},
    {"world/coreVariables.json", R"({"hasRunStartupScripts": true})"},
    {"world/coreVariables.json", Value()},
    {"custom/quests/index.json", Value()},
    {"custom/groupHelper.json", Value()},
    {"custom/groupHelper.json", "{\"groups\": "},
    {"custom/groupHelper.json", "{}"},
    {"banlist.json", "{}"},
    {"banlist.json", Value()},
};

INSTANTIATE_TEST_SUITE_P(, DamagedStore, testing::ValuesIn(damages));

// A mount not yet up, a folder moved aside: a data folder that holds a world has had its accounts and cells.
TEST_F(FailedReads, AFolderTakenFromADataFolderThatWasSetUpStopsTheStartAndIsNotMadeAnew) {
    for (const std::string folder : {"player", "cell"}) {
        SCOPED_TRACE(folder);
        prepare();
        stopServer();
        std::filesystem::rename(dataPath(folder), dataPath(folder + ".away"));
        installDataFolder(dataPath());
        EXPECT_FALSE(std::filesystem::exists(dataPath(folder)));

        const std::size_t stopsBefore = stops();
        startServer();
        EXPECT_EQ(stops(), stopsBefore + 1);
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr(folder + " is missing from a data folder")));
        stopServer();
        EXPECT_FALSE(std::filesystem::exists(dataPath(folder)));

        std::filesystem::rename(dataPath(folder + ".away"), dataPath(folder));
        startServer();
        logIn(alice, {{"GetIP", owner}});
        EXPECT_EQ(live(alice).data.settings.staffRank, Rank::Owner);
        stopServer();
        std::filesystem::remove_all(dataPath());
        installDataFolder(dataPath());
    }
}

TEST_F(FailedReads, AMoveToTheDatabaseWhileTheAccountsAreAwayCopiesNothingAndFails) {
    prepare();
    stopServer();
    std::filesystem::rename(dataPath("player"), dataPath("player.away"));
    setSetting("databaseType", "sqlite3");
    EXPECT_THAT([&] { startServer(); }, ThrowsMessage<std::runtime_error>(HasSubstr("The folder player")));

    std::filesystem::rename(dataPath("player.away"), dataPath("player"));
    std::filesystem::remove(dataPath("database.db"));
    startServer();
    logIn(alice, {{"GetIP", owner}});
    EXPECT_EQ(live(alice).data.settings.staffRank, Rank::Owner);
}

TEST_F(FailedReads, AnEmptiedDatabaseIsDamagedNotNew) {
    setSetting("databaseType", "sqlite3");
    prepare();
    stopServer();
    writeText("database.db", "");
    EXPECT_THAT([&] { startServer(); }, ThrowsMessage<std::runtime_error>(HasSubstr("holds no tables")));
    EXPECT_EQ(readText("database.db"), "");
}

}  // namespace
}  // namespace drelkan
