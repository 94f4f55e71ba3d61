/*
 * Keeps a list of objects in two structures that must change together: slots holds the order, with
 * gaps where objects were removed, and positions maps each listed object to its slot. Reading from
 * JSON goes through the same insertion as any other addition, so a repeated object keeps its first
 * place.
 */
#include "records/cellRecord.h"

#include "lib/codec.h"

namespace drelkan {

void PacketList::push_back(UniqueIndex uniqueIndex) {
    if (positions.try_emplace(uniqueIndex, slots.size()).second) slots.emplace_back(uniqueIndex);
}

void PacketList::erase(UniqueIndex uniqueIndex) {
    const auto position = positions.find(uniqueIndex);
    if (position == positions.end()) return;
    // Emptied, not removed, since closing the gap now would shift the slots that positions refers
    // to.
    slots[position->second].reset();
    positions.erase(position);
    // With 100 objects left, the gaps are closed once there are 216 slots. Waiting this long
    // spreads the cost of the full pass over many removals.
    if (slots.size() < 2 * positions.size() + 16) return;

    std::erase(slots, std::nullopt);
    for (std::size_t i = 0; i < slots.size(); ++i) positions[*slots[i]] = i;
}

void PacketList::clear() {
    slots.clear();
    positions.clear();
}

void writeJson(JsonWriter& out, const PacketList& list) {
    out.beginArray();
    for (const UniqueIndex uniqueIndex : list) codec::write(out, uniqueIndex);
    out.endArray();
}

void readJson(const Value& in, PacketList& list) {
    list.clear();
    for (const UniqueIndex uniqueIndex : codec::decode<std::vector<UniqueIndex>>(in)) list.push_back(uniqueIndex);
}

std::array<PacketList*, 22> PacketLists::all() {
    // The pointers lead into this object, so they must not be used after it is gone.
    return {&delete_,
            &place,
            &spawn,
            &move,
            &rotate,
            &lock,
            &miscellaneous,
            &trap,
            &scale,
            &state,
            &doorState,
            &clientScriptLocal,
            &container,
            &actorList,
            &position,
            &statsDynamic,
            &equipment,
            &spellsActive,
            &ai,
            &death,
            &cellChangeTo,
            &cellChangeFrom};
}

}  // namespace drelkan
