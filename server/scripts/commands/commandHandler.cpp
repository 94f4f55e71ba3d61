/*
 * Answers slash commands from two tables. The built-in rows are searched at each ProcessCommand
 * call, while the default rows are registered once as hooks that look the issuer up again whenever
 * they run. Both paths hand the row a CommandCall with the same memory, which is keyed by pid and
 * loses a player's entry at the disconnection.
 */
#include "commands/commandHandler.h"

#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/players.h"

namespace drelkan {

CommandHandler::CommandHandler(Game& game, const CommandModules& modules) : game(game), modules(modules) {
    game.customEventHooks.OnPlayerDisconnect.registerHandler([this](EventStatus&, Pid pid) { memory.of.erase(pid); });
}

void CommandHandler::forgetAccount(const std::string& accountName) {
    const auto isName = [&](const std::string& invited) { return ciEqual(invited, accountName); };
    for (auto& [pid, entry] : memory.of) {
        std::erase_if(entry.allyInvitesSent, isName);
        std::erase_if(entry.allyInvitesReceived, isName);
    }
}

void CommandHandler::registerDefaultCommands() {
    for (const Command& command : defaultCommands()) {
        // Holding `command` by reference works because the rows lie in a static table that
        // outlives this loop.
        const auto run = [this, &command](Pid pid, const Strings& words) {
            if (BasePlayer* issuer = game.players.findLoggedIn(pid))
                command.attempt({game, modules, memory, *issuer, words});
        };
        for (const std::string_view name : command.names) game.customCommandHooks.registerCommand(name, run);
    }
}

void CommandHandler::ProcessCommand(Pid pid, Strings words) {
    BasePlayer* issuer = game.players.findLoggedIn(pid);
    if (!issuer) return;
    // Only the command's name loses its case; the arguments reach the deed as typed.
    if (!words.empty()) words.front() = toLower(words.front());

    const CommandCall call{game, modules, memory, *issuer, words};
    for (const Command& command : builtInCommands()) {
        if (tableHelper::containsValue(command.names, call.word(1))) return command.attempt(call);
    }
    call.replyUnknown();
}

}  // namespace drelkan
