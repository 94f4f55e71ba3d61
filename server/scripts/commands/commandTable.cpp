// Names, rank and arity are data; a function is only the deed. docs/commands.md lists the same for people.
#include "commands/deeds.h"

namespace drelkan {

using namespace deeds;
using enum Rank;

// clang-format off
std::span<const Command> builtInCommands() {
    static const std::vector<Command> table = {
        // Players and ranks.
        {{"teleport", "tp"},                         Moderator, 1, &teleport},
        {{"teleportto", "tpto"},                     Moderator, 1, &teleportTo},
        {{"getpos"},                                 Moderator, 1, &getPosition},
        {{"kick"},                                   Moderator, 1, &onPlayer<kick>},
        {{"confiscate"},                             Moderator, 1, &onPlayer<confiscate>},
        {{"addadmin"},                               Owner,     1, &onPlayer<addAdmin>},
        {{"removeadmin"},                            Owner,     1, &onPlayer<removeAdmin>},
        {{"addmoderator"},                           Admin,     1, &onPlayer<addModerator>},
        {{"removemoderator"},                        Admin,     1, &onPlayer<removeModerator>},

        // Characters.
        {{"setrace"},                                Admin,     1, &onPlayer<setRace>},
        {{"sethead"},                                Admin,     1, &onPlayer<setHead>},
        {{"sethair"},                                Admin,     1, &onPlayer<setHair>},
        {{"setattr"},                                Moderator, 1, &onPlayer<setAttribute>},
        {{"setskill"},                               Moderator, 1, &onPlayer<setSkill>},
        {{"setscale"},                               Admin,     1, &onPlayer<setScale>},
        {{"setwerewolf"},                            Admin,     1, &onPlayer<setWerewolf>},
        {{"disguise"},                               Admin,     1, &onPlayer<disguise>},
        {{"usecreaturename"},                        Admin,     1, &onPlayer<useCreatureName>},
        {{"setmomentum"},                            Moderator, 1, &onPlayer<setMomentum>},
        {{"setext"},                                 Admin,     1, &setExterior},
        {{"suicide"},                                Player,    1, &suicide},
        {{"fix"},                                    Player,    1, &fix},
        {{"fixme"},                                  Player,    1, &fixMe},

        // An account's own settings.
        {{"setdifficulty", "setdiff"},               Admin,     1, &onPlayer<setDifficulty>},
        {{"setphysicsfps", "setphysicsframerate"},   Admin,     1, &onPlayer<setPhysicsFramerate>},
        {{"setloglevel", "setenforcedloglevel"},     Admin,     1, &onPlayer<setLogLevel>},
        {{"setconsole"},                             Admin,     1, &onPlayer<setConsole>},
        {{"setbedrest"},                             Admin,     1, &onPlayer<setBedRest>},
        {{"setwildernessrest", "setwildrest"},       Admin,     1, &onPlayer<setWildernessRest>},
        {{"setwait"},                                Admin,     1, &onPlayer<setWait>},

        // The world.
        {{"sethour"},                                Moderator, 1, &setHour},
        {{"setday"},                                 Moderator, 1, &setDay},
        {{"setmonth"},                               Moderator, 1, &setMonth},
        {{"settimescale"},                           Moderator, 1, &setTimeScale},
        {{"setcollision"},                           Admin,     1, &setCollision},
        {{"overridecollision"},                      Admin,     1, &overrideCollision},
        {{"resetkills"},                             Moderator, 1, &resetKills},
        {{"setauthority", "setauth"},                Moderator, 3, &onPlayer<setAuthority>},

        // Scripts, objects and actors.
        {{"load"},                                   Admin,     1, &loadModule},
        {{"storeconsole"},                           Admin,     3, &onPlayer<storeConsole>},
        {{"runconsole"},                             Admin,     2, &onPlayer<runConsole>},
        {{"placeat"},                                Admin,     3, &onPlayer<placeAt>},
        {{"spawnat"},                                Admin,     3, &onPlayer<spawnAt>},
        {{"setai"},                                  Admin,     3, &setAi},

        // Records, speech and animation.
        {{"storerecord"},                            Admin,     3, &storeRecord},
        {{"createrecord"},                           Admin,     2, &createRecord},
        {{"anim", "a"},                              Player,    2, &animate},
        {{"speech", "s"},                            Player,    1, &speak},

        // Menus.
        {{"help"},                                   Player,    1, &help},
        {{"craft"},                                  Player,    1, &craft},
        {{"advancedexample", "advex"},               Moderator, 1, &advancedExample},
    };
    return table;
}

std::span<const Command> defaultCommands() {
    constexpr std::string_view moderatorsOnly = "You need to be a moderator to run this command\n";
    constexpr std::string_view adminsOnly = "You need to be an admin to run this command\n";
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
        {{"setmodel"},                               Admin,     1, &onPlayer<setPlayerModel>, adminsOnly},
    };
    return table;
}
// clang-format on

}  // namespace drelkan
