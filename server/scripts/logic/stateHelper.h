// The progress that an account and the world can both hold. Whoever calls picks the holder by the sharing switches:
// `Load...` sends the holder's section to that client, and `Save...` stores what that client has just reported.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/packetBounds.h"
#include "host/ids.h"
#include "records/progress.h"

namespace drelkan {

struct Game;
struct JournalPacket;
class Vantor;

class StateHelper {
public:
    StateHelper(const StateHelper&) = delete;
    StateHelper& operator=(const StateHelper&) = delete;
    virtual ~StateHelper() = default;

    virtual Progress& progress() = 0;
    // The holder's client globals, made where it has none yet.
    virtual ClientGlobals& clientGlobals() = 0;
    // Nothing where the holder has none yet.
    virtual const ClientGlobals* storedClientGlobals() const = 0;
    // Compact, and once however often an event asks for it.
    virtual void QuicksaveToDrive() = 0;
    // Whether the packet being read, by `sender`, may change what is stored: false, with a warning, when the change
    // could take the stored record past its budget (core/fileBudget.h).
    virtual bool admitsPacketBytes(std::string_view sender) const = 0;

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

    // These answer false when they stored nothing, since the holder would have gone beyond its bound.
    bool SaveJournal(Pid pid, const JournalPacket& packet);
    bool SaveFactionRanks(Pid pid);
    bool SaveFactionExpulsion(Pid pid);
    bool SaveFactionReputation(Pid pid);
    bool SaveTopics(Pid pid);
    void SaveBounty(Pid pid);
    // Always true.
    bool SaveReputation(Pid pid);
    bool SaveClientScriptGlobal(Pid pid, const ClientGlobals& variables);
    // Whether this holder may take these globals from the player of `pid`; logged if not. A packet whose globals go
    // to two holders asks both before it stores any.
    bool AdmitsClientScriptGlobals(Pid pid, const ClientGlobals& variables);
    // The only one that leaves the write to its caller.
    bool SaveMapExploration(Pid pid);
    // Whether this holder may take the exterior cell that the player of `pid` is in; logged if not. True when there is
    // nothing to take.
    bool AdmitsExploredCell(Pid pid);

    // No expulsion survives a login.
    void ClearFactionExpulsionForLogin(Pid pid, bool clearStoredState);
    void ClearFactionExpulsionGlobalsForLogin(Pid pid, StateHelper& worldState, bool clearStoredState);

protected:
    explicit StateHelper(Game& game) : game(game) {}

    // Whether this holder may keep `adding` more of what the bound counts, from the player of `pid`; logged if not.
    bool admitsMore(Bound bound, Pid pid, std::size_t held, std::size_t adding) const;
    // Stores a faction packet's values unless it would take the list beyond its bound.
    template <typename T>
    bool saveFactions(Pid pid, std::map<std::string, T>& stored, T (Vantor::*getValue)(Pid, int));

    Game& game;
};

}  // namespace drelkan
