// The packets in which a client reports on its own character. One from anybody who is not logged in is ignored.
#include <cmath>

#include "cell/base.h"
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/output.h"
#include "events/eventHandler.h"
#include "events/regionVisits.h"
#include "host/vantor.h"
#include "instancing/privateCellInstances.h"
#include "lib/fileHelper.h"
#include "lib/finite.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/namedFields.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "party/groupHelper.h"
#include "player/base.h"
#include "player/positionSafetyHelper.h"
#include "rules/profileHelper.h"
#include "world/base.h"

namespace drelkan {

namespace {

// The road of a packet that changes one section of the sender's record. `save` takes the player and the packet.
template <typename Packet, typename Save>
void OnGenericPlayerEvent(Game& game, Pid pid, const Event<Pid, Packet&>& event, Save save) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    // Of the packets that come this way only skills ask this; for another type the left side is
    // false and the call is not made. OnPlayerLevel asks it for itself.
    if (std::same_as<Packet, SkillPacket> && player->RejectRecoveryProgressPacket()) return;

    auto packet = game.packetReader.GetPlayerPacketTables<Packet>(pid);
    // Compiled only for packets that have an action. A number from the client that names no
    // enumerator ends here, before any validator or save could act on it.
    if constexpr (requires { packet.action; }) {
        if (!enumerations::nameOf(packet.action)) return;
    }
    // Applies only to the packet types that RejectStaleProfilePacket accepts. It comes before the
    // event, so no validator or handler sees a stale packet.
    if constexpr (requires { player->RejectStaleProfilePacket(packet); }) {
        if (player->RejectStaleProfilePacket(packet)) return;
    }
    // std::invoke lets `save` be a member function of BasePlayer or a lambda. The packet goes by
    // reference, so `save` works on it as the validators left it.
    event.raise(pid, packet, [&] { std::invoke(save, *player, packet); });
}

// Several spellings lead to one cell file, and a client may choose one that the list does not name.
bool isForbidden(const Config& config, std::string_view cell) {
    const std::string file = fileHelper::fixFilename(cell);
    return std::ranges::any_of(config.forbiddenCells, [&](const std::string& listed) {
        return ciEqual(fileHelper::fixFilename(listed), file);
    });
}

// Undoes a cell change that is not taken. The location's cell is left alone, because it still
// names the cell the player came from: SaveCell runs only in enterCell. An axis for which the host
// gives no finite number keeps its stored value, each of the three by itself.
void turnBack(Game& game, BasePlayer& player) {
    PlayerLocation& location = player.data.location;
    location.posX = finiteOr(game.vantor.GetPreviousCellPosX(player.pid), location.posX);
    location.posY = finiteOr(game.vantor.GetPreviousCellPosY(player.pid), location.posY);
    location.posZ = finiteOr(game.vantor.GetPreviousCellPosZ(player.pid), location.posZ);
    location.hasPosition = true;
    player.LoadCell();
    game.output.MessageBox(player.pid, Output::noticeId, "You are forbidden from entering that area.");
}

// The cell and the current stats are both put in the record before the quicksave, so that one
// write to the drive covers them.
void enterCell(Game& game, BasePlayer& player, const CellChangePacket& packet) {
    const Pid pid = player.pid;
    player.SaveCell(packet);
    player.SaveStatsDynamic(game.packetReader.GetPlayerPacketTables<StatsDynamicPacket>(pid));
    player.QuicksaveToDrive();

    // A cell that is not loaded has no visitors to exchange records with, so the step is skipped.
    if (const BaseCell* cell = game.loadedCells.find(packet.location.cell)) {
        game.logicHandler.ExchangeGeneratedRecords(pid, cell->visitors);
    }
    // The account holds the cell unless one of the two lists refused it.
    const bool isExplored =
        !game.vantor.IsInExterior(pid) || tableHelper::containsValue(player.data.mapExplored, game.vantor.GetCell(pid));
    // An interior counts as explored without a lookup, while an exterior cell must stand in the
    // player's own mapExplored. One that was kept out of there is thereby kept out of the shared
    // map too.
    if (game.config.shareMapExploration && isExplored) {
        game.worldInstance.SaveMapExploration(pid);
        game.worldInstance.QuicksaveToDrive();
    }
}

// The packet goes on to everyone as it came, so it is taken whole or not at all: every number a number, and every
// caster someone that the sender could have met.
bool admitsSpellsActive(const Game& game, const BasePlayer& sender, const SpellsActivePacket& packet) {
    const BaseCell* cell = game.loadedCells.find(game.vantor.GetCell(sender.pid));
    for (const auto& [spellId, instances] : packet.spellsActive) {
        for (const SpellInstance& instance : instances) {
            // An instance without a caster, or whose caster is no player, gives no pid; then only
            // its numbers are checked.
            const std::optional<Pid> caster = instance.caster ? instance.caster->pid : std::nullopt;
            if (caster && !mayName(game, ruleOf("GetSpellsActiveCasterPid"), sender, cell, *caster)) {
                game.log.warn("Rejected PlayerSpellsActive from {}: its caster {} is not near", sender.chatName(),
                              game.logicHandler.GetChatName(*caster));
                return false;
            }
            // isfinite refuses infinities as well as NaN. A single bad effect refuses the whole
            // packet, and an instance without effects passes.
            const auto isNumber = [](const ActiveEffect& effect) {
                return std::isfinite(effect.magnitude) && std::isfinite(effect.duration) &&
                       std::isfinite(effect.timeLeft);
            };
            if (!std::ranges::all_of(instance.effects, isNumber)) {
                game.log.warn("Rejected PlayerSpellsActive from {}: an effect of {} is not a number", sender.chatName(),
                              spellId);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// This handler and most of its neighbours differ only in their event and in the method that saves;
// the checks they share are in OnGenericPlayerEvent.
void EventHandler::OnPlayerAttribute(Pid pid) {
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerAttribute, &BasePlayer::SaveAttributes);
}

void EventHandler::OnPlayerSkill(Pid pid) {
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerSkill, &BasePlayer::SaveSkills);
}

void EventHandler::OnPlayerShapeshift(Pid pid) {
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerShapeshift, &BasePlayer::SaveShapeshift);
}

void EventHandler::OnPlayerEquipment(Pid pid) {
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerEquipment, &BasePlayer::SaveEquipment);
}

void EventHandler::OnPlayerInventory(Pid pid) {
    // A confiscation target's own changes are taken as any other: the list checks each pick against what it showed.
    // Holding them back would not hold back a drop, which leaves through the cell, so the item would then be twice.
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerInventory, &BasePlayer::SaveInventory);
}

