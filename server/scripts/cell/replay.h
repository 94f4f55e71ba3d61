// Turns a cell's record into packets for one player. A replay of the whole record also repairs it: what is listed but
// cannot be sent leaves its list. No faulty entry ever stops a replay.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "cell/base.h"

namespace drelkan {

enum class ActorState { Position, StatsDynamic, Equipment, SpellsActive, Death };

class CellReplay {
public:
    // With `only`, just those objects are sent, and the lists are left as they are.
    CellReplay(Game& game, BaseCell& cell, Pid pid, std::optional<BaseCell::Indexes> only = {})
        : game(game), cell(cell), pid(pid), only(only) {}

    // A type of packet that a cell does not store sends nothing.
    void sendObjects(ObjectPacketType packetType, bool forEveryone = false);
    // The same for the objects of a packet, in place of the stored ones.
    void relayObjects(ObjectPacketType packetType, ObjectPacket& packet, bool forEveryone);
    void sendContainers();

    void sendActors(ActorState state);
    void sendActorAI();
    void sendActorCellChanges();

private:
    // A copy, so the list may change during a walk.
    std::vector<UniqueIndex> chooseFrom(const PacketList& list) const;
    // Logs that a listed object cannot be sent, and takes it off the list.
    void reject(PacketList& list, UniqueIndex uniqueIndex, std::string_view kind,
                std::string_view reason = "no matching object data");

    void sendDepartures();
    void sendArrivals();

    Game& game;
    BaseCell& cell;
    Pid pid;
    std::optional<BaseCell::Indexes> only;
};

}  // namespace drelkan
