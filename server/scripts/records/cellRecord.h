// What a cell file holds.
#pragma once

#include <boost/describe/class.hpp>

#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/objectData.h"

namespace drelkan {

class JsonWriter;

// Objects in the order in which they were recorded, each once. Finding, adding and removing one take constant time,
// and a walk reads one block of memory. A walk must not change the list: walk a snapshot for that.
class PacketList {
    using Slots = std::vector<std::optional<UniqueIndex>>;

public:
    using value_type = UniqueIndex;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = UniqueIndex;
        using difference_type = std::ptrdiff_t;
        using pointer = const UniqueIndex*;
        using reference = const UniqueIndex&;

        Iterator() = default;
        reference operator*() const { return **slot; }
        Iterator& operator++() {
            ++slot;
            skipHoles();
            return *this;
        }
        Iterator operator++(int) {
            const Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return slot == other.slot; }

    private:
        friend PacketList;
        Iterator(Slots::const_iterator slot, Slots::const_iterator end) : slot(slot), end(end) { skipHoles(); }
        void skipHoles() {
            while (slot != end && !*slot) ++slot;
        }

        Slots::const_iterator slot;
        Slots::const_iterator end;
    };

    // Does nothing when the object is listed already.
    void push_back(UniqueIndex uniqueIndex);
    void erase(UniqueIndex uniqueIndex);
    void clear();

    bool contains(UniqueIndex uniqueIndex) const { return positions.contains(uniqueIndex); }
    bool empty() const { return positions.empty(); }
    std::size_t size() const { return positions.size(); }
    Iterator begin() const { return {slots.begin(), slots.end()}; }
    Iterator end() const { return {slots.end(), slots.end()}; }
    std::vector<UniqueIndex> snapshot() const { return {begin(), end()}; }

private:
    // A removed object leaves a hole, and the holes are closed up once they outnumber the objects.
    Slots slots;
    std::unordered_map<UniqueIndex, std::size_t> positions;
};
void writeJson(JsonWriter& out, const PacketList& list);
void readJson(const Value& in, PacketList& list);

// For each kind of state, the objects that have some to replay.
struct PacketLists {
    // Stored as "delete".
    PacketList delete_;
    PacketList place;
    PacketList spawn;
    PacketList move;
    PacketList rotate;
    PacketList lock;
    PacketList miscellaneous;
    PacketList trap;
    PacketList scale;
    PacketList state;
    PacketList doorState;
    PacketList clientScriptLocal;
    PacketList container;
    PacketList actorList;
    PacketList position;
    PacketList statsDynamic;
    PacketList equipment;
    PacketList spellsActive;
    PacketList ai;
    PacketList death;
    PacketList cellChangeTo;
    PacketList cellChangeFrom;
    Table unknown;

    // In the order above.
    std::array<PacketList*, 22> all();
};
BOOST_DESCRIBE_STRUCT(PacketLists, (),
                      (delete_, place, spawn, move, rotate, lock, miscellaneous, trap, scale, state, doorState,
                       clientScriptLocal, container, actorList, position, statsDynamic, equipment, spellsActive, ai,
                       death, cellChangeTo, cellChangeFrom))

struct CellEntry {
    std::string description;
    Timestamp creationTime = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(CellEntry, (), (description, creationTime))

// Whether a client has once reported every actor, and every container, of the cell.
struct LoadState {
    bool hasFullActorList = false;
    bool hasFullContainerData = false;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(LoadState, (), (hasFullActorList, hasFullContainerData))

struct CellRecord {
    CellEntry entry;
    LoadState loadState;
    // When each account last stopped being a visitor.
    std::map<std::string, Timestamp> lastVisit;
    std::map<UniqueIndex, ObjectData> objectData;
    PacketLists packets;
    // The objects that use each generated record, by store type and record id, each found without a walk: a cell may
    // hold tens of thousands of one potion.
    std::map<std::string, std::map<std::string, PacketList>> recordLinks;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(CellRecord, (), (entry, loadState, lastVisit, objectData, packets, recordLinks))

}  // namespace drelkan
