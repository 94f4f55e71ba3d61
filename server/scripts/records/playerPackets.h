// What a client reports about its own character and about the world. A validator may correct a packet in place.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "records/playerRecord.h"

namespace drelkan {

struct ClassPacket {
    // The id of one of the game's classes, or "custom".
    std::string class_;
    std::optional<CustomClass> customClass;
};

struct StatsDynamicPacket {
    DynamicStats stats;
};

struct AttributePacket {
    std::map<std::string, Attribute> attributes;
};

struct SkillPacket {
    std::map<std::string, Skill> skills;
};

struct LevelPacket {
    LevelStats stats;
};

struct ShapeshiftPacket {
    double scale = 1;
    bool isWerewolf = false;
};

struct CellChangePacket {
    Place location;
};

struct EquipmentPacket {
    // The slots that changed. An emptied one has the empty `refId`.
    Equipment equipment;
};

struct InventoryPacket {
    InventoryAction action = InventoryAction::SET;
    Inventory inventory;
};

struct SpellbookPacket {
    SpellbookAction action = SpellbookAction::SET;
    Strings spellbook;
};

struct SpellsActivePacket {
    SpellbookAction action = SpellbookAction::SET;
    SpellsActive spellsActive;
};

struct CooldownsPacket {
    std::vector<Cooldown> cooldowns;
};

struct QuickKeysPacket {
    std::map<int, QuickKey> quickKeys;
};

struct JournalPacket {
    Journal journal;
};

// The game records that a client has made: potions, spells, enchantments and enchanted items.
struct RecordPacket {
    RecordType storeType = RecordType::SPELL;
    // As they came, in packet order.
    std::vector<Table> records;
    // For the handlers: the accepted records by the ids that the server gave them.
    std::map<std::string, Table> recordsById;
};

struct MapTile {
    int cellX = 0;
    int cellY = 0;
    std::string filename;
    // Where the host holds its image, in the received packet.
    int packetIndex = 0;
};

}  // namespace drelkan
