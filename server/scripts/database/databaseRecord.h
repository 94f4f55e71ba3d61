// The rows of one account or of the world, under the rules of a `RecordFile`: what was never loaded or created, or
// could not be read, is never written; a save that fails is taken back and logged, and the next one tries again.
#pragma once

#include <functional>
#include <string>

#include "database/database.h"

namespace drelkan {

// Its destructor performs a waiting write, so declare it after everything that the writer reads.
class DatabaseRecord {
public:
    using Writer = std::function<void(SavedRecord& saved)>;
    // Hears whether the database took a write.
    using Witness = std::function<void(bool isStored)>;

    // `name` stands in log lines and tells the record from every other: "account Alice".
    DatabaseRecord(Core& core, Database& database, std::string name, Writer write, Witness witness = {});
    DatabaseRecord(const DatabaseRecord&) = delete;
    DatabaseRecord& operator=(const DatabaseRecord&) = delete;
    ~DatabaseRecord();

    bool isOpen() const { return isWritable; }
    // For a record that is new, or that was loaded together with another.
    void open() { isWritable = true; }
    // When a statement fails, or `read` throws `JsonError`: logs that the record cannot be read, asks the host to stop
    // with code 2 and answers false.
    bool load(const std::function<void()>& read);

    // Every row, synced, at once.
    bool save();
    // The rows that have changed, once, when the outermost entry point returns.
    void quicksave();
    bool quicksaveNow();
    // Performs a waiting write and writes nothing after it.
    void close();

private:
    bool store(Durability durability);

    Core& core;
    Database& database;
    std::string name;
    Writer write;
    Witness witness;
    SavedRecord saved;
    bool isWritable = false;
};

}  // namespace drelkan
