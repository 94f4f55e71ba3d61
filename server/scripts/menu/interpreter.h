// What the pieces of a definition mean for one player at this moment. A call or an assignment that turns out not to
// fit is logged under the menu's name and skipped; as a condition it does not hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu/definition.h"

namespace drelkan {

class BasePlayer;
class Log;
class LogicHandler;
struct MenuNames;

namespace menu {

class Interpreter {
public:
    Interpreter(const MenuNames& names, const Log& log, LogicHandler& logicHandler, BasePlayer& player,
                std::string_view menuName)
        : names(names), log(log), logicHandler(logicHandler), player(player), menuName(menuName) {}

    // One value for each part. A variable that leads nowhere gives the text "nil".
    std::vector<Value> ProcessVariables(const Parts& parts) const;
    std::string expand(const Parts& parts, std::string_view delimiter = "") const;

    bool CheckCondition(const Condition& condition) const;
    // Asks every condition, even after one has failed.
    bool CheckConditionTable(const Conditions& conditions) const;
    std::vector<const Button*> GetDisplayedButtons(const Menu& definition) const;
    // The first whose conditions hold, or else the last without conditions, or else an empty one.
    Destination GetButtonDestination(const Button& button) const;

    // Then saves the player and, after an item effect, sends the inventory and the equipment.
    void ProcessEffects(const Effects& effects) const;

private:
    Value valueOf(const std::string& literal) const;
    Value valueOf(const Variable& variable) const;
    Value valueOf(const Concatenation& concatenation) const;

    bool holds(const HasItems& wanted) const;
    bool holds(const HasAttribute& wanted) const;
    bool holds(const HasSkill& wanted) const;
    bool holds(const HasRank& wanted) const;
    bool holds(const Call& call) const;

    void apply(const GiveItem& gift) const;
    void apply(const RemoveItems& removal) const;
    void apply(const SetData& assignment) const;
    Value apply(const Call& call) const;

    const MenuNames& names;
    const Log& log;
    LogicHandler& logicHandler;
    BasePlayer& player;
    std::string_view menuName;
};

}  // namespace menu
}  // namespace drelkan
