#include "core/configHotReload.h"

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

std::optional<ConfigFile> ConfigHotReload::read() {
    if (resolvedPath) {
        if (auto contents = core.files.read(*resolvedPath)) return ConfigFile{*resolvedPath, std::move(*contents)};
    }
    for (const char* folder : {settingsFolder.c_str(), "server/scripts", "scripts", ""}) {
        if (std::optional<ConfigFile> file = readConfigFile(core.files, folder)) {
            resolvedPath = file->path;
            return file;
        }
    }
    resolvedPath.reset();
    return std::nullopt;
}

bool ConfigHotReload::install(const ConfigFile& file) {
    try {
        Config fresh = parseConfig(file, core.vantor.GetDataPath());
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
