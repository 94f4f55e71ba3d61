// Runs the server's own slash commands: the built-in ones, and the default ones that it puts into the registry.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "commands/command.h"
#include "host/ids.h"

namespace drelkan {

// What the commands remember of each player until the disconnection.
struct CommandMemory {
    struct Entry {
        std::optional<std::string> storedConsoleCommand;
        // Account names.
        std::set<std::string> allyInvitesSent;
        std::set<std::string> allyInvitesReceived;
    };

    std::map<Pid, Entry> of;
};

class CommandHandler {
public:
    CommandHandler(Game& game, const CommandModules& modules);
    CommandHandler(const CommandHandler&) = delete;

    // A step of its own, since its place in the load order decides who gets a name that is registered twice.
    void registerDefaultCommands();
    // For a name whose account is gone: the invitations to and from it are void, or its next holder would find them.
    void forgetAccount(const std::string& accountName);
    // Runs at most one built-in command. `words` are the words after the slash.
    void ProcessCommand(Pid pid, Strings words);

private:
    Game& game;
    CommandModules modules;
    CommandMemory memory;
};

}  // namespace drelkan
