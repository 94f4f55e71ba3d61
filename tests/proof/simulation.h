// A crowd that plays on a whole server, honestly for the most part and otherwise with stale, forged and malformed
// events, while the operator changes settings and restarts it. A seed decides everything, the storage included.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "invariants.h"
#include "records/objectData.h"
#include "standin/installation.h"
#include "standin/sandbox.h"
#include "words.h"

namespace drelkan::simulation {

class Simulation : private HostObserver {
public:
    explicit Simulation(std::uint64_t seed);
    ~Simulation() override;

    // Sends at least that many events, timers not counted. Throws, with the last events in the message, when an error
    // escapes an entry point or an invariant is broken.
    void run(std::int64_t events);

    // The entry points of the server that no event and no timer has called.
    std::set<std::string> uncalledEntryPoints() const;

    struct Tally {
        std::int64_t events = 0;
        std::int64_t fromLoggedIn = 0;
        std::int64_t timers = 0;
        std::int64_t kicks = 0;
        std::int64_t reloads = 0;
        std::int64_t restarts = 0;
        std::int64_t failedReads = 0;
        std::int64_t failedWrites = 0;
        std::int64_t hiddenAccounts = 0;
        // Each start tried on a damaged store, and each kill right after an event.
        std::int64_t damages = 0;
        std::int64_t kills = 0;
    } tally;
    Invariants invariants;

private:
    // The host's clock, which the operator may set to another time without any timer noticing.
    struct WallClock : Clock {
        explicit WallClock(const Clock& steady) : steady(steady) {}
        std::int64_t milliseconds() const override { return steady.milliseconds() + offset; }

        const Clock& steady;
        std::int64_t offset = 0;
    };

    struct Seat {
        Client client;
        std::string cell;
        std::set<std::string> loadedCells;
        // The one that waits for an answer.
        std::optional<ShownDialog> dialog;
    };

    // simulation.cpp: the course of a run.
    void found();
    void move();
    void send(const HostEvent& event);
    bool callServer(std::string_view name, std::span<const Value> args);
    void onEvent(const HostEvent& event) override;
    void onCall(const HostCall& call) override;
    std::string lookUp(std::string_view kind);
    // The address that each seat, by its pid, last connected from.
    std::map<int, std::string> lastAddresses;
    Game& game();
    BasePlayer* playerAt(const Seat& seat);

    // operations.cpp: what the host and the operator do.
    void start();
    enum class RestartWay { OnSchedule, OnRequest, AfterCrash, Unwarned };
    void restart(std::optional<RestartWay> way = std::nullopt);
    std::int64_t restartsInTurn = 0;
    void wait(std::int64_t milliseconds);
    void letTimePass();
    void setClock();
    void changeSetting();
    void reloadSettings();
    void sendHostEvent();
    void damageQuest();
    // For one move the disk cannot show a store: a read, an open or a listing fails.
    void failReads();
    static std::string questFile(std::string_view id);

    // disk.cpp: for one move the disk fails writes or syncs, and then heals; and for one the accounts cannot be listed
    // or queried while a client logs in under an account's name in another case.
    void failWrites();
    void logInOtherCase();
    // The changes asked for on a failing disk so far, which give each its own address or name; and while it is set,
    // the chat that the seat is sent.
    int changesAsked = 0;
    std::optional<std::string> heard;
    // simulation.cpp
    void inviteLate();
    void pressGuards();
    void sayAsIs(const std::string& line);
    // stores.cpp: the operator damages a store between two starts, and the host is killed right after an event.
    void damageStores();
    std::optional<std::string> tryStart(bool isKept = false);
    void kill();
    bool isKillDue();
    void bookTold(const HostCall& call);
    void forgetUnloadedCells();
    void checkToldObjects();
    void bookEvent(const HostEvent& event);
    void checkDepartures();
    // A script's kick destroys a character without saving it, on its way out or not: its departure holds nothing.
    void excuseDeparture(Pid pid);
    void checkHoldings();
    // As the files and the database hold them: the rank of each account, the owner, and the counters.
    struct StoredHoldings {
        std::map<std::string, std::string> ranks;
        std::string owner;
        std::int64_t counter = 0;
        std::map<std::string, std::int64_t> recordCounters;
    };
    StoredHoldings storedHoldings();
    std::optional<StoredHoldings> heldBeforeDamage;
    // The kinds of damage in the order that the seed gave them, and the next to try; the last stop of a run tries
    // every kind.
    std::vector<std::size_t> damageOrder;
    std::size_t nextDamage = 0;
    bool isEnding = false;
    // By cell file and index, what the clients were last told of each object of a loaded cell: there, as its refId,
    // or gone, and in which event. And the object list that the server builds, as far as the book needs it.
    struct Told {
        std::optional<std::string> refId;
        std::int64_t event = 0;
    };
    std::map<std::pair<std::string, UniqueIndex>, Told> toldObjects;
    std::string toldCell;
    std::vector<std::pair<UniqueIndex, std::string>> toldEntries;
    std::pair<UniqueIndex, std::string> toldEntry;
    // Since the last move: 0 for nothing, 1 for a place, 2 for a delete.
    int changeTold = 0;
    // The event that the crowd sends, while it runs.
    const HostEvent* crowdEvent = nullptr;
    // By lower-case account name: its salt, and when it was last left after a login.
    std::map<std::string, std::pair<std::string, Timestamp>> departures;

