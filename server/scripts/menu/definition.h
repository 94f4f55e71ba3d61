// What a menu is made of, and the builders that write one. A definition is plain data: its variables are read anew at
// every display and press, and what it calls or reads is named as in `MenuNames`.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lib/table.h"
#include "lib/utils.h"
#include "records/rank.h"

namespace drelkan::menu {

struct Part;
// A text, a caption or the arguments of a call.
using Parts = std::vector<Part>;

struct Variable {
    std::string path;
};

struct Concatenation {
    std::string delimiter;
    Parts containedVariables;
};

// A literal always becomes a text, while a variable keeps the type of its value.
struct Part {
    Part(const char* text) : content(std::string(text)) {}
    Part(std::string text) : content(std::move(text)) {}
    Part(Number auto number) : content(Value(number).toString()) {}
    Part(std::same_as<bool> auto flag) : content(Value(flag).toString()) {}
    Part(Variable variable) : content(std::move(variable)) {}
    Part(Concatenation concatenation) : content(std::move(concatenation)) {}

    std::variant<std::string, Variable, Concatenation> content;
};

// One id, or several that count together, in their order.
struct RefIds : Strings {
    RefIds(const char* refId) : Strings{refId} {}
    RefIds(std::initializer_list<std::string> refIds) : Strings(refIds) {}
    RefIds(Strings refIds) : Strings(std::move(refIds)) {}
};

// As a condition, it holds unless it answers nil or false.
struct Call {
    std::string functionName;
    Parts arguments;
};

// Of each id, only the first stack counts.
struct HasItems {
    Strings refIds;
    std::int64_t count;
};
struct HasAttribute {
    std::string name;
    int base;
};
struct HasSkill {
    std::string name;
    int base;
};
struct HasRank {
    Rank rank;
};
using Condition = std::variant<HasItems, HasAttribute, HasSkill, HasRank, Call>;
using Conditions = std::vector<Condition>;

struct GiveItem {
    std::string refId;
    std::int64_t count;
};
struct RemoveItems {
    Strings refIds;
    std::int64_t count;
};
// A top-level member of the player's record.
struct SetData {
    std::string variable;
    Value value;
};
using Effect = std::variant<GiveItem, RemoveItems, SetData, Call>;
using Effects = std::vector<Effect>;

struct Destination {
    // Absent: no menu follows.
    std::optional<std::string> targetMenu;
    // Absent: the fallback, which is taken only when no destination with conditions holds.
    std::optional<Conditions> conditions;
    // Even an empty list saves the player.
    std::optional<Effects> effects;
    // Names the target, at each press.
    std::optional<Variable> customVariable;
};

struct Button {
    Parts caption;
    // Without any, the button only closes the box.
    std::vector<Destination> destinations;
    Conditions displayConditions;
};

struct Menu {
    Parts text;
    std::vector<Button> buttons;
};

namespace variables {
Variable currentPid();
Variable currentChatName();
Variable currentPlayerVariable(const std::string& path);
Variable currentPlayerDataVariable(const std::string& path);
Variable globalVariable(const std::optional<std::string>& objectName, const std::string& path);
// Without a delimiter, a blank.
Concatenation concatenation(const std::optional<std::string>& delimiter, Parts parts);
}  // namespace variables

namespace conditions {
Condition requireItem(RefIds refIds, std::int64_t count);
Condition requireAttribute(std::string name, int value);
Condition requireSkill(std::string name, int value);
Condition requireStaffRank(Rank rank);
Condition requirePlayerFunction(const std::string& functionName, Parts arguments = {});
inline constexpr auto requireAdminRank = &requireStaffRank;
}  // namespace conditions

namespace effects {
Effect giveItem(std::string refId, std::int64_t count);
Effect removeItem(RefIds refIds, std::int64_t count);
Effect setPlayerDataVariable(std::string variable, Value value);
Effect runPlayerFunction(const std::string& functionName, Parts arguments = {});
Effect runGlobalFunction(const std::optional<std::string>& objectName, const std::string& functionName,
                         Parts arguments = {});
inline constexpr auto setDataVariable = &setPlayerDataVariable;
inline Effect runFunction(const std::string& functionName, Parts arguments = {}) {
    return runPlayerFunction(functionName, std::move(arguments));
}
}  // namespace effects

namespace destinations {
Destination setDefault(std::optional<std::string> targetMenu = {}, std::optional<Effects> effects = {});
Destination setConditional(std::optional<std::string> targetMenu, Conditions conditions,
                           std::optional<Effects> effects = {});
Destination setFromCustomVariable(const std::string& fieldName);
}  // namespace destinations

// The buttons that most menus have.
namespace buttons {
Button link(std::string caption, std::string targetMenu, Rank leastRank = Rank::Player);
// To the menu from which this one was reached: one step, not a stack.
Button back(std::string caption = "Back");
Button close(std::string caption = "Exit");
}  // namespace buttons

}  // namespace drelkan::menu
