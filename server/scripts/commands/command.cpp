#include "commands/command.h"

#include <fmt/core.h>

#include "core/color.h"
#include "core/output.h"
#include "lib/tableHelper.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "player/base.h"

namespace drelkan {

const std::string& CommandCall::word(std::size_t position) const {
    static const std::string missing;
    return has(position) ? words[position - 1] : missing;
}

std::optional<double> CommandCall::number(std::size_t position) const {
    return parseNumber(word(position));
}

std::optional<bool> CommandCall::onOrOff(std::size_t position) const {
    if (word(position) == "on") return true;
    if (word(position) == "off") return false;
    return std::nullopt;
}

ClientText CommandCall::textFrom(std::size_t position) const {
    return ClientText(tableHelper::concatenateFromIndex(words, position));
}

std::string CommandCall::unquotedTextFrom(std::size_t position) const {
    return replaceAll(textFrom(position).bytes(), "\"", "");
}

BasePlayer* CommandCall::player(std::size_t position) const {
    return game.logicHandler.CheckPlayerValidity(issuer.pid, word(position));
}

// A reply repeats what the issuer typed in places that no deed can foresee, so all of it is shown as such.
void CommandCall::reply(std::string_view message) const {
    issuer.Message(ClientText(message).lines());
}

void CommandCall::replyAndTell(const BasePlayer& target, std::string_view toIssuer, std::string_view toTarget) const {
    reply(toIssuer);
    if (&target != &issuer) target.Message(toTarget);
}

void CommandCall::replyUsage(std::string_view form) const {
    reply(fmt::format("Not a valid argument. Use {}\n", form));
}

void CommandCall::announce(std::string_view message) const {
    game.output.SendMessage(issuer.pid, message, true);
}

void CommandCall::replyUnknown() const {
    const std::string text =
        game.localization.Get(issuer.pid, "core", words.empty() ? "command_required" : "command_invalid");
    reply(fmt::format("{}{}{}", color::Error, text, color::Default));
}

void Command::attempt(const CommandCall& call) const {
    const bool hasRank = call.issuer.data.settings.staffRank >= rank;
    if (hasRank && call.has(leastWords)) return deed(call);
    if (!hasRank && !refusal.empty()) return call.reply(refusal);
    call.replyUnknown();
}

}  // namespace drelkan
