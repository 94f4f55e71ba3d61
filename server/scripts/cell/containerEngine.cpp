// The stored contents of a container are the only ones that count: a client asks to take, and learns here how much it
// got. That is what keeps two players from taking the same item.
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "cell/actorLootRepair.h"
#include "cell/base.h"
#include "core/log.h"
#include "core/packetBounds.h"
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

// A charge that is no number would match no stack, and stand for none in the file.
std::optional<double> finiteOrNone(double charge) {
    return std::isfinite(charge) ? charge : -1;
}

// What a packet makes of one container: its contents are changed in a copy, which replaces the stored ones only when
// the whole packet is kept. Each stack is found through one index, so that a packet costs as much as it names.
struct Contents {
    UniqueIndex container;
    std::string refId;
    // Those stored before the packet.
    std::size_t held = 0;
    Inventory inventory;
    std::unique_ptr<inventoryHelper::Stacks> stacks;
    // Generated records that the packet put into it, or took the last of.
    std::vector<std::string> linked;
    std::vector<std::string> unlinked;

    inventoryHelper::Stacks& index() {
        if (!stacks) stacks = std::make_unique<inventoryHelper::Stacks>(inventory);
        return *stacks;
    }
    void startAfresh() {
        stacks.reset();
        inventory.clear();
    }
};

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
    // A console that the sender may use and a script that the server knows stock a container as the game's content
    // does. Whatever else a client puts in is what a player puts in by hand, however it says that it came.
    bool isStocked = game.logicHandler.IsOriginVouchedFor(sender, origin);
    // In the order in which the packet first names them. Each index holds its inventory, so none may move.
    std::deque<Contents> changed;
    std::map<UniqueIndex, std::size_t> positions;

    void applyEntry(int index);
    Contents& contentsOf(UniqueIndex container, const std::string& refId);
    Item readItem(int index, int itemIndex) const;
    // Both answer how many units the sender gets.
    std::int64_t take(Contents& contents, const Item& item, std::int64_t requested);
    std::int64_t takeMissing(const Item& item, std::int64_t requested) const;
    void drop(Contents& contents, const Item& item);
    void stock(Contents& contents, const Item& item);
    // Whether the cell may keep the containers that the packet names, and then what it made of them.
    bool admitsContainers(ContainerReceipt& receipt) const;
    bool admitsStacks() const;
    void store();
};

Contents& ContainerChange::contentsOf(UniqueIndex container, const std::string& refId) {
    const auto [position, isNew] = positions.try_emplace(container, changed.size());
    if (!isNew) return changed[position->second];
    Contents& contents = changed.emplace_back(Contents{.container = container, .refId = refId});
    const ObjectData* stored = cell.findEntry(container);
    if (stored && stored->inventory) {
        contents.held = stored->inventory->size();
        if (action != ContainerAction::SET) {
            contents.inventory = *stored->inventory;
            phasing.StampInventory(cell.description, container, contents.inventory);
        }
    }
    return contents;
}

void ContainerChange::applyEntry(int index) {
    const UniqueIndex container{vantor.GetObjectRefNum(index), vantor.GetObjectMpNum(index)};
    const std::string refId = vantor.GetObjectRefId(index);
    game.log.appendInfo("- {}, refId: {}", container, refId);

    Contents& contents = contentsOf(container, refId);
    // Each entry of a SET holds the whole contents.
    if (action == ContainerAction::SET) contents.startAfresh();
    for (int itemIndex = 0, size = vantor.GetContainerChangesSize(index); itemIndex < size; ++itemIndex) {
        const Item item = readItem(index, itemIndex);
        if (action == ContainerAction::REMOVE) {
            const std::int64_t requested = notNegative(vantor.GetContainerItemActionCount(index, itemIndex));
            vantor.SetContainerItemActionCountByIndex(index, itemIndex, take(contents, item, requested));
        } else if (action == ContainerAction::ADD && !isStocked) {
            drop(contents, item);
        } else {
            stock(contents, item);
        }
    }
}

