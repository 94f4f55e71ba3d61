// Turns stored state into entries of the host's outgoing lists. The caller opens the list and sends it, except for
// containers, which every observer gets in a packet of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/objectData.h"

namespace drelkan {

class BaseCell;
struct Game;

class PacketBuilder {
public:
    explicit PacketBuilder(Game& game) : game(game) {}

    // Empty the outgoing list and attach it to the player and the cell.
    void beginObjectList(Pid pid, std::string_view cellDescription);
    void beginActorList(Pid pid, std::string_view cellDescription);
    // Say which object or actor the current entry is about.
    void identifyObject(UniqueIndex uniqueIndex);
    void identifyActor(UniqueIndex uniqueIndex);

    // The logged-in players who have the cell loaded.
    std::vector<Pid> GetRelevantPlayersForCell(const BaseCell& cell) const;
    // These two answer how many packets they sent.
    int UpdateContainerForRelevantPlayers(const BaseCell& cell, UniqueIndex uniqueIndex,
                                          std::optional<Pid> skipPid = {});
    int SendReceivedContainerToRelevantPlayers(const BaseCell& cell, std::optional<Pid> skipPid = {});
    // Adds the container with the counts that this player sees.
    void addContainer(Pid viewer, const std::string& cellDescription, UniqueIndex uniqueIndex,
                      const ObjectData& object);

    void AddObjectDelete(UniqueIndex uniqueIndex, const ObjectData& object);
    // These two need a complete location.
    void AddObjectPlace(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddObjectSpawn(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddObjectLock(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddObjectMiscellaneous(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddObjectTrap(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddObjectMove(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddObjectRotate(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddObjectScale(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddObjectState(UniqueIndex uniqueIndex, const ObjectData& object);
    void AddDoorState(UniqueIndex uniqueIndex, const ObjectData& object);
    // These two add no entry when there is no variable that a client knows.
    void AddClientScriptLocal(UniqueIndex uniqueIndex, const ObjectData& object);
    bool AddPlayerClientScriptLocal(Pid pid, const std::string& scriptId, const ScriptVariables& variables);

    void addActorAt(UniqueIndex uniqueIndex, const Location& location);
    // The list's cell is the one that the client believes the actor to be in.
    void addActorCellChange(UniqueIndex uniqueIndex, std::string_view destination, const Location& location);
    void AddAIActor(UniqueIndex uniqueIndex, std::optional<Pid> targetPid, const AiPackage& ai);
    void AddActorSpellsActive(UniqueIndex uniqueIndex, const SpellsActive& spellsActive, SpellbookAction action);

    // Fills absent charges and an absent soul into the item itself.
    void AddPlayerInventoryItemChange(Pid pid, Item& item);
    void AddPlayerSpellsActive(Pid pid, const SpellsActive& spellsActive, SpellbookAction action);

    // Sends the fields of the record that its type knows.
    void AddRecordByType(const std::string& id, const Table& record, RecordType storeType);
    // A whole packet: tells this client alone of a cell that has all the content of another.
    void sendCellCopy(Pid pid, const std::string& copy, const std::string& base);

private:
    Game& game;
};

}  // namespace drelkan
