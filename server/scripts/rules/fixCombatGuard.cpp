/*
 * Keeps two sets of expiry times in server seconds: attacks by the actor that makes them, and
 * blows by player. AI packets and deaths maintain the first, `hit` renews the second, and
 * `blocked` consults both. Outdated attacks are swept out only when `blocked` gets as far as
 * looking at them.
 */
#include "rules/fixCombatGuard.h"

#include "core/customEventHooks.h"
#include "core/serverClock.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "records/cellPackets.h"

namespace drelkan {

namespace {

constexpr double attackSeconds = 15;
constexpr double hitSeconds = 10;

}  // namespace

FixCombatGuard::FixCombatGuard(Game& game) : game(game) {
    // Not at the disconnection, which raises no event for a client that never logged in.
    game.customEventHooks.OnPlayerConnect.registerHandler([this](EventStatus&, Pid pid) { forget(pid); });
}

void FixCombatGuard::observeAI(const ActorPacket& packet) {
    for (const auto& [uniqueIndex, actor] : packet.actors) {
        if (!actor.ai) continue;
        // An order without a player as target ends the attack just as a peaceful one does. A new
        // target replaces the old, so an actor counts against one player at a time.
        if (actor.ai->action == AiAction::COMBAT && actor.ai->targetPid) {
            attacks[uniqueIndex] = {*actor.ai->targetPid, serverSeconds(game) + attackSeconds};
        } else {
            attacks.erase(uniqueIndex);
        }
    }
}

void FixCombatGuard::actorDied(UniqueIndex uniqueIndex) {
    attacks.erase(uniqueIndex);
}

void FixCombatGuard::hit(Pid pid) {
    if (game.players.find(pid)) hitExpiries[pid] = serverSeconds(game) + hitSeconds;
}

bool FixCombatGuard::blocked(Pid pid) {
    const BasePlayer* player = game.players.find(pid);
    if (!player || player->deathRecoveryActive) return true;

    const double now = serverSeconds(game);
    // A blow at 100 blocks until just before 110.
    if (const auto expiry = hitExpiries.find(pid); expiry != hitExpiries.end() && expiry->second > now) return true;
    std::erase_if(attacks, [&](const auto& entry) { return entry.second.expiry <= now; });
    return std::ranges::any_of(attacks, [&](const auto& entry) { return entry.second.target == pid; });
}

void FixCombatGuard::forget(Pid pid) {
    hitExpiries.erase(pid);
    std::erase_if(attacks, [&](const auto& entry) { return entry.second.target == pid; });
}

}  // namespace drelkan
