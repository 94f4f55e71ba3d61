// Watches the settings file. A changed file replaces the running settings as a whole, with a line that names the
// changed settings and those that wait for the next start, or is rejected with one log line and leaves them exactly as
// they were. A file that goes away is reported once; the running settings stay.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/core.h"

namespace drelkan {

struct ConfigFile;

class ConfigHotReload {
public:
    using Amendment = std::function<void(Config&)>;

    ConfigHotReload(Core& core, std::string settingsFolder);

    // Takes the file as it is now for the one that the running settings came from. False when none can be read.
    bool Initialize();
    // True only when new settings have been installed; the caller then applies them.
    bool Check();
    const std::optional<std::string>& GetPath() const { return resolvedPath; }

    // For a module whose additions to the settings must outlive a reload. Amendments run, in the order in which they
    // came, on every accepted version just before it takes the place of the running one.
    void amendEveryReload(Amendment amendment);

private:
    std::optional<ConfigFile> read();
    bool install(const ConfigFile& file);

    Core& core;
    std::string settingsFolder;
    std::vector<Amendment> amendments;
    std::optional<std::string> resolvedPath;
    std::optional<std::string> lastAppliedContents;
    // Of the latest attempt, if it failed.
    std::optional<std::string> lastRejectedContents;
    // Reported as unreadable, and not read since.
    bool fileAway = false;
};

}  // namespace drelkan
