// Reads and writes structs as JSON, driven by their Boost.Describe member lists. Include it from source files only.
//
// A member called `unknown` (a Table) collects the members that the struct does not name and writes them back. An
// absent optional is not written, and a member that the document lacks keeps its default. Reading accepts what older
// writers left; a value that it cannot make sense of throws `JsonError`, so that the file counts as unreadable and is
// never replaced by a poorer copy.
//
// A member whose name is a keyword ends in an underscore, which the document does not have.
//
// A type with a form of its own declares, in its namespace, either or both of
//     void writeJson(JsonWriter&, const T&);
//     void readJson(const Value&, T&);
// A type with `std::string text() const` and `static std::optional<T> parse(std::string_view)` is stored as that text
// and can key a map.
#pragma once

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "lib/json.h"
#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan::codec {

template <typename T>
void write(JsonWriter& out, const T& value);
template <typename T>
void read(const Value& in, T& value);

namespace detail {

template <typename T>
concept Optional = requires(T value) {
    value.emplace();
    value.reset();
};
template <typename T>
concept Map = requires {
    typename T::mapped_type;
};
template <typename T>
concept List = requires(T list) {
    list.insert(list.end(), *list.begin());
};
template <typename T>
concept Textual = requires(const T value) {
    T::parse(value.text());
};
template <typename T>
concept KeepsUnknown = std::same_as<decltype(T::unknown), Table>;

template <typename T>
struct IsUnknown {
    template <typename D>
    using fn = std::bool_constant<KeepsUnknown<T> && std::string_view(D::name) == "unknown">;
};

template <typename T>
using Members = boost::mp11::mp_remove_if_q<
    boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>, IsUnknown<T>>;

bool readBoolean(const Value& in);
double readNumber(const Value& in);
std::string readText(const Value& in);
const Table& readTable(const Value& in);
double readNumberKey(const Key& key);
// The elements in key order, without holes, of an array or of an object keyed by numbers.
std::vector<const Table::Entry*> readElements(const Value& in);
[[noreturn]] void rejectText(const std::string& text);

template <typename T>
T fromNumber(double number) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(saturate<std::underlying_type_t<T>>(number));
    } else if constexpr (std::is_integral_v<T>) {
        return saturate<T>(number);
    } else {
        return static_cast<T>(number);
    }
}

template <Textual T>
T fromText(const std::string& text) {
    auto parsed = T::parse(text);
    if (!parsed) rejectText(text);
    return *parsed;
}

template <typename K>
void writeKey(JsonWriter& out, const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        out.key(key);
    } else if constexpr (Textual<K>) {
        out.key(key.text());
    } else {
        out.key(std::to_string(static_cast<std::int64_t>(key)));
    }
}

template <typename K>
K readKey(const Key& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key.toString();
    } else if constexpr (Textual<K>) {
        return fromText<K>(key.toString());
    } else {
        return fromNumber<K>(readNumberKey(key));
    }
}

// One member of a described struct with its type erased, so that the loops over members are compiled only once.
struct Member {
    std::string_view name;
    void (*write)(JsonWriter& out, std::string_view name, const void* owner);
    void (*read)(const Value& in, void* owner);
};

template <typename T, auto pointer>
void writeMember(JsonWriter& out, std::string_view name, const void* owner) {
    const auto& member = static_cast<const T*>(owner)->*pointer;
    if constexpr (Optional<std::remove_cvref_t<decltype(member)>>) {
        if (!member) return;
    } else if constexpr (std::is_same_v<decltype(member), const Value&>) {
        if (member.isNil()) return;
    }
    out.key(name);
    codec::write(out, member);
}

template <typename T, auto pointer>
void readMember(const Value& in, void* owner) {
    codec::read(in, static_cast<T*>(owner)->*pointer);
}

constexpr std::string_view storedName(std::string_view member) {
    return member.substr(0, member.size() - (member.ends_with('_') ? 1 : 0));
}

template <typename T, template <typename...> class L, typename... D>
std::span<const Member> membersOf(L<D...>) {
    static constexpr std::array<Member, sizeof...(D)> members = {
        Member{storedName(D::name), &writeMember<T, D::pointer>, &readMember<T, D::pointer>}...};
    return members;
}

void writeStruct(JsonWriter& out, std::span<const Member> members, const void* owner, const Table* unknown,
                 std::span<const std::string> keyOrder);
void readStruct(const Value& in, std::span<const Member> members, void* owner, Table* unknown);

template <typename T>
auto* unknownOf(T& value) {
    if constexpr (KeepsUnknown<T>) {
        return &value.unknown;
    } else {
        return static_cast<Table*>(nullptr);
    }
}