    // visits.cpp: arriving, travelling and leaving.
    void arrive();
    void enterAs(const std::string& name, bool createsCharacter = true);
    void leave();
    void travel();
    void travelTo(std::string destination);
    void loadCell(const std::string& description);
    void unloadCell(const std::string& description);
    void dropDesertedCells();
    void uploadQuestIndex();
    void intrude();
    void grabDropped();
    void dropForTwo();
    void grab(const std::string& where, UniqueIndex uniqueIndex, const std::string& refId,
              const std::vector<Seat*>& takers);

    // packets.cpp
    void sendAnyPacket();
    void scrambleForLoot();
    void speakForAnother();
    void moveDropped();
    void sendNoNumbers();
    // One packet with a long list, or a cell whose name can be no file.
    void flood();
    // `given` overrules what the packet would hold.
    void sendPacket(std::string_view event, const Table& given = {});

    // talk.cpp: chat lines and dialogs.
    void say(std::string_view phrase);
    void answer(const Value& id, const std::string& reply);
    void chat();
    void command();
    void garbleCommand();
    void followDialogs() { answerDialogs(words.below(12)); }
    void answerDialogs(int most);
    void forgeAnswer();
    void answerLate();
    void editInStudio();
    void writeQuest();
    void playQuest();
    void turnToStaff();
    bool press(std::string_view label);
    void editTogether();
    int duets = 0;
    void breakOffConfiscation();

    // bounds.cpp: texts at their bounds and just past them, and holders filled to their bounds and past them.
    void fillPastBounds();
    int aimAt(std::size_t held, int most);
    void sendLongestTexts();
    void fillCell();
    void fillContainer();
    void fillActiveSpells();
    void fillRewardKeys();
    void fillScriptLocals();
    void spreadRecord();
    void fillFiles();

    // scenes.cpp
    void playScene();
    void takeStep(std::string_view phrase, const Table& given);

    Words words;
    Sandbox sandbox;
    WallClock clock{sandbox.host.clock()};
    Dice dice;
    std::vector<Seat> seats;
    // Who makes the current move, and about which cell.
    Seat* seat = nullptr;
    std::string cell;
    // Those of the current scene.
    Seat* lead = nullptr;
    Seat* partner = nullptr;
    Seat* fellow = nullptr;

    bool isFounded = false;
    bool isWaiting = false;
    std::int64_t nextRestart = 0;
    std::size_t hostEventsSent = 0;
    // A quest whose file is cut short until the next start, and its whole text; one that has just been mended.
    std::string damagedQuest;
    std::string questText;
    std::string repairedQuest;
    std::deque<HostEvent> lastEvents;
    std::set<std::string, std::less<>> calledEntryPoints;
    std::unique_ptr<Server> server;
};

// An object that the server made at run time.
inline bool isDropped(UniqueIndex uniqueIndex, const ObjectData& object) {
    return uniqueIndex.mpNum != 0 && object.refId.has_value();
}

// A given answer that is a phrase to fill, where any other text is the answer itself.
inline Value phrase(std::string_view text) {
    return Table{{"phrase", std::string(text)}};
}

// The accounts of the crowd. The first owns the server.
extern const Strings cast;

// A custom script that now and then kicks somebody in the middle of an event.
ModuleFactory makeBouncer(std::function<bool()> shouldKick, std::function<void(Pid)> onKick, Words& words);

}  // namespace drelkan::simulation
