#include "events/requests.h"

#include "core/backlog.h"
#include "core/epilogue.h"
#include "core/output.h"
#include "logic/game.h"
#include "logic/players.h"

namespace drelkan {

void answerRequest(Game& game, Pid pid, const std::function<void()>& request) {
    const std::size_t unsavedBefore = game.backlog.unsavedSoFar();
    const std::size_t lostBefore = game.backlog.lostSoFar();
    request();
    game.epilogue.writeAll();
    if (!game.players.findLoggedIn(pid)) return;
    // A promise of a later save only where a later save will come.
    if (game.backlog.lostSoFar() != lostBefore) {
        game.output.SendMessage(pid, neverSaved);
    } else if (game.backlog.unsavedSoFar() != unsavedBefore) {
        game.output.SendMessage(pid, notSavedYet);
    }
}

}  // namespace drelkan
