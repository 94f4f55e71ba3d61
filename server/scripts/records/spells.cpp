/*
 * Adds spell instances to the list of their spell and counts them over all lists.
 */
#include "records/spells.h"

namespace drelkan {

void addSpellInstance(SpellsActive& spells, const std::string& spellId, SpellInstance instance, Timestamp now) {
    instance.startTime = now;
    std::vector<SpellInstance>& instances = spells[spellId];
    if (instance.stackingState || instances.empty()) {
        instances.push_back(std::move(instance));
    } else {
        // Only the first is replaced, so a list of three still has three.
        instances.front() = std::move(instance);
    }
}

std::size_t instanceCount(const SpellsActive& spells) {
    std::size_t count = 0;
    for (const auto& [spellId, instances] : spells) count += instances.size();
    return count;
}

}  // namespace drelkan
