#include "database/fileImport.h"

#include <stdexcept>

#include "core/core.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "database/database.h"
#include "lib/codec.h"
#include "records/playerRecord.h"

namespace drelkan {

namespace {

constexpr std::string_view extension = ".json";

[[noreturn]] void giveUp(const std::string& fileName, std::string_view reason) {
    throw std::runtime_error(fmt::format("{} cannot be copied into the database: {}", fileName, reason));
}

template <typename Record>
Record read(Core& core, const std::string& fileName) {
    const Value document = core.jsonInterface.load(fileName);
    if (document.isNil()) giveUp(fileName, "it cannot be read");
    try {
        return codec::decode<Record>(document);
    } catch (const JsonError& error) {
        giveUp(fileName, error.what());
    }
}

void importWorld(Core& core, Database& database) {
    const auto world = read<Table>(core, "world/world.json");
    SavedRecord saved;
    database.SaveWorld(codec::encode(world), saved);

    const std::string coreFile = "world/coreVariables.json";
    Table coreVariables = core.jsonInterface.exists(coreFile) ? read<Table>(core, coreFile) : Table();
    if (!coreVariables.contains("currentMpNum")) {
        coreVariables.set("currentMpNum", world["general"]["currentMpNum"].toNumber().value_or(0));
    }
    database.saveCoreVariables(codec::encode(coreVariables));
}

void importAccounts(Core& core, Database& database) {
    for (const std::string& file : core.files.list(core.jsonInterface.fullPath("player")).value_or(Strings())) {
        if (!file.ends_with(extension)) continue;
        const auto record = read<PlayerRecord>(core, "player/" + file);
        SavedRecord saved;
        if (const auto dbPid = database.addAccount(file.substr(0, file.size() - extension.size()))) {
            database.SavePlayer(*dbPid, codec::encode(record), saved);
        }
    }
}

}  // namespace

void importJsonFiles(Core& core, Database& database) {
    if (!core.jsonInterface.exists("world/world.json")) return;
    const bool isDone = database.write(Durability::Synced, [&] {
        if (database.hasWorld()) return;
        core.log.info("Copying the accounts and the world from their JSON files into the new database");
        importWorld(core, database);
        importAccounts(core, database);
    });
    if (!isDone) throw std::runtime_error("The JSON files cannot be copied into the database; the log says why");
}

}  // namespace drelkan
