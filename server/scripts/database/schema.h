// The tables, and how a section of a record becomes a row and comes back. Whatever has no column, or does not fit its
// column, lies as JSON in the row's column `unknown`, so a row loses nothing.
#pragma once

#include <string>
#include <vector>

#include "lib/table.h"

namespace drelkan {

class Vantor;

// The sections that have no table of their own, as JSON, by `owner` and `section`.
inline constexpr const char* sectionsTable = "record_sections";
// The owner of the world's sections; that of an account's is its `dbPid`, from 1.
inline constexpr int worldOwner = 0;

struct Column {
    enum class Kind {
        Text,
        // A number, or "default" where a setting allows that.
        Number,
        // A boolean, or "default".
        Switch,
        // 0 or 1, and never null.
        Bit,
    };

    std::string name;
    Kind kind = Kind::Text;
    std::string definition;
};

struct TableLayout {
    std::string name;
    // The member of the record that it holds.
    std::string section;
    std::vector<Column> columns;
    // One row for each element, in place of one for the section.
    bool hasSlots = false;
    // When given, the section holds an object for each column, and the column holds this member of it.
    std::string member;
};

// In the order of their creation. Two of them have a column for each of the host's attributes, and two for its skills.
std::vector<TableLayout> playerTableLayouts(Vantor& vantor);
TableLayout worldTableLayout();

// Moves the values that have a column out of `fields`.
Table takeColumns(const TableLayout& layout, Table& fields);
// Adds to the row what `takeColumns` has left.
void addRemainder(Table& row, const Table& fields);
// The reverse of both. Throws `JsonError`.
void restoreFields(const TableLayout& layout, const Table& row, Table& fields);

}  // namespace drelkan
