/*
 * Runs SQL statements on one SQLite connection and groups them into transactions. The table
 * helpers build a query with a ? for each value and hand both to Execute, which lets the
 * connection prepare, bind and step it. Execute and transact share the transaction state: one
 * failed statement marks the running transaction as failed, and Execute then refuses the rest
 * until transact has left it. Connect must succeed before any of this. A lock held by another
 * program takes away the waiting time of writes until one of them succeeds.
 */
#include "database/database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "core/core.h"
#include "core/log.h"
#include "database/schema.h"
#include "lib/utils.h"

namespace drelkan {

namespace {

// The whole server stands still while it waits for another program's lock, so it waits once: while that program
// holds the lock, a write tries it without waiting and fails at once, and its changes wait in the backlog.
constexpr int patienceMilliseconds = 250;

using Handle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must outlive the
// binding. run clears the bindings before it returns, while the caller's values still exist.
int bindText(sqlite3_stmt* statement, int place, const std::string& text) {
    return sqlite3_bind_text64(statement, place, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// A boolean is stored as the text "true" or "false" and comes back as that text, since columnValue
// does not turn it into a boolean again.
int bindValue(sqlite3_stmt* statement, int place, const Value& value) {
    if (const std::string* text = value.text()) return bindText(statement, place, *text);
    if (const auto flag = value.boolean()) {
        return sqlite3_bind_text(statement, place, *flag ? "true" : "false", -1, SQLITE_STATIC);
    }
    const auto number = value.number();
    if (!number) return sqlite3_bind_null(statement, place);
    // A number without a fraction is stored as an integer: 3.0 is bound as 3, and 2.5 as a double.
    const auto whole = exactInteger(*number);
    return whole ? sqlite3_bind_int64(statement, place, *whole) : sqlite3_bind_double(statement, place, *number);
}

Value columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER:
        // Integers come back as doubles too, which are exact up to 2 to the power of 53.
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        default:
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            // The length comes from SQLite, so zero bytes inside a text survive. An empty one has
            // a null pointer and length 0, which makes an empty view.
            return std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
}

Database::Row currentRow(sqlite3_stmt* statement) {
    Database::Row row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        row.set(sqlite3_column_name(statement, column), columnValue(statement, column));
    }
    return row;
}

// Walks the table in the same order as the loops that write the column names, so that each value
// meets its own ? in the query.
std::vector<Value> valuesOf(const Table& columns) {
    std::vector<Value> values;
    for (const auto& [column, value] : columns) values.push_back(value);
    return values;
}

std::string fromWhere(const std::string& tableName, const Database::Condition& condition) {
    std::string clause = " FROM " + sqlIdentifier(tableName);
    std::string_view joint = " WHERE ";
    for (const auto& [column, value] : condition) {
        // The first column gets WHERE and the later ones AND: a condition on dbPid and slot
        // becomes WHERE "dbPid" = ? AND "slot" = ?. An empty condition adds nothing, so the
        // statement then covers the whole table.
        clause += fmt::format("{}{} = ?", std::exchange(joint, " AND "), sqlIdentifier(column.toString()));
    }
    return clause;
}

}  // namespace

struct Database::Connection {
    // Each statement is prepared once.
    sqlite3_stmt* prepare(const std::string& query) {
        // The key is the whole query text. A value written into the text instead of bound would
        // add another statement for each value, and they stay until the connection ends.
        if (const auto known = statements.find(query); known != statements.end()) return known->second.get();
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle.get(), query.c_str(), -1, &statement, nullptr);
        // A query that could not be prepared is not remembered, so it can succeed later, for
        // example once its table exists.
        if (statement) statements.emplace(query, Statement(statement, &sqlite3_finalize));
        return statement;
    }

