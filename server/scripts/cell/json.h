// A cell that is kept in a JSON file under cell/. A stored file is found whatever the letter case of its name.
#pragma once

#include "cell/base.h"
#include "core/recordFile.h"

namespace drelkan {

class JsonCell : public BaseCell {
public:
    // The object knows whether its file exists; it has not read it yet.
    JsonCell(Game& game, const std::string& cellDescription);

    // The name of the cell's file, if it has one.
    static std::optional<std::string> findStoredFile(Game& game, std::string_view cellDescription);

    bool HasEntry() const override { return hasEntry; }
    // When it fails, everyone is told; a write that failed is tried again like any other.
    bool CreateEntry() override;
    bool LoadFromDrive() override;
    // A cell that holds nothing to keep gets no file: its next visitor is asked about it again, which costs less than
    // a file that every later lookup would have to pass over.
    bool SaveToDrive() override;
    void QuicksaveToDrive() override;
    void closeStorage() override { file.close(); }
    bool admitsPacketBytes(std::string_view sender) const override { return file.admitsPacket(sender); }

    // The file-safe description.
    const std::string entryName;

private:
    JsonCell(Game& game, const std::string& cellDescription, const std::optional<std::string>& storedFile);

    // Creates the file when the cell first holds something to keep, once.
    bool createWhenWorthKeeping();

    bool hasEntry;
    bool hasTriedCreating = false;
    RecordFile file;
};

}  // namespace drelkan
