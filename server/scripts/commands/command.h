// What a slash command is made of: a row of a table, and a deed that is handed the typed line and its issuer.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/clientText.h"
#include "lib/utils.h"
#include "records/rank.h"

namespace drelkan {

class AnimHelper;
class BasePlayer;
class FixCombatGuard;
class GroupHelper;
class GuiHelper;
class MenuHelper;
class ResetHelrer;
class SpeechHelper;
struct CommandMemory;
struct Target;
struct Game;

// The modules that deeds call by name.
struct CommandModules {
    GuiHelper& guiHelper;
    AnimHelper& animHelper;
    SpeechHelper& speechHelper;
    MenuHelper& menuHelper;
    FixCombatGuard& fixCombatGuard;
    const ResetHelrer& resetHelrer;
    GroupHelper& groupHelper;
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
    // The logged-in player whose pid that word is. Otherwise the issuer has been told why there is none. Only for a
    // player that the command reads or talks to: one that it acts on is the row's `OnPlayer` target.
    BasePlayer* player(std::size_t position) const;
    // The player that the command acts on, found and in the issuer's reach; otherwise the issuer has been told why
    // there is none. The dispatcher finds the target of a row's `OnPlayer`; a deed calls this only for a word that may
    // also name something other than a player.
    BasePlayer* target(const Target& target) const;
    // Tells the issuer, and says true, when that player is out of the issuer's reach under the target's rule.
    bool refusesOutOfReach(const BasePlayer& player, const Target& target) const;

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

// Whom a command that acts on a player may reach. Every such command goes through this rule before its deed runs.
enum class Reach {
    // Every deed but kicks, bans and rank changes: refused only when the target's rank is above the issuer's. The
    // issuer may therefore always act on themselves.
    UpToIssuer,
    // The rank rule of kicks, for the issuer as well, so that staff cannot kick themselves.
    AnyoneBelowStaff,
    // Only the ranks below the issuer's own: staff ranks are given and taken by a higher rank alone.
    BelowIssuer,
};

// The player that a command acts on: the logged-in player whose pid is the given word.
struct Target {
    Reach reach = Reach::UpToIssuer;
    // What the issuer is told when the target is out of reach, by the target's rank; "{}" is the target's name.
    std::string_view ofOwner = "You cannot do that to the server owner.\n";
    std::string_view ofAdmin = "You cannot do that to an Admin.\n";
    std::string_view ofModerator = "You cannot do that to a fellow Moderator.\n";
    // What the issuer is told when the rule keeps them from acting on themselves.
    std::string_view ofIssuer = "You cannot do that to yourself.\n";
    // A word that stands for every other logged-in player, each acted on in turn; those out of reach are passed over.
    std::string_view everyone = {};
    std::size_t word = 2;
};

// Whether the issuer's rank keeps it from acting on the target under that rule.
bool isOutOfReach(const BasePlayer& issuer, const BasePlayer& target, Reach reach);
// What the issuer of a deed is told about a target out of its reach under that rule.
std::string refusalOf(const BasePlayer& target, const Target& rule);

// A deed that acts on a player. It is handed only a target that is there and in the issuer's reach.
struct OnPlayer {
    DeedOnPlayer* deed;
    Target target = {};
};

struct Command {
    // In lower case.
    std::vector<std::string_view> names;
    Rank rank;
    // A line of fewer words, the command word included, counts as an unknown command.
    std::size_t leastWords;
    std::variant<Deed*, OnPlayer> deed;
    // What a lower rank is told; empty for "Unknown command".
    std::string_view refusal = {};

    // Runs the deed if the issuer's rank and the number of words allow it, and refuses otherwise. A deed on a player
    // runs only once that player has been found and is in reach.
    void attempt(const CommandCall& call) const;
};

// Matched in any letter case, after everything that is registered.
std::span<const Command> builtInCommands();
// Registered, and so matched exactly; a later registration of a name replaces its row.
std::span<const Command> defaultCommands();

}  // namespace drelkan
