// A disk that takes only the first bytes of every write, for each kind of file that the server writes.
#include <sys/resource.h>

#include <csignal>

#include "host/exitCode.h"
#include "instancing/questIndexStore.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "player/base.h"
#include "quests/quest.h"
#include "quests/serverQuestSystem.h"
#include "serverCore.h"
#include "support/hall.h"
#include "world/base.h"

namespace drelkan {
namespace {

// The system's own short write: the first call takes a few bytes and the next one fails. That holds for every file of
// the process, so a test reports nothing meanwhile.
class FullDisk {
public:
    // The member initializers have run before this body, so SIGXFSZ is already ignored when the
    // limit drops. With the default action, the first write past the limit would end the test
    // process instead of failing.
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &usual);
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, which is what the destructor relies on. A write of 20 bytes to an empty file
        // stores 8, and the next call fails with EFBIG.
        const rlimit tight{.rlim_cur = 8, .rlim_max = usual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    // A copy would lift the limit at its own end, while the first object still stands for a full
    // disk.
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() {
        // The limit goes back before the signal handler does, so no write can meet the tight limit
        // with the signal's default action in force.
        setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, usualHandler);
    }

private:
    rlimit usual{};
    // std::signal returns the handler it replaces, so this one initializer both ignores the signal
    // and keeps what the destructor puts back.
    void (*usualHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

// Enough for the backlog and for the reset timers, which keep a time of their own.
constexpr int untilEverythingIsRetried = 300'000;

void placeAndLeave(const Client& player, const std::string& cell, const std::string& refId, int mpNum = 1) {
    player.loadCell(cell);
    player.send("OnObjectPlace", {cell}, objects({created(refId, mpNum)}));
    player.unloadCell(cell);
}

// Sends two reports: the spell itself, then a bounty that has nothing to do with it and is there
// to bring on the save.
void learnSpell(const Client& player, const std::string& spellId) {
    player.send("OnPlayerSpellbook", {},
                {{"GetSpellbookChangesAction", 1}, {"GetSpellbookChangesSize", 1}, {"GetSpellId", spellId}});
    // The spellbook waits for the account's next save.
    player.report("OnPlayerBounty", {{"GetBounty", 40}});
}

// Holds references only, so it is built in place for one call, as in `{*this, alice}`, and must
// not outlive the fixture.
struct Scene {
    Sandbox& sandbox;
    const Client& owner;
};

// Each change puts the word into what is stored.
using Change = void (*)(Scene scene, const std::string& word);

// The player is offline afterwards, so a test that goes on with the same client has to log in
// again first.
void changeAccountAndLeave(Scene scene, const std::string& word) {
    learnSpell(scene.owner, word);
    scene.owner.disconnect();
}

// Sets the variable straight in the server's memory and asks for the save itself, so no client
// event is needed. Tests read the value back under the key "rumour".
void changeWorld(Scene scene, const std::string& word) {
    BaseWorld& world = scene.sandbox.server().game().worldInstance;
    world.data.customVariables.set("rumour", word);
    world.QuicksaveToDrive();
}

// The upload is a list of one entry in one chunk, and the hash is taken from that same entry. All
// three stages carry the same fields and differ only in the stage number.
void uploadQuestItems(Scene scene, const std::string& word) {
    for (const int stage : {1, 2, 3}) {
        scene.owner.send("OnPlayerQuestIndex", {},
                         {{"GetQuestIndexStage", stage},
                          {"GetQuestIndexContentKey", "0123456789abcdef"},
                          {"GetQuestIndexHash", QuestIndexStore::Hash(word)},
                          {"GetQuestIndexEntryCount", 1},
                          {"GetQuestIndexChunkSize", 1},
                          {"GetQuestIndexChunkEntry", word}});
    }
}

// Tells the test of each kind what must happen, once the disk has room, before the word can be
// expected in the file: a wait, a stop or the same change again.
enum class MadeGood {
    // Within minutes, and at the latest when the server stops.
    Unprompted,
    WhenTheServerStops,
    // Whoever asked for it has been told of the failure.
    WhenRepeated,
};

// One row of the table that EveryKind runs through. The name becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct Kind {
    std::string name;
    // Relative to the data folder. The same text is looked for in the error log, and with ".tmp"
    // added it is the leftover that must not exist.
    std::string file;
    // Commands in which "$" stands for the word, for a kind without a `change`.
    Strings commands;
    Change change = nullptr;
    MadeGood madeGood = MadeGood::Unprompted;
    // What "$" stands for, where the usual word would not do.
    std::string word = {};
};

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName builds the test
// names from it.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

const Kind kinds[] = {
    {"Account", "player/Alice.json", {}, changeAccountAndLeave},
    {"World", "world/world.json", {}, changeWorld},
    {"CoreVariables",
     "world/coreVariables.json",
     {},
     [](Scene scene, const std::string& word) { scene.sandbox.send("OnMpNumIncrement", {*parseNumber(word)}); }},
    {"Cell",
     "cell/Attic.json",
     {},
     [](Scene scene, const std::string& word) {
         // open() has already put an object with the number 1 in the Attic, so this one takes 2.
         placeAndLeave(scene.owner, "Attic", word, 2);
         scene.sandbox.send("OnCellDeletion", {"Attic"});
     }},
    {"NewCell",
     "cell/Cellar.json",
     {},
     [](Scene scene, const std::string& word) {
         // open() does not touch the Cellar, so the default number is free and the state before
         // the change is "no file".
         placeAndLeave(scene.owner, "Cellar", word);
         scene.sandbox.send("OnCellDeletion", {"Cellar"});
     }},
    {"RecordStore",
     "recordstore/spell.json",
     {"/storerecord spell baseId fire", "/storerecord spell id $", "/createrecord spell"}},
    {"NewBanList", "banlist.json", {"/ban ip $"}, nullptr, MadeGood::Unprompted, "10.76.54.32"},
    {"Groups", "custom/groupHelper.json", {"/group disband", "/group create $"}},
    {"Markers", "custom/groupMapMarkers.json", {"/groupmark add 0 Hall 0 0 1 1 A red $"}},
    {"Quest", "custom/quests/ring.json", {"/quest offer ring $"}, nullptr, MadeGood::WhenRepeated},
    {"QuestItems", "custom/questIndex.json", {}, uploadQuestItems, MadeGood::WhenTheServerStops},
    {"ResetTimers",
     "custom/cellResetTimers.json",
     {},
     [](Scene scene, const std::string& word) {
         scene.sandbox.wait(20'000);
         // Here the word is the name of a cell, and entering it is what should bring that name
         // into the timers' file.
         enter(scene.owner, word);
     }},
};

class FailedWrites : public GameTest {
protected:
    // Builds the state that the kinds and tests start from, while writes still succeed: the Groups
    // row disbands Wolves, and the Quest row offers the quest "ring". forget() comes last, so that
    // later checks don't meet output from the set-up.
    void open() {
        startServer();
        signUp(alice);
        enter(alice, "Hall");
        placeAndLeave(alice, "Attic", "cup");
        for (const char* command : {"/group create Wolves", "/quest new ring Ring"}) alice.say(command);
        forget();
    }

    // Gives a missing file a text of its own, so that comparing before and after also proves that
    // no file was made.
    std::string stored(const std::string& file) const { return hasFile(file) ? readText(file) : "no file"; }

    const Client alice = client("Alice");
    // Digits only, because the same word has to serve as a counter value, a spell, a group name
    // and a cell name.
    const std::string word = "7654321";
};

class EveryKind : public FailedWrites, public testing::WithParamInterface<Kind> {
protected:
    const std::string& kindWord() const { return GetParam().word.empty() ? word : GetParam().word; }

    // Runs the commands first and then the function, if there is one. For Groups this says "/group
    // disband" and then "/group create 7654321".
    void change() {
        for (const std::string& command : GetParam().commands) alice.say(replaceAll(command, "$", kindWord()));
        if (GetParam().change) GetParam().change({*this, alice}, kindWord());
    }

    // Ends with room on the disk again and the old file still in place; the caller then checks
    // that the change arrives. `before` is read after open(), so it includes what the set-up
    // stored.
    void changeOnAFullDisk() {
        open();
        const std::string& file = GetParam().file;
        const std::string before = stored(file);
        {
            // The block ends before the first expectation, because the limit would also cut short
            // a test report that goes to a file. The wait stays inside, so that repeated tries
            // fail as well.
            const FullDisk full;
            change();
            wait(10'000);
        }
        EXPECT_EQ(stored(file), before);
        EXPECT_FALSE(hasFile(file + ".tmp"));
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr(file)));
        // Such a change was dropped when it failed, so waiting would not bring it back; it is made
        // a second time, now with room.
        if (GetParam().madeGood == MadeGood::WhenRepeated) change();
    }
};

TEST_P(EveryKind, KeepsItsOldFileAndIsMadeGoodOnceThereIsRoom) {
    changeOnAFullDisk();
    if (GetParam().madeGood == MadeGood::WhenTheServerStops) {
        stopServer();
    } else {
        wait(untilEverythingIsRetried);
    }
    EXPECT_THAT(stored(GetParam().file), HasSubstr(kindWord()));
}

INSTANTIATE_TEST_SUITE_P(, EveryKind, testing::ValuesIn(kinds), testing::PrintToStringParamName());

class EitherStorage : public FailedWrites, public testing::WithParamInterface<const char*> {
protected:
    // The setting has to be in place before open() starts the server, and the parameter can
    // already be read in the constructor.
    EitherStorage() { setSetting("databaseType", GetParam()); }

