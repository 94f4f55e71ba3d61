// The timer that does something to a player again and again.
#include "core/customEventHooks.h"
#include "events/eventHandler.h"
#include "host/vantor.h"
#include "logic/dataTableBuilder.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "records/rank.h"

namespace drelkan {

namespace {

// Answers whether runs remain.
bool runOnce(Game& game, ObjectLoop& loop) {
    if (loop.creation) {
        game.logicHandler.CreateObjectAtPlayer(loop.targetPid, dataTableBuilder::BuildObjectData(loop.refId),
                                               *loop.creation);
    } else {
        game.logicHandler.RunConsoleCommandOnPlayer(loop.targetPid, loop.consoleCommand);
    }
    if (--loop.count <= 0) return false;
    game.vantor.RestartTimer(loop.timerId, loop.interval);
    return true;
}

// A loop that a staff member started stops once that member could no longer start it on its target.
bool isStillAllowed(Game& game, const ObjectLoop& loop, const BasePlayer& target) {
    if (!loop.issuer) return true;
    const ObjectLoop::Issuer& issuer = *loop.issuer;
    const BasePlayer* online = game.players.findLoggedIn(issuer.pid, issuer.accountName);
    const Rank rank = online ? online->reachRank() : issuer.rank;
    if (rank < issuer.needs) return false;
    return ciEqual(target.accountName, issuer.accountName) || !isAboveIssuer(target.reachRank(), rank);
}

}  // namespace

void EventHandler::OnObjectLoopTimeExpiration(int loopIndex) {
    std::map<int, ObjectLoop>& loops = game.logicHandler.objectLoops;
    if (!loops.contains(loopIndex)) return;

    const Pid pid = loops.at(loopIndex).targetPid;
    const BasePlayer* target = game.players.findLoggedIn(pid, loops.at(loopIndex).targetName);
    bool goesOn = target && isStillAllowed(game, loops.at(loopIndex), *target);
    if (goesOn) {
        game.customEventHooks.OnObjectLoopTimeExpiration.raise(pid, loopIndex, [&] {
            // A validator may have ended the loop.
            if (loops.contains(loopIndex)) goesOn = runOnce(game, loops.at(loopIndex));
        });
    }
    if (!goesOn) loops.erase(loopIndex);
}

}  // namespace drelkan
