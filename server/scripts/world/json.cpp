#include "world/json.h"

#include <utility>

#include "core/config.h"
#include "logic/game.h"

namespace drelkan {

JsonWorld::JsonWorld(Game& game)
    : BaseWorld(game),
      coreVariablesFile(game, "world/coreVariables.json",
                        [this](JsonLayout layout, RecordFile::KeyOrder) { return encodeCoreVariables(layout); }),
      worldFile(game, "world/world.json", [this](JsonLayout layout, RecordFile::KeyOrder keyOrder) {
          return GetPersistedData(layout, keyOrder);
      }) {
    worldFile.bound(Bound::WorldFileBytes);
}

bool JsonWorld::HasEntry() const {
    return worldFile.exists();
}

bool JsonWorld::CreateEntry() {
    // A counter that has outlived its world is kept, because the cells may still hold the objects that it numbered.
    if (!openCoreVariables()) return false;
    if (std::exchange(coreVariables.hasRunStartupScripts, false)) coreVariablesFile.save();
    worldFile.create();
    return true;
}

bool JsonWorld::LoadFromDrive() {
    Value stored;
    const bool isLoaded = worldFile.load([&](const Value& document) {
        // Every save writes the clock and the counts at least: an empty record is one that lost what it held, and
        // taken for new it would hand ownership to the next account.
        if (!document.table() || document.table()->empty()) throw JsonError("it holds nothing of the world");
        adoptRecord(document);
        stored = document;
    });
    if (!isLoaded || !openCoreVariables()) {
        worldFile.close();
        coreVariablesFile.close();
        return false;
    }
    if (retireUnsharedProgress(stored)) worldFile.quicksaveNow();
    return true;
}

bool JsonWorld::SaveToDrive() {
    const bool areCoreVariablesSaved = coreVariablesFile.save();
    return worldFile.save(game.config.worldKeyOrder) && areCoreVariablesSaved;
}

void JsonWorld::QuicksaveToDrive() {
    coreVariablesFile.quicksave();
    worldFile.quicksave();
}

void JsonWorld::QuicksaveCoreVariablesToDrive() {
    coreVariablesFile.quicksave();
}

bool JsonWorld::openCoreVariables() {
    if (coreVariablesFile.exists()) {
        return coreVariablesFile.load([this](const Value& document) {
            // Without its number the counter would start again and hand out numbers that the cells hold already.
            if (document["currentMpNum"].isNil() && data.unknown["general"]["currentMpNum"].isNil()) {
                throw JsonError("it holds no currentMpNum");
            }
            adoptCoreVariables(document);
        });
    }
    adoptCoreVariables({});
    coreVariablesFile.create();
    return true;
}

}  // namespace drelkan