    // Asks the server instead of reading a file, so the same check serves both storages. After a
    // restart, the answer shows what had been stored.
    Strings storedSpells() { return game().logicHandler.GetPlayerByName("Alice")->data.spellbook; }
};

TEST_P(EitherStorage, APlayerReturnsToWhatCouldNotBeSavedAndTheExitWritesIt) {
    open();
    {
        const FullDisk full;
        changeWorld({*this, alice}, "rats");
        changeAccountAndLeave({*this, alice}, "fire");
        // The name comes back in other letters while "fire" is still unsaved. A login that read
        // the old account from storage would lose that spell at the next save.
        logIn(alice, {{"GetName", "ALICE"}});
        changeAccountAndLeave({*this, alice}, "frost");
    }
    EXPECT_THAT(logLines(LogLevel::ERROR), IsSupersetOf({HasSubstr("Alice"), HasSubstr("world")}));
    // There is no wait after the block, so the writing is left to the exit.
    restartServer();
    EXPECT_THAT(storedSpells(), IsSupersetOf({"fire", "frost"}));
    EXPECT_EQ(game().worldInstance.data.customVariables["rumour"], "rats");
}

TEST_P(EitherStorage, WhatWasKeptNeverReplacesANewerSave) {
    open();
    {
        const FullDisk full;
        learnSpell(alice, "fire");
    }
    // This save holds both spells. If the copy kept from the failed save, which knows only "fire",
    // were written after it, "frost" would be gone.
    changeAccountAndLeave({*this, alice}, "frost");
    restartServer();
    EXPECT_THAT(storedSpells(), IsSupersetOf({"fire", "frost"}));
}

TEST_P(EitherStorage, AnExitOnAFullDiskNamesWhatIsLostAndLeavesTheOldState) {
    open();
    learnSpell(alice, "fire");
    {
        const FullDisk full;
        changeAccountAndLeave({*this, alice}, "frost");
        // Bob's sign-up is attempted on the full disk, and the exit must not list him among the
        // changes it lost.
        signUp(client("Bob"));
        // Stopped inside the block, so that the last try at exit fails too.
        stopServer();
    }
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains(testing::ContainsRegex("could not be saved.*[Aa]lice")));
    EXPECT_THAT(logLines(LogLevel::ERROR), Not(Contains(testing::ContainsRegex("could not be saved.*[Bb]ob"))));
    startServer();
    EXPECT_THAT(storedSpells(), AllOf(Contains("fire"), Not(Contains("frost"))));
}

TEST_P(EitherStorage, TheWorldAndItsCounterAreWrittenOnceThereIsRoomAndOutlastACrash) {
    open();
    {
        const FullDisk full;
        changeWorld({*this, alice}, "rats");
        send("OnMpNumIncrement", {7654321});
    }
    wait(10'000);
    // The server is killed, not stopped, so the values read below must come from a write made
    // during the wait.
    killServer();
    startServer();
    EXPECT_EQ(game().worldInstance.data.customVariables["rumour"], "rats");
    EXPECT_EQ(game().worldInstance.GetCurrentMpNum(), 7654321);
}

INSTANTIATE_TEST_SUITE_P(, EitherStorage, testing::Values("json", "sqlite3"));

TEST_F(FailedWrites, AnExitNamesInOneLineAllThatIsLostAndPromisesNoLaterTry) {
    open();
    files.failWrites("player/");
    files.failWrites("cellResetTimers");
    files.failWrites("questIndex");
    learnSpell(alice, word);
    uploadQuestItems({*this, alice}, word);
    wait(20'000);
    enter(alice, "Tower");
    stopServer();

    const Strings lines = logLines();
    const auto exit =
        std::ranges::find_if(lines, [](const std::string& line) { return contains(line, "OnServerExit"); });
    // Only the lines from the exit on are checked for a promise, since earlier failures may
    // rightly announce another try.
    const Strings atExit(exit, lines.end());
    EXPECT_THAT(atExit, Not(Contains(HasSubstr("try again"))));
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr("could not be saved")).Times(1));
    EXPECT_THAT(logLines(LogLevel::ERROR),
                Contains(AllOf(HasSubstr("could not be saved"), HasSubstr("player/Alice.json"),
                               HasSubstr("custom/cellResetTimers.json"), HasSubstr("custom/questIndex.json"))));
    // A run that lost changes did not end well, though it was only asked to stop.
    EXPECT_EQ(host.exitCode(), exitCode::unusableData);
}

TEST_F(FailedWrites, AnExitWhoseSyncsFailCountsAsLostOnlyWhatNoWriteHasStored) {
    open();
    files.failSyncs();
    learnSpell(alice, word);
    // From here the two changes part ways: the account is written but not synced, which is a
    // warning, while the world is not written at all, which is a loss and decides the exit code.
    files.failWrites("world/");
    changeWorld({*this, alice}, word);
    stopServer();
    EXPECT_THAT(logLines(LogLevel::ERROR),
                Contains(AllOf(HasSubstr("could not be saved"), HasSubstr("world/world.json"),
                               Not(HasSubstr("player/Alice.json")))));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr("player/Alice.json are stored but could not be synced")));
    EXPECT_THAT(stored("player/Alice.json"), HasSubstr(word));
    EXPECT_EQ(host.exitCode(), exitCode::unusableData);
}

