// The in-game help: the lists of commands, each behind the rank that may use them.
#include <fmt/core.h>

#include <span>

#include "core/color.h"
#include "core/config.h"
#include "menu/definition.h"
#include "menu/menuFiles.h"
#include "menu/menuHelper.h"

namespace drelkan::menu {
namespace {

using namespace buttons;

struct Entry {
    std::string_view usage;
    std::string_view explanation;
};

// The order here is the order on the page. The table is fixed at compile time, so commands that
// depend on a setting are not in it; playerCommandList() appends them. An entry is only text: it
// neither registers a command nor restricts it, so when a command changes, its entry has to be
// changed by hand.
constexpr Entry playerCommands[] = {
    {"// <text>", "Local OOC chat; without text switches to this channel"},
    {"/// <text>", "Global OOC chat; without text switches to this channel"},
    {"/w, /s, /sh <text>", "Whisper / normal speech / shout; without text switches speech channel"},
    {"/rp", "Toggle RP mode"},
    {"/color", "Choose your chat name color"},
    {"/invite <pid>",
     "Invite a player to become your ally, with your AI followers being more forgiving towards your allies"},
    {"/join <pid>", "Accept an invitation to become a player's ally"},
    {"/leave <pid>", "Leave an alliance with a player"},
    {"/list", "List all players on the server"},
};

// Each page is a table and a menu of its own. The figures in the last entry belong together: a
// game hour has 3600 seconds, and 3600 / 30 gives 120 real seconds. With another default, both
// numbers in the text have to change.
constexpr Entry moderatorPage1[] = {
    {"/kick <pid>", "Kick a player from the server"},
    {"/ban ip <address>", "Ban a single IP address"},
    {"/ban name <name>", "Ban an account and all IP addresses stored for it"},
    {"/ban <pid>", "Ban the account and IP addresses of a connected player"},
    {"/unban ip <address>", "Lift the ban on an IP address"},
    {"/unban name <name>", "Lift the ban on an account and its IP addresses"},
    {"/banlist ips/names", "List the banned IP addresses or the banned accounts"},
    {"/ipaddresses, /ips <name>", "List the IP addresses that an account has used"},
    {"/confiscate <pid>", "Pick an item to take from a player's inventory"},
    {"/sethour <hour>", "Set the world's hour, from 0 to 24"},
    {"/setday <day>", "Set the world's day of the month"},
    {"/setmonth <month>", "Set the world's month, from 1 to 12"},
    {"/settimescale day/night/both <value>",
     "Set how fast time passes; at the default of 30, a game hour lasts 120 real seconds"},
};

// The menus are built from whatever the tables hold, so moving an entry from one table to the
// other moves it to the other page.
constexpr Entry moderatorPage2[] = {
    {"/resetkills", "Reset the kill counts of all NPCs and creatures"},
    {"/teleport, /tp <pid>/all", "Bring one player, or all of them, to your position"},
    {"/teleportto, /tpto <pid>", "Move yourself to a player's position"},
    {"/cells", "List all cells that the server has loaded"},
    {"/getpos <pid>", "Show a player's cell and coordinates"},
    {"/setattr <pid> <attribute> <value>", "Set a player's attribute, given by name or number"},
    {"/setskill <pid> <skill> <value>", "Set a player's skill, given by name or number"},
    {"/setmomentum <pid> <x> <y> <z>", "Give a player momentum along the three axes"},
    {"/setauthority, /setauth <pid> <cell>", "Hand a cell's actors to a player who has it loaded"},
    {"/advancedexample, /advex", "Open an example of a menu that calls the server's functions"},
};

// In the usages, angle brackets hold a value to fill in, a slash between words separates
// alternatives, and square brackets mark what may be left out. A command whose forms take
// different arguments, such as /setai, has an entry for each form.
constexpr Entry adminPage1[] = {
    {"/runstartup", "Run the world's start-up scripts"},
    {"/load <scriptName>", "Load or reload a script that is built into the server"},
    {"/setai <uniqueIndex> activate/combat/follow <pid>/<uniqueIndex>",
     "Make an actor activate, attack or follow a player or an object"},
    {"/setai <uniqueIndex> cancel", "Cancel an actor's current AI order"},
    {"/setai <uniqueIndex> travel <x> <y> <z>", "Make an actor travel to those coordinates"},
    {"/setai <uniqueIndex> wander <distance> <duration> true/false",
     "Make an actor wander that far for that long, repeatedly or once"},
    {"/setrace <pid> <race>", "Change a player's race"},
    {"/sethead <pid> <bodyPartId>", "Change a player's head"},
    {"/sethair <pid> <bodyPartId>", "Change a player's hair"},
    {"/disguise <pid> <refId>", "Disguise a player as a creature; without a creature, end the disguise"},
    {"/usecreaturename <pid> on/off", "Show a disguised player under the creature's name"},
    {"/addmoderator <pid>", "Promote a player to moderator"},
    {"/removemoderator <pid>", "Take a player's moderator rank away"},
    {"/setdifficulty <pid> <value>/default", "Set the difficulty for one player"},
    {"/setconsole <pid> on/off/default", "Allow or forbid a player the console"},
};

constexpr Entry adminPage2[] = {
    {"/setbedrest <pid> on/off/default", "Allow or forbid a player to rest in beds"},
    {"/setwildrest <pid> on/off/default", "Allow or forbid a player to rest in the wilderness"},
    {"/setwait <pid> on/off/default", "Allow or forbid a player to wait"},
    {"/setscale <pid> <value>", "Set a player's scale, from 0.85 to 1.08"},
    {"/setwerewolf <pid> on/off", "Turn a player into a werewolf, or back"},
    {"/storeconsole <pid> <command>", "Store a console command for a player"},
    {"/runconsole <pid> [count] [interval]",
     "Run a player's stored console command, if you wish several times, that many milliseconds apart"},
    {"/placeat <pid> <refId>", "Place an object at a player's position"},
    {"/spawnat <pid> <refId>", "Spawn a creature or an NPC at a player's position"},
    {"/storerecord <type> <setting> <value>", "Store a value for a custom record"},
    {"/createrecord <type>", "Create a custom record from the stored values"},
    {"/setloglevel <pid> <value>/default", "Enforce a log level on a player's client"},
    {"/setphysicsfps <pid> <value>/default", "Set a player's physics framerate"},
    {"/setcollision PLAYER/ACTOR/PLACED_OBJECT on/off", "Switch collision for a category in newly loaded cells"},
    {"/overridecollision <refId> on/off",
     "Enforce collision for one kind of object until the next restart or reload of the settings"},
};

// White after the usage ends the yellow, which would otherwise run on into the explanation. The
// line break belongs to the text because the parts of a menu's text are joined with nothing in
// between.
std::string line(const Entry& entry) {
    return fmt::format("{}{}{} - {}\n", color::Yellow, entry.usage, color::White, entry.explanation);
}

// Gives one part for the heading and one for each entry: the nine entries of playerCommands make
// ten parts. The span lets tables of different lengths share this function.
Parts commandList(std::string_view heading, std::span<const Entry> entries) {
    Parts text = {fmt::format("{}{}\n", color::Orange, heading)};
    for (const Entry& entry : entries) text.push_back(line(entry));
    return text;
}

Parts playerCommandList(const Config& config) {
    Parts text = commandList("Player command list:", playerCommands);
    // Appended after the table, so these come last on the page; with both settings off, the page
    // is the table alone.
    if (config.allowSuicideCommand) text.push_back(line({"/suicide", "End your character's life at once"}));
    if (config.allowFixmeCommand) {
        const std::string seconds = formatNumber(config.fixmeInterval);
        text.push_back(line({"/fixme", "Get unstuck from your current spot; seconds between two uses: " + seconds}));
    }
    return text;
}

}  // namespace

// The names given to define() are the targets that the links use. A target is looked up when its
// button is pressed, so a page may link to one that is defined further down. findFaults() does not
// check targets either: a misspelt one passes, and its button then opens nothing.
void help(MenuHelper& menuHelper, const Config& config) {
    // Each of these is copied into more than one page, so its caption and target are changed here
    // for all of them. The player help is linked without a rank, the others with the rank that
    // their pages are meant for.
    const Button playerHelp = link("Player help", "help player");
    const Button moderatorHelp = link("Moderator help", "help moderator page 1", Rank::Moderator);
    const Button adminHelp = link("Admin help", "help admin page 1", Rank::Admin);
    const Button customRecordHelp = link("Custom record help", "help record origin", Rank::Admin);

    // The two pages of a rank differ in the first button, which leads to the other page. The
    // lambda captures the links by reference, so it must not outlive this function.
    const auto moderatorButtons = [&](const char* caption, const char* otherPage) {
        return std::vector{link(caption, otherPage, Rank::Moderator), adminHelp, playerHelp, close()};
    };
    const auto adminButtons = [&](const char* caption, const char* otherPage) {
        return std::vector{link(caption, otherPage, Rank::Admin), customRecordHelp, moderatorHelp, playerHelp, close()};
    };

    // The links for higher ranks are part of this definition for everybody; which buttons a player
    // gets is decided at each display, by their conditions.
    menuHelper.define("help player", {playerCommandList(config), {adminHelp, moderatorHelp, close()}});
    menuHelper.define("help moderator page 1", {commandList("Moderator command list page 1:", moderatorPage1),
                                                moderatorButtons("Moderator help page 2", "help moderator page 2")});
    menuHelper.define("help moderator page 2", {commandList("Moderator command list page 2:", moderatorPage2),
                                                moderatorButtons("Moderator help page 1", "help moderator page 1")});
    menuHelper.define("help admin page 1", {commandList("Admin command list page 1:", adminPage1),
                                            adminButtons("Admin help page 2", "help admin page 2")});
    menuHelper.define("help admin page 2", {commandList("Admin command list page 2:", adminPage2),
                                            adminButtons("Admin help page 1", "help admin page 1")});
    // The custom record link leads to a page that is not among those above, so this call has to
    // stay as long as adminButtons offers that link.
    recordHelp(menuHelper, config);
}

}  // namespace drelkan::menu
