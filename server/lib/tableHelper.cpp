#include "lib/tableHelper.h"

#include <fmt/format.h>

#include "lib/patterns.h"
#include "lib/searchPattern.h"

namespace drelkan::tableHelper {

namespace {

using Entry = Table::Entry;

// Whether `test` holds for the table or, with `checkNested`, for one inside it.
bool anyTable(const Table& table, bool checkNested, const auto& test) {
    if (test(table)) return true;
    if (!checkNested) return false;
    for (const auto& [key, value] : table) {
        if (value.table() && anyTable(*value.table(), true, test)) return true;
    }
    return false;
}

std::optional<Key> firstKey(const Table& table, const auto& test) {
    const Entry* found = std::ranges::find_if(table, test, &Entry::value);
    return found == table.end() ? std::nullopt : std::optional(found->key);
}

// Empties the table into a list, from which the values can be moved back under other keys.
std::vector<Entry> takeEntries(Table& table) {
    std::vector<Entry> entries;
    entries.reserve(table.size());
    for (const Entry& entry : table) {
        Value* value = table.find(entry.key);
        if (value) entries.emplace_back(entry.key, std::move(*value));
    }
    table = Table();
    return entries;
}

void mergeValue(Table& mainTable, const Key& key, const Value& added, bool combineArrays) {
    Value* present = mainTable.find(key);
    if (present && present->table() && added.table()) {
        merge(*present->table(), *added.table(), combineArrays);
    } else {
        mainTable.set(key, added);
    }
}

std::string typeName(const Value& value) {
    if (value.text()) return "string";
    if (value.number()) return "number";
    return value.boolean() ? "boolean" : value.toString();
}

}  // namespace

std::string concatenateFromIndex(std::span<const std::string> words, std::size_t startIndex,
                                 std::string_view delimiter) {
    return join(words.subspan(std::clamp<std::size_t>(startIndex, 1, words.size() + 1) - 1), delimiter);
}

Strings getTableFromSplit(std::string_view text, Strings (*pattern)(std::string_view)) {
    return pattern(text);
}

Strings getTableFromCommaSplit(std::string_view text) {
    return patterns::commaSplit(text);
}

std::size_t getCount(const Table& table) {
    return table.size();
}

bool isEmpty(const Table& table) {
    return table.empty();
}

bool isArray(const Table& table) {
    return table.length() == table.size();
}

bool usesNumericalKeys(const Table& table) {
    return !table.empty() && std::ranges::all_of(table, [](const Entry& entry) { return !entry.key.text(); });
}

bool usesNumericalValues(const Table& table) {
    return !table.empty() && !firstKey(table, [](const Value& value) { return !value.number(); });
}

bool isEqualTo(const Table& first, const Table& second, std::span<const Key> ignoredKeys) {
    if (ignoredKeys.empty()) return first == second;
    return std::ranges::all_of(first, [&](const Entry& entry) {
        return containsValue(ignoredKeys, entry.key) || second[entry.key] == entry.value;
    });
}

bool containsKeyValue(const Table& table, const Key& key, const Value& value, bool checkNested) {
    return !value.isNil() && anyTable(table, checkNested, [&](const Table& inner) { return inner[key] == value; });
}

bool containsKeyValuePairs(const Table& table, const Table& pairs, bool checkNested) {
    return anyTable(table, checkNested, [&](const Table& inner) {
        return std::ranges::all_of(pairs, [&](const Entry& pair) { return inner[pair.key] == pair.value; });
    });
}

bool containsValue(const Table& table, const Value& value, bool checkNested) {
    if (checkNested && value.table()) return false;
    return anyTable(table, checkNested, [&](const Table& inner) { return getIndexByValue(inner, value).has_value(); });
}

bool containsCaseInsensitiveString(const Table& table, std::string_view text, bool checkNested) {
    const auto isText = [&](const Value& value) { return value.text() && ciEqual(*value.text(), text); };
    return anyTable(table, checkNested, [&](const Table& inner) { return firstKey(inner, isText).has_value(); });
}

Value getAnyValue(const Table& table) {
    return table.empty() ? Value() : table.begin()->value;
}

std::size_t getUnusedNumericalIndex(const Table& table) {
    return table.length() + 1;
}

std::optional<Key> getIndexByPattern(const Table& table, const SearchPattern& pattern) {
    return firstKey(table, [&](const Value& value) {
        return (value.text() || value.number()) && pattern.isFoundIn(value.toString());
    });
}

std::optional<Key> getIndexByNestedKeyValue(const Table& table, const Key& key, const Value& value) {
    return firstKey(table,
                    [&](const Value& inner) { return inner.table() && containsKeyValue(*inner.table(), key, value); });
}

std::optional<Key> getIndexByValue(const Table& table, const Value& value) {
    return firstKey(table, [&](const Value& candidate) { return candidate == value; });
}

Table enumerate(const Table& array) {
    Table positions;
    for (std::size_t i = 1; i <= array.length(); ++i) {
        const Value& value = array[i];
        if (value.text()) positions.set(*value.text(), i);
        if (value.number()) positions.set(*value.number(), i);
    }
    return positions;
}

Table getArrayFromIndexes(const Table& table) {
    Table keys;
    for (const auto& [key, value] : table) keys.append(key.text() ? Value(*key.text()) : Value(*key.number()));
    return keys;
}

Table getValueOverlap(const Table& first, const Table& second) {
    Table overlap;
    for (const auto& [key, value] : first) {
        if (containsValue(second, value)) overlap.append(value);
    }
    return overlap;
}

std::string concatenateTableIndexes(const Table& table, std::string_view delimiter) {
    return concatenateArrayValues(getArrayFromIndexes(table), 1, delimiter);
}

std::string concatenateArrayValues(const Table& array, std::size_t startIndex, std::string_view delimiter) {
    Strings words;
    for (std::size_t i = 1; i <= array.length(); ++i) words.push_back(array[i].toString());
    return concatenateFromIndex(words, startIndex, delimiter);
}

std::string getSimplePrintableTable(const Table& table) {
    Strings entries;
    for (const auto& [key, value] : table) {
        entries.push_back(value.table() ? fmt::format("[{}]", getSimplePrintableTable(*value.table()))
                                        : fmt::format("{}: {}", key.toString(), value.toString()));
    }
    return join(entries, ", ");
}

std::string getPrintableTable(const Value& value, const PrintStyle& style) {
    if (!value.table()) return typeName(value);
    std::string dump;
    for (const auto& [key, inner] : *value.table()) {
        for (int level = 0; level <= style.indentLevel; ++level) dump += style.indentText;
        dump += key.toString() + ": ";
        if (inner.table() && style.maxDepth > 0) {
            dump += '\n' + getPrintableTable(inner, {style.maxDepth - 1, style.indentText, style.indentLevel + 1});
        } else {
            dump += inner.toString() + '\n';
        }
    }
    return dump;
}

void insertValueIfMissing(Table& array, const Value& value) {
    if (!containsValue(array, value)) array.append(value);
}

void insertValues(Table& mainTable, const Table& addedTable, bool skipDuplicates) {
    // A copy, because the added table may be the main one or a part of it.
    for (const auto& [key, value] : Table(addedTable)) {
        if (!skipDuplicates || !containsValue(mainTable, value)) mainTable.append(value);
    }
}

void removeValue(Table& table, const Value& value) {
    replaceValue(table, value, Value());
}

void replaceValue(Table& table, const Value& value, const Value& newValue) {
    // Copies, because either may be an entry of the table.
    const Value from = value;   // NOLINT(performance-unnecessary-copy-initialization)
    const Value to = newValue;  // NOLINT(performance-unnecessary-copy-initialization)
    for (auto& [key, present] : takeEntries(table)) {
        if (Table* inner = present.table()) {
            replaceValue(*inner, from, to);
        } else if (present == from) {
            present = to;
        }
        table.set(std::move(key), std::move(present));
    }
}

void cleanNils(Table& table) {
    std::vector<Entry> entries = takeEntries(table);
    const auto named = std::ranges::stable_partition(entries, [](const Entry& entry) { return !entry.key.text(); });
    std::ranges::sort(entries.begin(), named.begin(), {}, [](const Entry& entry) { return *entry.key.number(); });
    for (auto& [key, value] : entries) {
        if (value.table()) cleanNils(*value.table());
        key.text() ? table.set(std::move(key), std::move(value)) : table.append(std::move(value));
    }
}

void fixNumericalKeys(Table& table, bool fixZeroStart) {
    const double shift = fixZeroStart && table.contains("0") ? 1 : 0;
    std::vector<Entry> renumbered;
    for (auto& [key, value] : takeEntries(table)) {
        if (value.table()) fixNumericalKeys(*value.table());
        if (const auto number = key.text() ? parseNumber(*key.text()) : std::nullopt) {
            renumbered.emplace_back(*number + shift, std::move(value));
        } else {
            table.set(std::move(key), std::move(value));
        }
    }
    for (const auto& [key, value] : renumbered) mergeValue(table, key, value, false);
}

void merge(Table& mainTable, const Table& addedTable, bool combineArrays) {
    if (combineArrays && isArray(mainTable) && isArray(addedTable)) return insertValues(mainTable, addedTable, true);
    for (const auto& [key, value] : addedTable) mergeValue(mainTable, key, value, combineArrays);
}

}  // namespace drelkan::tableHelper