TEST_F(FailedWrites, AChangeThatIsKeptButNotSavedIsNeverReportedAsSaved) {
    open();
    const Client boris = joinInRussian("Boris");
    // The commands below name Bob by the number 2, so the order in which the players join matters.
    const Client bob = join("Bob");
    // Carol leaves an account behind for the commands that ban and unban her by name.
    join("Carol").disconnect();
    const std::string notice = "This change is kept, but it could not be saved yet.\n";
    // The reply belongs to the last command of its row; those before it prepare for it. Chat is
    // forgotten once per row, so the notice has to end the whole output.
    const struct {
        Strings commands;
        std::string reply;
    } changes[] = {
        {{"/storerecord spell baseId fire", "/createrecord spell"}, "Your record has been created as a generated"},
        {{"/ban ip 10.9.9.9"}, "10.9.9.9 is now banned.\n"},
        {{"/ban name Carol", "/unban name Carol"}, "All IP addresses stored for Carol are now unbanned.\n"},
        {{"/group disband", "/group create Owls"}, "Group created: Owls\n"},
        // Writes that wait for the end of the command.
        {{"/addmoderator 2", "/removemoderator 2"}, "Bob was demoted from Moderator!\n"},
        {{"/resetkills"}, "All the kill counts for creatures and NPCs have been reset.\n"},
    };
    files.failWrites();
    for (const auto& [commands, reply] : changes) {
        SCOPED_TRACE(reply);
        forget();
        for (const std::string& command : commands) alice.say(command);
        EXPECT_THAT(alice.chatText(), AllOf(HasSubstr(reply), EndsWith(notice), Not(HasSubstr("now been saved"))));
    }
    boris.say("/group create Bears");
    EXPECT_THAT(boris.chatText(), EndsWith("Изменение действует, но сохранить его пока не удалось.\n"));
    // An invitation is answered in its window, not by a command.
    alice.say("/group invite Bob");
    // The invitation needs the group Owls, which Alice still has from the loop above.
    bob.answer(0);
    EXPECT_THAT(bob.chatText(), EndsWith(notice));

    files.stopFailing();
    forget();
    alice.say("/ban ip 10.9.9.8");
    // The comparison is exact, so the notice must be gone with the first change after writes work
    // again.
    EXPECT_EQ(alice.chatText(), "10.9.9.8 is now banned.\n");
}

