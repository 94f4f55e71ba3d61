// One log identity for the features, and their data files: a missing file is created from its default, and one that
// exists but cannot be read is never replaced. Paths are relative to the data directory.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/enumerations.h"
#include "lib/table.h"

namespace drelkan {

struct Core;

class DknCore {
public:
    static constexpr std::string_view LOG_TAG = "[Drelkan Core]";

    struct EnsuredJson {
        Table data;
        // This call wrote the file.
        bool created = false;
        // The file is there but could not be read or is no JSON object: `data` holds the defaults, and the file is
        // never written in this run.
        bool unreadable = false;
    };

    explicit DknCore(Core& core);
    DknCore(const DknCore&) = delete;

    // Drops one leading "[module]" tag and then one change token such as "X123b ".
    static std::string_view StripLegacyTag(std::string_view message);
    // Writes the message under `LOG_TAG`, in place of a tag of its own.
    void Log(LogLevel level, std::string_view message) const;
    void LogInfo(std::string_view message) const { Log(LogLevel::INFO, message); }
    void LogWarn(std::string_view message) const { Log(LogLevel::WARN, message); }
    void LogError(std::string_view message) const { Log(LogLevel::ERROR, message); }
    std::function<void(LogLevel, std::string_view)> Logger() const;

    std::string ResolveDataPath(std::string_view relativePath) const;
    // Goes by the file's status, so a file that cannot be read exists too.
    bool FileDefinitelyExists(const std::string& relativePath) const;
    void EnsureDirectory(std::string_view relativeDirectory) const;

    // The file's contents, or else the default. `description` names the file in the log; the path stands in for it.
    EnsuredJson EnsureJson(const std::string& relativePath, const Table& defaultValue = {},
                           std::string_view description = {});
    // Logs a failure, and a failed write is tried again later. Refuses, for the rest of the run, a file that
    // `EnsureJson` found unreadable. Whoever asked for the change hears that it is not saved (events/requests.h).
    bool SaveJson(const std::string& relativePath, const Table& data, std::string_view description = {});
    // For a feature that keeps a change in memory only, as when its file made no sense: the same is heard of it.
    void NoteUnsaved();

    // The registered files are ensured at post-initialisation.
    void RegisterDataFile(std::string relativePath, Table defaultValue = {}, std::string description = {});
    void EnsureRegisteredFiles();
    // The folder that holds the file is away, so the file may be whole once it is back.
    bool IsOutOfReach(const std::string& relativePath) const;

private:
    struct DataFile {
        std::string relativePath;
        Table defaultValue;
        std::string description;
    };

    bool isYetToBeMade(const std::string& relativePath) const;
    bool create(const std::string& relativePath, const Table& contents);
    bool tryWrite(const std::string& relativePath, const Table& contents);

    Core& core;
    std::vector<DataFile> registeredFiles;
    std::set<std::string> unreadableFiles;
};

}  // namespace drelkan
