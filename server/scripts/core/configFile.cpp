#include "core/configFile.h"

#include <fmt/core.h>

#include "core/configSetting.h"
#include "core/configToml.h"
#include "lib/files.h"

namespace drelkan {
namespace {

constexpr std::string_view requiredTables[] = {
    "gameSettings",   "vrSettings",      "xpLeveling",     "equipmentRequirements", "arrowStick",
    "refinedAlchemy", "alchemyGameplay", "defaultRespawn", "recordStoreLoadOrder",
};

// These come before every other check, because their messages hint at the likeliest cause: a half-written file.
void checkCompleteness(const Table& document) {
    if (document.empty()) throw ConfigError("config did not produce a table");
    for (const std::string_view key : requiredTables) {
        if (!document[key].table()) {
            throw ConfigError(fmt::format("required table config.{} is missing (file may still be mid-save)", key));
        }
    }
    if (!document["difficulty"].number() || !document["allowConsole"].boolean() ||
        !document["physicsFramerate"].number() || !document["enforceDataFiles"].boolean()) {
        throw ConfigError("required scalar settings are incomplete (file may still be mid-save)");
    }
}

}  // namespace

std::optional<ConfigFile> readConfigFile(FileLibrary& files, const std::string& folder) {
    std::string path = folder + (folder.empty() || folder.ends_with('/') ? "" : "/") + "config.toml";
    std::optional<std::string> contents = files.read(path);
    if (!contents) return std::nullopt;
    return ConfigFile{std::move(path), std::move(*contents)};
}

Config parseConfig(const ConfigFile& file, std::string_view hostDataPath) {
    const Value document = parseToml(file);
    checkCompleteness(*document.table());

    Config config;
    config.dataPath = hostDataPath;
    const Setting settings(document, "config");
    readServerSettings(settings, config);
    readClientSettings(settings, config);
    readFeatureSettings(settings, config);
    return config;
}

Config loadConfig(FileLibrary& files, const std::string& settingsFolder, std::string_view hostDataPath) {
    const std::optional<ConfigFile> file = readConfigFile(files, settingsFolder);
    if (!file) throw ConfigError(fmt::format("config.toml cannot be read in \"{}\"", settingsFolder));
    try {
        return parseConfig(*file, hostDataPath);
    } catch (const ConfigSyntaxError&) {
        throw;
    } catch (const ConfigError& error) {
        throw ConfigError(fmt::format("{}: {}", file->path, error.what()));
    }
}

}  // namespace drelkan
