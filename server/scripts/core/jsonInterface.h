// The door to the JSON files of the data directory. Names are relative to it, with "/" between folders. A write
// replaces a file whole or, answering false and logging nothing, not at all; it creates no folder. Whoever reads
// sees the latest contents, also of a file whose write is waiting or is kept for another try.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lib/files.h"
#include "lib/storeRead.h"
#include "lib/table.h"

namespace drelkan {

class Backlog;
class Epilogue;
class Log;
struct Config;

class JsonInterface {
public:
    JsonInterface(FileLibrary& library, const Log& log, const Config& config, Epilogue& epilogue, Backlog& backlog);

    void setLibrary(FileLibrary& replacement) { library = &replacement; }
    FileLibrary& ioLibrary() const { return *library; }

    std::string fullPath(std::string_view fileName) const;
    // False only when nothing is there: a file that cannot be read exists.
    bool exists(const std::string& fileName) const;
    bool isFolder(std::string_view folderName) const { return library->isFolder(fullPath(folderName)); }
    // True when the folder that holds the file is missing or is a plain file. The file may be there once the folder is
    // back, so what it held is unknown rather than absent.
    bool isHidden(std::string_view fileName) const;
    // The file that differs from this one in letter case at most and that `writeOrKeep` has yet to write.
    std::optional<std::string> findKept(std::string_view fileName) const;

    // Absent for a file that is missing. Unreadable, after an error in the log that names the file, for one that
    // cannot be read, lies in a folder that is away, or is not JSON. A write that waits for the end of the entry point
    // is done first, so this never gives stale data.
    StoreRead<Value> load(const std::string& fileName) const;
    // The names of the files in a folder, as `FileLibrary::list`, with an error in the log when it cannot be listed.
    StoreRead<std::vector<std::string>> list(std::string_view folderName) const;
    // Drops the comment lines above the first line that begins with "[" or "{".
    static std::string_view removeHeader(std::string_view text);

    // These five supersede a waiting write of the same file. A struct is stored by passing `codec::encode` of it to
    // `writeToFile`.
    bool writeToFile(const std::string& fileName, std::string_view text, Durability durability = Durability::Synced);
    // For a caller that goes on with the change although the write failed: the text then joins the backlog.
    bool writeOrKeep(const std::string& fileName, std::string text, Durability durability = Durability::Synced);
    // Indented and synced, with the members named in `keyOrder` first.
    bool save(const std::string& fileName, const Table& data, std::span<const std::string> keyOrder = {});
    // Compact and not synced.
    bool quicksave(const std::string& fileName, const Table& data);
    // True when the file is gone afterwards.
    bool remove(const std::string& fileName);

private:
    bool holds(const std::string& fileName, const std::string& text) const;

    FileLibrary* library;
    const Log& log;
    const Config& config;
    Epilogue& epilogue;
    Backlog& backlog;
};

}  // namespace drelkan
