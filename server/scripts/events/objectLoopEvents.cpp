// The timer that does something to a player again and again.
#include "core/customEventHooks.h"
#include "events/eventHandler.h"
#include "host/vantor.h"
#include "logic/dataTableBuilder.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"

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

}  // namespace

void EventHandler::OnObjectLoopTimeExpiration(int loopIndex) {
    std::map<int, ObjectLoop>& loops = game.logicHandler.objectLoops;
    if (!loops.contains(loopIndex)) return;

    const Pid pid = loops.at(loopIndex).targetPid;
    bool goesOn = game.players.findLoggedIn(pid, loops.at(loopIndex).targetName) != nullptr;
    if (goesOn) {
        game.customEventHooks.OnObjectLoopTimeExpiration.raise(pid, loopIndex, [&] {
            // A validator may have ended the loop.
            if (loops.contains(loopIndex)) goesOn = runOnce(game, loops.at(loopIndex));
        });
    }
    if (!goesOn) loops.erase(loopIndex);
}

}  // namespace drelkan
