// Records are free-form and staff write them by hand, so a value is converted to what its field takes, or left out.
#include <cmath>
#include <type_traits>

#include "host/vantor.h"
#include "logic/game.h"
#include "logic/packetBuilder.h"
#include "logic/recordLayouts.h"

namespace drelkan {

namespace {

constexpr int emptySlot = -1;

// A boolean counts as 1 or 0, so true reaches an int field as 1, while 0.5 in a bool field reads
// as true. A value that gives no finite number yields nothing. Integers go through saturate
// because casting a double beyond the type's range is undefined.
template <typename T>
std::optional<T> convert(const Value& value) {
    const std::optional<double> number = value.boolean() ? std::optional<double>(*value.boolean()) : value.toNumber();
    if (!number || !std::isfinite(*number)) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        return *number != 0;
    } else if constexpr (std::is_integral_v<T>) {
        return saturate<T>(*number);
    } else {
        return number;
    }
}

// All or nothing: the setter runs only if every optional holds a value, so a range with a min but
// no max sends neither bound.
bool setIfComplete(Vantor& vantor, auto setter, const auto&... values) {
    if (!(values && ...)) return false;
    (vantor.*setter)(*values...);
    return true;
}

template <typename T>
bool set(Vantor& vantor, RecordField::Setter<T> setter, const Value& value) {
    return setIfComplete(vantor, setter, convert<T>(value));
}

// Numbers and booleans are sent as their text; nil and tables count as not set, which lets a
// fallback field take over.
bool set(Vantor& vantor, RecordField::Setter<std::string_view> setter, const Value& value) {
    if (value.isNil() || value.table()) return false;
    (vantor.*setter)(value.toString());
    return true;
}

bool set(Vantor& vantor, RecordField::RangeSetter setter, const Value& range) {
    return setIfComplete(vantor, setter, convert<int>(range["min"]), convert<int>(range["max"]));
}

bool set(Vantor& vantor, RecordField::ColorSetter setter, const Value& rgb) {
    return setIfComplete(vantor, setter, convert<int>(rgb["red"]), convert<int>(rgb["green"]),
                         convert<int>(rgb["blue"]));
}

bool setField(Vantor& vantor, const RecordField& field, const Table& holder) {
    return std::visit([&](auto setter) { return set(vantor, setter, holder[field.name]); }, field.setter);
}

void setFields(Vantor& vantor, std::span<const RecordField> fields, const Table& holder) {
    bool isSet = false;
    for (const RecordField& field : fields) {
        // A fallback is tried only if the field before it went unsent, so the order of the layout
        // matters. Given a with fallbacks b and c, a valid a skips both, since isSet stays true;
        // if a fails, b is tried, then c if b fails too.
        if (!field.isFallback || !isSet) isSet = setField(vantor, field, holder);
    }
}

// The client expects the key of every entry, so one that a record lacks is sent as "none": -1, or empty.
void setBlankKey(Vantor& vantor, const RecordField& key) {
    std::visit(
        [&](auto setter) {
            if constexpr (std::is_same_v<decltype(setter), RecordField::Setter<std::string_view>>) {
                (vantor.*setter)("");
            } else if constexpr (std::is_same_v<decltype(setter), RecordField::Setter<int>>) {
                (vantor.*setter)(emptySlot);
            }
        },
        key.setter);
}

bool addEntry(Vantor& vantor, const RecordSubList& list, const Value& entry) {
    if (!entry.table()) return false;
    if (!setField(vantor, list.fields.front(), *entry.table())) setBlankKey(vantor, list.fields.front());
    setFields(vantor, list.fields.subspan(1), *entry.table());
    (vantor.*list.addEntry)();
    return true;
}

// With slots at 0, every entry that is a table is sent. Otherwise exactly that many entries go out
// and positions are kept: with 3 slots and entries at 1 and 3, slot 2 gets a filler that holds
// just the key.
void addSubList(Vantor& vantor, const RecordSubList& list, const Table& record) {
    const Table* entries = record[list.name].table();
    if (!entries) return;
    if (list.slots == 0) {
        for (const auto& [position, entry] : *entries) addEntry(vantor, list, entry);
    }
    for (int slot = 1; slot <= list.slots; ++slot) {
        if (!addEntry(vantor, list, (*entries)[slot])) {
            addEntry(vantor, list, Table{{list.fields.front().name, emptySlot}});
        }
    }
}

}  // namespace

// Appends to the list that the caller has already cleared and given a type, as sendCellCopy does.
// A type without a layout adds nothing.
void PacketBuilder::AddRecordByType(const std::string& id, const Table& record, RecordType storeType) {
    const RecordLayout* layout = layoutOf(storeType);
    if (!layout) return;
    Vantor& vantor = game.vantor;
    if (storeType == RecordType::CELL) {
        vantor.SetRecordName(id);
    } else {
        vantor.SetRecordId(id);
    }
    setFields(vantor, layout->fields, record);
    if (layout->subList) addSubList(vantor, *layout->subList, record);
    vantor.AddRecord();
}

void PacketBuilder::sendCellCopy(Pid pid, const std::string& copy, const std::string& base) {
    // Records still in the outgoing list would travel along, so a caller must not be part way
    // through a record list of its own.
    game.vantor.ClearRecords();
    game.vantor.SetRecordType(RecordType::CELL);
    AddRecordByType(copy, {{"baseId", base}}, RecordType::CELL);
    game.vantor.SendRecordDynamic(pid, false, false);
}

}  // namespace drelkan
