/*
 * Turns the received map tiles, script globals and records into server-side values. Tiles and
 * globals are read straight from the host's lists. Records become free-form tables: the packet's
 * single record type picks one reader, which is then used for every index. Spells, potions and
 * enchantments depend on the host's data alone, while books and other enchanted items also need
 * the sender, whose unresolvedEnchantments translate the client's enchantment ids. That lookup
 * removes what it finds, so the order of the records matters and a packet can be read just once.
 */
#include <cmath>

#include "host/vantor.h"
#include "lib/finite.h"
#include "logic/game.h"
#include "logic/packetReader.h"
#include "player/base.h"

namespace drelkan {

namespace {

// Rounds down to two decimals: 1.239 becomes 123.9, then 123, then 1.23. NaN and infinity survive
// the arithmetic, so one check at the end is enough.
double readWeight(Vantor& vantor, int index) {
    return finiteOr(std::floor(vantor.GetRecordWeight(index) * 100) / 100);
}

// Effects keep the order of the packet. A record without effects gets an empty table rather than
// nil.
Table GetRecordPacketEffectArray(Vantor& vantor, int index) {
    Table effects;
    for (int effect = 0, count = vantor.GetRecordEffectCount(index); effect < count; ++effect) {
        effects.append(Table{
            {"id", vantor.GetRecordEffectId(index, effect)},
            {"attribute", vantor.GetRecordEffectAttribute(index, effect)},
            {"skill", vantor.GetRecordEffectSkill(index, effect)},
            {"rangeType", vantor.GetRecordEffectRangeType(index, effect)},
            {"area", vantor.GetRecordEffectArea(index, effect)},
            {"duration", vantor.GetRecordEffectDuration(index, effect)},
            {"magnitudeMin", vantor.GetRecordEffectMagnitudeMin(index, effect)},
            {"magnitudeMax", vantor.GetRecordEffectMagnitudeMax(index, effect)},
        });
    }
    return effects;
}

Table readSpell(Vantor& vantor, int index) {
    return {
        {"name", vantor.GetRecordName(index)},
        {"subtype", vantor.GetRecordSubtype(index)},
        {"cost", vantor.GetRecordCost(index)},
        {"flags", vantor.GetRecordFlags(index)},
        {"effects", GetRecordPacketEffectArray(vantor, index)},
    };
}

Table readPotion(Vantor& vantor, int index) {
    return {
        {"name", vantor.GetRecordName(index)},         {"weight", readWeight(vantor, index)},
        {"value", vantor.GetRecordValue(index)},       {"autoCalc", vantor.GetRecordAutoCalc(index)},
        {"icon", vantor.GetRecordIcon(index)},         {"model", vantor.GetRecordModel(index)},
        {"script", vantor.GetRecordScript(index)},     {"effects", GetRecordPacketEffectArray(vantor, index)},
        {"quantity", vantor.GetRecordQuantity(index)},
    };
}

// The client's own id is kept in the table because items made with this enchantment refer to it by
// that id, which is what resolveEnchantment looks up.
Table readEnchantment(Vantor& vantor, int index) {
    return {
        {"subtype", vantor.GetRecordSubtype(index)},
        {"cost", vantor.GetRecordCost(index)},
        {"charge", vantor.GetRecordCharge(index)},
        {"flags", vantor.GetRecordFlags(index)},
        {"effects", GetRecordPacketEffectArray(vantor, index)},
        {"clientsideEnchantmentId", vantor.GetRecordId(index)},
    };
}

// The server's id of the enchantment that the client has just made, once; nil for any other.
Value resolveEnchantment(BasePlayer& sender, const std::string& clientsideId) {
    // Extracting removes the entry as well as reading it, so a second record that names the same
    // id gets nil.
    auto entry = sender.unresolvedEnchantments.extract(clientsideId);
    return entry ? Value(std::move(entry.mapped())) : Value();
}

// One book per record, whatever quantity the client reports. An empty base or enchantment id
// leaves its key out of the table.
Table readBook(Vantor& vantor, int index, BasePlayer& sender) {
    Table book{
        {"name", vantor.GetRecordName(index)},
        {"model", vantor.GetRecordModel(index)},
        {"icon", vantor.GetRecordIcon(index)},
        {"text", vantor.GetRecordText(index)},
        {"weight", readWeight(vantor, index)},
        {"value", vantor.GetRecordValue(index)},
        {"scrollState", vantor.GetRecordScrollState(index)},
        {"skillId", vantor.GetRecordSkillId(index)},
        {"script", vantor.GetRecordScript(index)},
        {"enchantmentCharge", vantor.GetRecordEnchantmentCharge(index)},
        {"quantity", 1},
    };
    if (const std::string baseId = vantor.GetRecordBaseId(index); !baseId.empty()) book.set("baseId", baseId);
    if (const std::string clientsideId = vantor.GetRecordEnchantmentId(index); !clientsideId.empty()) {
        book.set("enchantmentId", resolveEnchantment(sender, clientsideId));
    }
    return book;
}

// Takes just the name, base, charge and enchantment from the client; a weight or value in the
// packet is not copied. If the enchantment cannot be resolved, enchantmentId is set to nil.
Table readEnchantedItem(Vantor& vantor, int index, BasePlayer& sender, std::int64_t quantity) {
    Table item{
        {"name", vantor.GetRecordName(index)},
        {"baseId", vantor.GetRecordBaseId(index)},
        {"enchantmentCharge", vantor.GetRecordEnchantmentCharge(index)},
        {"quantity", quantity},
    };
    item.set("enchantmentId", resolveEnchantment(sender, vantor.GetRecordEnchantmentId(index)));
    return item;
}

Table readRecord(Vantor& vantor, RecordType type, int index, BasePlayer& sender) {
    switch (type) {
        case RecordType::SPELL: return readSpell(vantor, index);
        case RecordType::POTION: return readPotion(vantor, index);
        case RecordType::ENCHANTMENT: return readEnchantment(vantor, index);
        case RecordType::BOOK: return readBook(vantor, index, sender);
        // Arrows and their like are enchanted by the stack.
        case RecordType::WEAPON: return readEnchantedItem(vantor, index, sender, vantor.GetRecordQuantity(index));
        // Every type without a case of its own is read as a single enchanted item.
        default: return readEnchantedItem(vantor, index, sender, 1);
    }
}

}  // namespace

std::vector<MapTile> PacketReader::GetWorldMapTileArray() const {
    std::vector<MapTile> tiles;
    for (int index = 0, size = game.vantor.GetMapChangesSize(); index < size; ++index) {
        const int cellX = game.vantor.GetMapTileCellX(index);
        const int cellY = game.vantor.GetMapTileCellY(index);
        // The file name is built from the coordinates: cell -2, 5 gives "-2, 5.png". The index is
        // kept so that the tile can still be found in the received list.
        tiles.push_back({cellX, cellY, fmt::format("{}, {}.png", cellX, cellY), index});
    }
    return tiles;
}

ClientGlobals PacketReader::GetClientScriptGlobalPacketTable() const {
    Vantor& vantor = game.vantor;
    ClientGlobals globals;
    for (int index = 0, size = vantor.GetClientGlobalsSize(); index < size; ++index) {
        ClientGlobal global;
        global.variableType = vantor.GetClientGlobalVariableType(index);
        // Left out before its id is read, so an unknown type creates no entry.
        if (!enumerations::nameOf(global.variableType)) continue;
        if (global.variableType == VariableType::SHORT || global.variableType == VariableType::LONG) {
            global.intValue = vantor.GetClientGlobalIntValue(index);
        } else if (global.variableType == VariableType::FLOAT) {
            // As it came: the packet goes on to the others whole or not at all (events/progressEvents.cpp).
            global.floatValue = vantor.GetClientGlobalFloatValue(index);
        }
        // If the packet names a global twice, the later value replaces the earlier one.
        globals[vantor.GetClientGlobalId(index)] = std::move(global);
    }
    return globals;
}

std::vector<Table> PacketReader::GetRecordDynamicArray(BasePlayer& sender) const {
    const RecordType type = game.vantor.GetRecordType(sender.pid);
    std::vector<Table> records;
    // Read in packet order: when two records name the same unresolved enchantment, the first one
    // gets the server's id.
    for (int index = 0, count = game.vantor.GetRecordCount(sender.pid); index < count; ++index) {
        records.push_back(readRecord(game.vantor, type, index, sender));
    }
    return records;
}

}  // namespace drelkan