    // Answers nothing on failure and an empty list when the statement worked but gave no rows.
    // Binding stops at the first value that fails, and the statement is then not stepped.
    std::optional<std::vector<Row>> run(const std::string& query, std::span<const Value> values = {}) {
        sqlite3_stmt* statement = prepare(query);
        int status = statement ? SQLITE_OK : SQLITE_ERROR;
        for (int place = 1; status == SQLITE_OK && place <= std::ssize(values); ++place) {
            status = bindValue(statement, place, values[place - 1]);
        }
        std::vector<Row> rows;
        if (status == SQLITE_OK) {
            while ((status = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(currentRow(statement));
        }
        lastStatus = status;
        // Read before the reset below, because a later SQLite call may replace the message.
        if (status != SQLITE_DONE) lastError = sqlite3_errmsg(handle.get());
        if (statement) {
            // The statement is used again, and SQLite refuses new bindings until it is reset.
            // Clearing them also drops the pointers into the caller's texts.
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
        return status == SQLITE_DONE ? std::optional(std::move(rows)) : std::nullopt;
    }

    // Nothing is written before the file has proved sound.
    bool open(const std::string& path) {
        sqlite3* opened = nullptr;
        const int status = sqlite3_open(path.c_str(), &opened);
        // SQLite can hand out a handle even when opening fails, and it must be closed as well, so
        // it is owned before the status is looked at.
        handle.reset(opened);
        if (status != SQLITE_OK) {
            lastError = sqlite3_errstr(status);
            return false;
        }
        sqlite3_busy_timeout(opened, patienceMilliseconds);

        const auto findings = run("PRAGMA quick_check(1);");
        // A sound file gives one row with the text "ok"; otherwise the row describes the first
        // problem.
        if (!findings || findings->empty()) return false;
        if (const Value& finding = findings->front()["quick_check"]; finding != Value("ok")) {
            lastError = "it is damaged: " + finding.toString();
            return false;
        }
        // The empty transaction takes the write lock once, so a database that another program has
        // locked fails here and not at the first save.
        return run("PRAGMA journal_mode = WAL;") && run("BEGIN IMMEDIATE;") && run("COMMIT;");
    }

    bool wasLockedOut() const {
        // The low byte holds the primary code. SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
        // which is SQLITE_BUSY.
        const int primary = lastStatus & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }

    Handle handle{nullptr, &sqlite3_close};
    // Declared after the handle so that it is destroyed first: sqlite3_close refuses to close a
    // connection that still has statements.
    std::unordered_map<std::string, Statement> statements;
    int lastStatus = SQLITE_OK;
    std::string lastError;
};

std::string sqlIdentifier(std::string_view name) {
    // A quote inside the name is doubled, so a"b becomes "a""b".
    return '"' + replaceAll(name, "\"", "\"\"") + '"';
}

Database::Database(Core& core) : core(core), connection(std::make_unique<Connection>()) {}
// Defined here because the header only declares Connection, and deleting it needs the full type.
Database::~Database() = default;

std::optional<std::string> Database::LoadDriver(std::string_view driver) {
    return driver == "sqlite3" ? std::optional(fmt::format("SQLite {}", sqlite3_libversion())) : std::nullopt;
}

void Database::Connect(const std::string& databasePath) {
    path = databasePath;
    if (connection->open(databasePath)) return;
    throw std::runtime_error(fmt::format("The database {} cannot be used: {}", databasePath, connection->lastError));
}

std::optional<std::vector<Database::Row>> Database::Execute(const std::string& query, std::span<const Value> values) {
    // SQLite may have ended a failed transaction by itself, and would commit the next statement on its own.
    if (transaction == Transaction::Failed) return std::nullopt;
    auto rows = connection->run(query, values);
    if (rows) return rows;
    if (connection->wasLockedOut()) {
        noteLockedOut();
    } else {
        core.log.error("Could not execute query: {}", query);
        core.log.appendError("- {}", connection->lastError);
    }
    // Only a running transaction can fail. Outside of one the state stays None, so a failed
    // statement does not block the next.
    if (transaction == Transaction::Running) transaction = Transaction::Failed;
    return rows;
}

std::string Database::Escape(std::string_view text) {
    return replaceAll(text, "'", "''");
}

// CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so each column is then looked up
// and added if it is missing. The first failure ends the search and answers false.
bool Database::CreateTable(const std::string& tableName, std::span<const ColumnDefinition> columns) {
    const auto isConstraint = [](const ColumnDefinition& column) { return column.name == "constraint"; };
    const auto entryOf = [&](const ColumnDefinition& column) {
        return isConstraint(column) ? column.definition : sqlIdentifier(column.name) + " " + column.definition;
    };
    const std::string table = sqlIdentifier(tableName);
    Strings entries;
    std::ranges::transform(columns, std::back_inserter(entries), entryOf);
    if (!Execute(fmt::format("CREATE TABLE IF NOT EXISTS {} ({})", table, join(entries, ", ")))) return false;

    return std::ranges::all_of(columns, [&](const ColumnDefinition& column) {
        if (isConstraint(column)) return true;
        const Value names[] = {tableName, column.name};
        // The table name is bound as a value here and therefore not quoted. SQLite ignores case in
        // column names, so an exact comparison would try to add a column that exists in another
        // case.
        const auto found = Execute("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE", names);
        return found && (!found->empty() || Execute(fmt::format("ALTER TABLE {} ADD {}", table, entryOf(column))));
    });
}

bool Database::DeleteRows(const std::string& tableName, const Condition& condition) {
    return Execute("DELETE" + fromWhere(tableName, condition), valuesOf(condition)).has_value();
}

bool Database::InsertRow(const std::string& tableName, const Row& row) {
    // A statement without columns would be a syntax error, and there is nothing to store.
    if (row.empty()) return true;
    Strings columns;
    for (const auto& [column, value] : row) columns.push_back(sqlIdentifier(column.toString()));
    // REPLACE deletes the old row first, so a column that is not in the row gets its default and
    // does not keep its former value.
    const std::string query = fmt::format("INSERT OR REPLACE INTO {} ({}) VALUES ({})", sqlIdentifier(tableName),
                                          join(columns, ", "), join(Strings(row.size(), "?"), ", "));
    return Execute(query, valuesOf(row)).has_value();
}

// A failure looks like an empty result here. Inside read or write it still marks the transaction
// as failed, and that call answers false.
std::vector<Database::Row> Database::SelectRows(const std::string& tableName, const Condition& condition) {
    return Execute("SELECT *" + fromWhere(tableName, condition), valuesOf(condition)).value_or(std::vector<Row>());
}

std::optional<Database::Row> Database::SelectRow(const std::string& tableName, const Condition& condition) {
    std::vector<Row> rows = SelectRows(tableName, condition);
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

Value Database::GetSingleValue(const std::string& tableName, const std::string& column, const Condition& condition) {
    // A missing row and a missing column both give nil.
    return SelectRow(tableName, condition).value_or(Row())[column];
}

bool Database::write(Durability durability, const std::function<void()>& steps) {
    // SQLite does not change this setting inside a transaction, so it comes before BEGIN. It is
    // remembered only after it has worked, so a failed attempt is made again by the next write.
    if (durability != currentDurability) {
        const bool isSynced = durability == Durability::Synced;
        if (!Execute(isSynced ? "PRAGMA synchronous = FULL;" : "PRAGMA synchronous = NORMAL;")) return false;
        currentDurability = durability;
    }
    // IMMEDIATE takes the write lock at the start, so a locked database is noticed before any step
    // has run.
    const bool isWritten = transact("BEGIN IMMEDIATE TRANSACTION;", steps);
    if (isWritten && std::exchange(isLockedOut, false)) {
        core.log.info("The database {} is free again", path);
        sqlite3_busy_timeout(connection->handle.get(), patienceMilliseconds);
    }
    return isWritten;
}

void Database::noteLockedOut() {
    if (std::exchange(isLockedOut, true)) return;
    core.log.warn(
        "The database {} is locked by another program. Changes are kept and written again once it is free; "
        "until then no write waits for it",
        path);
    // With a timeout of 0 SQLite reports a taken lock immediately.
    sqlite3_busy_timeout(connection->handle.get(), 0);
}

bool Database::read(const std::function<void()>& steps) {
    // A read that fails refuses its record, or stops the start, so it waits as long as ever.
    if (isLockedOut) sqlite3_busy_timeout(connection->handle.get(), patienceMilliseconds);
    const bool isRead = transact("BEGIN TRANSACTION;", steps);
    // Tested again because a statement of this read may have met the lock first. A read that
    // succeeds does not clear the flag; that is left to write.
    if (isLockedOut) sqlite3_busy_timeout(connection->handle.get(), 0);
    return isRead;
}

// When BEGIN fails, the steps are not run at all. The steps must not call read or write
// themselves, since SQLite has no nested BEGIN.
bool Database::transact(const std::string& begin, const std::function<void()>& steps) {
    if (!Execute(begin)) return false;
    const auto leave = [this] {
        // The state is reset first, because Execute would refuse the ROLLBACK of a failed
        // transaction.
        transaction = Transaction::None;
        // Autocommit is on again after a commit, or when SQLite has rolled back by itself; a
        // ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(connection->handle.get())) Execute("ROLLBACK;");
    };
    transaction = Transaction::Running;
    try {
        steps();
    } catch (...) {
        leave();
        throw;
    }
    // After a failed step Execute refuses this too, so the transaction is still open and leave
    // rolls it back.
    const bool isCommitted = Execute("END TRANSACTION;").has_value();
    leave();
    return isCommitted;
}

}  // namespace drelkan
