// The operations on players, objects, cells and regions that the event handlers, the features and custom scripts share.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/enumerations.h"
#include "host/ids.h"
#include "lib/searchPattern.h"
#include "lib/utils.h"
#include "logic/addressBans.h"
#include "records/rank.h"

namespace drelkan {

class BaseCell;
class BasePlayer;
class BaseRecordStore;
struct AiPackage;
struct Game;
struct Item;
struct Location;
struct ObjectToCreate;
struct Place;

// An item is placed, an actor is spawned.
enum class Creation { Place, Spawn };

// Something that is done to a player again and again on a timer.
struct ObjectLoop {
    // Absent: the loop runs `consoleCommand`.
    std::optional<Creation> creation;
    TimerId timerId{};
    // Milliseconds.
    int interval = 0;
    // The runs that are left.
    int count = 0;
    Pid targetPid{};
    std::string targetName;
    std::string consoleCommand;
    std::string refId;
    // Of the staff member who started it, if one did: a run needs what the first one needed, that member's rank and
    // reach over the target, taken from the member's login while there is one.
    struct Issuer {
        Pid pid{};
        std::string accountName;
        Rank rank = Rank::Player;
        Rank needs = Rank::Admin;
    };
    std::optional<Issuer> issuer;
};

class LogicHandler {
public:
    explicit LogicHandler(Game& game);

    // The start of the server. These answer false when a file cannot be read; the host has then been asked to stop.
    bool InitializeWorld();
    bool LoadRecordStore(RecordType storeType);

    // Players.

    // "Alice (3)": how log lines and notices name a player.
    std::string GetChatName(Pid pid) const;
    Strings GetChatNames(std::span<const Pid> pids) const;
    // The logged-in player whose pid was typed. Otherwise the requester, if there is one, is told why not.
    BasePlayer* CheckPlayerValidity(std::optional<Pid> requester, std::string_view typedPid) const;
    std::optional<Pid> GetLowestPingPid(std::span<const Pid> pids) const;
    bool IsNameAllowed(std::string_view name);
    bool IsPlayerNameLoggedIn(std::string_view name) const;
    bool IsPlayerAllowedConsole(Pid pid) const;
    // The logged-in player of that account or else the stored account, which lives until the entry point returns.
    BasePlayer* GetPlayerByName(std::string_view name);
    int GetConnectedPlayerCount() const;
    int GetLoadedCellCount() const;
    int GetLoadedRegionCount() const;
    void PrintPlayerPosition(Pid requester, std::string_view typedPid) const;
    // Bans the account, disconnects it, and closes the addresses that it has used, as far as the requester reaches. An
    // account out of the requester's reach is refused; a requester that is not logged in reaches plain players alone.
    void BanPlayer(Pid requester, const std::string& name);
    // The one way to ban an address.
    AddressBans addressBans;
    // Lifts the ban of the account, and opens each address that it has used unless another ban still closes it.
    void UnbanPlayer(Pid requester, const std::string& name);
    void TeleportToPlayer(Pid requester, std::string_view typedOrigin, std::string_view typedTarget);
    // The record follows when the client reports the change of cell.
    void TeleportToCell(Pid pid, const Place& destination);
    // Kicks and forgets a connection that has not logged in.
    bool AuthCheck(Pid pid);

    static bool DoesPacketOriginRequireLoadedCell(PacketOrigin origin);
    static bool IsPacketFromConsole(PacketOrigin origin);
    static bool IsPacketFromClientScript(PacketOrigin origin);
    // The client names the origin and the script of the received list itself. They reach beyond what its character
    // does by hand only where the server vouches for them: a console that the sender may use, a client script that
    // the server knows, being one whose locals the clients report or one that the server starts itself, or a server
    // script that the server starts itself.
    bool IsOriginVouchedFor(Pid pid, PacketOrigin origin) const;

    // What every client is told of the settings.
    void SendClientScriptDisables(Pid pid, bool forEveryone);
    void SendClientScriptSettings(Pid pid, bool forEveryone);
    void SendConfigCollisionOverrides(Pid pid, bool forEveryone);

    // Objects that the server makes, deletes and commands.

