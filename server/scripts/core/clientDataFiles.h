// The content files that a client must have, as requiredDataFiles.json lists them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/utils.h"

namespace drelkan {

struct Core;

struct DataFileEntry {
    std::string name;
    // Empty when any version of the file will do.
    std::vector<std::uint64_t> checksums;
};

struct DataFileManifest {
    std::vector<DataFileEntry> content;
    // Optional for clients.
    std::vector<DataFileEntry> groundcover;
};

class ClientDataFiles {
public:
    explicit ClientDataFiles(Core& core) : core(core) {}

    // Gives the host the start location and the requirements. The host asks before post-initialisation.
    void OnRequestDataFileList();

    // The required content in load order, without groundcover. Empty until the host has asked.
    const Strings& names() const { return required; }
    // Ignores letter case.
    bool contains(std::string_view name) const;

    // A file that cannot be read stops the server and gives empty lists.
    DataFileManifest LoadDataFileManifest(const std::string& filename) const;
    std::vector<DataFileEntry> LoadDataFileList(const std::string& filename) const;

private:
    Core& core;
    Strings required;
};

}  // namespace drelkan
