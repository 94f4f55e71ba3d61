/*
 * Gives each account its own copies of the configured cells and leads players who head for a base
 * cell, or for another account's copy, to their own. A copy is named by base, suffix and account
 * name, and the questions about cells are answered from that name. The client is sent a copy's
 * record before it is moved there, and `connections` remembers by pid which records and notices it
 * has had. PrepareLoginRestore sets up a restore that HandleLoginCellChange then settles over the
 * following cell changes.
 */
#include "instancing/privateCellInstances.h"

#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/fileHelper.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/packetBuilder.h"
#include "player/base.h"

namespace drelkan {
namespace {

constexpr Timestamp loginRestoreSeconds = 15;

// A cell is known by its file, so every spelling that leads to a copy's file is that copy.
bool isCopyOf(const Config::PrivateCell& definition, std::string_view cellDescription) {
    // With base "Hall" and suffix " - ", both "Hall - Ann" and "Hall - Bob" are copies, whoever
    // asks, while "Hall" itself is not.
    return fileHelper::fileKeyStartsWith(cellDescription, definition.baseCellDescription + definition.instanceSuffix);
}

// The spawn copies are made for each account alone too, and named with the default suffix.
std::optional<std::string> spawnCopyPrefix(const Config& config) {
    if (!config.useInstancedSpawn || !config.instancedSpawn) return std::nullopt;
    return config.instancedSpawn->cellDescription + Config::PrivateCell().instanceSuffix;
}

// Sets only the parts that the location has. Nothing is sent here: the caller sends afterwards.
void setTransform(Vantor& vantor, Pid pid, const PlayerLocation& location) {
    if (location.hasPosition) vantor.SetPos(pid, location.posX, location.posY, location.posZ);
    if (location.hasRotation) vantor.SetRot(pid, location.rotX, location.rotZ);
}

void sendTo(Vantor& vantor, Pid pid, const PlayerLocation& location) {
    vantor.SetCell(pid, location.cell);
    setTransform(vantor, pid, location);
    vantor.SendCell(pid);
    if (location.hasPosition) vantor.SendPos(pid);
}

// A position that was sent before the client had resolved the copy may not have taken hold.
void reassertTransform(Vantor& vantor, Pid pid, const PlayerLocation& saved, Place& reported) {
    // The saved place is also written into the reported one, so that whatever handles the packet
    // next works with the saved position and not with the one where the client arrived.
    if (saved.hasRotation) std::tie(reported.rotX, reported.rotZ) = std::tie(saved.rotX, saved.rotZ);
    if (!saved.hasPosition) return;
    std::tie(reported.posX, reported.posY, reported.posZ) = std::tie(saved.posX, saved.posY, saved.posZ);
    setTransform(vantor, pid, saved);
    vantor.SendPos(pid);
}

}  // namespace

std::optional<std::string> PrivateCellInstances::GetInstanceCellDescription(const Config::PrivateCell& definition,
                                                                            std::string_view owner) {
    // An empty owner would give the bare prefix, with which the copies of all accounts begin.
    if (!definition.enabled || owner.empty()) return std::nullopt;
    return fmt::format("{}{}{}", definition.baseCellDescription, definition.instanceSuffix, owner);
}

// Finds the first enabled definition whose base cell or copy, of any account, the description
// names. The answer points into the settings, so it must not be kept beyond a change of them.
const PrivateCellInstances::Definition* PrivateCellInstances::GetDefinitionForCell(
    std::string_view cellDescription) const {
    for (const Definition& entry : game.config.privateCellInstances) {
        const Config::PrivateCell& definition = entry.second;
        if (!definition.enabled) continue;
        if (fileHelper::isSameFile(cellDescription, definition.baseCellDescription) ||
            isCopyOf(definition, cellDescription)) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<std::string> PrivateCellInstances::GetOwnCellForTarget(std::string_view owner,
                                                                     std::string_view cellDescription) const {
    // For the owner "Ann", both "Hall" and "Hall - Bob" lead to "Hall - Ann". A cell without an
    // enabled definition leads nowhere.
    const Definition* definition = GetDefinitionForCell(cellDescription);
    return definition ? GetInstanceCellDescription(definition->second, owner) : std::nullopt;
}

bool PrivateCellInstances::IsOwnPrivateCell(std::string_view owner, std::string_view cellDescription) const {
    const std::optional<std::string> ownCell = GetOwnCellForTarget(owner, cellDescription);
    // The base cell has a definition too, but differs from the copy made of it, so it is not the
    // owner's private cell.
    return ownCell && fileHelper::isSameFile(*ownCell, cellDescription);
}

bool PrivateCellInstances::IsCopyOfAnother(std::string_view owner, std::string_view cellDescription) const {
    const Definition* definition = GetDefinitionForCell(cellDescription);
    // The configured cells are judged first. A cell that is no copy of theirs may still be a spawn
    // copy, which has no definition and is known by its prefix.
    if (definition && isCopyOf(definition->second, cellDescription)) return !IsOwnPrivateCell(owner, cellDescription);
    const std::optional<std::string> prefix = spawnCopyPrefix(game.config);
    return prefix && fileHelper::fileKeyStartsWith(cellDescription, *prefix) &&
           !fileHelper::isSameFile(cellDescription, *prefix + std::string(owner));
}

std::string PrivateCellInstances::GetBaseCellDescription(const std::string& cellDescription) const {
    const Definition* definition = GetDefinitionForCell(cellDescription);
    return definition ? definition->second.baseCellDescription : cellDescription;
}

bool PrivateCellInstances::IsNeverResetCell(std::string_view cellDescription) const {
    return std::ranges::any_of(game.config.privateCellInstances, [&](const Definition& entry) {
        // Only the copies are kept from a reset; the base cell stays subject to it.
        return entry.second.enabled && entry.second.neverReset && isCopyOf(entry.second, cellDescription);
    });
}

// Sends the records of all the player's copies, including those already sent on this connection,
// unlike sendMissingRecords.
int PrivateCellInstances::SendCellRecords(const BasePlayer& player) {
    const std::vector<Route> routes = routesOf(player);
    for (const Route& route : routes) sendRecord(player.pid, route);
    return static_cast<int>(routes.size());
}

bool PrivateCellInstances::EnsurePlayerDestinationOverrides(BasePlayer& player) {
    bool changed = false;
    for (const auto& [base, copy] : routesOf(player)) {
        // A base without an entry gets an empty one first, which differs from the copy and so
        // counts as a change. Entries for other cells stay as they are. The answer tells the
        // caller whether the player's data was altered.
        if (std::exchange(player.data.destinationOverrides[base], copy) != copy) changed = true;
    }
    return changed;
}

bool PrivateCellInstances::NormalizeSavedLocation(BasePlayer& player) {
    std::string& savedCell = player.data.location.cell;
    const std::optional<std::string> ownCell = ownCellFor(player, savedCell);
    // Nothing is changed for an ordinary cell or for the player's own copy in its exact spelling.
    // A saved base cell, another account's copy or another spelling becomes the player's own copy.
    if (!ownCell || *ownCell == savedCell) return false;
    savedCell = *ownCell;
    return true;
}

int PrivateCellInstances::ApplyDestinationOverrides(BasePlayer& player) {
    sendMissingRecords(player);
    // The host's list still holds the world's overrides, and of two pairs for one cell the later wins.
    const auto& overrides = player.data.destinationOverrides;
    const std::vector<Route> routes = routesOf(player);
    // The player's saved overrides go in before the routes from the settings, so for a base cell
    // in both the current route decides. Such a cell counts twice in the answer, which is the
    // number of pairs added.
    for (const auto& [oldCell, newCell] : overrides) game.vantor.AddDestinationOverride(oldCell, newCell);
    for (const auto& [base, copy] : routes) game.vantor.AddDestinationOverride(base, copy);

    const auto count = static_cast<int>(overrides.size() + routes.size());
    if (count > 0) game.vantor.SendWorldDestinationOverride(player.pid);
    return count;
}

bool PrivateCellInstances::PrepareLoginRestore(BasePlayer& player) {
    const PlayerLocation& saved = player.data.location;
    // Whatever an earlier login left is dropped first, so a saved cell that is not the player's
    // own copy leaves no restore pending.
    player.privateCellLoginRestore.reset();
    if (!IsOwnPrivateCell(player.accountName, saved.cell)) return false;

    // Those sent at the connection can arrive too early to be of use.
    SendCellRecords(player);
    player.privateCellLoginRestore = {.location = saved, .startedAt = game.clock.now()};
    game.log.appendInfo("[Drelkan Core] Prepared login restore for {} in {}", player.accountName, saved.cell);
    return true;
}

// Answers true when the packet is stale and the player was sent back, so the caller must not act
// on it. False lets the packet go on as usual: no restore was pending, or it has just ended by
// confirmation or by time.
bool PrivateCellInstances::HandleLoginCellChange(BasePlayer& player, CellChangePacket& packet) {
    std::optional<PrivateCellLoginRestore>& restore = player.privateCellLoginRestore;
    if (!restore) return false;
    const PlayerLocation& saved = restore->location;

    // Exactly 15 seconds still counts as in time. After that the reported cell is accepted as it
    // is.
    if (game.clock.now() - restore->startedAt > loginRestoreSeconds) {
        game.log.appendWarn("[Drelkan Core] Login restore timed out for {}", player.accountName);
    } else if (packet.location.cell == saved.cell) {
        reassertTransform(game.vantor, player.pid, saved, packet.location);
        game.log.appendInfo("[Drelkan Core] Login restore confirmed in {} after {} stale packet(s)", saved.cell,
                            restore->redirects);
    } else {
        // The restore stays pending and its start is not renewed, so the redirects end with the
        // time limit even if the client never arrives. Two stale packets before the right one are
        // logged as 2.
        ++restore->redirects;
        SendCellRecords(player);
        sendTo(game.vantor, player.pid, saved);
        game.log.appendInfo("[Drelkan Core] Ignored stale login cell {}; restoring {}", packet.location.cell,
                            saved.cell);
        return true;
    }
    // `saved` refers into the restore, so the reset has to come after its last use.
    restore.reset();
    return false;
}

bool PrivateCellInstances::RedirectCellChange(const BasePlayer& player, const CellChangePacket& packet) {
    const std::string& target = packet.location.cell;
    const std::optional<std::string> ownCell = ownCellFor(player, target);
    // Another spelling of the player's own copy leads to the one that its record names.
    if (!ownCell || *ownCell == target) return false;

    // The client needs the record of the copy before it is told to go there.
    sendMissingRecords(player);
    // Only the cell is replaced; the rest of the reported place, with its position, is kept for
    // the copy.
    PlayerLocation destination{packet.location};
    destination.cell = *ownCell;
    sendTo(game.vantor, player.pid, destination);
    game.log.appendInfo("[Drelkan Core] Redirected {} from {} to {}", player.accountName, target, *ownCell);
    return true;
}

void PrivateCellInstances::NotifyIfInside(BasePlayer& player, const std::string& cellDescription) {
    if (!IsOwnPrivateCell(player.accountName, cellDescription)) return;
    // The definition is there, because IsOwnPrivateCell is true only for a cell that has one.
    const auto& [key, definition] = *GetDefinitionForCell(cellDescription);
    std::set<std::string>& shown = connections[player.pid].noticesShown;
    if (!definition.noticeEveryEntry && shown.contains(key)) return;

    const std::string notice =
        game.localization.Get(player.pid, "core", definition.noticeKey, {{"cell", definition.baseCellDescription}});
    // A notice without text is not marked as shown, so the next entry looks it up again.
    if (notice.empty()) return;
    game.output.MessageBox(player.pid, Output::noticeId, notice);
    shown.insert(key);
}

// A spawn copy has no definition and its base is a cell of the world, so only the copies lead to one's own.
std::optional<std::string> PrivateCellInstances::ownCellFor(const BasePlayer& player,
                                                            std::string_view cellDescription) const {
    if (std::optional<std::string> ownCell = GetOwnCellForTarget(player.accountName, cellDescription)) return ownCell;
    const std::optional<std::string> prefix = spawnCopyPrefix(game.config);
    if (!prefix || !fileHelper::fileKeyStartsWith(cellDescription, *prefix)) return std::nullopt;
    return player.instancedSpawnCell();
}

std::vector<PrivateCellInstances::Route> PrivateCellInstances::routesOf(const BasePlayer& player) const {
    std::vector<Route> routes;
    for (const auto& [key, definition] : game.config.privateCellInstances) {
        // A disabled definition or an empty account name gives no copy and so no route.
        if (std::optional<std::string> copy = GetInstanceCellDescription(definition, player.accountName)) {
            routes.push_back({definition.baseCellDescription, std::move(*copy)});
        }
    }
    return routes;
}

void PrivateCellInstances::sendRecord(Pid pid, const Route& route) {
    game.packetBuilder.sendCellCopy(pid, route.copy, route.base);
    // Remembered for the connection, so that sendMissingRecords does not send the record a second
    // time.
    connections[pid].knownCopies.insert(route.copy);
}

// A reload of the settings may have added definitions since the client connected.
void PrivateCellInstances::sendMissingRecords(const BasePlayer& player) {
    for (const Route& route : routesOf(player)) {
        if (!connections[player.pid].knownCopies.contains(route.copy)) sendRecord(player.pid, route);
    }
}

}  // namespace drelkan
