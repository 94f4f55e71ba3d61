#include "world/sql.h"

#include "lib/json.h"
#include "logic/game.h"

namespace drelkan {

SqlWorld::SqlWorld(Game& game, Database& database)
    : BaseWorld(game),
      database(database),
      coreRow(game, database, "object counter", [this](SavedRecord&) { saveCoreVariables(); }),
      rows(game, database, "world", [this](SavedRecord& saved) {
          saveCoreVariables();
          this->database.SaveWorld(GetPersistedData(JsonLayout::Compact), saved);
      }) {}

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
        stored = database.LoadWorld();
        adoptRecord(stored);
        adoptCoreVariables(database.loadCoreVariables());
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

void SqlWorld::saveCoreVariables() {
    database.saveCoreVariables(encodeCoreVariables(JsonLayout::Compact));
}

}  // namespace drelkan
