/*
 * Checks the Table container and the tableHelper functions that search, compare, repair, merge and
 * print it. A Table keeps the keys 1, 2, 3 and so on without a gap as an array part, walks them
 * first and then walks the other keys in the order they came. Most inputs are parsed from JSON by
 * tableOf, where object keys stay texts until something restores them to numbers.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "lib/json.h"
#include "lib/searchPattern.h"
#include "lib/tableHelper.h"

namespace drelkan {
namespace {

using namespace tableHelper;

// The result is dereferenced unchecked, so the text has to be valid JSON with an object or an
// array at the top.
Table tableOf(std::string_view json) {
    return *parseJson(json).table();
}

TEST(Table, WalksItsArrayPartFirstAndTheRestAsItCame) {
    // The key 1.0 becomes the integer 1 and closes the run 1, 2, 3, which moves to the front. The
    // text "1" is a different key, and 7 lies beyond a gap, so both stay in the rest.
    Table table = {{"z", 0}, {3, 0}, {"1", 0}, {2, 0}, {7, 0}, {1.0, 0}};
    EXPECT_EQ(concatenateTableIndexes(table), "1 2 3 z 1 7");
    // Setting an empty value removes the key. Length drops to 1 although 3 is still stored; the
    // append then fills slot 2, and 3 counts again.
    table.set(2, Value());
    EXPECT_EQ(table.length(), 1U);
    table.append("again");
    EXPECT_EQ(table.length(), 3U);
}

TEST(Table, AgreesWithAMapThroughRandomChanges) {
    // 0 to 40 become number keys and 41 to 79 the texts "1" to "39", so that number and text keys
    // with the same digits live side by side.
    const auto keyOf = [](int n) { return n <= 40 ? Key(n) : Key(std::to_string(n - 40)); };
    std::mt19937 dice(1);
    std::map<int, int> model;
    Table table;
    for (int step = 0; step < 2000; ++step) {
        const int n = static_cast<int>(dice() % 80);
        // Long stretches of growing and of shrinking take the table back and forth across the size that gets an index.
        if ((dice() % 20 == 0) == (step / 400 % 2 == 0)) {
            // In the first 400 steps, and in every second stretch after them, about one change in
            // twenty erases; in the stretches between, about nineteen in twenty do.
            model.erase(n);
            table.erase(keyOf(n));
        } else {
            model[n] = step;
            table.set(keyOf(n), step);
        }
        // The expected length is the unbroken run from 1. It stops at 40 because 41 in the model
        // stands for a text key.
        int length = 0;
        while (length < 40 && model.contains(length + 1)) ++length;
        ASSERT_EQ(table.length(), static_cast<std::size_t>(length));
        ASSERT_EQ(table.size(), model.size());
        for (const auto& [key, value] : model) ASSERT_EQ(table[keyOf(key)].number(), value);
    }
}

TEST(Table, CopiesAreDeepAndAValueMayBeReplacedByItsOwnPart) {
    Value value = tableOf(R"({"a": {"b": "a text too long to be stored in place"}})");
    const Value copy = value;
    // The source lies inside the value being overwritten, so the assignment has to take it out
    // before the old content is destroyed. The text is long enough to own heap memory, which makes
    // a mistake visible.
    value = std::move(*value.table()->subtable("a").find("b"));
    EXPECT_EQ(value, copy["a"]["b"]);
    EXPECT_TRUE(value.text());
}

TEST(TableHelper, SearchesGoDeepOnlyWhenAsked) {
    const Table table = tableOf(R"({"a": 1, "inner": {"b": 2, "list": ["Deep", 45]}})");
    EXPECT_FALSE(containsValue(table, "Deep") || containsCaseInsensitiveString(table, "deep"));
    EXPECT_TRUE(containsValue(table, "Deep", true) && containsCaseInsensitiveString(table, "deep", true));
    EXPECT_TRUE(containsKeyValue(table, "b", 2, true));
    // The two pairs sit in different tables, a at the top and b in inner. A match needs both in
    // one table, however deep the search goes.
    EXPECT_FALSE(containsKeyValuePairs(table, {{"a", 1}, {"b", 2}}, true));
    EXPECT_EQ(getIndexByNestedKeyValue(table, "b", 2), Key("inner"));
    // The pattern is tried on the number 45 as a text, and the result is its index in the list.
    EXPECT_EQ(getIndexByPattern(*table["inner"]["list"].table(), SearchPattern("^4")), Key(2));
}

TEST(TableHelper, IgnoredKeysLoosenTheTopLevelOnly) {
    const Key ignored[] = {"c"};
    EXPECT_FALSE(isEqualTo({{"a", 1}}, {{"a", 1}, {"b", 2}}));
    // With ignored keys, b, which only the second table has, no longer counts as a difference,
    // though the line above fails because of it.
    EXPECT_TRUE(isEqualTo({{"a", 1}, {"c", 5}}, {{"a", 1}, {"b", 2}}, ignored));
    EXPECT_FALSE(isEqualTo(tableOf(R"({"a": {"c": 1}})"), tableOf(R"({"a": {"c": 2}})"), ignored));
}

TEST(TableHelper, RemovingLeavesHolesThatCleaningCloses) {
    Table table = tableOf(R"(["x", "a", {"list": ["x", "b"]}, "x", "c"])");
    table.set(-1, "first");
    // The value to remove comes from the table itself, so it must stay known after its own entry
    // is gone. Slots 1 and 4 are emptied, and slot 1 of the nested list.
    removeValue(table, table[1]);
    EXPECT_EQ(getUnusedNumericalIndex(table), 1U);
    // Renumbers from 1 in ascending key order, so the entry at -1 becomes the first and "c" moves
    // from 5 to 4.
    cleanNils(table);
    EXPECT_EQ(table, tableOf(R"(["first", "a", {"list": ["b"]}, "c"])"));
}

TEST(TableHelper, NumericalKeysAreRestoredAndOnlyTheTopLevelShifts) {
    Table table = tableOf(R"({"1": {"0": "inner"}, "0": "a", "name": "n"})");
    // The text keys become numbers at both levels. As the top level then has a 0, its 0 and 1
    // shift to 1 and 2, while the nested 0 stays.
    fixNumericalKeys(table, true);
    EXPECT_EQ(table, (Table{{1, "a"}, {2, Table{{0, "inner"}}}, {"name", "n"}}));
}

TEST(TableHelper, MergingCombinesArraysOnlyWhenAsked) {
    const Table added = tableOf(R"({"list": [2, 3], "new": true})");
    Table combined = tableOf(R"({"list": [1, 2], "old": 1})");
    Table overlaid = combined;
    // With the flag, values the list lacks are added at its end: 1, 2 and 2, 3 give 1, 2, 3.
    // Without it, the new values take slots 1 and 2.
    merge(combined, added, true);
    merge(overlaid, added);
    EXPECT_EQ(combined, tableOf(R"({"list": [1, 2, 3], "old": 1, "new": true})"));
    EXPECT_EQ(overlaid, tableOf(R"({"list": [2, 3], "old": 1, "new": true})"));
}

TEST(TableHelper, Dumps) {
    const Table table = tableOf(R"({"a": 1, "b": {"c": 2}})");
    EXPECT_EQ(getSimplePrintableTable(table), "a: 1, [c: 2]");
    EXPECT_EQ(getPrintableTable(table), "\ta: 1\n\tb: \n\t\tc: 2\n");
    // At the depth limit a nested table is shown as the word table instead of its content.
    EXPECT_EQ(getPrintableTable(table, {.maxDepth = 0, .indentText = "-"}), "-a: 1\n-b: table\n");
}

}  // namespace
}  // namespace drelkan
