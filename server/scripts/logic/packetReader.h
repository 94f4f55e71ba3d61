// Reads the packet that the host has just delivered. For objects, actors and the world, the caller first makes the
// received list readable.
#pragma once

#include <vector>

#include "records/cellPackets.h"
#include "records/playerPackets.h"

namespace drelkan {

class BasePlayer;
struct Game;

class PacketReader {
public:
    explicit PacketReader(Game& game) : game(game) {}

    template <typename Packet>
    Packet GetPlayerPacketTables(Pid pid) const {
        Packet packet;
        read(pid, packet);
        return packet;
    }

    ActorPacket GetActorPacketTables(ActorPacketType packetType) const;
    ObjectPacket GetObjectPacketTables(ObjectPacketType packetType) const;
    std::vector<MapTile> GetWorldMapTileArray() const;
    ClientGlobals GetClientScriptGlobalPacketTable() const;
    // Uses up the sender's `unresolvedEnchantments` that the records name.
    std::vector<Table> GetRecordDynamicArray(BasePlayer& sender) const;

private:
    void read(Pid pid, ClassPacket& packet) const;
    void read(Pid pid, StatsDynamicPacket& packet) const;
    void read(Pid pid, AttributePacket& packet) const;
    void read(Pid pid, SkillPacket& packet) const;
    void read(Pid pid, LevelPacket& packet) const;
    void read(Pid pid, ShapeshiftPacket& packet) const;
    void read(Pid pid, CellChangePacket& packet) const;
    void read(Pid pid, EquipmentPacket& packet) const;
    void read(Pid pid, InventoryPacket& packet) const;
    void read(Pid pid, SpellbookPacket& packet) const;
    void read(Pid pid, SpellsActivePacket& packet) const;
    void read(Pid pid, CooldownsPacket& packet) const;
    void read(Pid pid, QuickKeysPacket& packet) const;
    void read(Pid pid, JournalPacket& packet) const;

    Game& game;
};

}  // namespace drelkan
