/*
 * Fills the host's outgoing lists of objects, actors and a player's changes. The host holds one
 * shared draft: a `begin` method clears the list and sets its receiver and cell, setters describe
 * one entry, and AddObject or AddActor closes it, so identity and fields must be set before that
 * call. Most methods only add entries and leave the sending to their caller; the two container
 * methods that go through GetRelevantPlayersForCell also send, once per observer. Many values
 * missing from a stored object go out as defaults.
 */
#include "logic/packetBuilder.h"

#include <algorithm>

#include "cell/base.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "logic/ports.h"
#include "player/base.h"

namespace drelkan {
namespace {

// A client knows no charge below -1, which stands for full.
template <typename Number>
Number chargeToSend(std::optional<Number> charge) {
    // An absent charge gives -1, and so does -3; 40 stays 40. Number is spelled out because
    // std::max needs both arguments to have one type.
    return std::max<Number>(charge.value_or(-1), -1);
}

void beginObject(Game& game, UniqueIndex uniqueIndex, const ObjectData& object) {
    game.packetBuilder.identifyObject(uniqueIndex);
    if (object.refId) game.vantor.SetObjectRefId(*object.refId);
}

const Location& locationOf(const ObjectData& object) {
    // Static, because a reference to it is returned and must outlive the call.
    static const Location nowhere;
    return object.location ? *object.location : nowhere;
}

void setPosition(Vantor& vantor, const ObjectData& object) {
    const Location& location = locationOf(object);
    vantor.SetObjectPosition(location.posX.value_or(0), location.posY.value_or(0), location.posZ.value_or(0));
}

void setRotation(Vantor& vantor, const ObjectData& object) {
    const Location& location = locationOf(object);
    vantor.SetObjectRotation(location.rotX.value_or(0), location.rotY.value_or(0), location.rotZ.value_or(0));
}

void setSummon(Game& game, const Summon& summon) {
    Vantor& vantor = game.vantor;
    vantor.SetObjectSummonState(true);
    vantor.SetObjectSummonEffectId(summon.effectId);
    vantor.SetObjectSummonSpellId(summon.spellId);
    // Computed from the clock at the time of building, so a client that meets the summon late gets
    // what remains and not the original duration.
    vantor.SetObjectSummonDuration(summon.secondsLeft(game.clock.now()));

    const Agent& summoner = summon.summoner;
    if (summoner.playerName) {
        // A player summoner who is not logged in leaves the summoner unset; the unique index is
        // not tried in that case.
        if (const BasePlayer* player = game.players.findLoggedIn(*summoner.playerName)) {
            vantor.SetObjectSummonerPid(player->pid);
        }
    } else if (summoner.uniqueIndex) {
        vantor.SetObjectSummonerRefNum(summoner.uniqueIndex->refNum);
        vantor.SetObjectSummonerMpNum(summoner.uniqueIndex->mpNum);
    }
}

bool isLocalType(VariableType type) {
    return type == VariableType::SHORT || type == VariableType::LONG || type == VariableType::FLOAT;
}

// Tells whether addLocals would add anything. A map that has only empty types, or types other than
// the three, counts as having none.
bool hasLocals(const ScriptVariables& variables) {
    return std::ranges::any_of(variables,
                               [](const auto& ofType) { return isLocalType(ofType.first) && !ofType.second.empty(); });
}

void addLocals(Vantor& vantor, const ScriptVariables& variables) {
    for (const auto& [type, values] : variables) {
        if (!isLocalType(type)) continue;
        for (const auto& [internalIndex, value] : values) {
            // Floats have their own call. SHORT and LONG share one, so they are narrowed to int
            // and sent with their type.
            if (type == VariableType::FLOAT) {
                vantor.AddClientLocalFloat(internalIndex, value);
            } else {
                vantor.AddClientLocalInteger(internalIndex, saturate<int>(value), type);
            }
        }
    }
}

void setWayHome(Vantor& vantor, const ActorHome& home) {
    // Without a cell there is nowhere to return to, and the route is not sent either.
    if (!home.cell) return;
    vantor.SetActorAIReturnHome(*home.cell, home.posX.value_or(0), home.posY, home.posZ, home.rotZ);
    for (const RouteHop& hop : home.route) {
        // A hop needs both ends. One that lacks an end is skipped, and the hops after it still
        // follow in order.
        if (!hop.fromCell || !hop.toCell) continue;
        vantor.AddActorAIDoorBreadcrumb(*hop.fromCell, hop.fromX, hop.fromY, hop.fromZ, *hop.toCell, hop.toX, hop.toY,
                                        hop.toZ);
    }
}

// The host gives each spell the effects that were added before it. A removal needs none.
template <typename AddEffect, typename AddSpell>
void addSpells(const SpellsActive& spells, SpellbookAction action, AddEffect addEffect, AddSpell addSpell) {
    const bool withEffects = action == SpellbookAction::SET || action == SpellbookAction::ADD;
    for (const auto& [spellId, instances] : spells) {
        for (const SpellInstance& instance : instances) {
            // Every instance repeats its own effects. Two instances with three effects each give
            // three effects, a spell, three effects and a spell.
            if (withEffects) std::ranges::for_each(instance.effects, addEffect);
            addSpell(spellId, instance);
        }
    }
}

}  // namespace

void PacketBuilder::beginObjectList(Pid pid, std::string_view cellDescription) {
    // Clearing comes first, so that entries of an earlier list are not sent to this player.
    game.vantor.ClearObjectList();
    game.vantor.SetObjectListPid(pid);
    game.vantor.SetObjectListCell(cellDescription);
}

void PacketBuilder::beginActorList(Pid pid, std::string_view cellDescription) {
    game.vantor.ClearActorList();
    game.vantor.SetActorListPid(pid);
    game.vantor.SetActorListCell(cellDescription);
}

void PacketBuilder::identifyObject(UniqueIndex uniqueIndex) {
    game.vantor.SetObjectRefNum(uniqueIndex.refNum);
    game.vantor.SetObjectMpNum(uniqueIndex.mpNum);
}

void PacketBuilder::identifyActor(UniqueIndex uniqueIndex) {
    game.vantor.SetActorRefNum(uniqueIndex.refNum);
    game.vantor.SetActorMpNum(uniqueIndex.mpNum);
}

std::vector<Pid> PacketBuilder::GetRelevantPlayersForCell(const BaseCell& cell) const {
    std::vector<Pid> observers;
    for (const BasePlayer* player : game.players.allLoggedIn()) {
        // Either sign is enough: the cell lists the player as a visitor, or the player lists the
        // cell as loaded. A player for whom both hold is still added once.
        if (cell.hasVisitor(player->pid) || std::ranges::count(player->cellsLoaded, cell.description) > 0) {
            observers.push_back(player->pid);
        }
    }
    return observers;
}

// Returns how many players were sent the container. 0 can also mean that the cell has no such
// object or that it has no inventory.
int PacketBuilder::UpdateContainerForRelevantPlayers(const BaseCell& cell, UniqueIndex uniqueIndex,
                                                     std::optional<Pid> skipPid) {
    const ObjectData* container = cell.findEntry(uniqueIndex);
    if (!container || !container->inventory) return 0;

    int sent = 0;
    for (const Pid observer : GetRelevantPlayersForCell(cell)) {
        // With no skipPid the optional is empty and equals no pid, so every observer is served.
        if (observer == skipPid) continue;
        // The list is built anew for each observer, since addContainer may show each of them a
        // different count.
        beginObjectList(observer, cell.description);
        game.vantor.SetObjectListAction(ContainerAction::SET);
        game.vantor.SetObjectListContainerSubAction(ContainerSubAction::NONE);
        addContainer(observer, cell.description, uniqueIndex, *container);
        game.vantor.SendContainer(false, false);
        ++sent;
    }
    return sent;
}

// Passes on the list as it was received, unlike UpdateContainerForRelevantPlayers, which builds it
// from the stored inventory. Every observer gets the same items, without the counting per viewer.
int PacketBuilder::SendReceivedContainerToRelevantPlayers(const BaseCell& cell, std::optional<Pid> skipPid) {
    int sent = 0;
    for (const Pid observer : GetRelevantPlayersForCell(cell)) {
        if (observer == skipPid) continue;
        game.vantor.CopyReceivedObjectListToStore();
        game.vantor.SetObjectListPid(observer);
        game.vantor.SendContainer(false, false);
        ++sent;
    }
    return sent;
}

void PacketBuilder::addContainer(Pid viewer, const std::string& cellDescription, UniqueIndex uniqueIndex,
                                 const ObjectData& object) {
    if (!object.inventory) return;
    Vantor& vantor = game.vantor;
    beginObject(game, uniqueIndex, object);
    for (const Item& item : *object.inventory) {
        // What this viewer may see of the item can differ from the stored count, so the answer is
        // asked for and sent instead.
        const auto visible = game.containerPhasing.GetVisibleContainerCount(viewer, cellDescription, uniqueIndex, item);
        // Tested before any setter runs, so a hidden item leaves no fields behind for the next
        // one.
        if (visible <= 0) continue;
        vantor.SetContainerItemRefId(item.refId);
        vantor.SetContainerItemCount(visible);
        vantor.SetContainerItemCharge(chargeToSend(item.charge));
        vantor.SetContainerItemEnchantmentCharge(chargeToSend(item.enchantmentCharge));
        vantor.SetContainerItemSoul(item.soul.value_or(""));
        vantor.SetContainerItemPoison(item.poisonId.value_or(""), item.poisonCharges.value_or(0));
        vantor.AddContainerItem();
    }
    // Runs even if every item was hidden: the viewer then gets the container as empty, not as
    // absent.
    vantor.AddObject();
}

void PacketBuilder::AddObjectDelete(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    game.vantor.AddObject();
}

void PacketBuilder::AddObjectPlace(UniqueIndex uniqueIndex, const ObjectData& object) {
    Vantor& vantor = game.vantor;
    beginObject(game, uniqueIndex, object);
    // An object stored without these fields goes out as a single item with full charge, no soul,
    // no poison and a gold value of 1, not dropped by a player.
    vantor.SetObjectCount(object.count.value_or(1));
    vantor.SetObjectCharge(object.charge.value_or(-1));
    vantor.SetObjectEnchantmentCharge(object.enchantmentCharge.value_or(-1));
    vantor.SetObjectSoul(object.soul.value_or(""));
    vantor.SetObjectPoison(object.poisonId.value_or(""), object.poisonCharges.value_or(0));
    vantor.SetObjectGoldValue(object.goldValue.value_or(1));
    vantor.SetObjectDroppedByPlayerState(object.droppedByPlayer.value_or(false));
    setPosition(vantor, object);
    setRotation(vantor, object);
    vantor.AddObject();
}

void PacketBuilder::AddObjectSpawn(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    if (object.summon) setSummon(game, *object.summon);
    setPosition(game.vantor, object);
    setRotation(game.vantor, object);
    game.vantor.AddObject();
}

void PacketBuilder::AddObjectLock(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    game.vantor.SetObjectLockLevel(object.lockLevel.value_or(0));
    game.vantor.AddObject();
}

void PacketBuilder::AddObjectMiscellaneous(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    game.vantor.SetObjectGoldPool(object.goldPool.value_or(0));
    game.vantor.SetObjectLastGoldRestockHour(object.lastGoldRestockHour.value_or(0));
    game.vantor.SetObjectLastGoldRestockDay(object.lastGoldRestockDay.value_or(0));
    game.vantor.AddObject();
}

void PacketBuilder::AddObjectTrap(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    // Sent as disarmed whatever the object holds; nothing about a trap is read from it.
    game.vantor.SetObjectDisarmState(true);
    game.vantor.AddObject();
}

void PacketBuilder::AddObjectMove(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    setPosition(game.vantor, object);
    game.vantor.AddObject();
}

void PacketBuilder::AddObjectRotate(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    setRotation(game.vantor, object);
    game.vantor.AddObject();
}

void PacketBuilder::AddObjectScale(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    game.vantor.SetObjectScale(object.scale.value_or(1));
    game.vantor.AddObject();
}

void PacketBuilder::AddObjectState(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    game.vantor.SetObjectState(object.state.value_or(true));
    game.vantor.AddObject();
}

void PacketBuilder::AddDoorState(UniqueIndex uniqueIndex, const ObjectData& object) {
    beginObject(game, uniqueIndex, object);
    // No default here: without a stored door state the setter is not called.
    if (object.doorState) game.vantor.SetObjectDoorState(*object.doorState);
    game.vantor.AddObject();
}

void PacketBuilder::AddClientScriptLocal(UniqueIndex uniqueIndex, const ObjectData& object) {
    // Decided first: the fields of an entry that is never added would pass to the next one.
    if (!object.variables || !hasLocals(*object.variables)) return;
    beginObject(game, uniqueIndex, object);
    if (object.clientScriptId) game.vantor.SetObjectClientScriptId(*object.clientScriptId);
    addLocals(game.vantor, *object.variables);
    game.vantor.AddObject();
}

bool PacketBuilder::AddPlayerClientScriptLocal(Pid pid, const std::string& scriptId, const ScriptVariables& variables) {
    // Nothing is set when there are no locals, and `false` tells the caller that no entry was
    // added.
    if (!hasLocals(variables)) return false;
    // Takes the place of beginObject: the entry is identified by a pid and not by a unique index.
    game.vantor.SetPlayerAsObject(pid);
    game.vantor.SetObjectClientScriptId(scriptId);
    addLocals(game.vantor, variables);
    game.vantor.AddObject();
    return true;
}

void PacketBuilder::addActorAt(UniqueIndex uniqueIndex, const Location& location) {
    identifyActor(uniqueIndex);
    game.vantor.SetActorPosition(location.posX.value_or(0), location.posY.value_or(0), location.posZ.value_or(0));
    game.vantor.SetActorRotation(location.rotX.value_or(0), location.rotY.value_or(0), location.rotZ.value_or(0));
    game.vantor.AddActor();
}

void PacketBuilder::addActorCellChange(UniqueIndex uniqueIndex, std::string_view destination,
                                       const Location& location) {
    game.vantor.SetActorCell(destination);
    addActorAt(uniqueIndex, location);
}

void PacketBuilder::AddAIActor(UniqueIndex uniqueIndex, std::optional<Pid> targetPid, const AiPackage& ai) {
    Vantor& vantor = game.vantor;
    identifyActor(uniqueIndex);
    vantor.SetActorAIAction(ai.action);
    // A player as target wins over the package's own object; with neither, no target is set.
    if (targetPid) {
        vantor.SetActorAITargetToPlayer(*targetPid);
    } else if (ai.targetUniqueIndex) {
        vantor.SetActorAITargetToObject(ai.targetUniqueIndex->refNum, ai.targetUniqueIndex->mpNum);
    }
    // All three or none: two known coordinates do not make a destination.
    if (ai.posX && ai.posY && ai.posZ) vantor.SetActorAICoordinates(*ai.posX, *ai.posY, *ai.posZ);
    if (ai.distance) vantor.SetActorAIDistance(saturate<int>(*ai.distance));
    if (ai.duration) vantor.SetActorAIDuration(saturate<int>(*ai.duration));
    vantor.SetActorAIRepetition(ai.shouldRepeat.value_or(false));
    if (ai.home) setWayHome(vantor, *ai.home);
    vantor.AddActor();
}

void PacketBuilder::AddActorSpellsActive(UniqueIndex uniqueIndex, const SpellsActive& spellsActive,
                                         SpellbookAction action) {
    Vantor& vantor = game.vantor;
    identifyActor(uniqueIndex);
    vantor.SetActorSpellsActiveAction(action);
    addSpells(
        spellsActive, action,
        [&](const ActiveEffect& effect) {
            vantor.AddActorSpellActiveEffect(effect.id, effect.magnitude, effect.duration, effect.timeLeft, effect.arg);
        },
        [&](const std::string& spellId, const SpellInstance& instance) {
            vantor.AddActorSpellActive(spellId, instance.displayName, instance.stackingState);
        });
    vantor.AddActor();
}

void PacketBuilder::AddPlayerInventoryItemChange(Pid pid, Item& item) {
    // Writes into the caller's item: afterwards its charge, enchantment charge and soul all hold
    // values, which is what lets the call below dereference them.
    item.charge = chargeToSend(item.charge);
    item.enchantmentCharge = chargeToSend(item.enchantmentCharge);
    if (!item.soul) item.soul.emplace();

    Vantor& vantor = game.vantor;
    vantor.AddItemChange(pid, item.refId, item.count, *item.charge, *item.enchantmentCharge, *item.soul);
    // The poison goes to an entry by index, so this must follow AddItemChange: after the third
    // change the size is 3 and the index 2.
    vantor.SetInventoryItemPoison(pid, vantor.GetInventoryChangesSize(pid) - 1, item.poisonId.value_or(""),
                                  item.poisonCharges.value_or(0));
}

void PacketBuilder::AddPlayerSpellsActive(Pid pid, const SpellsActive& spellsActive, SpellbookAction action) {
    Vantor& vantor = game.vantor;
    // A player's spells go to a change list of that pid, not to the shared actor list. It is
    // cleared first, so that nothing from an earlier call is mixed in.
    vantor.ClearSpellsActiveChanges(pid);
    vantor.SetSpellsActiveChangesAction(pid, action);
    addSpells(
        spellsActive, action,
        [&](const ActiveEffect& effect) {
            vantor.AddSpellActiveEffect(pid, effect.id, effect.magnitude, effect.duration, effect.timeLeft, effect.arg);
        },
        [&](const std::string& spellId, const SpellInstance& instance) {
            vantor.AddSpellActive(pid, spellId, instance.displayName, instance.stackingState);
        });
}

}  // namespace drelkan
