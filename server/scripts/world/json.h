// The world as JSON files under world/. If the record or the core variables cannot be read, neither is written.
#pragma once

#include "core/recordFile.h"
#include "world/base.h"

namespace drelkan {

class JsonWorld final : public BaseWorld {
public:
    explicit JsonWorld(Game& game);

    bool HasEntry() const override;
    bool CreateEntry() override;
    bool LoadFromDrive() override;
    bool SaveToDrive() override;
    void QuicksaveToDrive() override;
    void QuicksaveCoreVariablesToDrive() override;
    bool admitsPacketBytes(std::string_view sender) const override { return worldFile.admitsPacket(sender); }

private:
    // Loads them, or rebuilds them when there is no file. False when there is one that cannot be read.
    bool openCoreVariables();

    RecordFile coreVariablesFile;
    RecordFile worldFile;
};

}  // namespace drelkan
