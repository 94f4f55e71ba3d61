// What the quest system says to a player: notices in the chat, and the hidden lines that only the client reads.
#pragma once

#include <string>
#include <string_view>

#include "locales/localization.h"

namespace drelkan {
class BasePlayer;
struct Game;
}  // namespace drelkan

namespace drelkan::quests {

// The automatic notices, each with a switch in the settings.
enum class NoticeCategory { Progress, Reward, Error };

// A "[Quest]" line in reply to something that the player did.
void send(const BasePlayer& player, std::string_view message);
// The same line, when its category is switched on.
void sendRuntime(Game& game, const BasePlayer& player, std::string_view message, NoticeCategory category);
// Takes a `transportLine`. A player who is not logged in gets nothing.
void sendTransport(Game& game, const BasePlayer& player, std::string_view line);

// From the quests' dictionary, in the player's language.
std::string questText(Game& game, const BasePlayer& player, std::string_view key, const Placeholders& variables = {});

}  // namespace drelkan::quests
