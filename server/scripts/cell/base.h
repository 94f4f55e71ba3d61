// The server's memory of one cell: what has changed in it, who has it loaded, and whose client simulates its actors.
// `Save...` records an accepted packet and `Load...` sends stored state; only `...ToDrive` writes.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/questionDeadline.h"
#include "records/cellPackets.h"
#include "records/cellRecord.h"

namespace drelkan {

struct Game;

// A visitor who has let this many questions about containers lapse is asked no more, for the rest of its connection.
inline constexpr int mostLapsedContainerQuestions = 3;

// A description that the client gives while it is between two exteriors; no such cell exists.
bool isTransitionalExteriorCell(std::string_view cellDescription);

// Whom a stored AI package should follow now.
// What of a received container packet counts: the entries to pass over, and whether it is the report of the whole cell
// that the server asked for.
struct ContainerReceipt {
    std::set<int> ignoredEntries;
    // The answer to a question of the server's: the cell's own containers in it, those that it holds and those that
    // the question named, are no objects that a client brings.
    bool isAnswer = false;
    std::set<UniqueIndex> asked;
    bool reportsWholeCell = false;
};

// What one player was asked to report about a cell's containers.
struct ContainerQuestion {
    bool isWholeCell = false;
    std::set<UniqueIndex> containers;
    QuestionDeadline deadline;
};

struct AiTarget {
    std::optional<Pid> pid;
    std::optional<std::string> groupId;
};

class BaseCell {
public:
    using Indexes = std::span<const UniqueIndex>;

    BaseCell(const BaseCell&) = delete;
    BaseCell& operator=(const BaseCell&) = delete;
    virtual ~BaseCell();

    // Storage. Nothing is written for a cell that was neither loaded nor created.

    virtual bool HasEntry() const = 0;
    virtual bool CreateEntry() = 0;
    // False when the file cannot be read; the host has then been asked to stop.
    virtual bool LoadFromDrive() = 0;
    // Readable and synced, at once. False when the write failed.
    virtual bool SaveToDrive() = 0;
    // Compact, and once however often an event asks for it.
    virtual void QuicksaveToDrive() = 0;
    // Performs a waiting write; none follows.
    virtual void closeStorage() = 0;
    // Whether the packet being read, by `sender`, may change what is stored: false, with a warning, when the change
    // could take the stored record past its budget (core/fileBudget.h).
    virtual bool admitsPacketBytes(std::string_view sender) const = 0;
    bool Save() { return SaveToDrive(); }
    bool Load() { return LoadFromDrive(); }

    // The record.

    bool ContainsPosition(double posX, double posY) const;
    // Complete, and inside this cell.
    bool isValidLocation(const std::optional<Location>& location) const;
    // Any entry, the marker of an actor that has left included.
    ObjectData* findEntry(UniqueIndex uniqueIndex);
    const ObjectData* findEntry(UniqueIndex uniqueIndex) const;
    // An entry with a `refId`.
    ObjectData* findObject(UniqueIndex uniqueIndex);
    bool ContainsObject(UniqueIndex uniqueIndex) const;
    // Answers the entry; one that exists is left as it is.
    ObjectData& InitializeObjectData(UniqueIndex uniqueIndex, const std::string& refId);
    void DeleteObjectData(UniqueIndex uniqueIndex);
    void MoveObjectData(UniqueIndex uniqueIndex, BaseCell& newCell);
    // Gives the record the lists that the settings name beyond the server's own.
    void EnsurePacketTables();
    void EnsurePacketValidity();
    bool HasFullContainerData() const { return data.loadState.hasFullContainerData; }
    bool HasFullActorList() const { return data.loadState.hasFullActorList; }
    void SaveLastVisit(const std::string& accountName);
    // Whether the cell may keep these objects from `sender`: only those that it does not hold yet count against most
    // objects in a cell. What the change makes of those that it holds already (their locals, stacks, orders and
    // aspects) is measured against the cell's budget, unless the change only takes away from them.
    enum class Change { MayGrow, OnlyShrinks };
    bool admitsObjects(std::string_view sender, Indexes uniqueIndexes, Change change = Change::MayGrow);
    // Whether the stores of the generated records among `refIds` may list this cell, as the first of one here makes
    // them do: each record lists every cell that holds it, in its store's file, which has a budget too.
    bool admitsLinks(std::string_view sender, std::span<const std::string> refIds);
    // Forgets every object and link, as if nobody had ever been here. The visitors stay.
    void clearState();

    void AddLinkToRecord(RecordType storeType, const std::string& recordId, UniqueIndex uniqueIndex);
    void RemoveLinkToRecord(RecordType storeType, const std::string& recordId, UniqueIndex uniqueIndex);
    // The same for any refId: one that is not generated needs no link.
    void linkIfGenerated(const std::string& refId, UniqueIndex uniqueIndex);
    void unlinkIfGenerated(const std::string& refId, UniqueIndex uniqueIndex);
    void ClearRecordLinks();

    // Visitors and authority.

    bool hasVisitor(Pid pid) const;
    int GetVisitorCount() const { return static_cast<int>(visitors.size()); }
    void AddVisitor(Pid pid);
    void RemoveVisitor(Pid pid);
    std::optional<Pid> GetAuthority() const { return authority; }
    void SetAuthority(Pid pid);

