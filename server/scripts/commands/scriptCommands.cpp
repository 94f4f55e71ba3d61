// Making things happen: modules on the server, console commands on clients, new objects and orders to actors.
#include <fmt/format.h>

#include <cmath>

#include "commands/commandHandler.h"
#include "commands/deeds.h"
#include "commands/invalidChoice.h"
#include "core/color.h"
#include "core/config.h"
#include "core/log.h"
#include "core/moduleRegistry.h"
#include "host/vantor.h"
#include "lib/time.h"
#include "logic/dataTableBuilder.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan::deeds {

namespace {

void startLoop(Game& game, ObjectLoop loop) {
    std::map<int, ObjectLoop>& loops = game.logicHandler.objectLoops;
    int index = 1;
    while (loops.contains(index)) ++index;
    const Value arguments[] = {index};
    loop.timerId = game.vantor.CreateTimerEx("OnObjectLoopTimeExpiration", loop.interval, "i", arguments);
    game.vantor.StartTimer(loops.emplace(index, std::move(loop)).first->second.timerId);
}

void createAt(const CommandCall& call, const BasePlayer& target, Creation creation) {
    call.game.logicHandler.CreateObjectAtPlayer(target.pid, dataTableBuilder::BuildObjectData(call.textFrom(3).bytes()),
                                                creation, call.issuer.pid);
}

std::optional<AiAction> readAction(std::string_view word) {
    const std::optional<int> number = parseInteger(word);
    if (!number) return enumerations::fromName<AiAction>(word);
    const auto action = static_cast<AiAction>(*number);
    return enumerations::nameOf(action) ? std::optional(action) : std::nullopt;
}

// These complete the order from the fourth word on and answer how the reply ends, or refuse and answer nothing.

std::optional<std::string> readDestination(const CommandCall& call, AiPackage& order) {
    const auto x = call.number(4), y = call.number(5), z = call.number(6);
    if (!x || !y || !z) {
        call.reply("Invalid travel coordinates! Use /setai <uniqueIndex> travel <x> <y> <z>\n");
        return std::nullopt;
    }
    order.posX = x;
    order.posY = y;
    order.posZ = z;
    return fmt::format(" {} {} {}", formatNumber(*x), formatNumber(*y), formatNumber(*z));
}

std::optional<std::string> readRange(const CommandCall& call, AiPackage& order) {
    order.distance = call.number(4);
    order.duration = call.number(5);
    order.shouldRepeat = call.word(6) == "true";
    if (!order.distance || !order.duration) {
        call.reply("Invalid wander parameters! Use /setai <uniqueIndex> wander <distance> <duration> true/false\n");
        return std::nullopt;
    }
    return fmt::format(" a distance of {} for a duration of {}", formatNumber(*order.distance),
                       formatNumber(*order.duration));
}

std::optional<std::string> readTarget(const CommandCall& call, AiPackage& order) {
    if (!call.has(4)) {
        call.reply("Invalid AI action!\n");
        return std::nullopt;
    }
    if (const BasePlayer* target = call.number(4) ? call.player(4) : nullptr) {
        // An attack acts on its target, as a command on that player would; the other orders only follow or use one.
        if (order.action == AiAction::COMBAT && call.refusesOutOfReach(*target, Target{.word = 4})) return std::nullopt;
        order.targetPid = target->pid;
        return " player " + target->name;
    }
    // Whatever else the word is, it names the object; one that is no uniqueIndex leaves the order without a target.
    order.targetUniqueIndex = UniqueIndex::parse(call.word(4));
    return " object " + call.word(4);
}

std::optional<std::string> readArguments(const CommandCall& call, AiPackage& order) {
    switch (order.action) {
        case AiAction::CANCEL: return "";
        case AiAction::TRAVEL: return readDestination(call, order);
        case AiAction::WANDER: return readRange(call, order);
        default: return readTarget(call, order);
    }
}

}  // namespace

