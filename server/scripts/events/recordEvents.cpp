// The records that a client makes: potions, spells, enchantments and enchanted items.
#include <algorithm>

#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "events/eventHandler.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "records/inventoryHelper.h"
#include "recordstore/base.h"

namespace drelkan {

namespace {

// How many of the brewer's newest potions a new one is compared with.
constexpr std::size_t potionsCompared = 25;

// Goes through all records before answering, so the sender hears of each refused name at once. One
// refused name makes the caller drop the whole packet. A record without a text name is not judged
// here and passes.
bool areNamesAllowed(Game& game, const BasePlayer& sender, const RecordPacket& packet) {
    Strings refused;
    for (const Table& record : packet.records) {
        const std::string* name = record["name"].text();
        if (!name || game.logicHandler.IsNameAllowed(*name)) continue;
        sender.Message(fmt::format("You are not allowed to create a record called {}\n", *name));
        refused.push_back(*name);
    }
    if (!refused.empty())
        game.log.info("Rejected RecordDynamic from {} about {}", sender.chatName(), join(refused, ", "));
    return refused.empty();
}

std::optional<std::string> findSamePotion(const BaseRecordStore& potions, const BasePlayer& brewer,
                                          const Table& potion) {
    // The search covers only the generated potions that the brewer's own record links name, so a
    // brewer without links gets no match and a new id. Icon, model and quantity are ignored: a
    // potion that differs from a linked one in these alone reuses its id.
    const auto held = brewer.data.recordLinks.find(potions.storeTypeName());
    if (held == brewer.data.recordLinks.end()) return std::nullopt;
    const std::string ignoredKeys[] = {"icon", "model", "quantity"};
    return potions.GetMatchingRecordId(potion, potions.data.generatedRecords, held->second, ignoredKeys, true,
                                       potionsCompared);
}

// A record without a numeric quantity counts as 1, and a negative quantity as 0.
double quantityOf(const Table& record) {
    return std::max(0.0, record["quantity"].number().value_or(1));
}

// Fills `recordsById` and answers its ids in packet order.
Strings assignIds(BaseRecordStore& store, BasePlayer& creator, RecordPacket& packet) {
    Strings ids;
    // Each record is taken as a copy, so the erasing and summing below change what goes into
    // `recordsById` and leave `packet.records` as it was read.
    for (Table record : packet.records) {
        const auto reusedId =
            store.storeType == RecordType::POTION ? findSamePotion(store, creator, record) : std::nullopt;
        const std::string id = reusedId ? *reusedId : store.GenerateRecordId();

        // The enchanted item follows in a packet of its own and knows its enchantment by the client's id only.
        if (const std::string* clientsideId = record["clientsideEnchantmentId"].text()) {
            creator.unresolvedEnchantments[*clientsideId] = id;
            record.erase("clientsideEnchantmentId");
        }
        // Two records of one packet can get the same reused id. With quantities 2 and 3, the first
        // is entered and its id listed; the second finds that entry, takes the sum 5 and replaces
        // it. The id is listed once, so the creator is given one stack of 5 and not two.
        const auto [entry, isFirst] = packet.recordsById.try_emplace(id);
        if (isFirst) {
            ids.push_back(id);
        } else {
            record.set("quantity", quantityOf(entry->second) + quantityOf(record));
        }
        entry->second = std::move(record);
    }
    return ids;
}

// The change list is cleared and its action set before the first spell goes in, so that it holds
// this packet's spells alone. The spellbook, the creator's links and the change list grow
// together, and the creator is saved before the changes are sent.
void giveSpells(Vantor& vantor, BasePlayer& creator, const Strings& ids) {
    vantor.ClearSpellbookChanges(creator.pid);
    vantor.SetSpellbookChangesAction(creator.pid, SpellbookAction::ADD);
    for (const std::string& id : ids) {
        creator.data.spellbook.push_back(id);
        vantor.AddSpell(creator.pid, id);
        creator.AddLinkToRecord(RecordType::SPELL, id);
    }
    creator.QuicksaveToDrive();
    if (!ids.empty()) vantor.SendSpellbookChanges(creator.pid);
}

void giveItems(BasePlayer& creator, RecordType storeType, const RecordList& records, const Strings& ids) {
    Inventory added;
    for (const std::string& id : ids) {
        // The quantity is a double from the client's record and may exceed what the count can
        // hold, hence the saturating conversion.
        Item item{.refId = id,
                  .count = saturate<std::int64_t>(quantityOf(records.at(id))),
                  .charge = -1,
                  .enchantmentCharge = -1,
                  .soul = ""};
        // Room is measured against the inventory as the earlier items of this loop left it, so
        // `addItem` has to run before the next item is measured. An item without room stays out of
        // the inventory but is still linked and still listed among the changes, with the count
        // that `roomFor` gave.
        item.count = inventoryHelper::roomFor(creator.data.inventory, item);
        if (item.count > 0) inventoryHelper::addItem(creator.data.inventory, item);
        added.push_back(item);
        creator.AddLinkToRecord(storeType, id);
    }
    creator.QuicksaveToDrive();
    creator.LoadItemChanges(std::move(added), InventoryAction::ADD);
}

// The link from an enchantment to its item is kept by the enchantment store, not by the store of
// the items, so that store is saved here too, once after all links are added.
void linkEnchantments(const RecordStores& stores, RecordType itemType, const RecordList& items) {
    BaseRecordStore* enchantments = stores.find(RecordType::ENCHANTMENT);
    if (!enchantments) return;
    for (const auto& [id, item] : items) {
        if (const std::string* enchantmentId = item["enchantmentId"].text()) {
            enchantments->AddLinkToRecord(*enchantmentId, id, itemType);
        }
    }
    enchantments->QuicksaveToDrive();
}

// The order matters: ids are assigned first, then the records are saved under them, and only then
// are they loaded for the creator, from the store's own data. Spells and items are handed out
// last, since they name records that the client must know by then. Records of other types are
// stored and loaded, but nothing is given for them.
void acceptRecords(Game& game, BaseRecordStore& store, BasePlayer& creator, RecordPacket& packet) {
    const Strings ids = assignIds(store, creator, packet);
    store.SaveGeneratedRecords(packet.recordsById);
    store.QuicksaveToDrive();
    store.LoadGeneratedRecords(creator.pid, store.data.generatedRecords, ids, true);

    if (store.isEnchantable()) linkEnchantments(game.recordStores, store.storeType, packet.recordsById);
    if (store.storeType == RecordType::SPELL) {
        giveSpells(game.vantor, creator, ids);
    } else if (store.storeType == RecordType::POTION || store.isEnchantable()) {
        giveItems(creator, store.storeType, packet.recordsById, ids);
    }
}

// Enchantments are linked to the items that carry them and not to their creator, so for them it is those that wait for
// their item in this session.
std::size_t recordsHeld(const BaseRecordStore& store, const BasePlayer& creator) {
    if (store.storeType == RecordType::ENCHANTMENT) return creator.unresolvedEnchantments.size();
    const auto links = creator.data.recordLinks.find(store.storeTypeName());
    return links == creator.data.recordLinks.end() ? 0 : links->second.size();
}

// A spell, potion or enchantment of the game has a few effects, and a created one is kept in its store and sent to
// everyone who meets it, effect by effect.
bool admitsEffects(Game& game, const BasePlayer& sender, int records) {
    const RecordType type = game.vantor.GetRecordType(sender.pid);
    if (type != RecordType::SPELL && type != RecordType::POTION && type != RecordType::ENCHANTMENT) return true;
    const PacketBounds bounds(game.config, game.log);
    // The bound applies to each record by itself, not to their sum, and the first record above it
    // refuses the packet. A negative record count runs no round and passes.
    for (int index = 0; index < records; ++index) {
        const auto effects = static_cast<std::size_t>(std::max(game.vantor.GetRecordEffectCount(index), 0));
        if (!bounds.admitsPacket(Bound::EffectsPerSpell, sender.chatName(), effects)) return false;
    }
    return true;
}

}  // namespace

// A chain of checks that may each drop the packet before a store or the player's data is changed.
// The worldstate has to be read first, because the count, the type and the records all come from
// it.
void EventHandler::OnRecordDynamic(Pid pid) {
    BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) return;
    game.vantor.ReadReceivedWorldstate();
    const PacketBounds bounds(game.config, game.log);
    const int declared = game.vantor.GetRecordCount(pid);
    // Both bounds are checked on the host's counts, before any table is built from the packet.
    if (!bounds.admitsPacket(Bound::RecordsPerPacket, sender->chatName(), std::max(declared, 0)) ||
        !admitsEffects(game, *sender, declared)) {
        return;
    }
    RecordPacket packet{.storeType = game.vantor.GetRecordType(pid),
                        .records = game.packetReader.GetRecordDynamicArray(*sender)};
    if (!areNamesAllowed(game, *sender, packet)) return;

    BaseRecordStore* store = game.recordStores.find(packet.storeType);
    if (!store) {
        game.log.warn("Rejected RecordDynamic for invalid record store of type {}", static_cast<int>(packet.storeType));
        return;
    }
    // What the creator already holds is weighed together with what the packet would add, so a
    // packet within its own bound can still be refused for the account's total.
    if (!bounds.admitsHolding(Bound::RecordsPerAccount, sender->chatName(), recordsHeld(*store, *sender),
                              packet.records.size()) ||
        !store->admitsPacketBytes(sender->chatName()) || !sender->admitsPacketBytes(sender->chatName())) {
        return;
    }
    // The action refers to locals of this call, such as `packet`, so it may run only while this
    // call lasts.
    game.customEventHooks.OnRecordDynamic.raise(pid, packet, [&] { acceptRecords(game, *store, *sender, packet); });
}

}  // namespace drelkan
