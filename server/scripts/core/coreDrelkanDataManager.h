// For custom scripts: JSON files that cannot lie outside the data directory, and a configuration file and a data file
// for each script. A failure is logged and answered, never thrown.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/moduleRegistry.h"
#include "lib/table.h"

namespace drelkan {

struct Core;

class CoreDrelkan_DataManager : public Module {
public:
    using KeyOrder = std::span<const std::string>;

    static constexpr std::string_view moduleName = "CoreDrelkan_DataManager";
    static constexpr std::string_view configPrefix = "custom/__config_";
    static constexpr std::string_view dataPrefix = "custom/__data_";

    explicit CoreDrelkan_DataManager(Core& core) : core(core) {}

    static bool IsSafeRelativePath(std::string_view path);
    // True only for a file that can be read.
    bool Exists(const std::string& fileName) const;
    Value Load(const std::string& fileName) const;
    bool Save(const std::string& fileName, const Table& data, KeyOrder keyOrder = {});
    bool Quicksave(const std::string& fileName, const Table& data);

    // Adds what the target lacks, at every depth, and changes nothing that it has.
    static Table CheckForNils(Table target, const Table& defaults);

    // Nothing unless the name is 1 to 96 letters, digits, "_", "." and "-".
    static std::optional<std::string> GetConfigPath(std::string_view scriptName);
    static std::optional<std::string> GetDataPath(std::string_view scriptName);
    bool SaveConfiguration(std::string_view scriptName, const Table& data, KeyOrder keyOrder = {});
    bool SaveData(std::string_view scriptName, const Table& data, KeyOrder keyOrder = {});
    // The file, filled from the defaults and written back. One that cannot be read is left as it is, and no save
    // replaces it until a later call has found it repaired or gone.
    Table LoadConfiguration(std::string_view scriptName, const Table& defaults = {}, KeyOrder keyOrder = {});
    Table LoadData(std::string_view scriptName, const Table& defaults = {}, KeyOrder keyOrder = {});

    // Whether the folders of accounts, cells, the world and the record stores can be written. Creates none.
    bool ValidateDataLayout();

    // The same functions in the spelling of the helper library.
    static constexpr auto getConfigPath = &GetConfigPath;
    static constexpr auto getDataPath = &GetDataPath;
    static constexpr auto checkForNils = &CheckForNils;
    bool saveConfiguration(std::string_view scriptName, const Table& data, KeyOrder keyOrder = {}) {
        return SaveConfiguration(scriptName, data, keyOrder);
    }
    bool saveData(std::string_view scriptName, const Table& data, KeyOrder keyOrder = {}) {
        return SaveData(scriptName, data, keyOrder);
    }
    Table loadConfiguration(std::string_view scriptName, const Table& defaults = {}, KeyOrder keyOrder = {}) {
        return LoadConfiguration(scriptName, defaults, keyOrder);
    }
    Table loadData(std::string_view scriptName, const Table& defaults = {}, KeyOrder keyOrder = {}) {
        return LoadData(scriptName, defaults, keyOrder);
    }

private:
    std::optional<std::string> checkedPath(std::string_view prefix, std::string_view scriptName) const;
    Table loadFilled(std::string_view prefix, std::string_view scriptName, const Table& defaults, KeyOrder keyOrder);
    bool mayReplace(const std::string& fileName) const;

    Core& core;
    std::set<std::string> unreadableFiles;
};

}  // namespace drelkan
