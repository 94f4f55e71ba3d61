/*
 * Chains nested trials through `outer`, so that an undo step goes to the innermost one alone.
 */
#include "core/registrations.h"

#include <ranges>
#include <utility>

namespace drelkan {

Registrations::Trial::Trial(Registrations& registrations)
    : registrations(registrations), outer(std::exchange(registrations.trial, this)) {}

Registrations::Trial::~Trial() {
    registrations.trial = outer;
    // Newest first, so that each step meets the state its registration left.
    for (const auto& undo : undoSteps | std::views::reverse) undo();
}

void Registrations::record(std::function<void()> undo) {
    if (trial) trial->undoSteps.push_back(std::move(undo));
}

}  // namespace drelkan
