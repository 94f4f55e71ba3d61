// The record stores: loading them, finding the one that holds an id, and passing records between players.
#include "core/config.h"
#include "core/log.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "records/inventoryHelper.h"
#include "recordstore/json.h"

namespace drelkan {

namespace {

// The first run of letters that stands between two underscores.
std::string_view storeTypeNameIn(std::string_view recordId) {
    // In "a_1_spell_2" the first underscore is followed by a digit, so the search moves on to the
    // second one and returns "spell". The result is a view into `recordId` and must not outlive
    // it.
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (std::size_t start = recordId.find('_'); start != recordId.npos; start = recordId.find('_', start + 1)) {
        const std::size_t end = recordId.find_first_not_of(letters, start + 1);
        // Only letters are left, so no closing underscore can follow.
        if (end == recordId.npos) break;
        // The first condition rejects two underscores in a row, which enclose nothing.
        if (end > start + 1 && recordId[end] == '_') return recordId.substr(start + 1, end - start - 1);
    }
    return {};
}

void sendLinkedRecords(BaseRecordStore& store, const std::string& storeTypeName, const BasePlayer& holder,
                       Pid receiver) {
    const auto links = holder.data.recordLinks.find(storeTypeName);
    // A holder without links of this type causes no send.
    if (links != holder.data.recordLinks.end()) store.LoadGeneratedRecords(receiver, links->second);
}

}  // namespace

bool LogicHandler::LoadRecordStore(RecordType storeType) {
    // A second call for the same type keeps the store that is registered, with its data.
    if (game.recordStores.find(storeType)) return true;
    auto store = std::make_unique<JsonRecordStore>(game, storeType);
    if (!store->HasEntry()) {
        store->CreateEntry();
    } else if (!store->LoadFromDrive()) {
        // The store is dropped without being registered, so no lookup meets a half-loaded one.
        return false;
    }
    game.recordStores.add(std::move(store));
    return true;
}

PatternCache LogicHandler::makePatternCache() const {
    // The line is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    return PatternCache([&game = game](const std::string& line) { game.log.warn("{}", line); });
}

bool LogicHandler::IsGeneratedRecord(std::string_view recordId) {
    return patternCache.matches(recordId, game.config.generatedRecordIdPrefix);
}

std::optional<RecordType> LogicHandler::GetRecordTypeByRecordId(const std::string& recordId) {
    const BaseRecordStore* store = GetRecordStoreByRecordId(recordId);
    return store ? std::optional(store->storeType) : std::nullopt;
}

BaseRecordStore* LogicHandler::GetRecordStoreByRecordId(const std::string& recordId) {
    const bool isGenerated = IsGeneratedRecord(recordId);
    // The type name inside the id leads straight to the store. Whether that store holds the record
    // is not checked, so a result is no proof that the record exists.
    if (BaseRecordStore* named = isGenerated ? game.recordStores.find(storeTypeNameIn(recordId)) : nullptr)
        return named;
    // Reached by ids that are not generated and by generated ones that name no loaded store.
    // Generated ids are looked up among the permanent records too.
    for (BaseRecordStore* store : game.recordStores.all()) {
        if (isGenerated && store->data.generatedRecords.contains(recordId)) return store;
        if (store->data.permanentRecords.contains(recordId)) return store;
    }
    return nullptr;
}

BaseRecordStore* LogicHandler::storeOfGeneratedRecord(const std::string& recordId) {
    return IsGeneratedRecord(recordId) ? GetRecordStoreByRecordId(recordId) : nullptr;
}

void LogicHandler::handOverGeneratedRecord(BasePlayer& receiver, const std::string& refId) {
    BaseRecordStore* store = storeOfGeneratedRecord(refId);
    if (!store) return;
    store->LoadGeneratedRecords(receiver.pid, std::span(&refId, 1));
    receiver.AddLinkToRecord(store->storeType, refId);
}

void LogicHandler::releaseGeneratedRecord(BasePlayer& holder, const std::string& refId) {
    const BaseRecordStore* store = storeOfGeneratedRecord(refId);
    // Call this after the item has left the inventory; before that the check still finds it and
    // the link stays.
    if (store && !inventoryHelper::containsItem(holder.data.inventory, {.refId = refId})) {
        holder.RemoveLinkToRecord(store->storeType, refId);
    }
}

void LogicHandler::ExchangeGeneratedRecords(Pid pid, std::span<const Pid> otherPids) {
    const BasePlayer* player = game.players.find(pid);
    if (!player) return;
    for (BaseRecordStore* store : game.recordStores.all()) {
        const std::string storeTypeName = store->storeTypeName();
        for (const Pid otherPid : otherPids) {
            const BasePlayer* other = game.players.find(otherPid);
            // The player's own pid may be among the others: for pid 1 and the list 1, 2, only
            // player 2 is handled, once in each direction for each store.
            if (!other || other == player) continue;
            sendLinkedRecords(*store, storeTypeName, *other, pid);
            sendLinkedRecords(*store, storeTypeName, *player, otherPid);
        }
    }
}

}  // namespace drelkan
