// Every store that the server writes, with what it always writes there. A data folder or a database that holds any of
// them has been set up, and from then on a store that is missing (where it may not be), empty, or without a member
// that the server always writes is damaged, not new: taken for new, it would hand out again what it had handed out,
// an owner, a number or a record id. The start checks them all before it reads or writes any.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drelkan {

struct Core;
class Database;

enum class Shape { Object, List, Text, Number, Count };

// A member by its path: "settings.staffRank".
struct StoredMember {
    std::string_view path;
    Shape shape;
};

enum class Under { Json, Sqlite, Either };

struct StoredFile {
    // Relative to the data folder; `*` stands for any name of one file.
    std::string_view pattern;
    // The storage under which the server writes it.
    Under under;
    // Whether a folder that was set up may lack it, or, for a pattern, every file of it.
    bool mayBeMissing;
    std::vector<StoredMember> members;
    // False for a store that the server goes on without when it is damaged, as it holds nothing that would be handed
    // out again.
    bool stopsTheStart = true;
    // Whether every start of this server writes it, so that a folder that this server set up (its counter file or its
    // database is there) may not lack it, whatever `mayBeMissing` allows an older one.
    bool isWrittenByEveryStart = false;
};

struct StoredTable {
    std::string_view name;
    // The columns that the server never leaves empty in the rows that it checks.
    std::vector<StoredMember> columns;
};

std::span<const StoredFile> storedFiles();
std::span<const StoredTable> storedTables();

// What is wrong with the stored files of a data folder that has been set up: the store and the fault. Nothing for a
// new folder or a whole one. Reads only. Under SQLite the accounts and the world are checked in their files only when
// `checksFileRecords`, since a new database copies them.
std::optional<std::string> findDamagedFile(Core& core, bool isSqlite, bool checksFileRecords);
// Whether a database that was there before this start holds a row of the manifest's tables. Tables without a row are
// what a start leaves whose copy of the files failed: nothing was handed out yet, and the files beside it tell the
// rest.
bool isSetUp(Database& database);
// The same as `findDamagedFile` for a database that has been set up.
std::optional<std::string> findDamagedTable(Database& database);

}  // namespace drelkan