void EventHandler::OnPlayerSpellbook(Pid pid) {
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerSpellbook, &BasePlayer::SaveSpellbook);
}

void EventHandler::OnPlayerCooldowns(Pid pid) {
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerCooldowns, &BasePlayer::SaveCooldowns);
}

void EventHandler::OnPlayerQuickKeys(Pid pid) {
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerQuickKeys, &BasePlayer::SaveQuickKeys);
}

void EventHandler::OnPlayerSpellsActive(Pid pid) {
    OnGenericPlayerEvent(game, pid, game.customEventHooks.OnPlayerSpellsActive,
                         [&](BasePlayer& player, const SpellsActivePacket& packet) {
                             // The check runs inside the default action, after the validators, so
                             // it covers what they may have changed in the packet. A refusal
                             // neither saves nor relays.
                             if (!admitsSpellsActive(game, player, packet)) return;
                             // Relayed only when SaveSpellsActive returns true.
                             if (player.SaveSpellsActive(packet)) game.vantor.SendSpellsActiveChanges(pid, true, true);
                         });
}

// Has a road of its own because a level that is not taken must be answered: each refusal after the
// packet is read ends in LoadLevel, which goes back to the level in the record.
void EventHandler::OnPlayerLevel(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player || player->RejectRecoveryProgressPacket()) return;

    auto packet = game.packetReader.GetPlayerPacketTables<LevelPacket>(pid);
    // Runs before the test for stale packets, so even one that is ignored there has passed through
    // the group helper.
    const bool hadSignals = features.groupHelper.PreprocessPlayerLevel(pid, packet);
    if (player->IsStaleEmptyXpPacket(packet)) {
        game.log.appendWarn("[XP] Ignored stale empty PlayerLevel during login sync for {}", player->chatName());
        player->LoadLevel();
        return;
    }
    // Stays false when a validator stops the default action, and also when SaveLevel itself
    // refuses the packet.
    bool isSaved = false;
    const EventStatus status =
        game.customEventHooks.OnPlayerLevel.raise(pid, packet, [&] { isSaved = player->SaveLevel(packet); });

    // Raising the event may have ended the player's session; then there is nobody to send a level
    // to.
    if (!player->IsLoggedIn()) return;
    if (status.validDefaultHandler && isSaved) {
        // The keys are rebuilt before the level is sent, and the pending experience is processed
        // only after it.
        if (hadSignals) features.groupHelper.RebuildOutgoingXpKeysIfNeeded(pid);
        game.vantor.SendLevel(pid);
        if (hadSignals) features.groupHelper.ProcessPendingXp(pid);
    } else {
        player->LoadLevel();
    }
}

