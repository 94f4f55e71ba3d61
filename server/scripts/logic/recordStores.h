// The registry of record stores: one for each type of the setting `recordStoreLoadOrder`, from the server's start on.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "host/enumerations.h"

namespace drelkan {

class BaseRecordStore;

class RecordStores {
public:
    RecordStores();
    ~RecordStores();

    BaseRecordStore& add(std::unique_ptr<BaseRecordStore> store);

    BaseRecordStore* find(RecordType storeType) const;
    // By the name under which stored links know it.
    BaseRecordStore* find(std::string_view storeTypeName) const;
    // In the order in which they were loaded.
    const std::vector<BaseRecordStore*>& all() const { return loadOrder; }

private:
    std::map<RecordType, std::unique_ptr<BaseRecordStore>> entries;
    std::vector<BaseRecordStore*> loadOrder;
};

}  // namespace drelkan
