#include "core/configFile.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>

#include "core/configSetting.h"
#include "core/configToml.h"
#include "core/log.h"
#include "lib/files.h"

namespace drelkan {
namespace {

constexpr std::string_view requiredTables[] = {
    "gameSettings",   "vrSettings",      "xpLeveling",     "equipmentRequirements", "arrowStick",
    "refinedAlchemy", "alchemyGameplay", "defaultRespawn", "recordStoreLoadOrder",
};

// These are named before every other fault, because on a reload their messages hint at the likeliest cause: a
// half-written file. Reading goes on after them all the same, so that one look at the file names everything that is
// at fault.
void reportIncompleteness(const Table& document, ConfigReport& report, ConfigReading reading) {
    const std::string_view hint = reading == ConfigReading::Reload ? " (file may still be mid-save)" : "";
    for (const std::string_view key : requiredTables) {
        if (!document[key].table()) {
            report.refuse(fmt::format("config.{}", key),
                          fmt::format("required table config.{} is missing{}", key, hint));
        }
    }
    // Only a missing one hints at a save in progress; a value of the wrong type is the operator's to mend.
    const std::pair<std::string_view, bool> scalars[] = {
        {"difficulty", document["difficulty"].number().has_value()},
        {"allowConsole", document["allowConsole"].boolean().has_value()},
        {"physicsFramerate", document["physicsFramerate"].number().has_value()},
        {"enforceDataFiles", document["enforceDataFiles"].boolean().has_value()},
    };
    for (const auto& [key, fits] : scalars) {
        if (fits) continue;
        const bool isNumber = key == "difficulty" || key == "physicsFramerate";
        report.refuse(fmt::format("config.{}", key),
                      document[key].isNil()
                          ? fmt::format("required setting config.{} is missing{}", key, hint)
                          : fmt::format("setting config.{} must be {}", key, isNumber ? "a number" : "true or false"));
    }
}

// The folders that an installer makes in the data folder, and the server does not.
constexpr std::string_view installedFolders[] = {"player", "cell", "world", "recordstore", "map", "custom"};

// Every file of the folder would be missing, each with a line of its own: the first line names the cause.
void reportMissingDataFolder(FileLibrary& files, const std::string& dataPath, const Log& log) {
    if (files.isFolder(dataPath)) {
        // One that holds none of them was never set up; one that lacks a few is told by what needs them.
        const bool isSetUp = std::ranges::any_of(installedFolders, [&](std::string_view folder) {
            return files.isFolder(fmt::format("{}/{}", dataPath, folder));
        });
        if (!isSetUp) {
            log.error(
                "The data folder {} has not been set up: it holds none of the folders player, cell, world, "
                "recordstore, map and custom, which an installer makes and the server does not.",
                dataPath);
        }
        return;
    }
    std::error_code error;
    const std::filesystem::path workingFolder = std::filesystem::current_path(error);
    const std::string relativeTo =
        std::filesystem::path(dataPath).is_relative() && !error
            ? fmt::format(" (a relative path starts at the folder that the host runs in, {})", workingFolder.string())
            : "";
    log.error(
        "The data folder {} is missing{}: no file in it can be read or written. Make it, or name another in "
        "dataPath or the host.",
        dataPath, relativeTo);
}

}  // namespace

std::optional<ConfigFile> readConfigFile(FileLibrary& files, const std::string& folder) {
    std::string path = folder + (folder.empty() || folder.ends_with('/') ? "" : "/") + "config.toml";
    StoreRead<std::string> contents = files.read(path);
    if (!contents.hasContent()) return std::nullopt;
    return ConfigFile{std::move(path), std::move(*contents)};
}

Config parseConfig(const ConfigFile& file, std::string_view hostDataPath, ConfigWarnings* warnings,
                   SettingNames* readsSetting, ConfigReading reading) {
    return readConfig(Value(parseToml(file)), hostDataPath, warnings, readsSetting, reading);
}

Config readConfig(const Value& document, std::string_view hostDataPath, ConfigWarnings* warnings,
                  SettingNames* readsSetting, ConfigReading reading) {
    if (document.table()->empty()) throw ConfigError("config did not produce a table");

    Config config;
    config.dataPath = hostDataPath;
    const auto report = std::make_shared<ConfigReport>();
    reportIncompleteness(*document.table(), *report, reading);
    const Setting settings(document, "config", report);
    try {
        readServerSettings(settings, config);
        readClientSettings(settings, config);
        readFeatureSettings(settings, config);
    } catch (const ConfigError&) {
        // A refusal outside a `require` ends the reading early; what it found is named all the same.
        if (report->refusals().empty()) throw;
    }
    if (!report->refusals().empty()) throw ConfigError(join(report->refusals(), "; "));
    if (warnings) *warnings = report->finish(document, "config");
    if (readsSetting) *readsSetting = [report](const std::string& name) { return report->reads("config." + name); };
    return config;
}

void logConfigWarnings(const Log& log, const ConfigFile& file, const ConfigWarnings& warnings) {
    for (const std::string& warning : warnings) log.warn("[Drelkan Core] {}: {}", file.path, warning);
}

Config loadConfig(FileLibrary& files, const std::string& settingsFolder, std::string_view hostDataPath,
                  const Log& log) {
    const std::optional<ConfigFile> file = readConfigFile(files, settingsFolder);
    if (!file) throw ConfigError(fmt::format("config.toml cannot be read in \"{}\"", settingsFolder));
    try {
        ConfigWarnings warnings;
        Config config = parseConfig(*file, hostDataPath, &warnings);
        logConfigWarnings(log, *file, warnings);
        reportMissingDataFolder(files, config.dataPath, log);
        return config;
    } catch (const ConfigSyntaxError&) {
        throw;
    } catch (const ConfigError& error) {
        throw ConfigError(fmt::format("{}: {}", file->path, error.what()));
    }
}

}  // namespace drelkan
