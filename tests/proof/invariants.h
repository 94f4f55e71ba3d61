// What must hold whatever the clients send. It keeps its own books of ranks and containers, from the events and the
// host calls alone, and throws when the server departs from them.
#pragma once

#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lib/clock.h"
#include "lib/utils.h"
#include "records/playerRecord.h"
#include "records/rank.h"
#include "standin/event.h"

namespace drelkan {

class BasePlayer;
class WatchedFiles;
struct Game;

namespace simulation {

// The one item that every character may take for itself.
inline constexpr const char* questItem = "amulet";
// What a client hides in the name of a cell, after a line feed, to pass it off as a line of the server's.
inline constexpr const char* forgedEntry = "Forged entry (auth: 0, loaded by 1)";
// Small, so that a crowd reaches them.
inline constexpr int mostQuestIndexEntries = 4;
inline constexpr int mostTrainersPerPlayer = 3;
inline constexpr int mostMapTilesPerPacket = 6;
inline constexpr int mostRecordsPerPacket = 3;
inline constexpr int mostRecordsPerAccount = 8;
inline constexpr int mostQuestItemClaims = 5;
inline constexpr int mostKillKinds = 6;
// Of each list of progress that a client fills: topics, journal entries, books, spells, client globals, explored cells.
inline constexpr int mostProgressEntries = 12;
inline constexpr int mostObjectsPerPacket = 12;
inline constexpr int mostObjectsInCell = 60;
inline constexpr int mostContainerStacksPerPacket = 16;
inline constexpr int mostContainerStacks = 10;
// Short, so that a crowd that answers only now and then lets questions lapse, and asks again once they have.
inline constexpr int containerRequestSeconds = 5;
inline constexpr int inviteLifetimeSeconds = 5;
// How long a kill waits for the level packet that claims its reward, and a claim for its kill.
inline constexpr int xpLifetimeSeconds = 20;

// As the server files a cell.
std::string cellKey(const Value& description);
// What the getter answers for those indexes of the event's packet.
const Value& answerTo(const HostEvent& event, const char* getter, std::initializer_list<int> indexes = {});
std::int64_t wholeAnswer(const HostEvent& event, const char* getter, std::initializer_list<int> indexes = {});

class Invariants {
public:
    // An event may run inside another: a disconnection inside a kick.
    void beforeEvent(Game& game, const HostEvent& event, const WatchedFiles& files);
    void onCall(const HostCall& call);
    void afterEvent(Game& game);
    // For a server that has just started: what the last one was asked or promised is gone.
    void onStart(Game& game);

    // Of a script that kicks on its own account, which no command's reach judges.
    void excuseKick(Pid pid) { excusedKicks.push_back(pid); }

    // Error lines that hold any of these are no breach: the operator has damaged a file on purpose.
    std::vector<std::string> excused;
    // The disk fails to show what it holds: errors about stores, and a stop over the data, are its due.
    bool isDiskFailing = false;

    // How much there was to check.
    int rankChanges = 0;
    int grantsChecked = 0;
    int untouchedChecked = 0;

private:
    struct Stock {
        double putIn = 0;
        // By taker for the quest item; under "" for all else.
        std::map<std::string, double> handedOut;
    };
    // By lower-case refId.
    using Contents = std::map<std::string, Stock>;

    void checkRank(const BasePlayer& player);
    void checkRanks(Game& game);
    // Of one whose name was free until now: nothing of a former holder of the name is left to them.
    void checkNewHolder(const BasePlayer& player) const;
    void checkBans(Game& game) const;
    // Of the players out of the sender's reach: nothing of theirs changed through the sender's command.
    void checkUntouched(Game& game);
    void checkClosedAddress(const std::string& address);
    void bookBans(const Game& current);
    Rank startUpReach(const std::string& address);
    void checkAllies(Game& game) const;
    void checkLesson(std::string_view line);
    void checkLines(const HostCall& call);
    void checkWorld(Game& game) const;
    void followObjectList(const HostCall& call);
    // Nothing for a container whose contents may have come from elsewhere.
    std::optional<std::pair<std::string, UniqueIndex>> containerAt(int index) const;
    void bookContainerPacket();
    void bookGrant(int index, int itemIndex, double count);

    // The outermost one.
    HostEvent event;
    Game* game = nullptr;
    int depth = 0;
    Rank senderRank = Rank::Player;
    // Tells the sender's account from a deleted one of the same name.
    std::string senderSalt;
    Timestamp now = 0;
    // The host's time since the server started, on which the server's questions lapse: the wall clock may go back.
    double elapsed = 0;
    struct ObjectList {
        std::optional<Pid> pid;
        std::string cell;
        std::int64_t action = -1;
    } objectList;
    // Thrown after the event, since the server might swallow what a host call throws.
    std::optional<std::string> breach;

