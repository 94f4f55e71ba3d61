// The server's process is killed in the middle of its work, again and again over the same data. Each new process first
// looks for every change that an earlier one had finished.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "cell/base.h"
#include "core/banList.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/recordStores.h"
#include "logic/storage.h"
#include "player/base.h"
#include "recordstore/base.h"
#include "storedData.h"
#include "support/hall.h"
#include "world/base.h"

namespace drelkan {
namespace {

// Four rounds, which can run side by side, make 200.
constexpr int killsPerRound = 50;

std::string nameFor(int number) {
    return fmt::format("change{}", number);
}

std::string addressFor(int number) {
    return fmt::format("10.{}.{}.{}", number / 65536 % 256, number / 256 % 256, number % 256);
}

// The changes are numbered, and the kinds take turns. Making one again that was cut short does no harm.
struct ChangeKind {
    const char* name;
    void (*make)(Sandbox& sandbox, const Client& owner, int number);
    bool (*isStored)(Game& game, const PlayerRecord& owner, const CellRecord& hall, int number);
};

constexpr ChangeKind kinds[] = {
    {"a topic",
     [](Sandbox&, const Client& owner, int number) {
         owner.send("OnPlayerTopic", {}, {{"GetTopicChangesSize", 1}, {"GetTopicId", nameFor(number)}});
     },
     [](Game&, const PlayerRecord& owner, const CellRecord&, int number) {
         return std::ranges::count(owner.topics, nameFor(number)) > 0;
     }},
    {"a full chest",
     [](Sandbox&, const Client& owner, int number) {
         owner.send("OnObjectRestock", {"Hall"}, objects({preexisting("chest", number)}));
         owner.send("OnContainer", {"Hall"},
                    objects({holding(preexisting("chest", number), {item("arrow", 1)})},
                            {{"GetObjectListContainerSubAction", int(ContainerSubAction::RESTOCK_RESULT)}}));
     },
     [](Game&, const PlayerRecord&, const CellRecord& hall, int number) {
         const auto chest = hall.objectData.find({number, 0});
         return chest != hall.objectData.end() && chest->second.inventory.value_or(Inventory()).size() == 1;
     }},
    {"a shared faction rank",
     [](Sandbox&, const Client& owner, int number) {
         owner.send("OnPlayerFaction", {},
                    {{"GetFactionChangesSize", 1}, {"GetFactionId", nameFor(number)}, {"GetFactionRank", 1}});
     },
     [](Game& game, const PlayerRecord&, const CellRecord&, int number) {
         return game.worldInstance.data.factionRanks.contains(nameFor(number));
     }},
    {"a spell, in the account and in its store",
     [](Sandbox&, const Client& owner, int number) {
         owner.send("OnRecordDynamic", {},
                    {{"GetRecordType", int(RecordType::SPELL)}, {"GetRecordCount", 1}, {"GetRecordCost", number}});
     },
     [](Game& game, const PlayerRecord& owner, const CellRecord&, int number) {
         const auto& spells = game.recordStores.find(RecordType::SPELL)->data.generatedRecords;
         return std::ranges::any_of(owner.spellbook, [&](const std::string& id) {
             return spells.contains(id) && spells.at(id)["cost"] == number;
         });
     }},
    {"a ban", [](Sandbox&, const Client& owner, int number) { owner.say("/ban ip " + addressFor(number)); },
     [](Game& game, const PlayerRecord&, const CellRecord&, int number) {
         return std::ranges::count(game.banList.ipAddresses, addressFor(number)) > 0;
     }},
    {"the count of objects",
     [](Sandbox& sandbox, const Client&, int number) { sandbox.send("OnMpNumIncrement", {number}); },
     [](Game& game, const PlayerRecord&, const CellRecord&, int number) {
         return game.worldInstance.GetCurrentMpNum() >= number;
     }},
};

const ChangeKind& kindOf(int number) {
    return kinds[number % std::size(kinds)];
}

struct Moment {
    // The kill comes that long after so many changes,
    int changes = 0;
    int microseconds = 0;
    // unless a file has grown to this size first. A write is too brief for a random time to hit it often.
    rlim_t fileSize = RLIM_INFINITY;
};

void dieWhenAFileReaches(rlim_t size) {
    std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
    const rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
}

class KilledServer : public GameTest, public testing::WithParamInterface<const char*> {
protected:
    // Throws unless every file loads and the finished changes are all there.
    void startAndInspect() {
        startServer();
        if (host.exitCode()) throw std::runtime_error("the server does not start");
        loadEverything(game(), {owner.name});

        const auto account = game().storage.makePlayer(offlinePid, owner.name);
        account->LoadFromDrive();
        const TemporaryCell hall(game(), "Hall");
        for (int number = 1; number <= finished; ++number) {
            if (kindOf(number).isStored(game(), account->data, hall->data, number)) continue;
            throw std::runtime_error(fmt::format("change {}, {}, is lost", number, kindOf(number).name));
        }
    }

    // Writes a byte when it is under way, and one after each change. It ends only when it fails.
    [[noreturn]] void work(int progress, const Moment& end) {
        try {
            startAndInspect();
            logIn(owner);
            enter(owner, "Hall");
            reportEmptyCell(owner, "Hall");
            dieWhenAFileReaches(end.fileSize);
            for (int number = finished + 1; write(progress, ".", 1) == 1; ++number) {
                kindOf(number).make(*this, owner, number);
            }
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
        }
        _exit(EXIT_FAILURE);
    }

    // False when the process ended by itself.
    bool killAt(const Moment& moment) {
        int ends[2];
        if (pipe(ends) != 0) return false;
        const pid_t worker = fork();
        if (worker < 0) return false;
        if (worker == 0) {
            close(ends[0]);
            work(ends[1], moment);
        }
        close(ends[1]);

        int bytes = 0;
        char byte = 0;
        while (bytes <= moment.changes && read(ends[0], &byte, 1) == 1) ++bytes;
        usleep(moment.microseconds);
        kill(worker, SIGKILL);
        while (read(ends[0], &byte, 1) == 1) ++bytes;
        close(ends[0]);
        finished += bytes - 1;

        int status = 0;
        return waitpid(worker, &status, 0) == worker && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    const Client owner = client("Alice");
    int finished = 0;
};

TEST_P(KilledServer, KeepsEveryChangeThatItHadFinished) {
    setSetting("databaseType", GetParam());
    setSetting("shareFactionRanks", true);
    setRecording(false);
    // What is lost with the process alone does not depend on the disk.
    files.waitsForDisk = false;
    startServer();
    signUp(owner);
    owner.disconnect();
    stopServer();

    std::minstd_rand chance(std::random_device{}());
    const auto below = [&](int limit) { return static_cast<int>(chance() % limit); };
    for (int kill = 1; kill <= killsPerRound; ++kill) {
        Moment moment{below(std::size(kinds)), below(3000)};
        if (kill % 3 == 0) moment = {.changes = std::size(kinds), .fileSize = rlim_t(below(1 << (8 + below(10))))};
        ASSERT_TRUE(killAt(moment)) << "before kill " << kill;
    }
    startAndInspect();
    EXPECT_GT(finished, killsPerRound);
}

INSTANTIATE_TEST_SUITE_P(Storage, KilledServer, testing::Values("json", "sqlite3", "json", "sqlite3"));

}  // namespace
}  // namespace drelkan
