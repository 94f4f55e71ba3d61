/*
 * Owns the record stores by type and keeps a second list of plain pointers in load order, which
 * `add` extends only for a type it did not have.
 */
#include "logic/recordStores.h"

#include "recordstore/base.h"

namespace drelkan {

RecordStores::RecordStores() = default;

RecordStores::~RecordStores() = default;

BaseRecordStore& RecordStores::add(std::unique_ptr<BaseRecordStore> store) {
    const RecordType storeType = store->storeType;
    // A second store of the same type is dropped on return, and the first one is handed back.
    const auto [entry, isNew] = entries.try_emplace(storeType, std::move(store));
    if (isNew) loadOrder.push_back(entry->second.get());
    return *entry->second;
}

BaseRecordStore* RecordStores::find(RecordType storeType) const {
    const auto entry = entries.find(storeType);
    return entry == entries.end() ? nullptr : entry->second.get();
}

BaseRecordStore* RecordStores::find(std::string_view storeTypeName) const {
    const auto storeType = enumerations::storeTypeFromName(storeTypeName);
    return storeType ? find(*storeType) : nullptr;
}

}  // namespace drelkan
