/*
 * Copies the world and then the accounts from JSON files into a database that has no world yet.
 * Everything happens in one synced write, so a file that cannot be read throws through the
 * transaction and rolls all of it back. Each record is decoded to its type and encoded again
 * before it is stored.
 */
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
constexpr const char* worldFile = "world/world.json";
constexpr const char* coreVariablesFile = "world/coreVariables.json";

[[noreturn]] void giveUp(const std::string& fileName, std::string_view reason) {
    throw std::runtime_error(fmt::format("{} cannot be copied into the database: {}", fileName, reason));
}

template <typename Record>
Record read(Core& core, const std::string& fileName) {
    const StoreRead<Value> document = core.jsonInterface.load(fileName);
    // A file that is missing and one that cannot be read both end the import here.
    if (!document.hasContent()) giveUp(fileName, "it cannot be read");
    try {
        return codec::decode<Record>(*document);
    } catch (const JsonError& error) {
        giveUp(fileName, error.what());
    }
}

void importWorld(Core& core, Database& database) {
    const bool hasWorld = core.jsonInterface.exists(worldFile);
    const bool hasCoreVariables = core.jsonInterface.exists(coreVariablesFile);
    if (!hasWorld && !hasCoreVariables) return;
    core.log.info("Copying the world from its JSON files into the new database");

    const Table world = hasWorld ? read<Table>(core, worldFile) : Table();
    SavedRecord saved;
    // The empty SavedRecord makes this a full write. It is dropped afterwards, as the import
    // writes the world once.
    database.SaveWorld(codec::encode(world), saved);

    Table coreVariables = hasCoreVariables ? read<Table>(core, coreVariablesFile) : Table();
    // Without a counter of its own the file gets the one from the world's general section, or 0.
    // It must be set, because hasWorld looks for it to tell whether the import is done.
    if (!coreVariables.contains("currentMpNum")) {
        coreVariables.set("currentMpNum", world["general"]["currentMpNum"].toNumber().value_or(0));
    }
    // Of a world that was deleted only the counter goes on, for the sake of the objects in the cells.
    if (!hasWorld) coreVariables.set("hasRunStartupScripts", false);
    database.saveCoreVariables(codec::encode(coreVariables));
}

Strings accountFiles(Core& core) {
    StoreRead<Strings> names = core.jsonInterface.list("player");
    if (names.isUnreadable()) giveUp("The folder player", names.failure().text());
    if (names.isAbsent()) {
        // A world without its accounts is a folder that was taken away, not a server that has none.
        if (core.jsonInterface.exists(worldFile)) giveUp("The folder player", "it is missing beside world/world.json");
        return {};
    }
    std::erase_if(*names, [](const std::string& name) { return !name.ends_with(extension); });
    return std::move(*names);
}

void importAccounts(Core& core, Database& database) {
    const Strings files = accountFiles(core);
    if (!files.empty()) core.log.info("Copying the accounts from their JSON files into the new database");
    for (const std::string& file : files) {
        const auto record = read<PlayerRecord>(core, "player/" + file);
        // Alice.json has 10 characters and the extension 5, which leaves Alice.
        const std::string accountName = file.substr(0, file.size() - extension.size());
        // The search ignores case, so of alice.json and Alice.json only the one listed first is
        // copied.
        if (!database.findAccount(accountName).isAbsent()) {
            core.log.warn("player/{} was not copied: the database already has an account of that name", file);
        } else if (const auto dbPid = database.addAccount(accountName)) {
            SavedRecord saved;
            database.SavePlayer(*dbPid, codec::encode(record), saved);
        }
    }
}

}  // namespace

void importJsonFiles(Core& core, Database& database) {
    const bool isDone = database.write(Durability::Synced, [&] {
        // Asked inside the transaction, so no other program can add a world between the question
        // and the copy. Returning here commits an empty transaction, which counts as done.
        if (database.hasWorld()) return;
        importWorld(core, database);
        importAccounts(core, database);
    });
    if (!isDone) throw std::runtime_error("The JSON files cannot be copied into the database; the log says why");
}

}  // namespace drelkan
