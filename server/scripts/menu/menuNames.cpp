/*
 * Fills the two tables through which menus reach the server: functions that a call can run, and
 * readers for dotted variable paths. Functions take their arguments by position and throw
 * std::invalid_argument for a missing or unfit one, which the interpreter logs. MenuNames::read
 * looks for the longest registered name in a path and follows the remaining steps inside the value
 * it gives. setRecordMember goes the other way and writes one member of a player's record.
 */
#include "menu/menuNames.h"

#include <fmt/core.h>

#include <stdexcept>

#include "commands/command.h"
#include "core/entryPoints.h"
#include "lib/codec.h"
#include "logic/dataTableBuilder.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {
namespace {

using Arguments = MenuNames::Arguments;

std::string textAt(Arguments arguments, std::size_t index) {
    // The index counts from 0 and the message from 1: index 1 in a list of one gives "argument 2
    // is missing".
    if (index >= arguments.size()) throw std::invalid_argument(fmt::format("argument {} is missing", index + 1));
    return arguments[index].toString();
}

// The player that an action acts on, who must be in the reach of the one who chose it, as for a command.
Pid pidAt(Game& game, const BasePlayer& chooser, Arguments arguments, std::size_t index) {
    const std::string text = textAt(arguments, index);
    const BasePlayer* player = game.logicHandler.CheckPlayerValidity(std::nullopt, text);
    if (!player) throw std::invalid_argument(fmt::format("'{}' is not the pid of a player", text));
    // Comes after the check for a player, since it needs one to compare with the chooser.
    if (isOutOfReach(chooser, *player, Reach::UpToIssuer)) {
        throw std::invalid_argument(fmt::format("the player {} is out of the chooser's reach", text));
    }
    return player->pid;
}

void addPlayerFunctions(NameTable<MenuNames::Function>& functions) {
    functions.add("player.Save", [](BasePlayer& player, Arguments) { return player.Save(); });
    functions.add("player.Message", [](BasePlayer& player, Arguments arguments) {
        player.Message(textAt(arguments, 0));
        // An unset value, so this call does not hold when it is used as a condition.
        return Value();
    });
}

void addGlobalFunctions(NameTable<MenuNames::Function>& functions, Game& game) {
    // The function keeps a reference to the game, so it must not outlive it; the same goes for the
    // others here.
    functions.add("WorldInstance.IncrementDay", [&game](BasePlayer&, Arguments) {
        game.worldInstance.IncrementDay();
        return Value();
    });
    functions.add("WorldInstance.LoadTime", [&game](BasePlayer& chooser, Arguments arguments) {
        // The second argument may be left out. Any text other than exactly "true" counts as false.
        game.worldInstance.LoadTime(pidAt(game, chooser, arguments, 0),
                                    arguments.size() > 1 && textAt(arguments, 1) == "true");
        return Value();
    });
    // A literal is always a text, so the object is given by its refId.
    functions.add("logicHandler.CreateObjectAtPlayer", [&game](BasePlayer& chooser, Arguments arguments) {
        // The third argument is required, but any text other than "spawn" places the object.
        const Creation creation = textAt(arguments, 2) == "spawn" ? Creation::Spawn : Creation::Place;
        const Item object = dataTableBuilder::BuildObjectData(textAt(arguments, 1));
        return game.logicHandler.CreateObjectAtPlayer(pidAt(game, chooser, arguments, 0), object, creation, chooser.pid)
            .has_value();
    });
    // A line in the name of another player acts on that player as much as any command would.
    functions.add("OnPlayerSendMessage", [&game](BasePlayer& chooser, Arguments arguments) {
        // Called for its exceptions alone: the pid is dropped, and the line below is not reached
        // if the player is missing or out of reach.
        pidAt(game, chooser, arguments, 0);
        return game.entryPoints.call("OnPlayerSendMessage", arguments);
    });
}

// Calls the visitor once for each public member that is described to Boost.Describe, inherited
// ones included. The visitor gets a descriptor with the member's name and pointer, so a newly
// described member is covered without a change here.
template <typename Record, typename Visitor>
void forEachMember(Visitor visit) {
    using namespace boost::describe;
    boost::mp11::mp_for_each<describe_members<Record, mod_public | mod_inherited>>(visit);
}

// A name for each member, so that a path converts only the section that it leads into.
template <typename Record>
void addRecord(NameTable<MenuNames::Reader>& values, const std::string& name,
               std::function<const Record&(BasePlayer&)> recordOf) {
    // The bare name gives the members that have no type of their own. A path to one of them finds
    // no longer name and ends up at this reader.
    values.add(name, [recordOf](BasePlayer& player) { return recordOf(player).unknown; });
    forEachMember<Record>([&](auto member) {
        values.add(name + "." + member.name, [recordOf](BasePlayer& player) {
            return codec::toValue(recordOf(player).*decltype(member)::pointer);
        });
    });
}

void addValues(NameTable<MenuNames::Reader>& values, Game& game) {
    values.add("player.pid", [](BasePlayer& player) { return static_cast<int>(player.pid); });
    values.add("player.name", [](BasePlayer& player) { return player.name; });
    values.add("player.accountName", [](BasePlayer& player) { return player.accountName; });
    values.add("player.chatName", [](BasePlayer& player) { return player.chatName(); });
    // Has to come before the entry for player.data.login: a later add replaces an earlier one of
    // the same name, so in the other order the whole section would take the place of the narrower
    // reader.
    addRecord<PlayerRecord>(values, "player.data", &BasePlayer::data);
    // The rest of this section guards the password.
    values.add("player.data.login", [](BasePlayer& player) { return Table{{"name", player.data.login.name}}; });
    // The world is the same for everybody, so the player is ignored.
    addRecord<WorldRecord>(values, "WorldInstance.data",
                           [&game](BasePlayer&) -> const WorldRecord& { return game.worldInstance.data; });
}

Strings stepsOf(std::string_view path) {
    Strings steps = split(path, ".");
    // Strips leading spaces only. A step of nothing but spaces becomes empty and is dropped with
    // the other empty ones, so "player. data..name" gives player, data and name.
    for (std::string& step : steps) step.erase(0, step.find_first_not_of(' '));
    std::erase(steps, "");
    return steps;
}

}  // namespace