    std::optional<std::string> ResolveEscortGroupId(const AiPackage& ai) const;
    AiTarget ResolveSavedAITargetPid(const AiPackage& ai, UniqueIndex actor, std::optional<Pid> excludedPid = {}) const;
    void RefreshSavedGroupEscortTargets(std::optional<Pid> excludedPid);
    // Whether the server waits for this player to report these containers.
    bool isAskedAbout(Pid pid, const ContainerPacket& packet) const;
    // The answer has come; a second one would be unasked. Answers whether it was the answer about the whole cell.
    bool forgetQuestion(Pid pid, const ContainerPacket& packet);
    // Puts every question whose deadline has passed to another visitor, or gives it up as when nobody is left to ask:
    // the cell waits for the next visitor, and a corpse opens.
    void lapseQuestions();
    // An answer that was refused, by a bound or by a script, settles nothing: what it was to settle goes to another
    // visitor as a lapsed question does, and the one who gave it is not asked again while it stays. `question` is
    // what the player was asked before the answer came.
    void refuseAnswer(Pid pid, const ContainerQuestion& question);
    // Whether this visitor is still asked about this cell's containers.
    bool isWorthAsking(Pid pid) const;

    // Recording objects.

    void SaveObjectsByPacketType(ObjectPacketType packetType, const ObjectPacket& packet);
    void SaveObjectsPlaced(const ObjectPacket& packet);
    void SaveObjectsSpawned(const ObjectPacket& packet);
    void SaveObjectsDeleted(const ObjectPacket& packet);
    void SaveClientScriptLocals(const ObjectPacket& packet);
    // Whether no object would come to keep more script locals than its bound, counting those that it keeps already.
    bool admitsScriptLocals(std::string_view sender, const ObjectPacket& packet) const;
    // Reads the packet from the host, decides what is really taken, and tells the sender and the observers.
    // False when it was refused whole.
    bool SaveContainers(Pid pid, ContainerReceipt receipt = ContainerReceipt());
    // Stores an item that lies in the cell, leaving out the values that a client assumes anyway.
    ObjectData& recordPlacedObject(UniqueIndex uniqueIndex, const ObjectData& placed);

    // Recording actors.

    void SaveActorsByPacketType(ActorPacketType packetType, const ActorPacket& packet);
    void SaveActorList(const ActorPacket& packet);
    void SaveActorEquipment(const ActorPacket& packet);
    void SaveActorSpellsActive(const ActorPacket& packet);
    // Whether the actors that the cell holds may take these spells from `sender`: no instance may have more effects
    // than a spell may, and no actor may come to hold more instances than its bound.
    bool admitsActorSpells(std::string_view sender, const ActorPacket& packet) const;
    void SaveActorAI(const ActorPacket& packet);
    void SaveActorDeath(const ActorPacket& packet);
    // These two sample what the host knows of the cell's actors.
    void SaveActorPositions();
    void SaveActorStatsDynamic();
    // Reads the packet from the host.
    void SaveActorCellChanges(Pid pid);

    // Replaying and relaying.

    void LoadInitialCellData(Pid pid);
    void LoadPersistentActorState(Pid pid);
    void LoadMomentaryCellData(Pid pid);
    void LoadGeneratedRecords(Pid pid);
    // Introduces these actors to a player who has not seen them.
    void LoadActorPackets(Pid pid, Indexes uniqueIndexes);
    // Relays an accepted packet. An object that turns out to lie outside the cell leaves the packet.
    void LoadObjectsByPacketType(ObjectPacketType packetType, Pid pid, ObjectPacket& packet, bool forEveryone);
    // Sends what is stored of these objects.
    void LoadObjectsByPacketType(ObjectPacketType packetType, Pid pid, Indexes uniqueIndexes, bool forEveryone);
    void LoadContainers(Pid pid, Indexes uniqueIndexes);
    void LoadActorAuthority(Pid pid);
    // Without indexes, every container of the cell.
    void RequestContainers(Pid pid, Indexes requestUniqueIndexes = {});
    void RequestActorList(Pid pid);

    const std::string description;
    CellRecord data;

    // In order of arrival.
    std::vector<Pid> visitors;
    std::optional<Pid> authority;
    // Who was asked about the whole cell, while the answer is outstanding.
    std::optional<Pid> containerRequestPid;
    // What each player was asked to report, while the answer is outstanding: an answer names nothing else. One
    // question is pending for each player, whatever it was asked since, and it lapses at its deadline, which its row of
    // the pending questions gives from when it was first put.
    using ContainersAsked = ContainerQuestion;
    std::map<Pid, ContainersAsked> containersAsked;
    // The visitors who let a question about this cell lapse: they are not asked about it again while they stay.
    std::set<Pid> lapsedVisitors;
    std::optional<Pid> actorListRequestPid;
    // While true, the authority is neither chosen nor handed over.
    bool isResetting = false;
    // Corpses whose contents have been asked for again, and the player who was asked about each.
    std::map<UniqueIndex, Pid> unusableContainerUniqueIndexes;
    // Merchants whose restock the server has echoed, and to whom: that player may then report their new contents.
    std::map<UniqueIndex, Pid> restocksApproved;
    // Placed items whose activation the server has echoed, and to whom, until their delete comes or, on the host's
    // time since start, `until` passes: an activation picks an item up, and one item must not go to two clients.
    struct PickupHeld {
        // A delete follows its activation within a round trip; a client that never sends it holds the item no longer.
        static constexpr double seconds = 5;

        Pid pid;
        double until = 0;
    };
    std::map<UniqueIndex, PickupHeld> pickupsHeld;

    bool isExterior = false;
    int gridX = 0;
    int gridY = 0;

protected:
    BaseCell(Game& game, std::string cellDescription);

    // Those who are still here are asked about the corpses that a departed player was asked about.
    void askAgainAboutCorpses(Pid departed);
    // The first visitor but `except` who is still asked.
    std::optional<Pid> whomToAsk(std::optional<Pid> except) const;
    // Gives up the question put to `pid`, who is not asked about this cell again while it stays, and puts it to `next`.
    void passOn(Pid pid, const ContainerQuestion& question, std::optional<Pid> next);

    Game& game;
};

}  // namespace drelkan
