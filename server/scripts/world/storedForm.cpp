// What every back end stores of the world, and the backup of the journal and topics that are shared no longer.
#include "core/config.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "lib/codec.h"
#include "lib/lists.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

// A file under every back end.
constexpr const char* legacySharedProgressFile = "world/legacySharedProgress.json";

// Some older files hold the topics as an object: the ids are its values or, where those are mere marks, its keys.
void listTopics(Table& document) {
    const Table* topics = document["topics"].table();
    if (!topics || tableHelper::isArray(*topics)) return;
    Table list;
    for (const auto& [key, topic] : *topics) list.append(topic.text() ? topic : Value(key.toString()));
    document.set("topics", std::move(list));
}

LegacySharedProgress decodeLegacySharedProgress(const Value& document) {
    Table sections = document.table() ? *document.table() : Table();
    for (const char* name : {"journal", "topics"}) sections.subtable(name);
    listTopics(sections);
    return codec::decode<LegacySharedProgress>(std::move(sections));
}

LegacyMigration mergeUnshared(auto& target, const auto& source, const Config& config) {
    return {.journalChanged = !config.shareJournal && appendMissingEntries(target.journal, source.journal),
            .topicsChanged = !config.shareTopics && appendMissing(target.topics, source.topics)};
}

}  // namespace

void BaseWorld::adoptRecord(const Value& document) {
    Value current = document;
    if (current.table()) listTopics(*current.table());

    WorldRecord record;
    record.time = game.config.defaultTimeTable;
    // A clock from before there were time scales ran at the default one, day and night.
    if (document["time"].table()) record.time.dayTimeScale = record.time.nightTimeScale = defaultTimeScale;
    codec::read(current, record);
    data = std::move(record);
}

void BaseWorld::adoptCoreVariables(const Value& document) {
    coreVariables = codec::decode<CoreVariables>(document);
    if (!document["currentMpNum"].isNil()) return;

    // The counter used to live in the record itself.
    if (const auto oldCounter = data.unknown["general"]["currentMpNum"].toNumber()) {
        coreVariables.currentMpNum = saturate<std::int64_t>(*oldCounter);
        data.unknown.subtable("general").erase("currentMpNum");
    }
}

bool BaseWorld::retireUnsharedProgress(const Value& document) {
    if (!BackupLegacySharedProgress()) return false;
    const Config& config = game.config;
    if (!config.shareJournal) data.journal.clear();
    if (!config.shareTopics) data.topics.clear();
    return (!config.shareJournal && !document["journal"].isNil()) ||
           (!config.shareTopics && !document["topics"].isNil());
}

std::string BaseWorld::GetPersistedData(JsonLayout layout, std::span<const std::string> keyOrder) {
    std::vector<std::string_view> omitted;
    if (BackupLegacySharedProgress()) {
        if (!game.config.shareJournal) omitted.emplace_back("journal");
        if (!game.config.shareTopics) omitted.emplace_back("topics");
    }
    return codec::encodeWithout(data, omitted, layout, keyOrder);
}

std::string BaseWorld::encodeCoreVariables(JsonLayout layout) const {
    return codec::encode(coreVariables, layout);
}

BaseWorld::LegacyBackup& BaseWorld::LoadLegacySharedProgress() {
    if (legacyBackup) return *legacyBackup;
    legacyBackup = LegacyBackup();
    if (game.jsonInterface.exists(legacySharedProgressFile)) {
        const StoreRead<Value> document = game.jsonInterface.load(legacySharedProgressFile);
        try {
            if (document.hasContent()) legacyBackup->progress = decodeLegacySharedProgress(*document);
            legacyBackup->isUnreadable = document.isUnreadable();
        } catch (const JsonError& error) {
            game.log.error("Could not load the backup of shared progress because of what it holds:\n{}", error.what());
            legacyBackup->isUnreadable = true;
        }
    }
    return *legacyBackup;
}

bool BaseWorld::BackupLegacySharedProgress() {
    const Config& config = game.config;
    if ((config.shareJournal || data.journal.empty()) && (config.shareTopics || data.topics.empty())) return true;

    LegacyBackup& backup = LoadLegacySharedProgress();
    const auto [journalChanged, topicsChanged] = mergeUnshared(backup.progress, data, config);
    if (journalChanged || topicsChanged) backup.isStale = true;
    // A backup that cannot be read may be the only copy of older progress, so it is never replaced.
    if (backup.isStale && !backup.isUnreadable) {
        backup.isStale = !game.jsonInterface.writeToFile(legacySharedProgressFile,
                                                         codec::encode(backup.progress, JsonLayout::Indented));
        if (backup.isStale) game.log.error("{} cannot be written!", legacySharedProgressFile);
    }
    return !backup.isStale;
}

LegacyMigration BaseWorld::MigrateLegacySharedProgressToPlayer(BasePlayer& player) {
    // Sharing may have been switched off since the world was last written.
    BackupLegacySharedProgress();
    const LegacyMigration gained = mergeUnshared(player.data, LoadLegacySharedProgress().progress, game.config);
    if (gained.journalChanged || gained.topicsChanged) player.QuicksaveToDrive();
    return gained;
}

}  // namespace drelkan
