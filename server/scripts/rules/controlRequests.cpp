/*
 * Registers a chat validator that parses each message as a request under the given tag.
 */
#include "rules/controlRequests.h"

#include "core/controlLine.h"
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "logic/players.h"

namespace drelkan {

void claimControlRequests(Game& game, std::string tag, std::function<void(BasePlayer&, const ControlRequest&)> handle) {
    game.customEventHooks.OnPlayerSendMessage.registerValidator(
        [&game, tag = std::move(tag), handle = std::move(handle)](EventStatus&, Pid pid, const std::string& message) {
            const std::optional<ControlRequest> request = ControlRequest::parse(tag, message);
            // Ordinary chat gets an empty verdict and goes on as usual.
            if (!request) return Verdict{};
            if (BasePlayer* sender = game.players.findLoggedIn(pid)) handle(*sender, *request);
            // Reached without a logged-in sender too, so that the raw line is not shown as chat.
            return makeEventStatus(false, false);
        });
}

}  // namespace drelkan
