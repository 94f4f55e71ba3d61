// Reads the settings file and builds a complete `Config` from its bytes. No content, however broken, does worse than
// throw a `ConfigError`.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drelkan {

class FileLibrary;
class Log;
class Value;
struct Config;

// The settings cannot be used. The text says why, and names the key where one is at fault.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file is not TOML.
class ConfigSyntaxError : public ConfigError {
public:
    using ConfigError::ConfigError;
};

struct ConfigFile {
    std::string path;
    std::string contents;
};

// The `config.toml` of the folder; nothing when it cannot be read.
std::optional<ConfigFile> readConfigFile(FileLibrary& files, const std::string& folder);

// What the settings are read with in spite of the file, one line each: a key that nothing reads, and every value that
// is dropped, cut or replaced, with what was written and what is used instead.
using ConfigWarnings = std::vector<std::string>;

// Whether a member of the file, by its name below the top ("groupSystem.invite popups"), is a setting that the server
// reads, or part of one.
using SettingNames = std::function<bool(const std::string&)>;

// Whether the server reads its settings to start, or again while it runs: then a file that lacks a table or one of
// the first settings is most likely caught while an editor saves it, and the error says so.
enum class ConfigReading { AtStart, Reload };

// `hostDataPath` stands in for a `dataPath` that the file leaves out. Every value that the settings cannot do without
// and that is missing or of the wrong type is named in the one `ConfigError`.
Config parseConfig(const ConfigFile& file, std::string_view hostDataPath, ConfigWarnings* warnings = nullptr,
                   SettingNames* readsSetting = nullptr, ConfigReading reading = ConfigReading::AtStart);
// The same, for a document that is parsed already.
Config readConfig(const Value& document, std::string_view hostDataPath, ConfigWarnings* warnings = nullptr,
                  SettingNames* readsSetting = nullptr, ConfigReading reading = ConfigReading::AtStart);

// One WARN for each, naming the file.
void logConfigWarnings(const Log& log, const ConfigFile& file, const ConfigWarnings& warnings);

// The settings to start with, after their warnings. The text of the error names the file.
Config loadConfig(FileLibrary& files, const std::string& settingsFolder, std::string_view hostDataPath, const Log& log);

}  // namespace drelkan
