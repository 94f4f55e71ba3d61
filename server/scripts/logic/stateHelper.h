// The progress that an account and the world can both hold. Whoever calls picks the holder by the sharing switches:
// `Load...` sends the holder's section to that client, and `Save...` stores what that client has just reported.
#pragma once

#include <optional>
#include <string>

#include "host/ids.h"
#include "records/progress.h"

namespace drelkan {

struct Game;
struct JournalPacket;

class StateHelper {
public:
    StateHelper(const StateHelper&) = delete;
    StateHelper& operator=(const StateHelper&) = delete;
    virtual ~StateHelper() = default;

    virtual Progress& progress() = 0;
    // Compact, and once however often an event asks for it.
    virtual void QuicksaveToDrive() = 0;

    void LoadJournal(Pid pid);
    void LoadFactionRanks(Pid pid);
    void LoadFactionExpulsion(Pid pid);
    void LoadFactionReputation(Pid pid);
    void LoadTopics(Pid pid);
    void LoadBounty(Pid pid);
    void LoadReputation(Pid pid);
    void LoadClientScriptVariables(Pid pid);
    void LoadDestinationOverrides(Pid pid);
    void LoadMap(Pid pid);

    void SaveJournal(const JournalPacket& packet);
    void SaveFactionRanks(Pid pid);
    void SaveFactionExpulsion(Pid pid);
    void SaveFactionReputation(Pid pid);
    void SaveTopics(Pid pid);
    void SaveBounty(Pid pid);
    void SaveReputation(Pid pid);
    void SaveClientScriptGlobal(const ClientGlobals& variables);
    // The only one that leaves the write to its caller.
    void SaveMapExploration(Pid pid);

    // No expulsion survives a login.
    void ClearFactionExpulsionForLogin(Pid pid, bool clearStoredState);
    void ClearFactionExpulsionGlobalsForLogin(Pid pid, StateHelper& worldState, bool clearStoredState);

protected:
    explicit StateHelper(Game& game) : game(game) {}

    Game& game;
};

}  // namespace drelkan
