/*
 * Sends quest notices to the chat, filtered by the settings if they are automatic, passes hidden
 * lines to the client, and fetches texts from the dictionary.
 */
#include "quests/messages.h"

#include <fmt/format.h>

#include "core/color.h"
#include "core/config.h"
#include "core/controlLine.h"
#include "core/output.h"
#include "logic/game.h"
#include "player/base.h"

namespace drelkan::quests {
namespace {

bool runtimeChatEnabled(const Config::ServerQuests& settings, NoticeCategory category) {
    // The master switch: when it is off, no category gets through, errors included.
    if (!settings.chatNotificationsEnabled) return false;
    switch (category) {
        case NoticeCategory::Progress: return settings.chatProgressMessages;
        case NoticeCategory::Reward: return settings.chatRewardMessages;
        case NoticeCategory::Error: return settings.chatRuntimeErrors;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

}  // namespace

void send(const BasePlayer& player, std::string_view message) {
    // The message is an argument and not part of the format, so braces in a quest's text are
    // printed as they are.
    player.Message(fmt::format("{}[Quest] {}{}\n", color::SkyBlue, color::Default, message));
}

void sendRuntime(Game& game, const BasePlayer& player, std::string_view message, NoticeCategory category) {
    if (runtimeChatEnabled(game.config.serverQuests, category)) send(player, message);
}

void sendTransport(Game& game, const BasePlayer& player, std::string_view line) {
    if (player.IsLoggedIn()) game.output.CustomMessageBox(player.pid, questTransportGuiId, line, "");
}

std::string questText(Game& game, const BasePlayer& player, std::string_view key, const Placeholders& variables) {
    return game.localization.Get(player.pid, "serverQuests", key, variables);
}

}  // namespace drelkan::quests
