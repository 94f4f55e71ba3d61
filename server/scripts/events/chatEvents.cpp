// The chat lines that no validator has claimed: the client's styled messages, built-in commands and plain talk.
#include <fmt/format.h>

#include "chat/chatColorHelper.h"
#include "chat/chatText.h"
#include "commands/commandHandler.h"
#include "core/clientText.h"
#include "core/color.h"
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/output.h"
#include "events/eventHandler.h"
#include "events/requests.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "lib/utils.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "player/placement.h"
#include "rules/profileHelper.h"

namespace drelkan {

namespace {

// Compared with the whole message, so a longer line that merely contains one is ordinary chat. A
// match is recorded as an arrest and goes no further: it is neither logged nor passed to the
// event's validators.
constexpr std::string_view arrestSignals[] = {"@@IUE_VCCXJBN@@STPVCK", "@@DKN_PROFILE@@ARREST"};

// The trailing space is part of the match: a bare "/dknchat" is handled as an ordinary command
// instead.
constexpr std::string_view envelopePrefix = "/dknchat ";
constexpr std::string_view scopes[] = {"default", "local", "global"};
constexpr std::string_view styles[] = {"plain", "me", "do"};
constexpr std::size_t longestText = 4096;

// "/dknchat <scope> <style> <rp> <text>"
struct Envelope {
    std::string_view scope;
    std::string_view style;
    std::string_view rp;
    // Empty when the line lacks a field.
    std::string_view text;

