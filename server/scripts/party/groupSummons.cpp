// A player's summon fights for the whole group, and no member can hurt it.
#include "cell/base.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "party/groupHelper.h"
#include "player/base.h"
#include "records/cellPackets.h"

namespace drelkan {
namespace {

// Counted for each combination of cell, summon and player, not for the server as a whole.
constexpr Timestamp stopCombatPauseSeconds = 2;

// Null when the object is no summon or its summoner is not a player. The pointer leads into the
// object, so it must not outlive it.
const std::string* summonerNameOf(const ObjectData& object) {
    return object.summon && object.summon->summoner.playerName ? &*object.summon->summoner.playerName : nullptr;
}

}  // namespace

// Asks the live summons first. The fallback needs a loaded cell, an object there that names its
// summoner, and that account logged in; if one of these is lacking, there is no owner.
std::optional<Pid> GroupHelper::GetActorOwnerPid(const std::string& cellDescription, UniqueIndex uniqueIndex) {
    if (const std::optional<Pid> summoner = game.players.summonerOf(uniqueIndex)) return summoner;
    // A summon of an earlier session, which its summoner's account still names.

    const BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!cell) return std::nullopt;
    const auto object = cell->data.objectData.find(uniqueIndex);
    const std::string* name = object == cell->data.objectData.end() ? nullptr : summonerNameOf(object->second);
    const BasePlayer* owner = name ? game.players.findLoggedIn(*name) : nullptr;
    return owner ? std::optional(owner->pid) : std::nullopt;
}

// An unknown owner is friendly with nobody. A player is friendly with itself even without a group,
// so its own summon is covered too.
bool GroupHelper::AreFriendly(std::optional<Pid> first, std::optional<Pid> second) {
    return first && second && (first == second || ArePlayersInSameGroup(*first, *second));
}

bool GroupHelper::IsFriendlySummon(Pid pid, const std::string& cellDescription, UniqueIndex uniqueIndex) {
    // An owner is always logged in, and so is whoever is friendly with one.
    return settings.summonProtection && AreFriendly(pid, GetActorOwnerPid(cellDescription, uniqueIndex));
}

// One friendly summon among the targets is enough to refuse the whole packet, and the objects
// after it are not looked at.
bool GroupHelper::refuseFriendlyHit(Pid pid, const std::string& cellDescription, const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, object] : packet.objects) {
        if (!IsFriendlySummon(pid, cellDescription, uniqueIndex)) continue;
        stopCombat(cellDescription, uniqueIndex, pid);
        return true;
    }
    return false;
}

void GroupHelper::stopCombat(const std::string& cellDescription, UniqueIndex summon, Pid pid) {
    if (!settings.summonStopcombat || !game.loadedCells.find(cellDescription)) return;
    const Timestamp now = game.clock.now();
    // Old entries go first, so that an entry still present means the pause is running. After a
    // command at second 100, one at 101 is held back; at 102 the entry is erased, since 2 >= 2,
    // and the command goes out again.
    std::erase_if(stopCombatTimes, [&](const auto& entry) { return now - entry.second >= stopCombatPauseSeconds; });
    if (!stopCombatTimes.try_emplace({cellDescription, summon, pid}, now).second) return;

    // The host builds the list call by call: the command and the object must be in it before the
    // send.
    game.packetBuilder.beginObjectList(pid, cellDescription);
    game.vantor.SetObjectListConsoleCommand("StopCombat");
    game.packetBuilder.identifyObject(summon);
    game.vantor.AddObject();
    game.vantor.SendConsoleCommand(false, false);
}

bool GroupHelper::isSweepOn() const {
    return settings.summonProtection && settings.summonLegacyStopcombatTick;
}

// Starts one round only. sweepSummons arms the next at its end, so once a sweep finds the settings
// off, the chain stops until this is called again.
void GroupHelper::armSweep() const {
    const Value arguments[] = {0};
    game.vantor.StartTimer(game.vantor.CreateTimerEx(sweepEntryPoint, settings.summonCheckIntervalMs, "i", arguments));
}

void GroupHelper::sweepSummons() {
    if (!isSweepOn()) return;
    for (const BaseCell* cell : game.loadedCells.all()) {
        for (const auto& [uniqueIndex, object] : cell->data.objectData) {
            if (!summonerNameOf(object)) continue;
            const std::optional<Pid> owner = GetActorOwnerPid(cell->description, uniqueIndex);
            for (const BasePlayer* player : game.players.allLoggedIn()) {
                // The owner passes this test as well as its partners. Sweeping more often than the
                // pause sends no more commands, because stopCombat holds the surplus back.
                if (AreFriendly(player->pid, owner) && game.vantor.GetCell(player->pid) == cell->description) {
                    stopCombat(cell->description, uniqueIndex, player->pid);
                }
            }
        }
    }
    armSweep();
}

}  // namespace drelkan
