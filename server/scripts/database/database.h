// The SQLite database of the SQL storage. Values are always bound, so none can change a statement or reach the log.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/files.h"
#include "lib/table.h"

namespace drelkan {

struct Core;
struct TableLayout;

// An account's row in `player_login`.
enum class DbPid : std::int64_t {};

// The JSON texts that the database holds of one record, so that a save writes only what has changed. While it is
// empty, a save replaces everything.
struct SavedRecord {
    std::map<std::string, std::string> sections;
    // The elements of the sections that have a row for each, by slot.
    std::map<std::string, std::map<std::int64_t, std::string>> slots;
};

class Database {
public:
    // From column names to values. A null is absent.
    using Row = Table;
    // Selects the rows that hold all these values; the empty one selects every row.
    using Condition = Table;

    struct ColumnDefinition {
        // "constraint" for a constraint of the table.
        std::string name;
        std::string definition;
    };

    explicit Database(Core& core);
    ~Database();

    // The driver's version text, or nothing when there is no such driver.
    static std::optional<std::string> LoadDriver(std::string_view driver);
    // Throws when the database cannot be opened, is locked or is damaged; its file is then left as it was.
    void Connect(const std::string& databasePath);

    // A statement that fails is logged, and answers nothing or false.
    std::optional<std::vector<Row>> Execute(const std::string& query, std::span<const Value> values = {});
    // For a text between single quotes, where a statement cannot take a bound value.
    static std::string Escape(std::string_view text);
    // Adds the columns that an older table of that name lacks.
    bool CreateTable(const std::string& tableName, std::span<const ColumnDefinition> columns);
    bool DeleteRows(const std::string& tableName, const Condition& condition);
    // Takes the place of a row with the same key.
    bool InsertRow(const std::string& tableName, const Row& row);
    std::vector<Row> SelectRows(const std::string& tableName, const Condition& condition);
    std::optional<Row> SelectRow(const std::string& tableName, const Condition& condition);
    Value GetSingleValue(const std::string& tableName, const std::string& column, const Condition& condition);

    // Both run the steps as one transaction. After a statement that failed no other runs, nothing is kept, and they
    // answer false.
    bool write(Durability durability, const std::function<void()>& steps);
    bool read(const std::function<void()>& steps);
    // Another program held the lock past the patience of a write, and no write has succeeded since. Until one does, a
    // statement that finds the lock taken fails at once, and logs nothing: one WARN said so.
    bool isLocked() const { return isLockedOut; }

    void CreatePlayerTables();
    void CreateWorldTables();
    void CreateCellTables();

    // Records go in as compact JSON and come out as documents. Call these inside a transaction; the loads throw
    // `JsonError` when a stored text is not JSON.

    // Ignores case. Unreadable when the statement fails.
    StoreRead<DbPid> findAccount(const std::string& accountName);
    // Nothing when the name is taken.
    std::optional<DbPid> addAccount(const std::string& accountName);
    void SavePlayer(DbPid dbPid, std::string_view record, SavedRecord& saved);
    Value LoadPlayer(DbPid dbPid);

    bool hasWorld();
    void SaveWorld(std::string_view record, SavedRecord& saved);
    Value LoadWorld();
    void saveCoreVariables(std::string_view coreVariables);
    Value loadCoreVariables();

private:
    struct Connection;
    enum class Transaction { None, Running, Failed };

    bool transact(const std::string& begin, const std::function<void()>& steps);
    void noteLockedOut();

    Core& core;
    std::string path;
    bool isLockedOut = false;
    std::unique_ptr<Connection> connection;
    Transaction transaction = Transaction::None;
    std::optional<Durability> currentDurability;
    std::vector<TableLayout> playerTables;
};

// Quoted, as a statement needs the name of a table or a column.
std::string sqlIdentifier(std::string_view name);

}  // namespace drelkan