    // By lower-case name. The salt changes when the name is registered anew.
    struct Account {
        std::string salt;
        Rank rank = Rank::Player;
    };
    std::map<std::string, Account> accounts;
    bool hasOwner = false;

    // As the outermost event found them: the ban list, the highest rank online at each address, and the sender's
    // allies.
    std::vector<std::string> bannedNames;
    std::vector<std::string> bannedAddresses;
    std::map<std::string, Rank> ranksOnlineAt;
    // Of the ban that the event may make; and by lower-case account name, the address of its latest login.
    Rank banIssuerRank = Rank::Player;
    // The rank of the sender of the event that put each address, and each account name, on the ban list: the list read
    // at start closes what those bans reached.
    std::map<std::string, Rank> addressBanRanks;
    std::map<std::string, Rank> nameBanRanks;
    std::map<std::string, std::string> lastAddresses;
    std::vector<std::string> senderAllies;
    // The records of those out of the reach of the sender of a command or dialog answer, by pid.
    struct Untouchable {
        std::string salt;
        PlayerRecord record;
        Strings unsetChat;
    };
    std::map<Pid, Untouchable> untouchable;
    // A kick or a ban ends no connection of those, whose records it leaves alone all the same.
    bool isKickOrBan = false;
    std::vector<Pid> excusedKicks;
    void checkKick(Pid pid);
    // The accounts on which the sender, or one who left during the event, had put a confiscation mark.
    Strings releasedMarks;
    // By the salts of the one who invited and of the one invited.
    std::set<std::pair<std::string, std::string>> invitations;
    // By salt and trainer, since the start: how many lessons, and when the last, by the clock and in turn.
    struct Lessons {
        int count = 0;
        Timestamp last = 0;
        std::int64_t order = 0;
    };
    std::int64_t lessonsGiven = 0;
    std::map<std::string, std::map<std::string, Lessons>> lessons;
    // The boxes that each reader has been shown in this event.
    std::map<Pid, int> boxesShown;
    // The questions that wait for an answer, by receiver and box id, with the elapsed time at which each box was shown:
    // no second box of one goes out until it is answered, its receiver leaves or its deadline passes.
    std::map<std::pair<Pid, int>, double> questionsShown;
    // When each reader was last shown each box, however it was answered since, and by lower-case account name the last
    // invitation to a group, which outlives its receiver's connection: a sender told that a question still waits is
    // told so only within its deadline.
    std::map<std::pair<Pid, int>, double> boxesLastShown;
    std::map<std::string, double> invitationsLastShown;
    void checkQuestionBox(const HostCall& call);
    void checkStillWaiting(const HostCall& call);
    void followQuestionAnswers(const HostEvent& next);
    // An operator may make a cell a private copy while somebody else stands in it: what that visitor did before the
    // change stays, and goes to the file when the cell is let go. By the file key of each loaded cell, the outermost
    // event after which it was first found loaded; and the last event that changed which cells are private copies.
    std::int64_t eventsSeen = 0;
    std::map<std::string, std::int64_t> loadedSince;
    std::string privateCopyRules;
    std::int64_t privateCopyRulesChangedAt = 0;
    void followLoadedCells(const Game& game);
    // Of a dialogue choice about a cell that nobody has loaded.
    std::optional<std::string> unloadedCell;

    // From a container's last full report on.
    std::map<std::pair<std::string, UniqueIndex>, Contents> containers;
    // Those whom the server has asked for the contents of a cell, or whose restock of a merchant there it has echoed,
    // since the start: only they may report whole contents.
    std::set<std::pair<std::string, Pid>> askedForContents;
    std::set<std::pair<std::string, Pid>> echoedRestocks;
    // Who disconnected in the event that runs.
    std::vector<Pid> leavers;
    std::set<UniqueIndex> wanderers;
    int backupsRead = 0;

    // A private copy is its owner's alone, and what a character does by hand happens in a cell that it has loaded.
    void checkPrivateCopies(Game& game) const;
    bool judgesCopies() const;
    static std::optional<std::string> copyOwner(Game& game, const std::string& path);
    // What a copy holds, but for where its own actors have gone, and for the actors that had left it before the event
    // (`away`, which `findsAway` fills with those that are away now): whoever meets one where it is now may kill it,
    // and its home books that.
    static std::optional<Value> copyContents(const std::string& path, std::set<std::string>& away, bool findsAway);
    void checkHands(const HostCall& call);
    const WatchedFiles* files = nullptr;
    std::map<std::string, int> cellWrites;
    // What each private copy that has a file held before the event.
    struct HeldCopy {
        Value contents;
        std::set<std::string> away;
    };
    std::map<std::string, HeldCopy> copiesBefore;
    std::string senderAccount;
    // Those who left during the event: their visits are noted in the copies that they had loaded.
    std::vector<std::string> leavingAccounts;
    // Whether the event is a client's own hands at work in a cell that it has not loaded.
    bool isFromAfar = false;

