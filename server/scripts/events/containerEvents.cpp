// The packets that arrive as a list of containers. A client may change only contents that the server knows, and may
// replace them only when asked, so that it cannot write its own loot.
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "cell/base.h"
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "events/consoleGuard.h"
#include "events/eventHandler.h"
#include "events/receivedList.h"
#include "host/vantor.h"
#include "lib/clock.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "player/base.h"

namespace drelkan {
namespace {

// Until a client has reported a cell's containers, a change would be measured against contents that nobody knows.
bool admitWhileSynchronizing(Game& game, const BasePlayer& sender, const BaseCell& cell, bool isReply) {
    if (isReply || cell.HasFullContainerData()) return true;
    game.log.appendInfo("- Rejected Container while canonical container data for {} is still being synchronized",
                        cell.description);
    sender.Message("That container is still synchronizing. Please try again in a moment.\n");
    return false;
}

Strings labelsOf(const ContainerPacket& packet) {
    Strings labels;
    for (const auto& [refId, uniqueIndex] : packet.containers)
        labels.push_back(fmt::format("{} {}", refId, uniqueIndex));
    return labels;
}

// Whoever answers a question that was put to somebody else is treated as touching containers that are not open yet.
void refuseUnaskedReply(Game& game, const BasePlayer& sender, const ContainerPacket& packet) {
    for (std::size_t entry = 0; entry < packet.containers.size(); ++entry) {
        sender.Message("That container is currently unusable for synchronization reasons.\n");
    }
    game.log.info("Rejected Container from {} about {}", sender.chatName(), join(labelsOf(packet), ", "));
}

// A fresh corpse may not be looted before the client that was asked has reported what is on it. That report frees it.
// Another visitor's report of the whole cell may hold the corpse too, seen before the death: that entry alone is
// passed over, and the rest of the report counts.
bool admitCorpses(Game& game, const BasePlayer& sender, BaseCell& cell, ContainerPacket& packet, bool isAnswer,
                  std::set<int>& ignoredEntries) {
    Strings rejected;
    for (std::size_t entry = 0; entry < packet.containers.size(); ++entry) {
        const auto& [refId, uniqueIndex] = packet.containers[entry];
        const auto corpse = cell.unusableContainerUniqueIndexes.find(uniqueIndex);
        if (corpse == cell.unusableContainerUniqueIndexes.end()) continue;
        if (isAnswer && corpse->second == sender.pid) {
            cell.unusableContainerUniqueIndexes.erase(corpse);
            game.log.info("Making container {} usable as a result of request reply", uniqueIndex);
        } else if (isAnswer) {
            ignoredEntries.insert(static_cast<int>(entry));
            game.log.appendInfo("- Passed over {} {} in the answer of {}, since another was asked about it", refId,
                                uniqueIndex, sender.chatName());
        } else {
            rejected.push_back(fmt::format("{} {}", refId, uniqueIndex));
            sender.Message("That container is currently unusable for synchronization reasons.\n");
        }
    }
    if (!rejected.empty()) {
        game.log.info("Rejected Container from {} about {}", sender.chatName(), join(rejected, ", "));
        return false;
    }
    for (auto ignored = ignoredEntries.rbegin(); ignored != ignoredEntries.rend(); ++ignored) {
        packet.containers.erase(packet.containers.begin() + *ignored);
    }
    return true;
}

// Whole contents replace what the cell holds, so a client may send them only as the answer that the server asked for,
// or right after the server has echoed its restock of that merchant. Anything else would let it write its own loot.
bool admitContents(Game& game, const BasePlayer& sender, BaseCell* cell, const ContainerPacket& packet, bool isAnswer) {
    Vantor& vantor = game.vantor;
    if (vantor.GetObjectListAction() != ContainerAction::SET || isAnswer) return true;

    const auto isRestockedFor = [&](const ContainerPacket::Container& container) {
        const auto approval = cell->restocksApproved.find(container.uniqueIndex);
        return approval != cell->restocksApproved.end() && approval->second == sender.pid;
    };
    if (cell && vantor.GetObjectListContainerSubAction() == ContainerSubAction::RESTOCK_RESULT &&
        !packet.containers.empty() && std::ranges::all_of(packet.containers, isRestockedFor)) {
        for (const auto& [refId, uniqueIndex] : packet.containers) cell->restocksApproved.erase(uniqueIndex);
        return true;
    }
    game.log.info("Rejected Container SET from {} about {}, which neither answers a request nor follows a restock",
                  sender.chatName(), join(labelsOf(packet), ", "));
    return false;
}

// Every stack that a packet names is searched for and answered, and each container counts as one more.
bool admitsSize(Game& game, const BasePlayer& sender) {
    std::size_t named = 0;
    for (int index = 0, size = game.vantor.GetObjectListSize(); index < size; ++index) {
        named += 1 + static_cast<std::size_t>(std::max(game.vantor.GetContainerChangesSize(index), 0));
    }
    return PacketBounds(game.config, game.log).admitsPacket(Bound::ContainerStacksPerPacket, sender.chatName(), named);
}

ContainerPacket readContainers(Vantor& vantor) {
    ContainerPacket packet;
    for (int index = 0, size = vantor.GetObjectListSize(); index < size; ++index) {
        packet.containers.push_back(
            {vantor.GetObjectRefId(index), {vantor.GetObjectRefNum(index), vantor.GetObjectMpNum(index)}});
    }
    return packet;
}

}  // namespace

void EventHandler::OnContainer(Pid pid, const std::string& cellDescription) {
    // Between two ticks too, nobody waits for a question that has lapsed, whatever becomes of this packet.
    if (BaseCell* cell = game.loadedCells.find(cellDescription)) cell->lapseQuestions();
    const BasePlayer* sender = openList(game, pid);
    if (!sender) return;
    const std::optional<PacketOrigin> origin = readAllowedOrigin(game, pid);
    if (!origin) return;
    const Hands hands = handsOf(*origin) == Hands::Own ? Hands::LateOwn : Hands::Far;
    const CellAccess access = admitToCell(game, *sender, cellDescription, hands, "Container");
    if (access == CellAccess::Unloaded) {
        game.log.appendInfo("- Ignored stale Container for unloaded cell {} from {}", cellDescription,
                            sender->chatName());
    }
    if (access != CellAccess::Granted || !admitsSize(game, *sender)) return;

    ContainerPacket packet = readContainers(game.vantor);
    BaseCell* loaded = game.loadedCells.find(cellDescription);
    const bool isReply = game.vantor.GetObjectListContainerSubAction() == ContainerSubAction::REPLY_TO_REQUEST;
    const bool isAnswer = isReply && loaded && loaded->isAskedAbout(pid, packet);
    if (isReply && !isAnswer) return refuseUnaskedReply(game, *sender, packet);
    ContainerReceipt receipt{.isAnswer = isAnswer};
    // What the answer was to settle, should it be refused.
    ContainerQuestion question;
    if (loaded) {
        if (!admitWhileSynchronizing(game, *sender, *loaded, isAnswer)) return;
        const ContainerPacket received = packet;
        if (!admitCorpses(game, *sender, *loaded, packet, isAnswer, receipt.ignoredEntries)) return;
        if (isAnswer) {
            question = loaded->containersAsked.at(pid);
            receipt.asked = question.containers;
            receipt.reportsWholeCell = loaded->forgetQuestion(pid, received);
        }
    }
    if (!admitContents(game, *sender, loaded, packet, isAnswer)) return;

    bool isSaved = false;
    game.customEventHooks.OnContainer.raise(pid, cellDescription, packet, [&] {
        if (const TemporaryCell cell(game, cellDescription); cell) isSaved = cell->SaveContainers(pid, receipt);
    });
    // The cell must not wait for ever on a question that it has forgotten.
    if (isAnswer && !isSaved) {
        if (BaseCell* cell = game.loadedCells.find(cellDescription); cell && cell->hasVisitor(pid)) {
            cell->refuseAnswer(pid, question);
        }
    }
}

}  // namespace drelkan
