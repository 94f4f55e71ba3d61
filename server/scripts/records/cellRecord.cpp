#include "records/cellRecord.h"

#include "lib/codec.h"

namespace drelkan {

PacketList::PacketList() = default;
PacketList::PacketList(PacketList&&) noexcept = default;
PacketList::~PacketList() = default;

PacketList::PacketList(const PacketList& other) {
    for (const UniqueIndex uniqueIndex : other) push_back(uniqueIndex);
}

PacketList& PacketList::operator=(PacketList other) noexcept {
    order.swap(other.order);
    positions.swap(other.positions);
    return *this;
}

void PacketList::push_back(UniqueIndex uniqueIndex) {
    const auto [position, isNew] = positions.try_emplace(uniqueIndex);
    if (isNew) position->second = order.insert(order.end(), uniqueIndex);
}

void PacketList::erase(UniqueIndex uniqueIndex) {
    if (const auto position = positions.extract(uniqueIndex)) order.erase(position.mapped());
}

void PacketList::clear() {
    order.clear();
    positions.clear();
}

bool PacketList::contains(UniqueIndex uniqueIndex) const {
    return positions.contains(uniqueIndex);
}

std::vector<UniqueIndex> PacketList::snapshot() const {
    return {order.begin(), order.end()};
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