TEST_F(FailedWrites, AQuestEditThatCannotBeSavedIsUndoneAndTheReplySaysSo) {
    open();
    const Client boris = join("Boris", Rank::Moderator, {{"GetLanguage", "RU"}});
    // Encodes the definition held in memory, so the loop proves that the edit was undone there.
    // After the restart, the same call shows what the file holds.
    const auto stored = [this] { return quests::encodeQuest(*game().serverQuestSystem.definitions.find("ring")); };
    const std::string before = stored();
    files.failWrites("quests/ring");
    for (const char* command : {"/quest disable ring", "/quest delete ring", "/quest offer ring Cups"}) {
        SCOPED_TRACE(command);
        alice.forget();
        alice.say(command);
        EXPECT_THAT(
            alice.chatText(),
            HasSubstr(
                "Could not save custom/quests/ring.json: the file could not be written. The quest stays as it was; try "
                "again later\n"));
        EXPECT_EQ(stored(), before);
    }
    boris.say("/quest disable ring");
    EXPECT_THAT(
        boris.chatText(),
        HasSubstr("Не удалось сохранить custom/quests/ring.json: файл не удалось записать. Квест остался прежним"));

    files.stopFailing();
    restartServer();
    EXPECT_EQ(stored(), before);
}

TEST_F(FailedWrites, ACellThatHasNoFileYetComesBackInAnyLetterCase) {
    open();
    files.failWrites("cell/");
    placeAndLeave(alice, "Cellar", "cup");
    send("OnCellDeletion", {"Cellar"});
    const Client bob = join("Bob");
    // The write failed, so there is no file to find by name: the kept cell itself has to be
    // matched to "CELLAR".
    bob.loadCell("CELLAR");
    EXPECT_THAT(bob.entries("SendObjectPlace"), ElementsAre(Holds({{"SetObjectRefId", "cup"}})));
}