    // What the server creates counts against the objects that a cell may keep, as what clients place does: a list that
    // would take the cell beyond the bound is refused whole, with a WARN, and `requester`, when given, is told why.
    std::vector<UniqueIndex> CreateObjects(const std::string& cellDescription, std::span<const ObjectToCreate> objects,
                                           Creation creation, std::optional<Pid> requester = std::nullopt);
    std::optional<UniqueIndex> CreateObjectAtLocation(const std::string& cellDescription, const Location& location,
                                                      const Item& object, Creation creation,
                                                      std::optional<Pid> requester = std::nullopt);
    std::optional<UniqueIndex> CreateObjectAtPlayer(Pid pid, const Item& object, Creation creation,
                                                    std::optional<Pid> requester = std::nullopt);
    void DeleteObjectForPlayer(Pid pid, const std::string& cellDescription, UniqueIndex uniqueIndex);
    void DeleteObjectForEveryone(const std::string& cellDescription, UniqueIndex uniqueIndex);
    void ActivateObjectForPlayer(Pid pid, const std::string& cellDescription, UniqueIndex uniqueIndex);
    void RunConsoleCommandOnPlayer(Pid pid, const std::string& command, bool forEveryone = false);
    void RunConsoleCommandOnObjects(Pid pid, const std::string& command, const std::string& cellDescription,
                                    std::span<const UniqueIndex> uniqueIndexes, bool forEveryone);
    void RunConsoleCommandOnObject(Pid pid, const std::string& command, const std::string& cellDescription,
                                   UniqueIndex uniqueIndex, bool forEveryone);

    // By loop index, from 1.
    std::map<int, ObjectLoop> objectLoops;

    // Records made at run time.

    bool IsGeneratedRecord(std::string_view recordId);
    std::optional<RecordType> GetRecordTypeByRecordId(const std::string& recordId);
    BaseRecordStore* GetRecordStoreByRecordId(const std::string& recordId);
    // The store that links to the record belong in: nothing unless the id is a generated one.
    BaseRecordStore* storeOfGeneratedRecord(const std::string& recordId);
    // Before a player is given an item: when a generated record describes it, sends that record and its generated
    // enchantment, unless the player has them already, and links the record to the player.
    void handOverGeneratedRecord(BasePlayer& receiver, const std::string& refId);
    // After items have been taken from a player: unlinks the generated record of a kind that the player holds no more.
    void releaseGeneratedRecord(BasePlayer& holder, const std::string& refId);
    void ExchangeGeneratedRecords(Pid pid, std::span<const Pid> otherPids);

    // Cells, regions and their authorities.

    bool IsCellLoaded(std::string_view cellDescription) const;
    // Nothing when the cell's file cannot be read. To hold a cell for one change, use `TemporaryCell`.
    BaseCell* LoadCell(const std::string& cellDescription);
    void UnloadCell(const std::string& cellDescription);
    void LoadCellForPlayer(Pid pid, const std::string& cellDescription);
    void UnloadCellForPlayer(Pid pid, const std::string& cellDescription);
    void SetCellAuthority(Pid pid, const std::string& cellDescription);
    void ResetCell(Pid requester, const std::string& cellDescription);
    void LoadRegionForPlayer(Pid pid, const std::string& regionName, bool isTeleported);
    void UnloadRegionForPlayer(Pid pid, const std::string& regionName);

    // Actors.

    // The loaded cell that lists the actor and also holds it: a client may list an actor in its home cell, which holds
    // only its marker.
    BaseCell* GetCellContainingActor(UniqueIndex uniqueIndex) const;
    // The order names a player by `targetPid`.
    void SetAIForActor(BaseCell& cell, UniqueIndex uniqueIndex, AiPackage order);
    void ReturnStrayActorsHome();

    // Whether the address is banned by hand or was used by a banned account.
    bool isBannedOtherwise(const std::string& address);

private:
    PatternCache makePatternCache() const;
    // Lifts the bans of the account's addresses that no other ban holds, and tells the requester which.
    void unbanAddressesOf(Pid requester, const std::string& name);

    Game& game;
    // For the settings that hold search patterns.
    PatternCache patternCache = makePatternCache();
};

}  // namespace drelkan