void loadModule(const CommandCall& call) {
    if (!call.has(2)) return call.reply("Use /load <scriptName>\n");
    const std::string& name = call.word(2);
    ModuleRegistry& registry = call.game.modules;
    if (Module* module = registry.find(name)) {
        call.reply(name + " was already loaded, so it is being reloaded.\n");
        try {
            registry.reload(*module);
        } catch (const std::exception& error) {
            call.game.log.error("Reloading {} failed: {}", name, error.what());
            return call.reply(name + " could not be reloaded; the server log tells why.\n");
        }
    } else if (!registry.doesModuleExist(name)) {
        return call.reply(name + " could not be found.\n");
    } else {
        try {
            registry.require(name);
        } catch (const std::exception& error) {
            call.game.log.error("Loading {} failed: {}", name, error.what());
            return call.reply(name + " could not be found.\n");
        }
    }
    call.reply(name + " was successfully loaded.\n");
}

void runStartup(const CommandCall& call) {
    for (const std::string& scriptId : call.game.config.worldStartupScripts) {
        call.reply(fmt::format("Running {}{}{} script.\n", color::Yellow, scriptId, color::White));
        call.game.logicHandler.RunConsoleCommandOnPlayer(call.issuer.pid, "startscript " + scriptId);
    }
    call.reply(
        fmt::format("{}Warning: {}Make sure to run this command again later if you reset the cells on this server.\n",
                    color::Red, color::White));
    call.game.worldInstance.coreVariables.hasRunStartupScripts = true;
}

void storeConsole(const CommandCall& call, BasePlayer& target) {
    call.memory.of[target.pid].storedConsoleCommand = call.textFrom(3).bytes();
    call.reply(fmt::format("That console command is now stored for player {}\n", target.pid));
}

void runConsole(const CommandCall& call, BasePlayer& target) {
    const std::optional<std::string> command = call.memory.of[target.pid].storedConsoleCommand;
    if (!command) {
        return call.reply(fmt::format(
            "There is no console command stored for player {}. Please run /storeconsole on them first.\n", target.pid));
    }
    call.game.logicHandler.RunConsoleCommandOnPlayer(target.pid, *command);

    const double runs = call.number(3).value_or(1);
    if (runs <= 1) return;
    startLoop(call.game, {.interval = time::timerDelay(std::max(call.number(4).value_or(1), 1.0)),
                          .count = saturate<int>(std::ceil(runs - 1)),
                          .targetPid = target.pid,
                          .targetName = target.accountName,
                          .consoleCommand = *command,
                          .issuer = ObjectLoop::Issuer{.pid = call.issuer.pid,
                                                       .accountName = call.issuer.accountName,
                                                       .rank = call.issuer.data.settings.staffRank}});
}

void placeAt(const CommandCall& call, BasePlayer& target) {
    createAt(call, target, Creation::Place);
}

void spawnAt(const CommandCall& call, BasePlayer& target) {
    createAt(call, target, Creation::Spawn);
}

void setAi(const CommandCall& call) {
    const std::optional<AiAction> action = readAction(call.word(3));
    if (!action) return call.reply(invalidChoice<AiAction>(call.word(3), "AI action"));
    const std::optional<UniqueIndex> actor = UniqueIndex::parse(call.word(2));
    BaseCell* cell = actor ? call.game.logicHandler.GetCellContainingActor(*actor) : nullptr;
    if (!cell) return call.reply("Could not find actor " + call.word(2) + " in any loaded cell\n");

    AiPackage order{.action = *action};
    const std::optional<std::string> details = readArguments(call, order);
    if (!details) return;
    call.game.logicHandler.SetAIForActor(*cell, *actor, std::move(order));
    call.reply(fmt::format("{} is now {}{}\n", call.word(2), enumerations::aiPrintableAction(*action), *details));
}

}  // namespace drelkan::deeds
