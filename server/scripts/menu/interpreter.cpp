/*
 * Works out a menu's texts, conditions, destinations and effects against the live data of one
 * player. Parts, conditions and effects are variants, and std::visit picks the overload of
 * valueOf, holds or apply, so a new kind needs an overload of its own. A call runs through the
 * same apply whether it stands as a condition or as an effect. Item effects change the player's
 * data in memory, and ProcessEffects saves and sends the result once at the end.
 */
#include "menu/interpreter.h"

#include <algorithm>
#include <stdexcept>

#include "core/log.h"
#include "logic/logicHandler.h"
#include "menu/menuNames.h"
#include "player/base.h"
#include "records/inventoryHelper.h"

namespace drelkan::menu {
namespace {

// A Call does not count, whatever its function does to the inventory.
bool changesItems(const Effect& effect) {
    return std::holds_alternative<GiveItem>(effect) || std::holds_alternative<RemoveItems>(effect);
}

// Frees at most one slot, the first that holds this refId.
void unequip(Equipment& equipment, std::string_view refId) {
    const auto worn = std::ranges::find_if(equipment, [&](const auto& slot) { return slot.second.refId == refId; });
    if (worn != equipment.end()) equipment.erase(worn);
}

}  // namespace

std::vector<Value> Interpreter::ProcessVariables(const Parts& parts) const {
    std::vector<Value> values;
    for (const Part& part : parts)
        values.push_back(std::visit([this](const auto& kind) { return valueOf(kind); }, part.content));
    return values;
}

std::string Interpreter::expand(const Parts& parts, std::string_view delimiter) const {
    Strings texts;
    for (const Value& value : ProcessVariables(parts)) texts.push_back(value.toString());
    return join(texts, delimiter);
}

Value Interpreter::valueOf(const std::string& literal) const {
    return literal;
}

Value Interpreter::valueOf(const Variable& variable) const {
    const Value value = names.read(player, variable.path);
    return value.isNil() ? Value("nil") : value;
}

Value Interpreter::valueOf(const Concatenation& concatenation) const {
    // Goes back through expand, so a concatenation may contain further ones.
    return expand(concatenation.containedVariables, concatenation.delimiter);
}

bool Interpreter::CheckCondition(const Condition& condition) const {
    return std::visit([this](const auto& kind) { return holds(kind); }, condition);
}

bool Interpreter::CheckConditionTable(const Conditions& conditions) const {
    bool allHold = true;
    // `&=` evaluates its right side in every round, where `&&` would skip it after a failure. An
    // empty list holds.
    for (const Condition& condition : conditions) allHold &= CheckCondition(condition);
    return allHold;
}

bool Interpreter::holds(const HasItems& wanted) const {
    // The refIds count together. For 5 wanted, with 3 of the first and 2 of the second, 2 remain
    // after the first and the second covers them. If no stack is found the answer is false, even
    // for a count of 0.
    std::int64_t remaining = wanted.count;
    for (const std::string& refId : wanted.refIds) {
        const Item* stack = inventoryHelper::findItem(player.data.inventory, {.refId = refId});
        if (!stack) continue;
        if (stack->count >= remaining) return true;
        // A negative count is taken as 0, or it would raise what remains.
        remaining -= std::max<std::int64_t>(stack->count, 0);
    }
    return false;
}

bool Interpreter::holds(const HasAttribute& wanted) const {
    return player.GetAttributeBase(wanted.name) >= wanted.base;
}

bool Interpreter::holds(const HasSkill& wanted) const {
    const auto skill = player.data.skills.find(wanted.name);
    return skill != player.data.skills.end() && skill->second.base >= wanted.base;
}

bool Interpreter::holds(const HasRank& wanted) const {
    return player.data.settings.staffRank >= wanted.rank;
}

bool Interpreter::holds(const Call& call) const {
    // This really runs the function, with its side effects, each time the condition is checked.
    return apply(call).isSet();
}

std::vector<const Button*> Interpreter::GetDisplayedButtons(const Menu& definition) const {
    // The pointers lead into the definition's own buttons, so the caller has to keep that
    // definition alive while using them.
    std::vector<const Button*> shown;
    for (const Button& button : definition.buttons) {
        if (CheckConditionTable(button.displayConditions)) shown.push_back(&button);
    }
    return shown;
}

Destination Interpreter::GetButtonDestination(const Button& button) const {
    Destination fallback;
    // A copy, since the target may be replaced below. A destination without conditions does not
    // end the search: if the first has none and the second has conditions that hold, the second is
    // returned.
    for (Destination destination : button.destinations) {
        if (destination.customVariable) {
            const Value target = names.read(player, destination.customVariable->path);
            // A variable that holds no text leaves the written target in place.
            if (target.text()) destination.targetMenu = *target.text();
        }
        if (!destination.conditions) {
            fallback = std::move(destination);
        } else if (CheckConditionTable(*destination.conditions)) {
            return destination;
        }
    }
    return fallback;
}

void Interpreter::ProcessEffects(const Effects& effects) const {
    for (const Effect& effect : effects) {
        std::visit([this](const auto& kind) { apply(kind); }, effect);
        // What was called may have kicked the player.
        if (!player.IsLoggedIn()) return;
    }
    player.QuicksaveToDrive();
    // One sending covers all item effects of the button, however many there are.
    if (std::ranges::none_of(effects, changesItems)) return;
    player.LoadInventory();
    player.LoadEquipment();
}

void Interpreter::apply(const GiveItem& gift) const {
    // The client must know a generated item before it gets one, and the record must outlive every holder's last one.
    logicHandler.handOverGeneratedRecord(player, gift.refId);
    inventoryHelper::addItem(player.data.inventory,
                             {.refId = gift.refId, .count = gift.count, .charge = -1, .enchantmentCharge = -1});
}

void Interpreter::apply(const RemoveItems& removal) const {
    Inventory& inventory = player.data.inventory;
    // To remove 5 when there are 3 of the first refId and 4 of the second: the first stack gives 3
    // and is erased, the second gives 2 and keeps 2.
    std::int64_t remaining = removal.count;
    for (const std::string& refId : removal.refIds) {
        bool touched = false;
        while (remaining > 0) {
            const auto index = inventoryHelper::getItemIndex(inventory, {.refId = refId});
            if (!index) break;
            unequip(player.data.equipment, refId);
            touched = true;
            const auto stack = inventory.begin() + static_cast<std::ptrdiff_t>(*index);
            // The loop condition keeps `remaining` above 0, as std::clamp needs a lower bound that
            // is not above the upper one. A stack with a count below 1 gives nothing and is erased
            // below, so the loop still advances.
            const std::int64_t taken = std::clamp<std::int64_t>(stack->count, 0, remaining);
            remaining -= taken;
            stack->count -= taken;
            if (stack->count < 1) inventory.erase(stack);
        }
        // Comes after the stacks have been reduced or erased, and once for each refId however many
        // stacks it had.
        if (touched) logicHandler.releaseGeneratedRecord(player, refId);
    }
}

void Interpreter::apply(const SetData& assignment) const {
    try {
        setRecordMember(player.data, assignment.variable, assignment.value);
    } catch (const std::invalid_argument& error) {
        log.error("The menu '{}' could not set {}: {}", menuName, assignment.variable, error.what());
    }
}

Value Interpreter::apply(const Call& call) const {
    try {
        const auto function = names.functions.find(call.functionName);
        // The name was known when the menu was defined, but it is looked up again because a
        // function can go away later. The exception leads to the same log line as an unfit
        // argument.
        if (!function) throw std::invalid_argument("it has been taken back");
        return (*function)(player, ProcessVariables(call.arguments));
    } catch (const std::invalid_argument& error) {
        log.error("The menu '{}' could not call {}: {}", menuName, call.functionName, error.what());
        return {};
    }
}

}  // namespace drelkan::menu