void writeTable(JsonWriter& out, const Table& table, std::span<const std::string> keyOrder);

}  // namespace detail

// The plain form of a described struct, for a `writeJson` or `readJson` that only adds to it.
template <typename T>
void writeMembers(JsonWriter& out, const T& value, std::span<const std::string> keyOrder = {}) {
    detail::writeStruct(out, detail::membersOf<T>(detail::Members<T>{}), &value, detail::unknownOf(value), keyOrder);
}

template <typename T>
void readMembers(const Value& in, T& value) {
    detail::readStruct(in, detail::membersOf<T>(detail::Members<T>{}), &value, detail::unknownOf(value));
}

template <typename T>
void write(JsonWriter& out, const T& value) {
    if constexpr (requires { writeJson(out, value); }) {
        writeJson(out, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out.boolean(value);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        out.integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        out.number(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.text(value);
    } else if constexpr (std::is_same_v<T, Table>) {
        out.table(value);
    } else if constexpr (std::is_same_v<T, Value>) {
        out.value(value);
    } else if constexpr (detail::Textual<T>) {
        out.text(value.text());
    } else if constexpr (detail::Optional<T>) {
        value ? codec::write(out, *value) : out.null();
    } else if constexpr (detail::Map<T>) {
        out.beginObject();
        for (const auto& [key, element] : value) {
            detail::writeKey(out, key);
            codec::write(out, element);
        }
        out.endObject();
    } else if constexpr (detail::List<T>) {
        out.beginArray();
        for (const auto& element : value) codec::write(out, element);
        out.endArray();
    } else {
        writeMembers(out, value);
    }
}

template <typename T>
void read(const Value& in, T& value) {
    if constexpr (requires { readJson(in, value); }) {
        readJson(in, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        value = detail::readBoolean(in);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        value = detail::fromNumber<T>(detail::readNumber(in));
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = detail::readText(in);
    } else if constexpr (std::is_same_v<T, Table>) {
        value = detail::readTable(in);
    } else if constexpr (std::is_same_v<T, Value>) {
        value = in;
    } else if constexpr (detail::Textual<T>) {
        value = detail::fromText<T>(detail::readText(in));
    } else if constexpr (detail::Optional<T>) {
        codec::read(in, value.emplace());
    } else if constexpr (detail::Map<T>) {
        value.clear();
        for (const auto& [key, element] : detail::readTable(in)) {
            try {
                codec::read(element, value[detail::readKey<typename T::key_type>(key)]);
            } catch (const JsonError& error) {
                throw error.within(key.toString());
            }
        }
    } else if constexpr (detail::List<T>) {
        value.clear();
        for (const Table::Entry* entry : detail::readElements(in)) {
            try {
                typename T::value_type element{};
                codec::read(entry->value, element);
                value.insert(value.end(), std::move(element));
            } catch (const JsonError& error) {
                throw error.within(entry->key.toString());
            }
        }
    } else {
        readMembers(in, value);
    }
}

// The members named in `keyOrder` come first in the outermost object.
template <typename T>
std::string encode(const T& value, JsonLayout layout = JsonLayout::Compact,
                   std::span<const std::string> keyOrder = {}) {
    JsonWriter out(layout);
    if constexpr (std::is_same_v<T, Table>) {
        detail::writeTable(out, value, keyOrder);
    } else if constexpr (boost::describe::has_describe_members<T>::value && !requires { writeJson(out, value); }) {
        writeMembers(out, value, keyOrder);
    } else {
        codec::write(out, value);
    }
    return out.finish();
}

// A described struct without the members of these names.
template <typename T>
std::string encodeWithout(const T& value, std::span<const std::string_view> omitted, JsonLayout layout,
                          std::span<const std::string> keyOrder = {}) {
    std::vector<detail::Member> members;
    for (const detail::Member& member : detail::membersOf<T>(detail::Members<T>{})) {
        if (std::ranges::find(omitted, member.name) == omitted.end()) members.push_back(member);
    }
    JsonWriter out(layout);
    detail::writeStruct(out, members, &value, detail::unknownOf(value), keyOrder);
    return out.finish();
}

// Nil gives the default. Throws `JsonError`.
template <typename T>
T decode(const Value& in) {
    T value{};
    if (!in.isNil()) codec::read(in, value);
    return value;
}

// A struct as free-form data, for the features that keep theirs under `customVariables`.
template <typename T>
Value toValue(const T& value) {
    return parseJson(encode(value));
}

}  // namespace drelkan::codec
