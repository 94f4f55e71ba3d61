/*
 * Turns short calls into the plain structs that make up a menu: variables become paths, conditions
 * and effects become members of their variants, and these go into destinations, which go into
 * buttons. Nothing is looked up or run here, and no name or path is checked. Calls and variables
 * share one dotted naming scheme, in which the player builders are the global ones with `player`
 * in front. The functions keep no state, so they can be called in any order.
 */
#include "menu/definition.h"

namespace drelkan::menu {
namespace {

// "logicHandler" and "IncrementDay" would give "logicHandler.IncrementDay", and an absent object
// gives the bare name. An empty object name is not an absent one: it would leave a leading dot.
std::string qualified(const std::optional<std::string>& objectName, const std::string& name) {
    return objectName ? *objectName + "." + name : name;
}

}  // namespace

Variable variables::currentPid() {
    return currentPlayerVariable("pid");
}

Variable variables::currentChatName() {
    return currentPlayerVariable("chatName");
}

Variable variables::currentPlayerVariable(const std::string& path) {
    return globalVariable("player", path);
}

// "login.name" becomes "player.data.login.name", so the caller leaves out both prefixes.
Variable variables::currentPlayerDataVariable(const std::string& path) {
    return currentPlayerVariable("data." + path);
}

Variable variables::globalVariable(const std::optional<std::string>& objectName, const std::string& path) {
    return {qualified(objectName, path)};
}

Concatenation variables::concatenation(const std::optional<std::string>& delimiter, Parts parts) {
    return {delimiter.value_or(" "), std::move(parts)};
}

Condition conditions::requireItem(RefIds refIds, std::int64_t count) {
    return HasItems{std::move(refIds), count};
}

Condition conditions::requireAttribute(std::string name, int value) {
    return HasAttribute{std::move(name), value};
}

Condition conditions::requireSkill(std::string name, int value) {
    return HasSkill{std::move(name), value};
}

Condition conditions::requireStaffRank(Rank rank) {
    return HasRank{rank};
}

// Builds the same `Call` as `runPlayerFunction`; used as a condition, its answer decides.
Condition conditions::requirePlayerFunction(const std::string& functionName, Parts arguments) {
    return Call{qualified("player", functionName), std::move(arguments)};
}

Effect effects::giveItem(std::string refId, std::int64_t count) {
    return GiveItem{std::move(refId), count};
}

Effect effects::removeItem(RefIds refIds, std::int64_t count) {
    return RemoveItems{std::move(refIds), count};
}

Effect effects::setPlayerDataVariable(std::string variable, Value value) {
    return SetData{std::move(variable), std::move(value)};
}

Effect effects::runPlayerFunction(const std::string& functionName, Parts arguments) {
    return runGlobalFunction("player", functionName, std::move(arguments));
}

Effect effects::runGlobalFunction(const std::optional<std::string>& objectName, const std::string& functionName,
                                  Parts arguments) {
    return Call{qualified(objectName, functionName), std::move(arguments)};
}

Destination destinations::setDefault(std::optional<std::string> targetMenu, std::optional<Effects> effects) {
    // The conditions stay absent, which is what marks the destination as the fallback.
    return {.targetMenu = std::move(targetMenu), .effects = std::move(effects)};
}

Destination destinations::setConditional(std::optional<std::string> targetMenu, Conditions conditions,
                                         std::optional<Effects> effects) {
    // The conditions are present even when the list is empty, so this is never the fallback that
    // `setDefault` makes.
    return {std::move(targetMenu), std::move(conditions), std::move(effects)};
}

Destination destinations::setFromCustomVariable(const std::string& fieldName) {
    // Target and conditions both stay absent: a fallback whose menu name is read from the player
    // at each press.
    return {.customVariable = variables::currentPlayerVariable(fieldName)};
}

Button buttons::link(std::string caption, std::string targetMenu, Rank leastRank) {
    // The effects are absent, not an empty list, so following a link does not save the player.
    Button button{{std::move(caption)}, {destinations::setDefault(std::move(targetMenu))}};
    if (leastRank != Rank::Player) button.displayConditions = {conditions::requireStaffRank(leastRank)};
    return button;
}

Button buttons::back(std::string caption) {
    return {{std::move(caption)}, {destinations::setFromCustomVariable("previousCustomMenu")}};
}

Button buttons::close(std::string caption) {
    return {{std::move(caption)}};
}

}  // namespace drelkan::menu