    bool isRolePlay() const { return rp == "1"; }
    // An explicit scope wins; "default" turns local for role play or any style but plain. So
    // "default me 0" stays nearby, while "default plain 0" and "global me 1" reach everyone.
    bool isLocal() const { return scope == "default" ? isRolePlay() || style != "plain" : scope == "local"; }
};

// Expects a line that starts with the prefix. "/dknchat local me 1 waves" yields scope "local",
// style "me", rp "1" and text "waves". The fields are views into the line, which must outlive the
// envelope.
Envelope parseEnvelope(std::string_view line) {
    std::string_view rest = line.substr(envelopePrefix.size());
    Envelope envelope;
    for (std::string_view* field : {&envelope.scope, &envelope.style, &envelope.rp}) {
        const std::size_t start = rest.find_first_not_of(whiteSpace);
        const std::size_t end = rest.find_first_of(whiteSpace, start);
        // Also catches a missing field, because a search that starts at npos finds nothing. The
        // envelope returned is wholly empty, even if earlier fields were read.
        if (end == std::string_view::npos) return {};
        *field = rest.substr(start, end - start);
        rest.remove_prefix(end + 1);
    }
    // Of a text that is all white space, the last character stays.
    if (!rest.empty()) envelope.text = rest.substr(std::min(rest.find_first_not_of(whiteSpace), rest.size() - 1));
    return envelope;
}

// The text is checked first because a line cut short parses to an empty envelope, which would
// otherwise be reported as a wrong channel.
std::optional<std::string_view> faultOf(const Envelope& envelope) {
    if (envelope.text.empty()) return "Invalid Drelkan chat message.\n";
    if (!tableHelper::containsValue(scopes, envelope.scope)) return "Invalid Drelkan chat channel.\n";
    if (!tableHelper::containsValue(styles, envelope.style)) return "Invalid Drelkan chat style.\n";
    if (envelope.rp != "0" && envelope.rp != "1") return "Invalid Drelkan RP mode.\n";
    return std::nullopt;
}

// Holds a reference to the player, so it must not be kept beyond the handling of one message.
struct Speaker {
    const BasePlayer& player;
    std::string colouredName;
};

Speaker speakerOf(const BasePlayer& player, const ChatColorHelper& chatColorHelper) {
    return {player, chatColorHelper.GetColor(player.pid) + player.chatName()};
}

// The first rank that matches wins, so a player never carries two tags.
std::string rankPrefix(const BasePlayer& player, const Config::RankColors& colors) {
    if (player.IsServerOwner()) return colors.serverOwner + "[Owner] ";
    if (player.IsAdmin()) return colors.admin + "[Admin] ";
    if (player.IsModerator()) return colors.moderator + "[Mod] ";
    return "";
}

// Inserts the text as it stands, so the caller must have escaped it. White ends the colour of the
// name.
std::string plainLine(const Game& game, const Speaker& speaker, std::string_view escapedText) {
    return fmt::format("{}{}{}: {}\n", rankPrefix(speaker.player, game.config.rankColors), speaker.colouredName,
                       color::White, escapedText);
}

// A default scope gets no tag even when the line is delivered locally: "default me 1" shows only
// [RP].
std::string getDrelkChatTag(const Envelope& envelope) {
    std::string tag;
    if (envelope.scope == "local") tag = fmt::format("{}[Local] ", color::Turquoise);
    if (envelope.scope == "global") tag = fmt::format("{}[Global] ", color::SkyBlue);
    if (envelope.isRolePlay()) tag += fmt::format("{}[RP] ", color::Yellow);
    return tag;
}

std::string buildDrelkChatMessage(const Game& game, const Speaker& speaker, const Envelope& envelope) {
    const std::string tag = getDrelkChatTag(envelope);
    // Cut before escaping, so the limit applies to what the client sent.
    const std::string text = escapeDrelkChatText(ClientText(truncateUtf8(envelope.text, longestText)), game.config,
                                                 speaker.player.chatName());
    if (envelope.style == "me") {
        return fmt::format("{}{}* {} {}{}\n", tag, color::Yellow, speaker.colouredName, color::White, text);
    }
    if (envelope.style == "do") {
        return fmt::format("{}{}* {}{}{} (({}{}))\n", tag, color::Yellow, color::White, text, color::Grey,
                           speaker.colouredName, color::Grey);
    }
    // Only the plain style shows the speaker's rank; "me" and "do" have returned by now.
    return tag + plainLine(game, speaker, text);
}

// The speaker is matched by pid first, and so sees the line whatever the distance check says.
bool isDrelkLocalChatRecipient(Vantor& vantor, Pid origin, Pid target, double radius) {
    return origin == target || areWithin(vantor, origin, target, radius);
}

void processDrelkStructuredChat(Game& game, const Speaker& speaker, std::string_view line) {
    const Envelope envelope = parseEnvelope(line);
    // A malformed line is answered to its sender alone.
    if (const auto fault = faultOf(envelope)) return speaker.player.Message(fmt::format("{}{}", color::Red, *fault));

    const std::string message = buildDrelkChatMessage(game, speaker, envelope);
    if (!envelope.isLocal()) return game.output.SendMessage(speaker.player.pid, message, true);
    // A negative setting counts as zero.
    const double radius = std::max(0.0, game.config.localChatRadius);
    for (const BasePlayer* listener : game.players.allLoggedIn()) {
        if (isDrelkLocalChatRecipient(game.vantor, speaker.player.pid, listener->pid, radius))
            listener->Message(message);
    }
}

}  // namespace

void EventHandler::OnPlayerSendMessage(Pid pid, const std::string& message) {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    if (tableHelper::containsValue(arrestSignals, message)) return features.profileHelper.RecordArrest(pid);
    game.log.info("{}: {}", player->chatName(), message);

    // A command of a custom script is a validator of this event, and may write as much as a built-in one.
    answerRequest(game, pid, [&] {
        game.customEventHooks.OnPlayerSendMessage.raise(pid, message, [&] {
            // Must be tested before the plain slash, which this prefix also begins with; otherwise
            // styled messages would be run as commands.
            if (message.starts_with(envelopePrefix)) {
                processDrelkStructuredChat(game, speakerOf(*player, features.chatColorHelper), message);
            } else if (message.starts_with('/')) {
                features.commandHandler.ProcessCommand(pid, split(message.substr(1), " "));
            } else {
                const Speaker speaker = speakerOf(*player, features.chatColorHelper);
                game.output.SendMessage(
                    pid,
                    plainLine(game, speaker, escapeDrelkChatText(ClientText(message), game.config, player->chatName())),
                    true);
            }
        });
    });
}

}  // namespace drelkan