Item ContainerChange::readItem(int index, int itemIndex) const {
    return {.refId = vantor.GetContainerItemRefId(index, itemIndex),
            .count = notNegative(vantor.GetContainerItemCount(index, itemIndex)),
            .charge = vantor.GetContainerItemCharge(index, itemIndex),
            .enchantmentCharge = finiteOrNone(vantor.GetContainerItemEnchantmentCharge(index, itemIndex)),
            .soul = vantor.GetContainerItemSoul(index, itemIndex),
            .poisonId = vantor.GetContainerItemPoisonId(index, itemIndex),
            .poisonCharges = vantor.GetContainerItemPoisonCharges(index, itemIndex)};
}

std::int64_t ContainerChange::take(Contents& contents, const Item& item, std::int64_t requested) {
    Item* stack = contents.index().find(item);
    if (!stack) return takeMissing(item, requested);

    // What a player claims of the phased part stays in the stack for the other characters.
    const bool isPersonal = origin == PacketOrigin::CLIENT_GAMEPLAY || subAction == ContainerSubAction::DRAG ||
                            subAction == ContainerSubAction::TAKE_ALL;
    const std::int64_t claimed =
        isPersonal ? phasing.ClaimContainer(sender, cell.description, contents.container, *stack, requested) : 0;
    const std::int64_t shared = notNegative(stack->count - phasing.GetContainerPhaseCount(*stack));
    const std::int64_t looted = std::min(notNegative(requested - claimed), shared);
    stack->count -= looted;

    const std::int64_t accepted = claimed + looted;
    if (accepted < requested) {
        game.log.appendInfo("- Clamped container REMOVE for {} from {} to {} (personal phase/shared availability)",
                            item.refId, requested, accepted);
    }
    if (stack->count <= 0) {
        contents.index().erase(*stack);
        if (!contents.index().holds(item.refId)) contents.unlinked.push_back(item.refId);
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
void ContainerChange::drop(Contents& contents, const Item& item) {
    const bool isQuestItem = phasing.IsQuestItem(item.refId);
    if (Item* stack = contents.index().find(item)) {
        // Before the count grows, or the dropped units would join the phased part.
        if (isQuestItem || stack->questPhaseEligible == true) phasing.MarkContainerSharedDrop(*stack);
        contents.index().add(item);
        return;
    }
    Item& stack = contents.index().add(item);
    if (isQuestItem) phasing.MarkContainerSharedDrop(stack);
    contents.linked.push_back(item.refId);
}

// A quest item that the game itself puts in is there for every character.
void ContainerChange::stock(Contents& contents, const Item& item) {
    Item& stack = contents.index().add(item);
    if (phasing.IsQuestItem(item.refId)) phasing.MarkContainerSource(stack, item.count);
    contents.linked.push_back(item.refId);
}

bool ContainerChange::admitsContainers(ContainerReceipt& receipt) const {
    const PacketBounds bounds(game.config, game.log);
    const std::size_t held = cell.data.objectData.size();
    const std::size_t room = bounds.most(Bound::ObjectsInCell) - std::min(held, bounds.most(Bound::ObjectsInCell));
    std::set<UniqueIndex> named;
    std::set<UniqueIndex> brought;
    std::size_t passedOver = 0;
    for (int index = 0, size = vantor.GetObjectListSize(); index < size; ++index) {
        const UniqueIndex container{vantor.GetObjectRefNum(index), vantor.GetObjectMpNum(index)};
        // What the question named is the cell's own, whoever filled it.
        if (receipt.ignoredEntries.contains(index) || (receipt.isAnswer && receipt.asked.contains(container))) continue;
        // The server cannot tell a container of the content files from one that the client made up, so one that the
        // cell does not hold counts as brought. An answer passes over those past the bound instead of being refused,
        // so that it still settles its question.
        if (receipt.isAnswer && !cell.findEntry(container) && !brought.contains(container)) {
            if (brought.size() >= room) {
                receipt.ignoredEntries.insert(index);
                ++passedOver;
                continue;
            }
            brought.insert(container);
        }
        named.insert(container);
    }
    if (passedOver > 0) {
        game.log.warn(
            "[Drelkan Core] Passed over {} of the containers in the answer of {} about {}: {} are held, and {} is {}",
            passedOver, game.logicHandler.GetChatName(sender), cell.description, held, bounds.key(Bound::ObjectsInCell),
            bounds.most(Bound::ObjectsInCell));
    }
    // The stacks are not read yet: what they add is measured against the budget once they are (admitsStacks).
    return cell.admitsObjects(game.logicHandler.GetChatName(sender), std::vector(named.begin(), named.end()),
                              BaseCell::Change::OnlyShrinks);
}

bool ContainerChange::admitsStacks() const {
    // A removal only takes from the stacks that it finds.
    if (action == ContainerAction::REMOVE) return true;
    const PacketBounds bounds(game.config, game.log);
    for (const Contents& contents : changed) {
        // Counted before the index goes; only what grows is measured.
        if (contents.inventory.size() <= contents.held) continue;
        if (!bounds.admitsHolding(Bound::ContainerStacks, game.logicHandler.GetChatName(sender), contents.held,
                                  contents.inventory.size() - contents.held)) {
            return false;
        }
    }
    // Now that every stack has been read, the packet's bytes hold all that it can add to the cell's file, and to the
    // stores of the generated records that it puts in.
    const std::string chatName = game.logicHandler.GetChatName(sender);
    Strings linked;
    for (const Contents& contents : changed)
        linked.insert(linked.end(), contents.linked.begin(), contents.linked.end());
    return cell.admitsPacketBytes(chatName) && cell.admitsLinks(chatName, linked);
}

void ContainerChange::store() {
    for (Contents& contents : changed) {
        contents.stacks.reset();
        ObjectData& object = cell.InitializeObjectData(contents.container, contents.refId);
        object.inventory = std::move(contents.inventory);
        cell.data.packets.container.push_back(contents.container);
        for (const std::string& refId : contents.unlinked) cell.unlinkIfGenerated(refId, contents.container);
        for (const std::string& refId : contents.linked) cell.linkIfGenerated(refId, contents.container);
        if (action == ContainerAction::SET) actorLootRepair::Repair(game, cell, contents.container);
    }
}

}  // namespace

bool BaseCell::SaveContainers(Pid pid, ContainerReceipt receipt) {
    Vantor& vantor = game.vantor;
    vantor.ReadReceivedObjectList();
    // The accepted counts go into this copy, so no other list may be built until it has been sent.
    vantor.CopyReceivedObjectListToStore();
    game.log.info("Saving Container from {} about {}", game.logicHandler.GetChatName(pid), description);

    ContainerChange change{game, *this, pid};
    // Nothing is taken or claimed from a packet that the cell cannot keep.
    if (!change.admitsContainers(receipt)) return false;
    for (int index = 0, size = vantor.GetObjectListSize(); index < size; ++index) {
        if (!receipt.ignoredEntries.contains(index)) change.applyEntry(index);
    }
    if (!change.admitsStacks()) return false;
    change.store();

    if (change.action == ContainerAction::REMOVE) {
        change.phasing.SaveClaims(pid);
        vantor.SetObjectListPid(pid);
        vantor.SendContainer(false, false);
    }
    for (const Contents& contents : change.changed) {
        game.packetBuilder.UpdateContainerForRelevantPlayers(*this, contents.container);
    }
    QuicksaveToDrive();

    if (receipt.reportsWholeCell) {
        if (containerRequestPid == pid) containerRequestPid.reset();
        data.loadState.hasFullContainerData = true;
        game.log.appendInfo("- {} is now recorded as having full container data", description);
    }
    return true;
}

}  // namespace drelkan
