/*
 * Walks through a menu definition and collects a sentence for each thing in it that could not
 * work. The inspector goes through the buttons and their destinations, and std::visit picks the
 * check by the kind of each condition or effect. A fault does not end the walk, so one pass
 * reports them all, in the order of the definition.
 */
#include "menu/faults.h"

#include <fmt/core.h>

#include "host/vantor.h"
#include "menu/menuNames.h"

namespace drelkan::menu {
namespace {

struct Inspector {
    const MenuNames& names;
    Vantor& vantor;
    Strings faults;

    void inspect(const Button& button) {
        if (button.caption.empty()) faults.emplace_back("a button has no caption");
        inspectEach(button.displayConditions);
        for (const Destination& destination : button.destinations) {
            if (destination.conditions) inspectEach(*destination.conditions);
            if (destination.effects) inspectEach(*destination.effects);
        }
    }

    // Takes conditions as well as effects, since both are lists of variants and this object has a
    // call operator for either.
    void inspectEach(const auto& alternatives) {
        for (const auto& each : alternatives) std::visit(*this, each);
    }

    // The record is keyed by the host's own spelling.
    void operator()(const HasAttribute& wanted) {
        const int id = vantor.GetAttributeId(wanted.name);
        // The id is turned back into a name, so a spelling that the lookup accepts but the host
        // writes differently is a fault too.
        if (id < 0 || vantor.GetAttributeName(id) != wanted.name) reportUnknown("attribute", wanted.name);
    }

    void operator()(const HasSkill& wanted) {
        const int id = vantor.GetSkillId(wanted.name);
        if (id < 0 || vantor.GetSkillName(id) != wanted.name) reportUnknown("skill", wanted.name);
    }

    void operator()(const Call& call) {
        // Checks just the name; unfit arguments come to light when the call is made.
        if (!names.functions.find(call.functionName)) reportUnknown("function", call.functionName);
    }

    void operator()(const GiveItem& gift) {
        if (gift.refId.empty() || gift.count < 1)
            faults.push_back(fmt::format("it gives {} of '{}'", gift.count, gift.refId));
    }

    // The other kinds make sense with any values.
    void operator()(const auto&) {}

    void reportUnknown(std::string_view kind, std::string_view name) {
        faults.push_back(fmt::format("there is no {} '{}'", kind, name));
    }
};

}  // namespace

Strings findFaults(const Menu& definition, const MenuNames& names, Vantor& vantor) {
    Inspector inspector{names, vantor};
    for (const Button& button : definition.buttons) inspector.inspect(button);
    return inspector.faults;
}

}  // namespace drelkan::menu
