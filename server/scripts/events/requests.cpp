#include "events/requests.h"

#include "core/backlog.h"
#include "core/epilogue.h"
#include "core/output.h"
#include "logic/game.h"
#include "logic/players.h"

namespace drelkan {

void answerRequest(Game& game, Pid pid, const std::function<void()>& request) {
    const std::size_t unsavedBefore = game.backlog.unsavedSoFar();
    request();
    game.epilogue.writeAll();
    if (game.backlog.unsavedSoFar() != unsavedBefore && game.players.findLoggedIn(pid)) {
        game.output.SendMessage(pid, notSavedYet);
    }
}

}  // namespace drelkan
