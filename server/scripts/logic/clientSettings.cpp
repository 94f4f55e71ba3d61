/*
 * Passes the configured settings to the host for one player, in two steps: setter calls lay the
 * values down, and a single `SendSettings` sends them. The game and VR settings are rebuilt from
 * the config on each call, while the server-wide values are only laid down and wait for that send.
 * The order of the calls therefore matters, and `sendServerSettings` keeps it for its callers.
 */
#include "logic/clientSettings.h"

#include "core/config.h"
#include "core/core.h"
#include "host/vantor.h"
#include "lib/utils.h"

namespace drelkan {

void sendGameSettings(Core& core, Pid pid) {
    Vantor& vantor = core.vantor;
    // The clear has to come before the loop, as it would otherwise wipe the values just set. It
    // also means that a name which has lost its value in the config since the last call is not
    // carried over from then.
    vantor.ClearGameSettingValues(pid);
    for (const auto& [name, value] : core.config.gameSettings) {
        // An entry may name a setting and hold no value. It is skipped, so nothing is set for that
        // name, which differs from setting it to zero.
        if (value) vantor.SetGameSettingValue(pid, name, *value);
    }
    vantor.ClearVRSettingValues(pid);
    for (const auto& [name, value] : core.config.vrSettings) {
        if (value) vantor.SetVRSettingValue(pid, name, *value);
    }
    // Comes after both loops, so that one send covers the game settings, the VR settings and
    // whatever `setServerSettings` laid down before.
    vantor.SendSettings(pid);
}

void setServerSettings(Core& core, Pid pid) {
    Vantor& vantor = core.vantor;
    const Config& config = core.config;
    // The config value is rounded to a whole number for the host, as is the log level below; a
    // fraction in the config does not reach the client.
    vantor.SetDifficulty(pid, roundToInt(config.difficulty));
    vantor.SetConsoleAllowed(pid, config.allowConsole);
    vantor.SetBedRestAllowed(pid, config.allowBedRest);
    vantor.SetWildernessRestAllowed(pid, config.allowWildernessRest);
    vantor.SetWaitAllowed(pid, config.allowWait);
    vantor.SetPhysicsFramerate(pid, config.physicsFramerate);
    vantor.SetEnforcedLogLevel(pid, roundToInt(config.enforcedLogLevel));
}

void sendServerSettings(Core& core, Pid pid) {
    // Must run first: it sends nothing itself and relies on the `SendSettings` that ends
    // `sendGameSettings`. In the reverse order the server-wide values would stay behind until some
    // later send.
    setServerSettings(core, pid);
    sendGameSettings(core, pid);
}

}  // namespace drelkan
