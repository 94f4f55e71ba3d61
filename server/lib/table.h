// The dynamic value and its container, for data that is free-form by nature. Both are values: a copy is a deep copy.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace drelkan {

class Value;

template <typename T>
concept Number = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

// A number or a text. The number 1 and the text "1" are different keys.
class Key {
public:
    Key(Number auto number) : content(static_cast<double>(number)) {}
    Key(std::string text) : content(std::move(text)) {}
    Key(std::string_view text) : content(std::string(text)) {}
    Key(const char* text) : content(std::string(text)) {}

    const double* number() const { return std::get_if<double>(&content); }
    const std::string* text() const { return std::get_if<std::string>(&content); }
    // The text itself, or the number as `formatNumber` writes it.
    std::string toString() const;

    bool operator==(const Key&) const = default;

private:
    std::variant<double, std::string> content;
};

// Maps keys to values. It is walked from key 1 to `length()` and then in the order in which the other keys came.
// An empty table is one null pointer, so every stored struct can afford one. Adding or removing a key invalidates
// pointers and iterators into the table.
class Table {
public:
    struct Entry;

    Table() noexcept;
    Table(std::initializer_list<Entry> entries);
    Table(const Table&);
    Table(Table&&) noexcept;
    Table& operator=(const Table&);
    Table& operator=(Table&&) noexcept;
    ~Table();

    static Table array(std::initializer_list<Value> values);

    // Nil when the key is absent, so lookups chain: `table["a"]["b"].number()`.
    const Value& operator[](const Key& key) const;
    Value* find(const Key& key);
    bool contains(const Key& key) const;

    // Storing nil removes the key.
    void set(Key key, Value value);
    void erase(const Key& key);
    void append(Value value);
    // The table under the key; a new one takes the place of anything else.
    Table& subtable(const Key& key);

    bool empty() const { return size() == 0; }
    std::size_t size() const;
    // The largest n for which the keys 1 to n are all present.
    std::size_t length() const;

    const Entry* begin() const;
    const Entry* end() const;

    // By content, whatever the order.
    bool operator==(const Table& other) const;

private:
    struct Storage;
    std::unique_ptr<Storage> storage;
};

// Nil, a boolean, a number, a text or a table. An accessor answers only for its own kind and converts nothing.
class Value {
public:
    Value();
    Value(std::same_as<bool> auto flag) : content(flag) {}
    Value(Number auto number) : content(static_cast<double>(number)) {}
    Value(std::string text);
    Value(std::string_view text);
    Value(const char* text);
    Value(Table table);
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    bool isNil() const;
    // Anything but nil and false.
    bool isSet() const;
    std::optional<bool> boolean() const;
    std::optional<double> number() const;
    const std::string* text() const;
    const Table* table() const;
    Table* table();

    // A number, or a text that reads as one.
    std::optional<double> toNumber() const;
    // "nil", "true", "5", the text itself, or "table".
    std::string toString() const;

    // Nil unless this is a table that holds the key.
    const Value& operator[](const Key& key) const;

    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, double, std::string, Table> content;
};

struct Table::Entry {
    Key key;
    Value value;
};

}  // namespace drelkan
