// What a character wears and carries, and its quick keys.
#include "core/config.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "player/base.h"
#include "records/inventoryHelper.h"
#include "recordstore/base.h"

namespace drelkan {

namespace {

// A slot knows no soul, and always says how the item is poisoned.
Item asWorn(const Item& item) {
    return {.refId = item.refId,
            .count = item.count,
            .charge = item.charge,
            .enchantmentCharge = item.enchantmentCharge,
            .poisonId = item.poisonId.value_or(""),
            .poisonCharges = item.poisonCharges.value_or(0)};
}

// Wear and spent ammunition are reported in the slot alone, so the stack has to follow it.
void followSlot(Inventory& inventory, const Item& before, const Item& worn) {
    // The stack is looked up by what the slot held before, because the inventory still carries
    // those old values. A search by the new ones could miss it.
    Item* stack = inventoryHelper::findItem(inventory, before);
    if (!stack) return;
    stack->count = worn.count;
    stack->charge = worn.charge;
    stack->enchantmentCharge = worn.enchantmentCharge;
    stack->poisonId = worn.poisonId;
    stack->poisonCharges = worn.poisonCharges;
}

// A SET without items empties the client's inventory; a change without items would say nothing.
void sendItems(Game& game, Pid pid, Inventory& items, InventoryAction action) {
    game.vantor.ClearInventoryChanges(pid);
    game.vantor.SetInventoryChangesAction(pid, action);
    bool isEmpty = true;
    for (Item& item : items) {
        // A stack without a positive count is passed over and does not clear isEmpty, so an ADD
        // made of such stacks alone sends nothing.
        if (item.count <= 0) continue;
        game.packetBuilder.AddPlayerInventoryItemChange(pid, item);
        isEmpty = false;
    }
    if (!isEmpty || action == InventoryAction::SET) game.vantor.SendInventoryChanges(pid);
}

}  // namespace

// Walks over the host's slots rather than the stored entries, so that a slot with no entry is
// taken off explicitly instead of keeping what the host had there.
void BasePlayer::LoadEquipment() {
    Vantor& vantor = game.vantor;
    for (int slot = 0, size = vantor.GetEquipmentSize(); slot < size; ++slot) {
        const auto entry = data.equipment.find(slot);
        if (entry == data.equipment.end()) {
            vantor.UnequipItem(pid, slot);
            continue;
        }
        Item& item = entry->second;
        // An absent enchantment charge is written back as -1 and becomes part of the stored slot.
        // An absent charge is only sent as -1 and stays absent in the data.
        item.enchantmentCharge = item.enchantmentCharge.value_or(-1);
        vantor.EquipItem(pid, slot, item.refId, item.count, item.charge.value_or(-1), *item.enchantmentCharge);
        vantor.SetEquipmentItemPoison(pid, slot, item.poisonId.value_or(""), item.poisonCharges.value_or(0));
    }
    // SaveEquipment compares the next report with this copy, taken after the loop so that it
    // includes the enchantment charges filled in above.
    previousEquipment = data.equipment;
    vantor.SendEquipment(pid);
}

void BasePlayer::SaveEquipment(const EquipmentPacket& packet) {
    bool wasRefused = false;
    for (const auto& [slot, item] : packet.equipment) {
        // Valid slots run from 0 to the size less one. Without this check, operator[] below would
        // create an entry for a slot that does not exist.
        if (slot < 0 || slot >= game.vantor.GetEquipmentSize()) continue;
        if (!item.refId.empty() && tableHelper::containsValue(game.config.bannedEquipmentItems, item.refId)) {
            Message("You have tried wearing an item that isn't allowed!\n");
            wasRefused = true;
            continue;
        }
        const Item& worn = data.equipment[slot] = asWorn(item);
        const auto before = previousEquipment.find(slot);
        // Another refId means that a different item was put on, and its values must not overwrite
        // the stack of the one taken off.
        if (before != previousEquipment.end() && before->second.refId == worn.refId) {
            followSlot(data.inventory, before->second, worn);
        }
        previousEquipment[slot] = worn;
    }
    // Sends the stored slots back in place of the refused item. This waits for the end of the
    // loop, when the slots accepted from the same packet are stored as well.
    if (wasRefused) LoadEquipment();
}

// Drops stacks whose generated record is gone, either because no store answers for the id or
// because that store does not list it. Stacks of other records stay.
void BasePlayer::CleanInventory() {
    std::erase_if(data.inventory, [&](const Item& stack) {
        if (!game.logicHandler.IsGeneratedRecord(stack.refId)) return false;
        const BaseRecordStore* store = game.logicHandler.GetRecordStoreByRecordId(stack.refId);
        return !store || !store->data.generatedRecords.contains(stack.refId);
    });
}

void BasePlayer::LoadItemChanges(Inventory items, InventoryAction action) {
    sendItems(game, pid, items, action);
}

void BasePlayer::LoadInventory() {
    std::erase_if(data.inventory, [&](const Item& stack) {
        if (stack.count > 0) return false;
        game.log.info("Caught nil or empty item in inventory for player {} with item {}, purging from data store.",
                      name, stack.refId);
        return true;
    });
    sendItems(game, pid, data.inventory, InventoryAction::SET);
}

// A SET builds the inventory from nothing, an ADD extends a copy of it, and a REMOVE works on the
// stored one in place. An action without a name changes nothing.
void BasePlayer::SaveInventory(const InventoryPacket& packet) {
    const auto actionName = enumerations::nameOf(packet.action);
    if (!actionName) return;
    const PacketBounds bounds(game.config, game.log);
    const std::size_t most = bounds.most(Bound::InventoryStacks);
    const bool isRemoval = packet.action == InventoryAction::REMOVE;
    // A removal names the items that left the inventory, which holds no more stacks than this.
    if (isRemoval && !bounds.admitsPacket(Bound::InventoryStacks, chatName(), packet.inventory.size())) return;
    game.log.info("Saving {} item(s) to inventory with action {}", packet.inventory.size(), *actionName);

    // Items are added to a copy, which replaces the inventory only if the account may hold what it has become.
    const std::size_t held = packet.action == InventoryAction::SET ? 0 : data.inventory.size();
    Inventory updated = isRemoval || held == 0 ? Inventory{} : data.inventory;
    std::vector<const Item*> added;
    {
        inventoryHelper::Stacks stacks(isRemoval ? data.inventory : updated);
        for (const Item& item : packet.inventory) {
            if (item.refId.empty()) continue;
            game.log.appendInfo("- id: {}, count: {}, charge: {}, enchantmentCharge: {}, soul: {}", item.refId,
                                item.count, item.charge.value_or(-1), formatNumber(item.enchantmentCharge.value_or(-1)),
                                item.soul.value_or(""));
            if (item.count <= 0) continue;

            if (isRemoval) {
                stacks.removeClosest(item);
                const BaseRecordStore* store = game.logicHandler.storeOfGeneratedRecord(item.refId);
                // The link goes only with the last stack of the record. While another stack has
                // the same refId, it stays.
                if (store && !stacks.holds(item.refId)) RemoveLinkToRecord(store->storeType, item.refId);
                continue;
            }
            stacks.add(item);
            added.push_back(&item);
            // Past the bound the packet is refused anyway.
            if (updated.size() > std::max(most, held)) break;
        }
    }
    if (!isRemoval) {
        // Only growth needs leave: 40 stacks held and 43 afterwards ask for 3 more. A refusal
        // returns before the inventory or any link is touched.
        if (updated.size() > held && !admitsMore(Bound::InventoryStacks, pid, held, updated.size() - held)) return;
        data.inventory = std::move(updated);
        for (const Item* item : added) {
            if (const BaseRecordStore* store = game.logicHandler.storeOfGeneratedRecord(item->refId)) {
                AddLinkToRecord(store->storeType, item->refId);
            }
        }
    }
    QuicksaveToDrive();
}

void BasePlayer::LoadQuickKeys() {
    game.vantor.ClearQuickKeyChanges(pid);
    for (const auto& [slot, key] : data.quickKeys) game.vantor.AddQuickKey(pid, slot, key.keyType, key.itemId);
    game.vantor.SendQuickKeyChanges(pid);
}

// A slot that already has a key is not new: with keys in 1 and 2, a packet for 2 and 3 asks for
// one more. The packet is stored as a whole or not at all.
void BasePlayer::SaveQuickKeys(const QuickKeysPacket& packet) {
    const auto added = std::ranges::count_if(packet.quickKeys,
                                             [&](const auto& entry) { return !data.quickKeys.contains(entry.first); });
    if (!admitsMore(Bound::QuickKeySlots, pid, data.quickKeys.size(), static_cast<std::size_t>(added))) return;
    for (const auto& [slot, key] : packet.quickKeys) data.quickKeys[slot] = key;
}

}  // namespace drelkan
