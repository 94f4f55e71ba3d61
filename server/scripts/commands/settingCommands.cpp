// The settings in which one account may differ from the server; "default" ends the difference.
#include <fmt/format.h>

#include "commands/deeds.h"
#include "player/base.h"

namespace drelkan::deeds {

namespace {

template <typename T>
struct AccountSetting {
    void (BasePlayer::*set)(std::optional<T>);
    std::string_view label;
    std::string_view command;
};

void setValue(const CommandCall& call, BasePlayer& target, const AccountSetting<double>& setting) {
    const std::optional<double> value = call.number(3);
    if (!value && call.word(3) != "default") return call.replyUsage(fmt::format("{} <pid> <value>", setting.command));
    (target.*setting.set)(value);
    target.LoadSettings();
    call.announce(fmt::format("{} for {} is now {}\n", setting.label, target.name, call.word(3)));
}

void setSwitch(const CommandCall& call, BasePlayer& target, const AccountSetting<bool>& setting) {
    const std::optional<bool> state = call.onOrOff(3);
    if (!state && call.word(3) != "default") {
        return call.replyUsage(fmt::format("{} <pid> on/off/default", setting.command));
    }
    (target.*setting.set)(state);
    target.LoadSettings();
    const std::string_view news = !state ? "reset to default" : *state ? "enabled" : "disabled";
    call.replyAndTell(target, fmt::format("{} for {} {}.\n", setting.label, target.name, news),
                      fmt::format("{} {}.\n", setting.label, news));
}

}  // namespace

void setDifficulty(const CommandCall& call, BasePlayer& target) {
    setValue(call, target, {&BasePlayer::SetDifficulty, "Difficulty", "/setdifficulty"});
}

void setPhysicsFramerate(const CommandCall& call, BasePlayer& target) {
    setValue(call, target, {&BasePlayer::SetPhysicsFramerate, "Physics framerate", "/setphysicsfps"});
}

void setLogLevel(const CommandCall& call, BasePlayer& target) {
    setValue(call, target, {&BasePlayer::SetEnforcedLogLevel, "Enforced log level", "/setloglevel"});
}

void setConsole(const CommandCall& call, BasePlayer& target) {
    setSwitch(call, target, {&BasePlayer::SetConsoleAllowed, "Console", "/setconsole"});
}

void setBedRest(const CommandCall& call, BasePlayer& target) {
    setSwitch(call, target, {&BasePlayer::SetBedRestAllowed, "Bed resting", "/setbedrest"});
}

void setWildernessRest(const CommandCall& call, BasePlayer& target) {
    setSwitch(call, target, {&BasePlayer::SetWildernessRestAllowed, "Wilderness resting", "/setwildrest"});
}

void setWait(const CommandCall& call, BasePlayer& target) {
    setSwitch(call, target, {&BasePlayer::SetWaitAllowed, "Waiting", "/setwait"});
}

}  // namespace drelkan::deeds
