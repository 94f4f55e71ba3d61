// Operations on tables, and the few of them that typed lists need as well. "First" and "in order" mean the order in
// which a `Table` is walked. Tables are values, so they are compared by content.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan {
class SearchPattern;
}

namespace drelkan::tableHelper {

// Typed lists.

template <typename List>
concept TypedList = !std::same_as<List, Table>;

template <TypedList List, typename T>
bool containsValue(const List& list, const T& value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

template <TypedList List>
bool containsCaseInsensitiveString(const List& list, std::string_view text) {
    return std::any_of(std::begin(list), std::end(list), [&](std::string_view entry) { return ciEqual(entry, text); });
}

// True when the value was added.
template <typename T>
bool insertValueIfMissing(std::vector<T>& list, const std::type_identity_t<T>& value) {
    if (containsValue(list, value)) return false;
    list.push_back(value);
    return true;
}

template <typename T>
void insertValues(std::vector<T>& list, const std::vector<T>& added, bool skipDuplicates = false) {
    for (const T& value : added) {
        if (!skipDuplicates || !containsValue(list, value)) list.push_back(value);
    }
}

// The words from the one numbered `startIndex` on, counting from 1.
std::string concatenateFromIndex(std::span<const std::string> words, std::size_t startIndex = 1,
                                 std::string_view delimiter = " ");
// `pattern` is one of the splitting `patterns`.
Strings getTableFromSplit(std::string_view text, Strings (*pattern)(std::string_view));
Strings getTableFromCommaSplit(std::string_view text);

// Questions about a table. With `checkNested` the tables inside it are searched too, at every depth.

std::size_t getCount(const Table& table);
bool isEmpty(const Table& table);
// The keys are exactly 1 to n.
bool isArray(const Table& table);
// Both are false for an empty table.
bool usesNumericalKeys(const Table& table);
bool usesNumericalValues(const Table& table);
// With ignored keys, `second` may hold more than `first` at its top level.
bool isEqualTo(const Table& first, const Table& second, std::span<const Key> ignoredKeys = {});

bool containsKeyValue(const Table& table, const Key& key, const Value& value, bool checkNested = false);
// One table must hold all of the pairs.
bool containsKeyValuePairs(const Table& table, const Table& pairs, bool checkNested = false);
bool containsValue(const Table& table, const Value& value, bool checkNested = false);
bool containsCaseInsensitiveString(const Table& table, std::string_view text, bool checkNested = false);

Value getAnyValue(const Table& table);
std::size_t getUnusedNumericalIndex(const Table& table);
std::optional<Key> getIndexByPattern(const Table& table, const SearchPattern& pattern);
std::optional<Key> getIndexByNestedKeyValue(const Table& table, const Key& key, const Value& value);
std::optional<Key> getIndexByValue(const Table& table, const Value& value);

// New tables and texts.

// Maps each value of the array to its position.
Table enumerate(const Table& array);
Table getArrayFromIndexes(const Table& table);
Table getValueOverlap(const Table& first, const Table& second);

std::string concatenateTableIndexes(const Table& table, std::string_view delimiter = " ");
std::string concatenateArrayValues(const Table& array, std::size_t startIndex = 1, std::string_view delimiter = " ");
std::string getSimplePrintableTable(const Table& table);

struct PrintStyle {
    int maxDepth = 50;
    std::string_view indentText = "\t";
    int indentLevel = 0;
};

// One line for each entry. Anything but a table gives the name of its type.
std::string getPrintableTable(const Value& value, const PrintStyle& style = {});

// Changes in place.

void insertValueIfMissing(Table& array, const Value& value);
void insertValues(Table& mainTable, const Table& addedTable, bool skipDuplicates = false);
// Both reach every depth and touch no value that is a table. Removing leaves holes.
void removeValue(Table& table, const Value& value);
void replaceValue(Table& table, const Value& value, const Value& newValue);
// Renumbers the number keys from 1, at every depth.
void cleanNils(Table& table);
// Turns the text keys that read as numbers into numbers, at every depth. With `fixZeroStart`, a top level that has the
// key "0" is shifted up by one.
void fixNumericalKeys(Table& table, bool fixZeroStart = false);
// With `combineArrays`, two arrays are joined without duplicates instead of being merged position by position.
void merge(Table& mainTable, const Table& addedTable, bool combineArrays = false);

}  // namespace drelkan::tableHelper
