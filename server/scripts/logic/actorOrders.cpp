// The server's own orders to actors, and the watchdog that sends strays home.
#include "cell/actorMoves.h"
#include "cell/base.h"
#include "core/config.h"
#include "core/log.h"
#include "host/vantor.h"
#include "logic/dataTableBuilder.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"

namespace drelkan {
namespace {

bool isCompanion(const ObjectData& actor) {
    return actor.ai && actor.ai->isFollowOrEscort();
}

// An activation is over at once, and an errand must not cost a companion its leader.
bool isWorthStoring(const AiPackage& order, const ObjectData& actor) {
    return order.action != AiAction::ACTIVATE && !(order.action == AiAction::TRAVEL && isCompanion(actor));
}

// The authority is only a recorded pid, which can outlast its player's session, so it is also
// looked up among those logged in.
bool hasLiveAuthority(const Game& game, const BaseCell& cell) {
    return cell.authority && game.players.findLoggedIn(*cell.authority);
}

// Recognises the order that `watchStray` gives, by its target. Only X and Y are compared, so a
// different height does not matter. The caller must have made sure that `home` is set.
bool isOrderedHome(const ObjectData& actor) {
    return actor.ai && actor.ai->action == AiAction::TRAVEL && actor.ai->posX == actor.home->posX &&
           actor.ai->posY == actor.home->posY;
}

void watchStray(Game& game, BaseCell& cell, UniqueIndex uniqueIndex, ObjectData& actor) {
    // An actor that follows or escorts has left on purpose. Its home is dropped, so that it is not
    // sent back there once it stops.
    if (isCompanion(actor)) {
        actor.home.reset();
        return;
    }
    ActorHome& home = *actor.home;
    if (!home.cell || !home.posX || !cell.data.packets.actorList.contains(uniqueIndex)) return;
    // Compares addresses: the actor is home when its home's description leads to the very cell
    // object that now lists it.
    if (game.loadedCells.find(*home.cell) == &cell) {
        forgetWayHome(cell, uniqueIndex);
        return;
    }

    const Timestamp now = game.clock.now();
    // The first pass that finds the actor away starts the count, later ones keep it. With a delay
    // of 300 and a start at 1000, a pass at 1299 still waits and one at 1300 gives the order.
    if (!home.awayTime) home.awayTime = now;
    // Converted before subtracting, so that a clock set back yields a negative number, whatever
    // type a timestamp has.
    const double secondsAway = static_cast<double>(now) - static_cast<double>(*home.awayTime);
    // An actor that already has the order is left alone, or every later pass would store and send
    // it again.
    if (isOrderedHome(actor) || secondsAway < game.config.actorHomeReturnDelay) return;

    game.log.info("[Drelkan Core] Telling {} in {} to return home to {}", uniqueIndex, cell.description, *home.cell);
    game.logicHandler.SetAIForActor(
        cell, uniqueIndex,
        {.action = AiAction::TRAVEL, .posX = home.posX, .posY = home.posY, .posZ = home.posZ, .shouldRepeat = false});
}

}  // namespace

BaseCell* LogicHandler::GetCellContainingActor(UniqueIndex uniqueIndex) const {
    for (BaseCell* cell : game.loadedCells.all()) {
        // A client may list an actor in its home cell, which holds only its marker.
        if (cell->data.packets.actorList.contains(uniqueIndex) && cell->ContainsObject(uniqueIndex)) return cell;
    }
    return nullptr;
}

// Stores the order with the actor, if it is worth storing, and sends it to the client that
// simulates the cell. The two are independent: an errand for a companion is sent but not stored,
// and an order in a cell without a live authority is stored but not sent.
void LogicHandler::SetAIForActor(BaseCell& cell, UniqueIndex uniqueIndex, AiPackage order) {
    ObjectData* actor = cell.findObject(uniqueIndex);
    if (!actor) {
        game.log.appendError("Invalid input for logicHandler.SetAIForActor()!");
        return;
    }

    // Must be read before `order` is moved from in the next statement.
    const std::optional<Pid> targetPid = order.targetPid;
    AiPackage ai = dataTableBuilder::BuildAIData(game.players, std::move(order));
    if (ai.action == AiAction::TRAVEL) ai.home = actor->home;

    // When this is skipped, `actor->ai` keeps the earlier package, such as the leader that a
    // companion follows.
    if (isWorthStoring(ai, *actor)) {
        actor->ai = ai;
        cell.data.packets.ai.push_back(uniqueIndex);
        cell.QuicksaveToDrive();
    }

    if (!hasLiveAuthority(game, cell)) return;
    game.packetBuilder.beginActorList(*cell.authority, cell.description);
    game.packetBuilder.AddAIActor(uniqueIndex, targetPid, ai);
    game.vantor.SendActorAI(true, false);
}

void LogicHandler::ReturnStrayActorsHome() {
    if (!game.config.rememberActorHomes) return;
    for (BaseCell* cell : game.loadedCells.all()) {
        // The last visitor stays the authority after leaving, but simulates nothing.
        if (cell->visitors.empty() || !hasLiveAuthority(game, *cell)) continue;
        for (auto& [uniqueIndex, object] : cell->data.objectData) {
            // `watchStray` dereferences `home` unchecked and relies on this test. It runs while
            // `objectData` is being iterated, so nothing that it calls may erase the visited
            // entry.
            if (object.home) watchStray(game, *cell, uniqueIndex, object);
        }
    }
}

}  // namespace drelkan
