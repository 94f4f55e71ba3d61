// The fields that each type of game record has, in the order in which they are sent, and how each reaches the host.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "host/enumerations.h"

namespace drelkan {

class Vantor;

struct RecordField {
    template <typename... Values>
    using Setter = void (Vantor::*)(Values...);
    // Stored as {min, max}.
    using RangeSetter = Setter<int, int>;
    // Stored as {red, green, blue}.
    using ColorSetter = Setter<int, int, int>;

    std::string_view name;
    std::variant<Setter<std::string_view>, Setter<int>, Setter<std::int64_t>, Setter<double>, Setter<bool>, RangeSetter,
                 ColorSetter>
        setter;
    // Sent only when the field before it, and whatever that one stands in for, was not.
    bool isFallback = false;
};

// The effects, body parts or items of a record.
struct RecordSubList {
    std::string_view name;
    // The first identifies an entry, and is sent for every entry.
    std::span<const RecordField> fields;
    RecordField::Setter<> addEntry;
    // Above 0: exactly this many entries are sent, the missing ones as empty slots.
    int slots = 0;
};

struct RecordLayout {
    std::span<const RecordField> fields;
    const RecordSubList* subList = nullptr;
};

// Nothing for a number outside the enumeration.
const RecordLayout* layoutOf(RecordType type);

}  // namespace drelkan
