// The slash commands that modules register. The registry is the first validator of chat lines, so a registered command
// runs before any built-in one. Names are compared exactly, letter case included.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/event.h"
#include "core/roster.h"
#include "lib/utils.h"

namespace drelkan {

struct CustomEventHooks;

class CustomCommandHooks {
public:
    // `words` are the words after the slash; the first is the command's name.
    using Callback = std::function<void(Pid pid, const Strings& words)>;

    CustomCommandHooks(CustomEventHooks& customEventHooks, const Roster& roster);
    CustomCommandHooks(const CustomCommandHooks&) = delete;

    // Replaces an earlier callback of that name and keeps its requirements.
    void registerCommand(std::string_view cmd, Callback callback);
    void removeCommand(std::string_view cmd);
    // Empty when there is no such command.
    Callback getCallback(std::string_view cmd) const;
    Strings names() const;

    // A requirement is stored only for a registered command. Where there is a list of account names, it alone decides.
    // The line of a sender who fails the requirement goes on as if the command were not registered.
    void setRankRequirement(std::string_view cmd, Rank rank);
    void removeRankRequirement(std::string_view cmd);
    void setNameRequirement(std::string_view cmd, Strings names);
    void addNameRequirement(std::string_view cmd, std::string name);
    void removeNameRequirement(std::string_view cmd);

private:
    struct Command {
        Callback callback;
        std::optional<Rank> rankRequirement;
        std::optional<Strings> nameRequirement;
    };

    Verdict validator(Pid pid, std::string_view message) const;
    bool mayRun(Pid pid, const Command& command) const;
    // The command, if it is registered, for a change that the module registry can take back.
    Command* edit(std::string_view cmd);

    Registrations& registrations;
    const Roster& roster;
    std::map<std::string, Command, std::less<>> commands;
};

}  // namespace drelkan
