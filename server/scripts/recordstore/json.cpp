/*
 * Ties the store's `data` to a RecordFile. The file object calls back into the store to encode
 * `data` for a write, and the storage methods hand their work to that object. A load replaces
 * `data` as a whole and then repairs the keys of the records in it.
 */
#include "recordstore/json.h"

#include "core/config.h"
#include "lib/codec.h"
#include "lib/tableHelper.h"
#include "logic/game.h"

namespace drelkan {

JsonRecordStore::JsonRecordStore(Game& game, RecordType storeType)
    : BaseRecordStore(game, storeType),
      recordstoreFile(
          game, "recordstore/" + storeTypeName() + ".json",
          [this](JsonLayout layout, RecordFile::KeyOrder keyOrder) { return codec::encode(data, layout, keyOrder); }) {
    // The encoder above reads `data` when it is called, not when it is made, so a write holds the
    // records of that moment.
    recordstoreFile.bound(Bound::RecordStoreBytes);
}

bool JsonRecordStore::HasEntry() const {
    return recordstoreFile.exists();
}

bool JsonRecordStore::CreateEntry() {
    return recordstoreFile.create();
}

bool JsonRecordStore::LoadFromDrive() {
    return recordstoreFile.load([this](const Value& document) {
        data = codec::decode<StoreRecord>(document);
        // A list of effects, parts or items may have been written as an object keyed "1", "3".
        for (RecordList* records : {&data.permanentRecords, &data.generatedRecords}) {
            for (auto& [id, record] : *records) tableHelper::fixNumericalKeys(record);
        }
    });
}

bool JsonRecordStore::SaveToDrive() {
    return recordstoreFile.save(game.config.recordstoreKeyOrder);
}

bool JsonRecordStore::quicksaveNow() {
    return recordstoreFile.quicksaveNow();
}

void JsonRecordStore::QuicksaveToDrive() {
    recordstoreFile.quicksave();
}

}  // namespace drelkan
