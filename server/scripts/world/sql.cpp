#include "world/sql.h"

#include "core/backlog.h"
#include "lib/json.h"
#include "logic/game.h"

namespace drelkan {

namespace {

// What the backlog holds for each, as for an account.
constexpr std::string_view worldTarget = "the world";
constexpr std::string_view counterTarget = "the object counter";

}  // namespace

SqlWorld::SqlWorld(Game& game, Database& database, Backlog& backlog)
    : BaseWorld(game),
      database(database),
      backlog(backlog),
      coreRow(
          game, database, "object counter", [this](SavedRecord&) { saveCoreVariables(); },
          [this](bool isStored) { updateBacklog(isStored, false); }),
      budget(game, Bound::WorldFileBytes, "world", [this] { return GetPersistedData(JsonLayout::Compact).size(); }),
      rows(
          game, database, "world",
          [this](SavedRecord& saved) {
              saveCoreVariables();
              const std::string record = GetPersistedData(JsonLayout::Compact);
              budget.held(record.size());
              this->database.SaveWorld(record, saved);
          },
          [this](bool isStored) { updateBacklog(isStored, true); }) {}

// A world that cannot be looked for counts as stored: its load then fails, where a creation would replace it.
bool SqlWorld::HasEntry() const {
    bool isStored = false;
    return !database.read([&] { isStored = database.hasWorld(); }) || isStored;
}

bool SqlWorld::CreateEntry() {
    coreRow.open();
    rows.open();
    rows.save();
    return true;
}

bool SqlWorld::LoadFromDrive() {
    coreRow.close();
    Value stored;
    const bool isLoaded = rows.load([&] {
        // What waits in the backlog is newer than the rows.
        const std::string* keptWorld = backlog.find(worldTarget);
        const std::string* keptCounter = backlog.find(counterTarget);
        stored = keptWorld ? parseJson(*keptWorld) : database.LoadWorld();
        adoptRecord(stored);
        adoptCoreVariables(keptCounter ? parseJson(*keptCounter) : database.loadCoreVariables());
    });
    if (!isLoaded) return false;
    coreRow.open();
    if (retireUnsharedProgress(stored)) rows.quicksaveNow();
    return true;
}

bool SqlWorld::SaveToDrive() {
    return rows.save();
}

void SqlWorld::QuicksaveToDrive() {
    rows.quicksave();
}

void SqlWorld::QuicksaveCoreVariablesToDrive() {
    coreRow.quicksave();
}

// A save of the world holds the counter too. Each is kept on its own, so that a counter saved later is never undone.
void SqlWorld::updateBacklog(bool isStored, bool isWorld) {
    const std::string counter(counterTarget);
    if (isStored) {
        backlog.drop(counter);
        if (isWorld) backlog.drop(worldTarget);
        return;
    }
    backlog.keep(counter, encodeCoreVariables(JsonLayout::Compact), [&database = database](const std::string& kept) {
        return database.write(Durability::Synced, [&] { database.saveCoreVariables(kept); });
    });
    if (!isWorld) return;
    backlog.keep(std::string(worldTarget), GetPersistedData(JsonLayout::Compact),
                 [&database = database](const std::string& kept) {
                     SavedRecord nothingKnown;
                     return database.write(Durability::Synced, [&] { database.SaveWorld(kept, nothingKnown); });
                 });
}

void SqlWorld::saveCoreVariables() {
    database.saveCoreVariables(encodeCoreVariables(JsonLayout::Compact));
}

}  // namespace drelkan