void EventHandler::OnPlayerItemUse(Pid pid) {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    // Read once before the event, so that the validators, the handlers and the log all speak of
    // the same item.
    const std::string refId = game.vantor.GetUsedItemRefId(pid);
    game.customEventHooks.OnPlayerItemUse.raise(pid, refId, [&] {
        game.log.info("{} used inventory item {}", player->chatName(), refId);
        // Sent from the default action, so a validator that stops the event also stops the use of
        // the item.
        game.vantor.SendItemUse(pid);
    });
}

void EventHandler::OnPlayerMiscellaneous(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    // Only the two kinds below have an event; any other change is passed over.
    const MiscellaneousChange change = game.vantor.GetMiscellaneousChangeType(pid);
    if (change == MiscellaneousChange::MARK_LOCATION) {
        game.customEventHooks.OnPlayerMarkLocation.raise(pid, [&] { player->SaveMarkLocation(); });
    } else if (change == MiscellaneousChange::SELECTED_SPELL) {
        game.customEventHooks.OnPlayerSelectedSpell.raise(pid, [&] { player->SaveSelectedSpell(); });
    }
}

// Raises no event, so validators and handlers are not called for mere movement.
void EventHandler::OnPlayerPosition(Pid pid) {
    features.positionSafetyHelper.CacheCurrentPosition(pid);
}

void EventHandler::OnPlayerCellChange(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;

    auto packet = game.packetReader.GetPlayerPacketTables<CellChangePacket>(pid);
    PrivateCellInstances& instances = features.privateCellInstances;
    // A packet that either call handles ends here, before the forbidden list and the event. The
    // redirect is tried only when the login step has not taken the packet.
    if (instances.HandleLoginCellChange(*player, packet) || instances.RedirectCellChange(*player, packet)) return;
    if (isForbidden(game.config, packet.location.cell)) {
        // Turned back before the event is raised, so no validator can let a player into a
        // forbidden cell.
        turnBack(game, *player);
        return;
    }
    // A copy, because enterCell saves the new location while the region change and the handlers
    // still need the old cell.
    const std::string previousCell = player->data.location.cell;
    bool entered = false;
    game.customEventHooks.OnPlayerCellChange.raise(pid, packet, previousCell, [&] {
        // A player whom a validator has kicked must not become the visitor of a region.
        if (!player->IsLoggedIn()) return;
        // The region changes before enterCell saves and quicksaves the player.
        if (game.vantor.IsChangingRegion(pid)) changeRegion(game, *player, previousCell);
        enterCell(game, *player, packet);
        entered = true;
    });
    // `entered` alone is not enough, since a handler that runs after the default action may have
    // kicked the player.
    if (entered && player->IsLoggedIn()) instances.NotifyIfInside(*player, packet.location.cell);
}

void EventHandler::OnPlayerDeath(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    // The packet's texts are read before anything is kept, so that one past its bound refuses the death whole.
    const std::string cause = player->causeOfDeath();
    // Taken before the event, so the escorts are refreshed in the cell where the player died, even
    // if handling the death moves the player.
    const std::string cellDescription = game.vantor.GetCell(pid);
    game.customEventHooks.OnPlayerDeath.raise(pid, [&] {
        features.profileHelper.RecordDeath(pid);
        player->ProcessDeath(cause);
        if (BaseCell* cell = game.loadedCells.find(cellDescription)) cell->RefreshSavedGroupEscortTargets(pid);
    });
}

// Expects the account beside the pid, because a pid may have passed to somebody else while the
// timer ran; that player must not be resurrected by it.
void EventHandler::OnDeathTimeExpiration(Pid pid, const std::string& accountName) {
    BasePlayer* player = game.players.findLoggedIn(pid, accountName);
    if (!player) return;
    // The timer has run out, so its id is dropped even if a validator stops the resurrection.
    player->resurrectTimerId.reset();
    game.customEventHooks.OnDeathTimeExpiration.raise(pid, [&] { player->Resurrect(); });
}

}  // namespace drelkan
