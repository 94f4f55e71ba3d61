// What a slash command is made of: a row of a table, and a deed that is handed the typed line and its issuer.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/clientText.h"
#include "lib/utils.h"
#include "records/rank.h"

namespace drelkan {

class AnimHelper;
class BasePlayer;
class FixCombatGuard;
class GuiHelper;
class MenuHelper;
class SpeechHelper;
struct CommandMemory;
struct Game;

// The modules that deeds call by name.
struct CommandModules {
    GuiHelper& guiHelper;
    AnimHelper& animHelper;
    SpeechHelper& speechHelper;
    MenuHelper& menuHelper;
    FixCombatGuard& fixCombatGuard;
};

// One typed line. Its words count from 1, the command word being the first.
struct CommandCall {
    Game& game;
    const CommandModules& modules;
    CommandMemory& memory;
    // Logged in.
    BasePlayer& issuer;
    const Strings& words;

    bool has(std::size_t position) const { return position <= words.size(); }
    // Empty when the line is shorter.
    const std::string& word(std::size_t position) const;
    std::optional<double> number(std::size_t position) const;
    // "on" or "off", in lower case.
    std::optional<bool> onOrOff(std::size_t position) const;
    // The words from that one on, with one blank between them: what the issuer typed, to be shown only as such.
    ClientText textFrom(std::size_t position) const;
    std::string unquotedTextFrom(std::size_t position) const;
    // The logged-in player whose pid that word is. Otherwise the issuer has been told why there is none.
    BasePlayer* player(std::size_t position) const;

    void reply(std::string_view message) const;
    // The target hears nothing when it is the issuer.
    void replyAndTell(const BasePlayer& target, std::string_view toIssuer, std::string_view toTarget) const;
    // `form` is what should have been typed: "/setext <x> <y>".
    void replyUsage(std::string_view form) const;
    // To everyone.
    void announce(std::string_view message) const;
    // The answer to a command that does not exist, which also hides those above the issuer's rank.
    void replyUnknown() const;
};

using Deed = void(const CommandCall& call);
using DeedOnPlayer = void(const CommandCall& call, BasePlayer& target);

// For a command whose second word is a pid: `&onPlayer<kickPlayer>` runs only when that player is there.
template <DeedOnPlayer* deed>
void onPlayer(const CommandCall& call) {
    if (BasePlayer* target = call.player(2)) deed(call, *target);
}

struct Command {
    // In lower case.
    std::vector<std::string_view> names;
    Rank rank;
    // A line of fewer words, the command word included, counts as an unknown command.
    std::size_t leastWords;
    Deed* deed;
    // What a lower rank is told; empty for "Unknown command".
    std::string_view refusal = {};

    // Runs the deed if the issuer's rank and the number of words allow it, and refuses otherwise.
    void attempt(const CommandCall& call) const;
};

// Matched in any letter case, after everything that is registered.
std::span<const Command> builtInCommands();
// Registered, and so matched exactly; a later registration of a name replaces its row.
std::span<const Command> defaultCommands();

}  // namespace drelkan
