#include "core/configHotReload.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/config.h"
#include "core/configFile.h"
#include "core/configToml.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/files.h"

namespace drelkan {
namespace {

// What is taken once, at the start, as `config.toml` marks it "(at start)"; a reload leaves it as it was.
constexpr std::string_view readAtStart[] = {
    "customScripts",
    "dataPath",
    "databaseType",
    "databasePath",
    "startLocation",
    "menuHelperFiles",
    "recordStoreLoadOrder",
    "groupSystem",
    "mapMarkerSystem",
    "profileSystem",
    "alchemySystem",
    "serverQuests.enabled",
    "embeddedRestart.enabled",
    "embeddedRestart.commandName",
    "embeddedRestart.requiredRank",
    "mfrCompatibility",
    "customMenuIds.profileMain",
    "customMenuIds.profileReturns",
    "customMenuIds.profileDeletePassword",
    "customMenuIds.profileDeleteConfirm",
};
// The party feature reads these two at every use.
constexpr std::string_view readAtUse[] = {"groupSystem.chat notifications", "groupSystem.xp share chat messages"};

bool isReadAtStart(std::string_view name) {
    const auto within = [&](std::string_view owner) {
        return name == owner || (name.starts_with(owner) && name[owner.size()] == '.');
    };
    return std::ranges::any_of(readAtStart, within) && !std::ranges::any_of(readAtUse, within);
}

bool isList(const Value& value) {
    const Table* table = value.table();
    return table && table->length() > 0 && table->length() == table->size();
}

// The members whose values differ, by their names in the file. Tables are compared member by member, lists as a whole.
void findChanges(const Value& before, const Value& after, const std::string& name, Strings& changes) {
    if (before == after) return;
    if (!before.table() || !after.table() || isList(before) || isList(after)) {
        changes.push_back(name);
        return;
    }
    const auto compare = [&](const Key& key) {
        const std::string member = name.empty() ? key.toString() : name + "." + key.toString();
        findChanges(before[key], after[key], member, changes);
    };
    for (const auto& [key, value] : *before.table()) compare(key);
    for (const auto& [key, value] : *after.table()) {
        if (before[key].isNil()) compare(key);
    }
}

// Only settings count: a key that no reader of either version asks for is reported as unknown instead.
Strings changedSettings(const std::optional<std::string>& applied, const ConfigFile& file,
                        const SettingNames& readsSetting) {
    Value before = Table();
    SettingNames readBefore = [](const std::string&) { return false; };
    try {
        if (applied) {
            before = parseToml({file.path, *applied});
            parseConfig({file.path, *applied}, "", nullptr, &readBefore);
        }
    } catch (const ConfigError&) {
        // The first version that could be read was taken as it was, without being read as settings.
    }
    Strings changes;
    findChanges(before, parseToml(file), "", changes);
    std::erase_if(changes, [&](const std::string& name) { return !readsSetting(name) && !readBefore(name); });
    return changes;
}

std::string joined(const Strings& names) {
    return names.empty() ? "none" : fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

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
    const std::optional<std::string> previousPath = resolvedPath;
    std::optional<ConfigFile> file = read();
    if (!file) {
        if (lastAppliedContents && !fileAway) {
            core.log.warn("[Drelkan Core] {} cannot be read; the running settings stay until it can",
                          previousPath.value_or(settingsFolder + "/config.toml"));
        }
        fileAway = true;
        return false;
    }
    fileAway = false;
    if (!lastAppliedContents) lastAppliedContents = file->contents;
    if (file->contents == lastAppliedContents || file->contents == lastRejectedContents) return false;

    if (!install(*file)) {
        lastRejectedContents = std::move(file->contents);
        return false;
    }
    lastAppliedContents = std::move(file->contents);
    lastRejectedContents.reset();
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
        ConfigWarnings warnings;
        SettingNames readsSetting;
        Config fresh = parseConfig(file, core.vantor.GetDataPath(), &warnings, &readsSetting, ConfigReading::Reload);
        // The loaded records belong to the old folder. In another they would replace files that were never read.
        fresh.dataPath = core.config.dataPath;
        for (const Amendment& amend : amendments) amend(fresh);
        core.config = std::move(fresh);

        const Strings changes = changedSettings(lastAppliedContents, file, readsSetting);
        Strings waiting;
        std::ranges::copy_if(changes, std::back_inserter(waiting), isReadAtStart);
        core.log.info("[Drelkan Core] RAW config reloaded successfully; applying live server settings; changed: {}",
                      joined(changes));
        if (!waiting.empty()) {
            core.log.warn("[Drelkan Core] The changed {} {} effect at the next start", joined(waiting),
                          waiting.size() == 1 ? "takes" : "take");
        }
        logConfigWarnings(core.log, file, warnings);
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