    // What one event may cost: writes of the sender's account, records made, map tiles stored, and what an account
    // and the loaded cells keep after it.
    struct Share {
        const WatchedFiles* files = nullptr;
        std::string accountFile;
        int accountWrites = 0;
        std::size_t records = 0;
        std::map<std::string, std::size_t> senderLinks;
        Strings senderExplored;
        // The lengths of the sender's and the world's lists of progress, by name.
        std::map<std::string, std::size_t> progressLists;
        int tilesStored = 0;
        // What each cell and container that clients fill held before the event.
        std::map<std::string, std::size_t> cellObjects;
        std::map<std::pair<std::string, UniqueIndex>, std::size_t> containerStacks;
    } share;
    void openShare(Game& game, const BasePlayer* sender, const WatchedFiles& files);
    void followShare(const HostCall& call);
    void checkShare(Game& game) const;
    void openHoldings(Game& game);
    void checkHoldings(Game& game) const;

    // names.cpp: who may speak for whom. A packet names players, cells and regions, and the crowd names them falsely
    // as often as truly; the books below hold what the events said and what the server told the clients, and never
    // what the server concluded from it.
    void followNames(Game& current, const HostEvent& next);
    void openNames(const BasePlayer* sender);
    void checkNamedCall(const HostCall& call);
    void checkNames(Game& current);
    // Whether a packet about that cell may name that player: the sender itself, or one who has loaded the cell or an
    // exterior cell beside it.
    bool maySpeakFor(Pid named, const std::string& cell) const;
    void bookKills();
    void bookSummons();
    void bookBlows();
    void checkXp(const HostCall& call);
    void checkFix(const HostCall& call);
    void followListedObjects(const HostCall& call);
    void checkRelayedObjects(std::string_view relay);
    // The cells that each pid has loaded, as sent, and where it last said it stands.
    std::map<Pid, std::set<std::string>> cellsLoaded;
    std::map<Pid, std::string> standsIn;
    // A kill that counts for its killer, and those who stood in its cell then: its share goes to them alone.
    struct Kill {
        std::string cell;
        // Those not yet paid.
        std::set<Pid> sharers;
        Timestamp time = 0;
        std::int64_t event = 0;
    };
    std::map<Pid, std::deque<Kill>> kills;
    // The creatures that their own summoner reported, by cell and index.
    std::map<std::pair<std::string, UniqueIndex>, Pid> summoners;
    // Until when each player has a fair reason to be held from freeing itself, and whether it is down.
    std::map<Pid, double> blowsUntil;
    std::map<Pid, double> attacksUntil;
    std::set<Pid> fallen;
    // As the server told the clients: the authority of each region, by lower-case name.
    std::map<std::string, Pid> regionAuthorities;
    // Those of which the sender was the authority as its event began.
    std::set<std::string> regionsOfSender;
    std::string authorityRegion;
    std::string weatherRegion;
    // Those whom the server has sent its settings for the game since they connected; and whether the sender of the
    // event was told that its character is made.
    std::set<Pid> settingsSent;
    bool isToldRegistered = false;
    // The object list that the server builds: each entry's index, refId and position.
    struct Listed {
        UniqueIndex uniqueIndex;
        std::string refId;
        std::optional<std::pair<double, double>> position;
        bool isDropped = false;
    };
    Listed listing;
    bool isListCopied = false;
    std::vector<Listed> listed;
    // By cell and mpNum: the items that the server has sent as placed, those whose activation went out, to whom and
    // when, and those whose delete did.
    std::set<std::pair<std::string, std::int64_t>> placedItems;
    std::set<std::pair<std::string, std::int64_t>> carriedItems;
    std::map<std::pair<std::string, std::int64_t>, std::pair<Pid, double>> activated;
    std::set<std::pair<std::string, std::int64_t>> deletedItems;
    std::set<std::pair<std::string, std::int64_t>> deletedThisEvent;
    // Whatever a client made whose delete went out, until it is placed or spawned again: a move of it moves nothing.
    // A delete is on disk when it goes out, so this outlives a restart.
    std::set<std::pair<std::string, std::int64_t>> goneObjects;

    // answers.cpp: what each reader's last list of confiscation showed, line by line, and the cell that its last box
    // of backups named; and what the answer that runs picked from them.
    void followBoxes(const HostCall& call);
    void openAnswer();
    void checkAnswer(const HostCall& call);
    std::map<Pid, Strings> confiscationsShown;
    std::map<Pid, std::pair<int, std::string>> backupBoxesShown;
    std::optional<std::string> answeredLine;
    std::optional<std::string> answeredCell;
};

}  // namespace simulation
}  // namespace drelkan