TEST_F(FailedWrites, OneFileThatStaysUnwritableHoldsUpNoOther) {
    open();
    files.failWrites("quests/index");
    files.failWrites("player/");
    alice.say("/quest new " + word + " Cup");
    learnSpell(alice, word);
    // Lifts both failures, and the next line brings back the one for the index. No time is let
    // pass between them, so the index gets no chance to be written.
    files.stopFailing();
    files.failWrites("quests/index");
    wait(10'000);
    EXPECT_THAT(stored("player/Alice.json"), HasSubstr(word));

    files.stopFailing();
    wait(5000);
    EXPECT_THAT(stored("custom/quests/index.json"), HasSubstr(word));
}

TEST_F(FailedWrites, WhatWasRefusedOrDeletedIsNotWrittenLater) {
    open();
    const Client bob = join("Bob");
    send("OnCellDeletion", {"Attic"});
    files.failWrites();
    signUp(client("Carol"));
    // The reset cannot be stored, so it must be refused, and the cup has to remain in the Attic's
    // file.
    alice.say("/reset \"Attic\"");
    // Bob's failed save is still waiting when he deletes his profile. Writing it at the stop would
    // bring the deleted account back.
    learnSpell(bob, word);
    bob.say("/profile delete");
    bob.answer(0);
    bob.answer(usualPassword);
    files.stopFailing();
    stopServer();

    EXPECT_FALSE(hasFile("player/Carol.json"));
    EXPECT_FALSE(hasFile("player/Bob.json"));
    EXPECT_THAT(stored("cell/Attic.json"), HasSubstr("cup"));
}

}  // namespace
}  // namespace drelkan
