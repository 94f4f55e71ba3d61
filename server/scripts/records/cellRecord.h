// What a cell file holds.
#pragma once

#include <boost/describe/class.hpp>

#include <array>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/objectData.h"

namespace drelkan {

class JsonWriter;

// Objects in the order in which they were recorded, each once. Finding and removing one take constant time.
class PacketList {
public:
    using value_type = UniqueIndex;

    PacketList();
    PacketList(const PacketList& other);
    PacketList(PacketList&&) noexcept;
    PacketList& operator=(PacketList other) noexcept;
    ~PacketList();

    // Does nothing when the object is listed already.
    void push_back(UniqueIndex uniqueIndex);
    void erase(UniqueIndex uniqueIndex);
    void clear();

    bool contains(UniqueIndex uniqueIndex) const;
    bool empty() const { return order.empty(); }
    std::size_t size() const { return order.size(); }
    auto begin() const { return order.begin(); }
    auto end() const { return order.end(); }
    // For a walk that changes the list.
    std::vector<UniqueIndex> snapshot() const;

private:
    std::list<UniqueIndex> order;
    std::unordered_map<UniqueIndex, std::list<UniqueIndex>::iterator> positions;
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
    // The objects that use each generated record, by store type and record id.
    std::map<std::string, std::map<std::string, std::vector<UniqueIndex>>> recordLinks;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(CellRecord, (), (entry, loadState, lastVisit, objectData, packets, recordLinks))

}  // namespace drelkan
