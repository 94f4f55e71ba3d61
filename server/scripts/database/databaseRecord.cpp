/*
 * Guards the writes of one record. Saves and quicksaves both end in store, which runs the writer
 * in one transaction, but a quicksave first waits in the epilogue under the record's name. load or
 * open must come first, and close shuts the record again.
 */
#include "database/databaseRecord.h"

#include "core/core.h"
#include "core/epilogue.h"
#include "core/log.h"
#include "host/exitCode.h"
#include "host/vantor.h"
#include "lib/json.h"

namespace drelkan {

DatabaseRecord::DatabaseRecord(Core& core, Database& database, std::string name, Writer write, Witness witness)
    : core(core), database(database), name(std::move(name)), write(std::move(write)), witness(std::move(witness)) {}

DatabaseRecord::~DatabaseRecord() {
    close();
}

bool DatabaseRecord::load(const std::function<void()>& read) {
    // A waiting write goes out first, so the read sees it. The record also stays closed if the
    // read throws.
    close();
    saved = {};
    try {
        isWritable = database.read(read);
    } catch (const JsonError& error) {
        core.log.error("Could not load the {} because of what it holds:\n{}", name, error.what());
    }
    if (isWritable) return true;
    core.log.error("The {} in the database cannot be read!", name);
    core.vantor.StopServer(exitCode::unusableData);
    return false;
}

bool DatabaseRecord::save() {
    saved = {};
    return store(Durability::Synced);
}

void DatabaseRecord::quicksave() {
    if (isWritable) core.epilogue.writeLater(name, [this] { quicksaveNow(); });
}

bool DatabaseRecord::quicksaveNow() {
    return store(Durability::Cached);
}

void DatabaseRecord::close() {
    // This must come before the flag is cleared, or store would refuse the waiting write.
    core.epilogue.writeNow(name);
    isWritable = false;
}

bool DatabaseRecord::store(Durability durability) {
    if (!isWritable) return false;
    // This write covers the changes of the waiting one.
    core.epilogue.cancelWrite(name);
    try {
        const bool isStored = database.write(durability, [this] { write(saved); });
        if (witness) witness(isStored);
        if (isStored) return true;
        // The changes wait in the backlog, and the database has said once why.
        if (!database.isLocked()) core.log.error("The {} in the database cannot be written!", name);
    } catch (const JsonError& error) {
        core.log.error("The {} in the database cannot be written!\n{}", name, error.what());
    }
    // The writer may have noted rows that were then rolled back. Emptied, it makes the next write
    // replace everything.
    saved = {};
    return false;
}

}  // namespace drelkan
