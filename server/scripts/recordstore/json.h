// A record store as one JSON file under recordstore/, named after its store type.
#pragma once

#include "core/recordFile.h"
#include "recordstore/base.h"

namespace drelkan {

class JsonRecordStore final : public BaseRecordStore {
public:
    JsonRecordStore(Game& game, RecordType storeType);

    bool HasEntry() const override;
    bool CreateEntry() override;
    bool LoadFromDrive() override;
    bool SaveToDrive() override;
    void QuicksaveToDrive() override;
    bool quicksaveNow() override;
    bool admitsPacketBytes(std::string_view sender) const override { return recordstoreFile.admitsPacket(sender); }

private:
    RecordFile recordstoreFile;
};

}  // namespace drelkan
