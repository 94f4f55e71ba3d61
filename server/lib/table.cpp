#include "lib/table.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "lib/utils.h"

namespace drelkan {

namespace {

const Value nil;

std::size_t hashOf(const Key& key) {
    if (const std::string* text = key.text()) return std::hash<std::string>{}(*text);
    return std::hash<double>{}(*key.number());
}

// The key as a whole number from 1 to `limit`, or 0.
std::size_t positionOf(const Key& key, std::size_t limit) {
    const double* number = key.number();
    if (!number || !(*number >= 1 && *number <= static_cast<double>(limit))) return 0;
    const auto position = static_cast<std::size_t>(*number);
    return static_cast<double>(position) == *number ? position : 0;
}

}  // namespace

std::string Key::toString() const {
    return text() ? *text() : formatNumber(*number());
}

// The entries stand in walking order: the array part, which is found by position, and then the rest, which is
// searched from end to end while it is short and through a hash index after that.
struct Table::Storage {
    static constexpr std::size_t longestUnindexed = 12;

    std::vector<Entry> entries;
    std::size_t length = 0;
    // Open addressing. A slot holds 0 or a place in the rest counted from 1, which a growing array part leaves valid.
    std::vector<std::uint32_t> slots;

    auto rest() { return entries.begin() + static_cast<std::ptrdiff_t>(length); }
    std::size_t restSize() const { return entries.size() - length; }

    Entry* find(const Key& key) {
        if (const std::size_t position = positionOf(key, length)) return &entries[position - 1];
        if (slots.empty()) {
            const auto found = std::ranges::find(rest(), entries.end(), key, &Entry::key);
            return found == entries.end() ? nullptr : &*found;
        }
        const std::uint32_t place = slotFor(key);
        return place == 0 ? nullptr : &rest()[place - 1];
    }

    void add(Key key, Value value) {
        if (positionOf(key, length + 1) != 0) {
            entries.insert(rest(), Entry{std::move(key), std::move(value)});
            ++length;
            closeGap();
            return;
        }
        entries.emplace_back(std::move(key), std::move(value));
        if (restSize() * 2 > slots.size()) {
            reindex();
        } else {
            index(restSize());
        }
    }

    void erase(const Entry& entry) {
        const std::ptrdiff_t offset = &entry - entries.data();
        entries.erase(entries.begin() + offset);
        length = std::min(length, static_cast<std::size_t>(offset));
        reindex();
    }

    // The keys that follow a hole join the array part once it is filled.
    void closeGap() {
        std::size_t reach = length;
        while (find(reach + 1)) ++reach;
        if (reach == length) return;
        const auto joins = [reach](const Entry& entry) { return positionOf(entry.key, reach) != 0; };
        const auto last = std::stable_partition(rest(), entries.end(), joins);
        std::ranges::sort(rest(), last, {}, [](const Entry& entry) { return *entry.key.number(); });
        length = reach;
        reindex();
    }

    // The slot that holds the key, or the free one that would.
    std::uint32_t& slotFor(const Key& key) {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = hashOf(key) & mask;
        while (slots[slot] != 0 && rest()[slots[slot] - 1].key != key) slot = (slot + 1) & mask;
        return slots[slot];
    }

    void index(std::size_t place) { slotFor(entries[length + place - 1].key) = static_cast<std::uint32_t>(place); }

    void reindex() {
        slots.clear();
        if (restSize() <= longestUnindexed) return;
        slots.resize(std::bit_ceil(restSize() * 3));
        for (std::size_t place = 1; place <= restSize(); ++place) index(place);
    }
};

Table::Table() noexcept = default;
Table::Table(const Table& other) : storage(other.storage ? std::make_unique<Storage>(*other.storage) : nullptr) {}
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

Table::Table(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) set(entry.key, entry.value);
}

Table& Table::operator=(const Table& other) {
    return *this = Table(other);
}

Table Table::array(std::initializer_list<Value> values) {
    Table table;
    for (const Value& value : values) table.append(value);
    return table;
}

const Value& Table::operator[](const Key& key) const {
    const Entry* entry = storage ? storage->find(key) : nullptr;
    return entry ? entry->value : nil;
}

Value* Table::find(const Key& key) {
    Entry* entry = storage ? storage->find(key) : nullptr;
    return entry ? &entry->value : nullptr;
}

bool Table::contains(const Key& key) const {
    return storage && storage->find(key);
}

void Table::set(Key key, Value value) {
    if (value.isNil()) {
        erase(key);
    } else if (Value* present = find(key)) {
        *present = std::move(value);
    } else {
        if (!storage) {
            storage = std::make_unique<Storage>();
            storage->entries.reserve(4);
        }
        storage->add(std::move(key), std::move(value));
    }
}

void Table::erase(const Key& key) {
    const Entry* entry = storage ? storage->find(key) : nullptr;
    if (!entry) return;
    storage->erase(*entry);
    if (storage->entries.empty()) storage.reset();
}

void Table::append(Value value) {
    set(length() + 1, std::move(value));
}

Table& Table::subtable(const Key& key) {
    if (Value* present = find(key); present && present->table()) return *present->table();
    // The key may live in this table, which `set` moves about.
    const Key kept = key;  // NOLINT(performance-unnecessary-copy-initialization)
    set(kept, Table());
    // NaN equals no key, itself included, so it is only to be found where it was added.
    Value* added = find(kept);
    return *(added ? *added : storage->entries.back().value).table();
}

std::size_t Table::size() const {
    return storage ? storage->entries.size() : 0;
}

std::size_t Table::length() const {
    return storage ? storage->length : 0;
}

const Table::Entry* Table::begin() const {
    return storage ? storage->entries.data() : nullptr;
}

const Table::Entry* Table::end() const {
    return begin() + size();
}

bool Table::operator==(const Table& other) const {
    return size() == other.size() &&
           std::all_of(begin(), end(), [&](const Entry& entry) { return other[entry.key] == entry.value; });
}

Value::Value() = default;
Value::Value(std::string text) : content(std::move(text)) {}
Value::Value(std::string_view text) : content(std::in_place_type<std::string>, text) {}
Value::Value(const char* text) : Value(std::string_view(text)) {}
Value::Value(Table table) : content(std::move(table)) {}
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    return *this = Value(other);
}

Value& Value::operator=(Value&& other) noexcept {
    // The other value may be a part of this one.
    auto taken = std::move(other.content);
    content = std::move(taken);
    return *this;
}

bool Value::isNil() const {
    return std::holds_alternative<std::monostate>(content);
}

bool Value::isSet() const {
    return boolean().value_or(!isNil());
}

std::optional<bool> Value::boolean() const {
    const bool* flag = std::get_if<bool>(&content);
    return flag ? std::optional(*flag) : std::nullopt;
}

std::optional<double> Value::number() const {
    const double* number = std::get_if<double>(&content);
    return number ? std::optional(*number) : std::nullopt;
}

const std::string* Value::text() const {
    return std::get_if<std::string>(&content);
}

const Table* Value::table() const {
    return std::get_if<Table>(&content);
}

Table* Value::table() {
    return std::get_if<Table>(&content);
}

std::optional<double> Value::toNumber() const {
    return text() ? parseNumber(*text()) : number();
}

std::string Value::toString() const {
    if (text()) return *text();
    if (number()) return formatNumber(*number());
    if (boolean()) return *boolean() ? "true" : "false";
    return isNil() ? "nil" : "table";
}

const Value& Value::operator[](const Key& key) const {
    return table() ? (*table())[key] : nil;
}

bool Value::operator==(const Value& other) const {
    return content == other.content;
}

}  // namespace drelkan
