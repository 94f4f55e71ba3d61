#pragma once

#include <functional>
#include <string>

namespace drelkan {

class BasePlayer;
class ControlRequest;
struct Game;

// Consumes every chat line with the tag, however malformed, and hands those of logged-in players to `handle`.
void claimControlRequests(Game& game, std::string tag, std::function<void(BasePlayer&, const ControlRequest&)> handle);

}  // namespace drelkan
