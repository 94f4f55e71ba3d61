// An account as one file of the folder "player". The file keeps the letter case in which it was first written.
#pragma once

#include <optional>

#include "core/recordFile.h"
#include "player/base.h"

namespace drelkan {

class JsonPlayer final : public BasePlayer {
public:
    JsonPlayer(Game& game, Pid pid, const std::string& playerName);

    bool CreateAccount() override;
    bool LoadFromDrive() override;
    bool SaveToDrive() override;
    void QuicksaveToDrive() override;
    bool quicksaveNow() override;
    bool probeAccount() override;
    bool admitsPacketBytes(std::string_view sender) const override { return file->admitsPacket(sender); }

    // Relative to the data directory: "player/Alice.json".
    const std::string& accountFile() const { return file->name(); }

private:
    void closeStorage() override;

    // Never absent; it is replaced when the account turns up in another letter case.
    std::optional<RecordFile> file;
};

}  // namespace drelkan
