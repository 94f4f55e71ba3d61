// The stored contents of a container are the only ones that count: a client asks to take, and learns here how much it
// got. That is what keeps two players from taking the same item.
#include "cell/actorLootRepair.h"
#include "cell/base.h"
#include "core/log.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/ports.h"
#include "records/inventoryHelper.h"

namespace drelkan {
namespace {

std::int64_t notNegative(std::int64_t count) {
    return std::max<std::int64_t>(count, 0);
}

// Applies the container packet that has just been read.
struct ContainerChange {
    Game& game;
    BaseCell& cell;
    Pid sender;
    Vantor& vantor = game.vantor;
    ContainerPhasing& phasing = game.containerPhasing;
    PacketOrigin origin = vantor.GetObjectListOrigin();
    ContainerAction action = vantor.GetObjectListAction();
    ContainerSubAction subAction = vantor.GetObjectListContainerSubAction();

    // Answers which container the entry was about.
    UniqueIndex applyEntry(int index);
    Item readItem(int index, int itemIndex) const;
    // Both answer how many units the sender gets.
    std::int64_t take(UniqueIndex container, Inventory& inventory, const Item& item, std::int64_t requested);
    std::int64_t takeMissing(const Item& item, std::int64_t requested) const;
    void drop(UniqueIndex container, Inventory& inventory, const Item& item);
    void stock(UniqueIndex container, Inventory& inventory, const Item& item);
};

UniqueIndex ContainerChange::applyEntry(int index) {
    const UniqueIndex container{vantor.GetObjectRefNum(index), vantor.GetObjectMpNum(index)};
    const std::string refId = vantor.GetObjectRefId(index);
    game.log.appendInfo("- {}, refId: {}", container, refId);

    std::optional<Inventory>& inventory = cell.InitializeObjectData(container, refId).inventory;
    cell.data.packets.container.push_back(container);
    if (!inventory || action == ContainerAction::SET) {
        inventory.emplace();
    } else {
        phasing.StampInventory(cell.description, container, *inventory);
    }

    for (int itemIndex = 0, size = vantor.GetContainerChangesSize(index); itemIndex < size; ++itemIndex) {
        const Item item = readItem(index, itemIndex);
        if (action == ContainerAction::REMOVE) {
            const std::int64_t requested = notNegative(vantor.GetContainerItemActionCount(index, itemIndex));
            vantor.SetContainerItemActionCountByIndex(index, itemIndex, take(container, *inventory, item, requested));
        } else if (action == ContainerAction::ADD && origin == PacketOrigin::CLIENT_GAMEPLAY) {
            drop(container, *inventory, item);
        } else {
            stock(container, *inventory, item);
        }
    }

    if (action == ContainerAction::SET) actorLootRepair::Repair(game, cell, container);
    return container;
}

Item ContainerChange::readItem(int index, int itemIndex) const {
    return {.refId = vantor.GetContainerItemRefId(index, itemIndex),
            .count = notNegative(vantor.GetContainerItemCount(index, itemIndex)),
            .charge = vantor.GetContainerItemCharge(index, itemIndex),
            .enchantmentCharge = vantor.GetContainerItemEnchantmentCharge(index, itemIndex),
            .soul = vantor.GetContainerItemSoul(index, itemIndex),
            .poisonId = vantor.GetContainerItemPoisonId(index, itemIndex),
            .poisonCharges = vantor.GetContainerItemPoisonCharges(index, itemIndex)};
}

std::int64_t ContainerChange::take(UniqueIndex container, Inventory& inventory, const Item& item,
                                   std::int64_t requested) {
    const std::optional<std::size_t> position = inventoryHelper::getItemIndex(inventory, item);
    if (!position) return takeMissing(item, requested);
    Item& stack = inventory[*position];

    // What a player claims of the phased part stays in the stack for the other characters.
    const bool isPersonal = origin == PacketOrigin::CLIENT_GAMEPLAY || subAction == ContainerSubAction::DRAG ||
                            subAction == ContainerSubAction::TAKE_ALL;
    const std::int64_t claimed =
        isPersonal ? phasing.ClaimContainer(sender, cell.description, container, stack, requested) : 0;
    const std::int64_t shared = notNegative(stack.count - phasing.GetContainerPhaseCount(stack));
    const std::int64_t looted = std::min(notNegative(requested - claimed), shared);
    stack.count -= looted;

    const std::int64_t accepted = claimed + looted;
    if (accepted < requested) {
        game.log.appendInfo("- Clamped container REMOVE for {} from {} to {} (personal phase/shared availability)",
                            item.refId, requested, accepted);
    }
    if (stack.count <= 0) {
        inventory.erase(inventory.begin() + static_cast<std::ptrdiff_t>(*position));
        if (!inventoryHelper::containsItem(inventory, {.refId = item.refId})) {
            cell.unlinkIfGenerated(item.refId, container);
        }
    }
    return accepted;
}

// A script runs on every client in the cell, so all but the first of them find its removal done.
std::int64_t ContainerChange::takeMissing(const Item& item, std::int64_t requested) const {
    if (origin == PacketOrigin::CLIENT_SCRIPT_LOCAL) {
        game.log.appendInfo("- Idempotent scripted REMOVE already satisfied for {}", item.refId);
        return requested;
    }
    game.log.appendInfo("- Rejected stale container REMOVE for missing {}", item.refId);
    return 0;
}

// What a player puts in is shared loot, even a quest item.
void ContainerChange::drop(UniqueIndex container, Inventory& inventory, const Item& item) {
    const bool isQuestItem = phasing.IsQuestItem(item.refId);
    if (Item* stack = inventoryHelper::findItem(inventory, item)) {
        // Before the count grows, or the dropped units would join the phased part.
        if (isQuestItem || stack->questPhaseEligible == true) phasing.MarkContainerSharedDrop(*stack);
        inventoryHelper::addItem(inventory, item);
        return;
    }
    Item& stack = inventoryHelper::addItem(inventory, item);
    if (isQuestItem) phasing.MarkContainerSharedDrop(stack);
    cell.linkIfGenerated(item.refId, container);
}

// A quest item that the game itself puts in is there for every character.
void ContainerChange::stock(UniqueIndex container, Inventory& inventory, const Item& item) {
    Item& stack = inventoryHelper::addItem(inventory, item);
    if (phasing.IsQuestItem(item.refId)) phasing.MarkContainerSource(stack, item.count);
    cell.linkIfGenerated(item.refId, container);
}

}  // namespace

void BaseCell::SaveContainers(Pid pid, const ContainerReceipt& receipt) {
    Vantor& vantor = game.vantor;
    vantor.ReadReceivedObjectList();
    // The accepted counts go into this copy, so no other list may be built until it has been sent.
    vantor.CopyReceivedObjectListToStore();
    game.log.info("Saving Container from {} about {}", game.logicHandler.GetChatName(pid), description);

    ContainerChange change{game, *this, pid};
    PacketList affected;
    for (int index = 0, size = vantor.GetObjectListSize(); index < size; ++index) {
        if (!receipt.ignoredEntries.contains(index)) affected.push_back(change.applyEntry(index));
    }

    if (change.action == ContainerAction::REMOVE) {
        change.phasing.SaveClaims(pid);
        vantor.SetObjectListPid(pid);
        vantor.SendContainer(false, false);
    }
    for (const UniqueIndex container : affected) game.packetBuilder.UpdateContainerForRelevantPlayers(*this, container);
    QuicksaveToDrive();

    if (receipt.reportsWholeCell) {
        if (containerRequestPid == pid) containerRequestPid.reset();
        data.loadState.hasFullContainerData = true;
        game.log.appendInfo("- {} is now recorded as having full container data", description);
    }
}

}  // namespace drelkan
