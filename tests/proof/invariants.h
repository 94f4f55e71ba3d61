// What must hold whatever the clients send. It keeps its own books of ranks and containers, from the events and the
// host calls alone, and throws when the server departs from them.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/rank.h"
#include "standin/event.h"

namespace drelkan {

class BasePlayer;
class WatchedFiles;
struct Game;

namespace simulation {

// The one item that every character may take for itself.
inline constexpr const char* questItem = "amulet";

class Invariants {
public:
    // An event may run inside another: a disconnection inside a kick.
    void beforeEvent(Game& game, const HostEvent& event, const WatchedFiles& files);
    void onCall(const HostCall& call);
    void afterEvent(Game& game);
    // For a server that has just started.
    void checkStoredRanks(Game& game);

    // How much there was to check.
    int rankChanges = 0;
    int grantsChecked = 0;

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
    // Nothing for a container whose contents may have come from elsewhere.
    std::optional<std::pair<std::string, UniqueIndex>> containerAt(int index) const;
    void bookContainerPacket();
    void bookGrant(int index, int itemIndex, double count);

    // The outermost one.
    HostEvent event;
    int depth = 0;
    Rank senderRank = Rank::Player;
    // Tells the sender's account from a deleted one of the same name.
    std::string senderSalt;
    // Thrown after the event, since the server might swallow what a host call throws.
    std::optional<std::string> breach;

    // By lower-case name. The salt changes when the name is registered anew.
    struct Account {
        std::string salt;
        Rank rank = Rank::Player;
    };
    std::map<std::string, Account> accounts;
    bool hasOwner = false;

    // From a container's last full report on.
    std::map<std::pair<std::string, UniqueIndex>, Contents> containers;
    std::set<UniqueIndex> wanderers;
    int backupsRead = 0;
};

}  // namespace simulation
}  // namespace drelkan
