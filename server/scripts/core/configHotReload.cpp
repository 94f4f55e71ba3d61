#include "core/configHotReload.h"

#include <utility>

#include "core/config.h"
#include "core/configFile.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/files.h"

namespace drelkan {

ConfigHotReload::ConfigHotReload(Core& core, std::string settingsFolder)
    : core(core), settingsFolder(std::move(settingsFolder)) {}

bool ConfigHotReload::Initialize() {
    std::optional<ConfigFile> file = read();
    if (!file) {
        core.log.warn(
            "[Drelkan Core] Could not locate config; live reload is disabled until the file becomes readable");
        return false;
    }
    lastAppliedContents = std::move(file->contents);
    lastRejectedContents.reset();
    core.log.info("[Drelkan Core] Watching {}", file->path);
    return true;
}

bool ConfigHotReload::Check() {
    std::optional<ConfigFile> file = read();
    if (!file) return false;
    if (!lastAppliedContents) lastAppliedContents = file->contents;
    if (file->contents == lastAppliedContents || file->contents == lastRejectedContents) return false;

    if (!install(*file)) {
        lastRejectedContents = std::move(file->contents);
        return false;
    }
    lastAppliedContents = std::move(file->contents);
    lastRejectedContents.reset();
    core.log.info("[Drelkan Core] RAW config reloaded successfully; applying live server settings");
    return true;
}

void ConfigHotReload::amendEveryReload(Amendment amendment) {
    amendments.push_back(std::move(amendment));
}

// No other place is searched while the file is away: what lies there is another server's settings, or those that ship.
std::optional<ConfigFile> ConfigHotReload::read() {
    std::optional<ConfigFile> file = readConfigFile(core.files, settingsFolder);
    resolvedPath = file ? std::optional(file->path) : std::nullopt;
    return file;
}

bool ConfigHotReload::install(const ConfigFile& file) {
    try {
        Config fresh = parseConfig(file, core.vantor.GetDataPath());
        // The loaded records belong to the old folder. In another they would replace files that were never read.
        if (std::exchange(fresh.dataPath, core.config.dataPath) != core.config.dataPath) {
            core.log.warn("[Drelkan Core] The changed dataPath takes effect at the next start");
        }
        for (const Amendment& amend : amendments) amend(fresh);
        core.config = std::move(fresh);
        return true;
    } catch (const ConfigSyntaxError& error) {
        core.log.error("[Drelkan Core] RAW config syntax rejected; previous working config remains active: {}",
                       error.what());
    } catch (const ConfigError& error) {
        core.log.error("[Drelkan Core] RAW config reload rejected; previous working config remains active: {}",
                       error.what());
    }
    return false;
}

}  // namespace drelkan
