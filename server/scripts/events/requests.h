// A request that a logged-in player makes, by a command or by an answer to a menu, and what the player hears of it.
#pragma once

#include <functional>

#include "host/ids.h"

namespace drelkan {

struct Game;

// Runs the request and then the writes that it asked for. When one of them failed, its change is kept and written
// later (core/backlog.h), and the player hears so after every reply of the request, so that no reply promises more
// than was saved.
void answerRequest(Game& game, Pid pid, const std::function<void()>& request);

}  // namespace drelkan
