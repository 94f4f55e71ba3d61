/*
 * Gives a deed its view of the typed line, its ways to answer, and the gate in front of it.
 * Command::attempt checks rank and word count, then runs a plain deed directly or sends one on a
 * player through the target search and the reach rule. Refusals are told to the issuer on the way,
 * so a deed that gets a target need not check it again.
 */
#include "commands/command.h"

#include <fmt/core.h>

#include "core/color.h"
#include "core/output.h"
#include "lib/tableHelper.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

const std::string& CommandCall::word(std::size_t position) const {
    // Static, so that the returned reference stays valid when the line is too short.
    static const std::string missing;
    // Positions must be at least 1: `has` checks only the upper end, and 1 is subtracted for the
    // index.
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

BasePlayer* CommandCall::target(const Target& target) const {
    BasePlayer* player = this->player(target.word);
    // Null has two causes, and the issuer has heard about either: the search reports a player it
    // cannot find, and refusesOutOfReach reports the rest.
    return player && refusesOutOfReach(*player, target) ? nullptr : player;
}

bool CommandCall::refusesOutOfReach(const BasePlayer& player, const Target& target) const {
    if (!isOutOfReach(issuer, player, target.reach)) return false;
    // The issuer is recognised by address and gets the rule's own text for that case; for others
    // the text depends on the target's rank.
    reply(&player == &issuer ? fmt::format(fmt::runtime(target.ofIssuer), player.name) : refusalOf(player, target));
    return true;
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
    // The last argument extends the line from the issuer to the other players.
    game.output.SendMessage(issuer.pid, message, true);
}

void CommandCall::replyUnknown() const {
    const std::string text =
        game.localization.Get(issuer.pid, "core", words.empty() ? "command_required" : "command_invalid");
    reply(fmt::format("{}{}{}", color::Error, text, color::Default));
}

bool isOutOfReach(const BasePlayer& issuer, const BasePlayer& target, Reach reach) {
    const Rank ofTarget = target.reachRank();
    const Rank ofIssuer = issuer.reachRank();
    switch (reach) {
        case Reach::UpToIssuer: return isAboveIssuer(ofTarget, ofIssuer);
        case Reach::AnyoneBelowStaff: return isOutOfReach(ofTarget, ofIssuer);
        // An equal rank is refused too, which also keeps issuers from acting on themselves.
        case Reach::BelowIssuer: return ofTarget >= ofIssuer;
    }
    // Reached only by a value outside the enum, which counts as out of reach.
    return true;
}

// Ownership is tested before rank, so an owner whose rank is also Admin or higher still gets the
// owner's text.
std::string refusalOf(const BasePlayer& target, const Target& rule) {
    // Rank 3 given by hand, or kept after a hand-over, is not the server owner, whom the world record alone names.
    const std::string_view refusal = target.IsServerOwner()              ? rule.ofOwner
                                     : target.reachRank() >= Rank::Admin ? rule.ofAdmin
                                                                         : rule.ofModerator;
    return fmt::format(fmt::runtime(refusal), target.name);
}

namespace {

void actOn(const CommandCall& call, const OnPlayer& onPlayer) {
    const Target& target = onPlayer.target;
    // The empty test matters: a missing word reads as empty and would equal an unset `everyone`,
    // turning a line without a pid into a deed on all players.
    if (!target.everyone.empty() && call.word(target.word) == target.everyone) {
        // A copy: a deed may disconnect somebody.
        for (BasePlayer* player : call.game.players.allLoggedIn()) {
            // Uses the silent rank test, not refusesOutOfReach, so the issuer does not get a
            // refusal for each player passed over.
            if (player != &call.issuer && !isOutOfReach(call.issuer, *player, target.reach))
                onPlayer.deed(call, *player);
        }
        return;
    }
    if (BasePlayer* player = call.target(target)) onPlayer.deed(call, *player);
}

}  // namespace

// A line that is too short gets the unknown-command answer even from a sufficient rank. The row's
// own refusal is only for a rank that is too low, whatever the number of words.
void Command::attempt(const CommandCall& call) const {
    const bool hasRank = call.issuer.data.settings.staffRank >= rank;
    if (hasRank && call.has(leastWords)) {
        if (const OnPlayer* onPlayer = std::get_if<OnPlayer>(&deed)) return actOn(call, *onPlayer);
        return std::get<Deed*>(deed)(call);
    }
    if (!hasRank && !refusal.empty()) return call.reply(refusal);
    call.replyUnknown();
}

}  // namespace drelkan
