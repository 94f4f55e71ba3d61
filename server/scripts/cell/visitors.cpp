// Who has a cell loaded, whose client simulates it, and whom its escorts follow.
#include "cell/base.h"
#include "core/config.h"
#include "core/log.h"
#include "core/pendingQuestions.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "logic/ports.h"
#include "player/base.h"

namespace drelkan {

namespace {

// A client keeps what it was sent of a cell until it disconnects.
bool hasVisitedSinceLogin(const BasePlayer& player, const CellRecord& record) {
    // After a login at 1000, a visit at 1200 counts and one at 900 does not. A visit at the very
    // moment of the login counts too.
    const auto visit = record.lastVisit.find(player.accountName);
    return visit != record.lastVisit.end() && visit->second >= player.data.timestamps.lastLogin;
}

// Left squared, since it only serves to compare distances: offsets of 3, 4 and 0 give 25. Without
// a location the result is 0 for every player, which leaves the choice to the caller's tie-break.
double squaredDistance(Vantor& vantor, Pid pid, const ObjectData* actor) {
    if (!actor || !actor->location) return 0;
    const double x = vantor.GetPosX(pid) - actor->location->posX.value_or(0);
    const double y = vantor.GetPosY(pid) - actor->location->posY.value_or(0);
    const double z = vantor.GetPosZ(pid) - actor->location->posZ.value_or(0);
    return x * x + y * y + z * z;
}

bool isEscort(const ObjectData* actor) {
    return actor && actor->ai && actor->ai->isFollowOrEscort();
}

// A fresh package, so the escort's saved order survives and can be resumed when a group member
// comes.
AiPackage orderToWait() {
    AiPackage order;
    order.action = AiAction::CANCEL;
    order.shouldRepeat = false;
    return order;
}

}  // namespace

bool BaseCell::hasVisitor(Pid pid) const {
    return tableHelper::containsValue(visitors, pid);
}

void BaseCell::AddVisitor(Pid pid) {
    BasePlayer* player = game.players.find(pid);
    if (!player || hasVisitor(pid)) return;
    // The player joins before anything is loaded, so that whatever looks through the visitors,
    // such as the choice of an escort's target, already counts the newcomer.
    visitors.push_back(pid);
    player->AddCellLoaded(description);

    LoadGeneratedRecords(pid);
    // A player who has been here since logging in is spared the content fixes and the initial
    // data. Momentary data is loaded in both cases.
    if (hasVisitedSinceLogin(*player, data)) {
        LoadPersistentActorState(pid);
    } else {
        game.contentFixes.FixCell(pid, description);
        LoadInitialCellData(pid);
    }
    LoadMomentaryCellData(pid);

    // One pending request is enough, so a second visitor is not asked while the first still owes
    // the answer. The actor list below follows the same rule.
    if (!HasFullContainerData() && !containerRequestPid) {
        game.log.appendInfo("- Requesting containers");
        RequestContainers(pid);
    }
    if (!HasFullActorList() && !actorListRequestPid) {
        game.log.appendInfo("- Requesting actor list");
        RequestActorList(pid);
    }
}

void BaseCell::RemoveVisitor(Pid pid) {
    BasePlayer* player = game.players.find(pid);
    // Also of a player who is no visitor: a cell that is restored from its backup forgets them.
    if (player) player->RemoveCellLoaded(description);
    if (std::erase(visitors, pid) == 0) return;
    // Reached only by real visitors, so a player who merely had the cell marked as loaded does not
    // get a visit recorded.
    if (player) SaveLastVisit(player->accountName);
    if (containerRequestPid == pid) containerRequestPid.reset();
    containersAsked.erase(pid);
    // Lets a player who comes back be asked again in this cell, unless too many questions have
    // lapsed for them overall.
    lapsedVisitors.erase(pid);
    if (actorListRequestPid == pid) actorListRequestPid.reset();
    std::erase_if(restocksApproved, [pid](const auto& approval) { return approval.second == pid; });
    // The player must be off the visitor list by now, so that neither the corpses nor the escorts
    // below are handed back to them.
    askAgainAboutCorpses(pid);
    RefreshSavedGroupEscortTargets(pid);
}

// A corpse opens only when its contents are reported, so it must not wait for a player who has gone.
void BaseCell::askAgainAboutCorpses(Pid departed) {
    // Collected first, because the entries are erased or reassigned below, which must not happen
    // during the walk over the map.
    std::vector<UniqueIndex> corpses;
    for (const auto& [corpse, asked] : unusableContainerUniqueIndexes) {
        if (asked == departed) corpses.push_back(corpse);
    }
    if (corpses.empty()) return;

    const std::optional<Pid> next = whomToAsk(departed);
    if (!next) {
        for (const UniqueIndex corpse : corpses) {
            unusableContainerUniqueIndexes.erase(corpse);
            game.log.appendInfo("- Making container {} usable because nobody is left to report it", corpse);
        }
        return;
    }
    // The new player is recorded before being asked, so that their own departure or silence would
    // pass the corpses on again.
    for (const UniqueIndex corpse : corpses) unusableContainerUniqueIndexes[corpse] = *next;
    game.log.appendInfo("- Asking {} about the corpses that {} was asked about", game.logicHandler.GetChatName(*next),
                        game.logicHandler.GetChatName(departed));
    RequestContainers(*next, corpses);
}

// Two limits apply: lapsedVisitors bars a player from this cell's questions until they leave it,
// while containerQuestionsLapsed belongs to the player and counts across cells.
bool BaseCell::isWorthAsking(Pid pid) const {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    return player && hasVisitor(pid) && !lapsedVisitors.contains(pid) &&
           player->containerQuestionsLapsed < mostLapsedContainerQuestions;
}

// Visitors are appended as they enter, so the one who has been here longest is asked first.
std::optional<Pid> BaseCell::whomToAsk(std::optional<Pid> except) const {
    for (const Pid pid : visitors) {
        if (pid != except && isWorthAsking(pid)) return pid;
    }
    return std::nullopt;
}

void BaseCell::lapseQuestions() {
    std::vector<Pid> lapsed;
    for (auto& [pid, asked] : containersAsked) {
        if (asked.deadline.hasPassed(game)) lapsed.push_back(pid);
    }
    // Works from a list of pids, because passing a question on both removes and adds entries of
    // containersAsked.
    for (const Pid pid : lapsed) {
        const auto found = containersAsked.find(pid);
        // Asking again may have put the question to one whose own had lapsed too.
        if (found == containersAsked.end() || !found->second.deadline.hasPassed(game)) continue;
        // Moved out of the map, because passOn erases the map's entry before it reads the
        // question.
        const ContainersAsked question = std::move(found->second);
        if (BasePlayer* player = game.players.find(pid)) ++player->containerQuestionsLapsed;

        const std::optional<Pid> next = whomToAsk(pid);
        game.log.warn("{} did not report the containers of {} within {} seconds; {}",
                      game.logicHandler.GetChatName(pid), description,
                      formatNumber(deadlineSecondsOf(PendingQuestion::CellContainers, game.config)),
                      next ? "asking " + game.logicHandler.GetChatName(*next) : "nobody else can be asked");
        passOn(pid, question, next);
    }
}

// A refusal does not raise the player's count of lapsed questions, but passOn still bars them from
// further questions in this cell.
void BaseCell::refuseAnswer(Pid pid, const ContainerQuestion& question) {
    const std::optional<Pid> next = whomToAsk(pid);
    game.log.warn("The answer of {} about the containers of {} was refused; {}", game.logicHandler.GetChatName(pid),
                  description, next ? "asking " + game.logicHandler.GetChatName(*next) : "nobody else can be asked");
    passOn(pid, question, next);
}

// The question must not refer into containersAsked, whose entry is erased first. A null next drops
// the question, and the corpses then become usable through askAgainAboutCorpses.
void BaseCell::passOn(Pid pid, const ContainerQuestion& question, std::optional<Pid> next) {
    containersAsked.erase(pid);
    if (containerRequestPid == pid) containerRequestPid.reset();
    lapsedVisitors.insert(pid);
    std::vector<UniqueIndex> others;
    for (const UniqueIndex container : question.containers) {
        const auto corpse = unusableContainerUniqueIndexes.find(container);
        // Corpses assigned to this player are left to askAgainAboutCorpses, so they are not asked
        // about twice. With corpse 5 and chest 9 in the question, only 9 lands in others. This has
        // to be sorted out before that call, which reassigns the corpses.
        if (corpse == unusableContainerUniqueIndexes.end() || corpse->second != pid) others.push_back(container);
    }
    askAgainAboutCorpses(pid);
    if (!next) return;
    // The whole cell is asked about anew only if no other request for it is pending and its data
    // is still incomplete.
    if (question.isWholeCell && !containerRequestPid && !HasFullContainerData()) RequestContainers(*next);
    if (!others.empty()) RequestContainers(*next, others);
}

bool BaseCell::isAskedAbout(Pid pid, const ContainerPacket& packet) const {
    const auto asked = containersAsked.find(pid);
    if (asked == containersAsked.end()) return false;
    if (asked->second.isWholeCell) return true;
    // A player asked about one corpse must not report the chest beside it.
    const auto isAsked = [&](const ContainerPacket::Container& container) {
        return asked->second.containers.contains(container.uniqueIndex);
    };
    // An empty packet needs its own test, since all_of is true for an empty range. If only
    // container 5 was asked about, a packet with 5 and 9 is refused as a whole.
    return !packet.containers.empty() && std::ranges::all_of(packet.containers, isAsked);
}

// Settles what the packet answers, and returns whether it answered for the whole cell. A player
// can owe both kinds of answer: with the whole cell and container 5 open, a packet with just 5
// settles only that one and returns false, while an empty packet or one with 5 and 9 counts for
// the whole cell.
bool BaseCell::forgetQuestion(Pid pid, const ContainerPacket& packet) {
    const auto asked = containersAsked.find(pid);
    if (asked == containersAsked.end()) return false;
    ContainersAsked& question = asked->second;
    const auto isAsked = [&](const ContainerPacket::Container& container) {
        return question.containers.contains(container.uniqueIndex);
    };
    // Must be worked out before the loop below, which erases the very containers that isAsked
    // looks up.
    const bool isWholeAnswer =
        question.isWholeCell && (packet.containers.empty() || !std::ranges::all_of(packet.containers, isAsked));
    if (isWholeAnswer) question.isWholeCell = false;
    for (const ContainerPacket::Container& container : packet.containers)
        question.containers.erase(container.uniqueIndex);
    // The entry, and with it the deadline, goes only when neither kind of question is left open.
    if (!question.isWholeCell && question.containers.empty()) containersAsked.erase(asked);
    return isWholeAnswer;
}

void BaseCell::SetAuthority(Pid pid) {
    authority = pid;
    game.log.info("Authority of cell {} is now {}", description, game.logicHandler.GetChatName(pid));
    LoadActorAuthority(pid);
}

// A group saved with the package wins over the target's present one, so it still holds while that
// player is logged out.
std::optional<std::string> BaseCell::ResolveEscortGroupId(const AiPackage& ai) const {
    if (ai.groupId) return ai.groupId;
    const BasePlayer* target = ai.targetPlayer ? game.players.findLoggedIn(*ai.targetPlayer) : nullptr;
    return target ? target->groupId() : std::nullopt;
}

// Prefers the named player if they are visiting, and otherwise takes the nearest visitor of the
// same group. The group is returned even when nobody fits, which lets the caller tell an escort
// that must wait from one without a group.
AiTarget BaseCell::ResolveSavedAITargetPid(const AiPackage& ai, UniqueIndex actor,
                                           std::optional<Pid> excludedPid) const {
    const std::optional<std::string> groupId = ResolveEscortGroupId(ai);
    const BasePlayer* target = ai.targetPlayer ? game.players.findLoggedIn(*ai.targetPlayer) : nullptr;
    if (target && target->pid != excludedPid && hasVisitor(target->pid)) return {target->pid, groupId};
    if (!groupId) return {};

    std::optional<std::pair<double, Pid>> nearest;
    for (const Pid pid : visitors) {
        const BasePlayer* member = game.players.findLoggedIn(pid);
        if (pid == excludedPid || !member || member->groupId() != groupId) continue;
        // Pairs compare by distance first and then by pid, so of players 7 and 3 at equal distance
        // 3 is chosen, whatever the order of the visitors.
        const std::pair candidate(squaredDistance(game.vantor, pid, findEntry(actor)), pid);
        if (!nearest || candidate < *nearest) nearest = candidate;
    }
    return {nearest ? std::optional(nearest->second) : std::nullopt, groupId};
}

void BaseCell::RefreshSavedGroupEscortTargets(std::optional<Pid> excludedPid) {
    // Also guards the call to front below, which needs at least one visitor.
    if (visitors.empty() || data.packets.ai.empty()) return;

    // The first visitor only heads the list; the true flag on sending carries the orders to the
    // others.
    game.packetBuilder.beginActorList(visitors.front(), description);
    bool hasOrders = false;
    for (const UniqueIndex uniqueIndex : data.packets.ai) {
        const ObjectData* actor = findEntry(uniqueIndex);
        if (!isEscort(actor)) continue;
        const AiTarget target = ResolveSavedAITargetPid(*actor->ai, uniqueIndex, excludedPid);
        if (target.pid) {
            game.packetBuilder.AddAIActor(uniqueIndex, target.pid, *actor->ai);
            game.log.appendInfo("- Group escort {} now follows {}", uniqueIndex,
                                game.logicHandler.GetChatName(*target.pid));
        } else if (target.groupId) {
            game.packetBuilder.AddAIActor(uniqueIndex, std::nullopt, orderToWait());
            game.log.appendInfo("- Group escort {} is waiting for a group member in {}", uniqueIndex, description);
        } else {
            // An escort without a group follows its player out of the cell undisturbed.
            continue;
        }
        hasOrders = true;
    }
    // Skipped if no escort got an order, so the list begun above is then not sent.
    if (hasOrders) game.vantor.SendActorAI(true, false);
}

}  // namespace drelkan
