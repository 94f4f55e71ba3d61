#include "records/spells.h"

namespace drelkan {

void addSpellInstance(SpellsActive& spells, const std::string& spellId, SpellInstance instance, Timestamp now) {
    instance.startTime = now;
    std::vector<SpellInstance>& instances = spells[spellId];
    if (instance.stackingState || instances.empty()) {
        instances.push_back(std::move(instance));
    } else {
        instances.front() = std::move(instance);
    }
}

}  // namespace drelkan
