// Sends the state of a cell's actors, and tells where those that changed cells are now.
#include <algorithm>
#include <map>

#include "cell/actorMoves.h"
#include "cell/replay.h"
#include "core/log.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/packetBuilder.h"

namespace drelkan {
namespace {

// Turns the cell's packet lists into actor packets for one player. sendActors picks a row of
// actorKinds, whose judge decides the Fate of each listed actor and whose add then writes it into
// the shared packet builder. The judge has to come first, because the add functions dereference
// optional state without a check. AI and cell changes have walks of their own, since they depend
// on other players and other cells. In each walk an actor list is begun, filled and then sent, and
// one that stayed empty is not sent.
void addPosition(Game& game, UniqueIndex uniqueIndex, ObjectData& actor) {
    game.packetBuilder.addActorAt(uniqueIndex, *actor.location);
}

void addStats(Game& game, UniqueIndex uniqueIndex, ObjectData& actor) {
    Vantor& vantor = game.vantor;
    const ActorStats& stats = *actor.stats;
    game.packetBuilder.identifyActor(uniqueIndex);
    vantor.SetActorHealthBase(stats.healthBase);
    vantor.SetActorHealthCurrent(stats.healthCurrent);
    vantor.SetActorHealthModified(stats.healthModified);
    vantor.SetActorMagickaBase(stats.magickaBase);
    vantor.SetActorMagickaCurrent(stats.magickaCurrent);
    vantor.SetActorMagickaModified(stats.magickaModified);
    vantor.SetActorFatigueBase(stats.fatigueBase);
    vantor.SetActorFatigueCurrent(stats.fatigueCurrent);
    vantor.SetActorFatigueModified(stats.fatigueModified);
    vantor.AddActor();
}

// Describes every slot, worn or not, so that the result does not depend on what the client showed
// before.
void addEquipment(Game& game, UniqueIndex uniqueIndex, ObjectData& actor) {
    Vantor& vantor = game.vantor;
    game.packetBuilder.identifyActor(uniqueIndex);
    const int slots = vantor.GetEquipmentSize();
    for (int slot = 0; slot < slots; ++slot) {
        const auto worn = actor.equipment->find(slot);
        if (worn == actor.equipment->end()) {
            vantor.UnequipActorItem(slot);
            continue;
        }
        Item& item = worn->second;
        // The default is written into the record itself, while a missing charge becomes -1 only in
        // the packet.
        if (!item.enchantmentCharge) item.enchantmentCharge = -1;
        vantor.EquipActorItem(slot, item.refId, item.count, item.charge.value_or(-1), *item.enchantmentCharge);
        vantor.SetActorEquipmentItemPoison(slot, item.poisonId.value_or(""), item.poisonCharges.value_or(0));
    }
    vantor.AddActor();
}

void addSpells(Game& game, UniqueIndex uniqueIndex, ObjectData& actor) {
    game.packetBuilder.AddActorSpellsActive(uniqueIndex, *actor.spellsActive, SpellbookAction::SET);
}

void addDeath(Game& game, UniqueIndex uniqueIndex, ObjectData& actor) {
    game.packetBuilder.identifyActor(uniqueIndex);
    game.vantor.SetActorDeathState(*actor.deathState);
    game.vantor.SetActorDeathInstant(true);
    game.vantor.AddActor();
}

// Send puts the actor in the packet. Skip leaves it out silently but still listed. LacksState and
// IsAlive both make sendActors reject the entry, each with its own reason in the log.
enum class Fate { Send, Skip, LacksState, IsAlive };

// Taking the member pointer as a template argument gives each instance the plain signature that
// ActorKind::judge needs.
template <auto field>
Fate ifItHas(const BaseCell&, const ObjectData& actor) {
    return actor.*field ? Fate::Send : Fate::LacksState;
}

// An actor outside the cell's bounds is only skipped, so it is sent by a later replay once its
// location is valid again. A missing location must fail this check too, because addPosition
// dereferences it.
Fate ifInsideTheCell(const BaseCell& cell, const ObjectData& actor) {
    return cell.isValidLocation(actor.location) ? Fate::Send : Fate::Skip;
}

// A death state contradicts a living actor, so stored health decides. With healthCurrent 35 the
// entry is rejected as alive; with 0.4, or with no stats at all, the death is sent.
Fate ifDead(const BaseCell&, const ObjectData& actor) {
    if (!actor.deathState) return Fate::LacksState;
    return actor.stats && actor.stats->healthCurrent >= 1 ? Fate::IsAlive : Fate::Send;
}

// One row ties a state to its list, its check, its builder step and its send call. The judge must
// guarantee whatever add dereferences, so the two have to be changed together.
struct ActorKind {
    ActorState state;
    std::string_view word;
    PacketList PacketLists::*list;
    Fate (*judge)(const BaseCell&, const ObjectData&);
    void (*add)(Game&, UniqueIndex, ObjectData&);
    void (Vantor::*send)(bool, bool);
};

// sendActors uses the result of its search without testing for the end of the table, so each
// ActorState needs a row here.
constexpr ActorKind actorKinds[] = {
    {ActorState::Position, "position", &PacketLists::position, ifInsideTheCell, addPosition,
     &Vantor::SendActorPosition},
    {ActorState::StatsDynamic, "statsDynamic", &PacketLists::statsDynamic, ifItHas<&ObjectData::stats>, addStats,
     &Vantor::SendActorStatsDynamic},
    {ActorState::Equipment, "equipment", &PacketLists::equipment, ifItHas<&ObjectData::equipment>, addEquipment,
     &Vantor::SendActorEquipment},
    {ActorState::SpellsActive, "spellsActive", &PacketLists::spellsActive, ifItHas<&ObjectData::spellsActive>,
     addSpells, &Vantor::SendActorSpellsActiveChanges},
    {ActorState::Death, "death", &PacketLists::death, ifDead, addDeath, &Vantor::SendActorDeath},
};

bool needsTarget(const AiPackage& ai) {
    return ai.isFollowOrEscort() || ai.action == AiAction::ACTIVATE || ai.action == AiAction::COMBAT;
}

struct Order {
    UniqueIndex actor;
    std::optional<Pid> targetPid;
    // Points into the cell's record, so an order may be used only while the actor's entry stays in
    // place.
    const AiPackage* ai;
};

// Older servers believed a client that was between two exteriors, and stored its actors in a cell that does not exist.
void recoverFromTransitionalCell(const Log& log, BaseCell& home, BaseCell& transitional, UniqueIndex uniqueIndex) {
    if (!transitional.findEntry(uniqueIndex)) {
        // With nothing to bring home, the change is still forgotten, or each later replay would
        // meet the same stale marker again.
        log.appendError("- Could not recover {} because the transitional cell has no matching object data",
                        uniqueIndex);
        forgetCellChange(home, uniqueIndex);
        return;
    }
    transitional.MoveObjectData(uniqueIndex, home);
    forgetCellChange(home, uniqueIndex);
    // The move altered both records, so both are written out.
    transitional.QuicksaveToDrive();
    home.QuicksaveToDrive();
}

}  // namespace

// All accepted actors share one packet. The list is begun before the walk, but it goes out only if
// at least one actor was added.
void CellReplay::sendActors(ActorState state) {
    const ActorKind& kind = *std::ranges::find(actorKinds, state, &ActorKind::state);
    PacketList& list = cell.data.packets.*kind.list;
    bool hasEntries = false;
    game.packetBuilder.beginActorList(pid, cell.description);
    for (const UniqueIndex uniqueIndex : chooseFrom(list)) {
        ObjectData* actor = cell.findObject(uniqueIndex);
        // An index without an object counts as lacking its state, so judge and add are not handed
        // a null actor.
        const Fate fate = actor ? kind.judge(cell, *actor) : Fate::LacksState;
        if (fate == Fate::LacksState) reject(list, uniqueIndex, kind.word);
        if (fate == Fate::IsAlive) reject(list, uniqueIndex, kind.word, "its health is above 0");
        if (fate != Fate::Send) continue;
        kind.add(game, uniqueIndex, *actor);
        hasEntries = true;
    }
    if (hasEntries) (game.vantor.*kind.send)(false, false);
}

// Sorts the orders into two packets, because the choice of recipients holds for a whole packet. If
// player 4 arrives, an actor following player 2 is described to player 4 alone, while an actor
// that now follows player 4 is described to the other visitors as well.
void CellReplay::sendActorAI() {
    std::vector<Order> knownToOthers;
    // Every client must see the same actors turn to the newcomer.
    std::vector<Order> aimedAtNewcomer;
    PacketList& list = cell.data.packets.ai;
    for (const UniqueIndex uniqueIndex : chooseFrom(list)) {
        const ObjectData* actor = cell.findObject(uniqueIndex);
        if (!actor || !actor->ai) {
            reject(list, uniqueIndex, "AI");
            continue;
        }
        const AiPackage& ai = *actor->ai;
        const std::optional<Pid> targetPid = cell.ResolveSavedAITargetPid(ai, uniqueIndex).pid;
        // The entry stays listed, since the missing player may still enter the cell. An action
        // that needs no target passes without one, and so does a package aimed at another object.
        if (!targetPid && !ai.targetUniqueIndex && needsTarget(ai)) {
            game.log.appendWarn("- Could not find valid AI target for actor {}", uniqueIndex);
            continue;
        }
        (targetPid == pid ? aimedAtNewcomer : knownToOthers).push_back({uniqueIndex, targetPid, &ai});
    }

    // Begins the actor list itself, so the two groups do not end up in one packet.
    const auto send = [&](const std::vector<Order>& orders, bool sendToOtherVisitors) {
        if (orders.empty()) return;
        game.packetBuilder.beginActorList(pid, cell.description);
        for (const Order& order : orders) game.packetBuilder.AddAIActor(order.actor, order.targetPid, *order.ai);
        game.vantor.SendActorAI(sendToOtherVisitors, false);
    };
    send(knownToOthers, false);
    send(aimedAtNewcomer, true);
}

// Departures are actors of this cell that are elsewhere now; arrivals are actors of other cells
// that are here now.
void CellReplay::sendActorCellChanges() {
    sendDepartures();
    sendArrivals();
}

void CellReplay::sendDepartures() {
    // Declared outside the loop, so one holder serves all the destinations of the walk.
    HeldCells destinations(game);
    PacketList& list = cell.data.packets.cellChangeTo;
    bool hasEntries = false;
    game.packetBuilder.beginActorList(pid, cell.description);
    for (const UniqueIndex uniqueIndex : chooseFrom(list)) {
        const ObjectData* marker = cell.findEntry(uniqueIndex);
        if (!marker || !marker->cellChangeTo) {
            reject(list, uniqueIndex, "cellChangeTo", "no matching cell description");
            continue;
        }
        // A copy, so the name does not depend on the marker while other cells are fetched and
        // entries of this one are removed.
        const std::string wentTo = *marker->cellChangeTo;
        const bool isTransitional = isTransitionalExteriorCell(wentTo);
        if (isTransitional) {
            game.log.appendWarn("- Repairing stale transitional cell move for {} from {}", uniqueIndex,
                                cell.description);
        }
        BaseCell* destination = destinations.hold(wentTo);
        // If the destination cannot be had, the entry is left listed and untouched for a later
        // replay.
        if (!destination) continue;

        const ObjectData* actor = destination->findEntry(uniqueIndex);
        // This case has to come before the test for a missing actor: a failed recovery only
        // forgets the move, whereas the next branch deletes the actor's data from this cell.
        if (isTransitional) {
            recoverFromTransitionalCell(game.log, cell, *destination, uniqueIndex);
        } else if (!actor) {
            game.log.appendError("- Tried to move {} from {} to  {} with no position data!", uniqueIndex,
                                 cell.description, wentTo);
            cell.DeleteObjectData(uniqueIndex);
        } else if (destination->isValidLocation(actor->location)) {
            // The list is headed by this cell, and the entry names the cell and the place where
            // the actor is now. A location outside the destination sends nothing, but keeps the
            // entry listed.
            game.packetBuilder.addActorCellChange(uniqueIndex, wentTo, *actor->location);
            hasEntries = true;
        }
    }
    if (hasEntries) game.vantor.SendActorCellChange(false, false);
}

void CellReplay::sendArrivals() {
    // A client knows an actor by its home cell, so each home gets a packet of its own.
    std::map<std::string, std::vector<std::pair<UniqueIndex, const Location*>>> arrivalsByHome;
    PacketList& list = cell.data.packets.cellChangeFrom;
    for (const UniqueIndex uniqueIndex : chooseFrom(list)) {
        const ObjectData* actor = cell.findEntry(uniqueIndex);
        if (!actor || !actor->cellChangeFrom) {
            reject(list, uniqueIndex, "cellChangeFrom", "no matching cell description");
        } else if (cell.isValidLocation(actor->location)) {
            // Keeps a pointer into the record instead of a copy, which holds because rejecting
            // other entries only shortens the list.
            arrivalsByHome[*actor->cellChangeFrom].emplace_back(uniqueIndex, &*actor->location);
        }
    }
    // Three arrivals, two from one home and one from another, make two packets. Here the header
    // names the home and each entry names this cell, the reverse of a departure.
    for (const auto& [home, arrivals] : arrivalsByHome) {
        game.packetBuilder.beginActorList(pid, home);
        for (const auto& [uniqueIndex, location] : arrivals) {
            game.packetBuilder.addActorCellChange(uniqueIndex, cell.description, *location);
        }
        game.vantor.SendActorCellChange(false, false);
    }
}

}  // namespace drelkan