MenuNames::MenuNames(Game& game, Registrations& registrations) : functions(registrations), values(registrations) {
    addPlayerFunctions(functions);
    addGlobalFunctions(functions, game);
    addValues(values, game);
}

Value MenuNames::read(BasePlayer& player, std::string_view path) const {
    const Strings steps = stepsOf(path);
    // Tries the longest name first, so that a specific reader wins over a general one. For
    // "player.data.login.name" the full path has no reader, "player.data.login" has one, and the
    // step "name" is then looked up in its value.
    for (std::size_t named = steps.size(); named > 0; --named) {
        const auto reader = values.find(join(std::span(steps).first(named), "."));
        if (!reader) continue;

        const Value start = (*reader)(player);
        // Points into `start`, which has to live until the return copies the value found.
        const Value* value = &start;
        for (const std::string& step : std::span(steps).subspan(named)) value = &(*value)[step];
        return *value;
    }
    return {};
}

// The name is compared as a whole and not split at dots, unlike a path given to read.
void setRecordMember(PlayerRecord& record, const std::string& name, const Value& value) {
    bool isTyped = false;
    forEachMember<PlayerRecord>([&](auto member) {
        // Leaves just this round of the visit; the remaining members are still compared.
        if (name != member.name) return;
        isTyped = true;
        auto& section = record.*member.pointer;
        try {
            // Decoding comes before the assignment, so a value that does not fit leaves the
            // section as it was.
            section = codec::decode<std::remove_reference_t<decltype(section)>>(value);
        } catch (const JsonError& error) {
            // Turned into the kind of exception that the interpreter catches, with the member's
            // name added to the message.
            throw std::invalid_argument(error.within(name).what());
        }
    });
    // A name without a typed member is kept here, where the reader for "player.data" finds it
    // again.
    if (!isTyped) record.unknown.set(name, value);
}

}  // namespace drelkan
