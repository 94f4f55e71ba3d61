// The file library: every byte that the server stores or reads passes through one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/storeRead.h"

namespace drelkan {

enum class Durability {
    // Survives the end of the process.
    Cached,
    // Survives the end of the machine.
    Synced,
};

// Paths are bytes with "/" between folders. No operation throws.
class FileLibrary {
public:
    virtual ~FileLibrary() = default;

    // False only when nothing is there. A file that cannot be read, or cannot even be examined, exists, and so does
    // one whose folder is missing or is not a folder.
    virtual bool exists(const std::string& path) = 0;
    // Absent only when the file is not there and its folder is: see `exists`.
    virtual StoreRead<std::string> read(const std::string& path) = 0;
    // Replaces the file whole or, answering false, not at all. Creates no folder.
    virtual bool write(const std::string& path, std::string_view bytes, Durability durability) = 0;
    // True when the file is gone afterwards. Otherwise `errno` may tell why it is not.
    virtual bool remove(const std::string& path) = 0;
    virtual bool createFolders(const std::string& path) = 0;
    virtual bool isFolder(const std::string& path) = 0;
    // The names of the files in the folder, sorted. Absent when the folder is not there but the one that holds it is.
    virtual StoreRead<std::vector<std::string>> list(const std::string& path) = 0;
};

// The operating system's own file functions. A write goes to a temporary name, is checked, and is renamed.
class StandardFiles : public FileLibrary {
public:
    bool exists(const std::string& path) override;
    StoreRead<std::string> read(const std::string& path) override;
    bool write(const std::string& path, std::string_view bytes, Durability durability) override;
    bool remove(const std::string& path) override;
    bool createFolders(const std::string& path) override;
    bool isFolder(const std::string& path) override;
    StoreRead<std::vector<std::string>> list(const std::string& path) override;
};

}  // namespace drelkan
