// Names, rank, arity and the player that a command acts on are data; a function is only the deed. docs/commands.md
// lists the same for people.
#include "commands/deeds.h"

namespace drelkan {

using namespace deeds;
using enum Rank;

namespace {

// All three staff ranks and the issuer are out of reach here, so each of them has an answer of its
// own, while a plain player is passed on to the deed. The answer for an owner calls the target an
// Admin, just as the one for an admin does.
constexpr Target kicks{.reach = Reach::AnyoneBelowStaff,
                       .ofOwner = "You cannot kick an Admin from the server.\n",
                       .ofAdmin = "You cannot kick an Admin from the server.\n",
                       .ofModerator = "You cannot kick a fellow Moderator from the server.\n",
                       .ofIssuer = "You cannot kick yourself.\n"};

// A rank is given and taken only below the issuer's own, so these answer what the deed would for a higher target.
constexpr Target rankChange(std::string_view answer) {
    // The Target keeps a view of the answer and no copy, so the argument must be a literal or
    // other text that lives as long as the program. The issuer gets the same answer as the ranks,
    // since nobody is below themselves.
    return {
        .reach = Reach::BelowIssuer, .ofOwner = answer, .ofAdmin = answer, .ofModerator = answer, .ofIssuer = answer};
}
// Serves two rows. When an admin names another admin in /addmoderator, the target is not below the
// issuer and this text answers. When an owner does the same, the admin is within reach, so the
// deed runs and has to deal with that case itself.
constexpr Target alreadyAdmin = rankChange("{} is already an Admin.\n");
// Enough for /removeadmin, which takes an owner to run: the only rank that is not below an owner
// is another owner, and an admin is passed on to the deed.
constexpr Target ownerStays = rankChange("Cannot demote {} because they are a Server Owner.\n");
// For /removemoderator, which an admin may run. An admin who names an admin or an owner is stopped
// with this text, whereas an owner who names an admin gets through to removeModerator.
constexpr Target adminStays = rankChange("Cannot demote {} because they are an Admin.\n");

}  // namespace

// clang-format off
std::span<const Command> builtInCommands() {
    // Each row reads: names, lowest rank, number of words, deed. The number counts the command's
    // own name as the first word, so /help has 1 and /createrecord has 2, for itself and the
    // record type. Names must be in lower case, because ProcessCommand lowers what was typed
    // before it compares. It also stops at the first row that matches, so a name repeated further
    // down would never run from there. OnPlayer wraps the deeds that take a target player, with a
    // Target where the reach is limited.
    static const std::vector<Command> table = {
        // Players and ranks.
        {{"teleport", "tp"},                         Moderator, 1, OnPlayer{&teleport, {.everyone = "all"}}},
        {{"teleportto", "tpto"},                     Moderator, 1, &teleportTo},
        {{"getpos"},                                 Moderator, 1, &getPosition},
        {{"kick"},                                   Moderator, 1, OnPlayer{&kick, kicks}},
        {{"confiscate"},                             Moderator, 1, OnPlayer{&confiscate}},
        {{"addadmin"},                               Owner,     1, OnPlayer{&addAdmin, alreadyAdmin}},
        {{"removeadmin"},                            Owner,     1, OnPlayer{&removeAdmin, ownerStays}},
        {{"addmoderator"},                           Admin,     1, OnPlayer{&addModerator, alreadyAdmin}},
        {{"removemoderator"},                        Admin,     1, OnPlayer{&removeModerator, adminStays}},

        // Characters.
        {{"setrace"},                                Admin,     1, OnPlayer{&setRace}},
        {{"sethead"},                                Admin,     1, OnPlayer{&setHead}},
        {{"sethair"},                                Admin,     1, OnPlayer{&setHair}},
        {{"setattr"},                                Moderator, 1, OnPlayer{&setAttribute}},
        {{"setskill"},                               Moderator, 1, OnPlayer{&setSkill}},
        {{"setscale"},                               Admin,     1, OnPlayer{&setScale}},
        {{"setwerewolf"},                            Admin,     1, OnPlayer{&setWerewolf}},
        {{"disguise"},                               Admin,     1, OnPlayer{&disguise}},
        {{"usecreaturename"},                        Admin,     1, OnPlayer{&useCreatureName}},
        {{"setmomentum"},                            Moderator, 1, OnPlayer{&setMomentum}},
        {{"setext"},                                 Admin,     1, &setExterior},
        {{"suicide"},                                Player,    1, &suicide},
        {{"fix"},                                    Player,    1, &fix},
        {{"fixme"},                                  Player,    1, &fixMe},

        // An account's own settings.
        {{"setdifficulty", "setdiff"},               Admin,     1, OnPlayer{&setDifficulty}},
        {{"setphysicsfps", "setphysicsframerate"},   Admin,     1, OnPlayer{&setPhysicsFramerate}},
        {{"setloglevel", "setenforcedloglevel"},     Admin,     1, OnPlayer{&setLogLevel}},
        {{"setconsole"},                             Admin,     1, OnPlayer{&setConsole}},
        {{"setbedrest"},                             Admin,     1, OnPlayer{&setBedRest}},
        {{"setwildernessrest", "setwildrest"},       Admin,     1, OnPlayer{&setWildernessRest}},
        {{"setwait"},                                Admin,     1, OnPlayer{&setWait}},

        // The world.
        {{"sethour"},                                Moderator, 1, &setHour},
        {{"setday"},                                 Moderator, 1, &setDay},
        {{"setmonth"},                               Moderator, 1, &setMonth},
        {{"settimescale"},                           Moderator, 1, &setTimeScale},
        {{"setcollision"},                           Admin,     1, &setCollision},
        {{"overridecollision"},                      Admin,     1, &overrideCollision},
        {{"resetkills"},                             Moderator, 1, &resetKills},
        {{"setauthority", "setauth"},                Moderator, 3, OnPlayer{&setAuthority}},

        // Scripts, objects and actors.
        {{"load"},                                   Admin,     1, &loadModule},
        {{"storeconsole"},                           Admin,     3, OnPlayer{&storeConsole}},
        {{"runconsole"},                             Admin,     2, OnPlayer{&runConsole}},
        {{"placeat"},                                Admin,     3, OnPlayer{&placeAt}},
        {{"spawnat"},                                Admin,     3, OnPlayer{&spawnAt}},
        {{"setai"},                                  Admin,     3, &setAi},

        // Records, speech and animation.
        {{"storerecord"},                            Admin,     3, &storeRecord},
        {{"createrecord"},                           Admin,     2, &createRecord},
        {{"anim", "a"},                              Player,    1, &animate},
        {{"speech", "s"},                            Player,    1, &speak},

        // Menus.
        {{"help"},                                   Player,    1, &help},
        {{"craft"},                                  Player,    1, &craft},
        {{"advancedexample", "advex"},               Moderator, 1, &advancedExample},
    };
    // The span points into the static vector, which is built at the first call and not changed
    // afterwards, so callers may keep it and references to its rows.
    return table;
}

// These rows are not searched by ProcessCommand. They run only through the hooks that
// registerDefaultCommands makes, one for each name, so "players" and "list" are two registrations
// of the same row.
std::span<const Command> defaultCommands() {
    // A row may end with its own text for an issuer of too low a rank; rows without one leave that
    // field at its default.
    constexpr std::string_view moderatorsOnly = "You need to be a moderator to run this command\n";
    constexpr std::string_view adminsOnly = "You need to be an admin to run this command\n";
    // The registered hooks hold references to these rows. The vector must therefore stay static
    // and keep its size: adding a row after registration could move the others and leave the hooks
    // pointing at freed memory.
    static const std::vector<Command> table = {
        {{"players", "list"},                        Player,    1, &players},
        {{"msg", "message"},                         Player,    1, &msg},
        {{"local", "l"},                             Player,    1, &localMessage},
        {{"greentext", "gt"},                        Player,    1, &greentext},
        {{"invite"},                                 Player,    1, &inviteAlly},
        {{"join"},                                   Player,    1, &joinTeam},
        {{"leave"},                                  Player,    1, &leaveTeam},
        {{"ban"},                                    Moderator, 1, &ban},
        {{"unban"},                                  Moderator, 3, &unban},
        {{"banlist"},                                Moderator, 1, &banlist},
        {{"ipaddresses", "ips"},                     Moderator, 2, &ipaddresses},
        {{"cells"},                                  Moderator, 1, &cells},
        {{"regions"},                                Moderator, 1, &regions},
        {{"overridedestination"},                    Moderator, 1, &overrideDestination},
        {{"resetcell"},                              Moderator, 1, &resetCell, moderatorsOnly},
        {{"runstartup"},                             Admin,     1, &runStartup, adminsOnly},
        {{"setmodel"},                               Admin,     1, OnPlayer{&setPlayerModel}, adminsOnly},
    };
    return table;
}
// clang-format on

}  // namespace drelkan
