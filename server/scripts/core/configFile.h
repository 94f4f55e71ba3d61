// Reads the settings file and builds a complete `Config` from its bytes. No content, however broken, does worse than
// throw a `ConfigError`.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drelkan {

class FileLibrary;
class Log;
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

// What the settings are read with in spite of the file, one line each: a key that nothing reads, a value of the wrong
// type that gives way to its fallback, a number moved to its bound.
using ConfigWarnings = std::vector<std::string>;

// `hostDataPath` stands in for a `dataPath` that the file leaves out.
Config parseConfig(const ConfigFile& file, std::string_view hostDataPath, ConfigWarnings* warnings = nullptr);

// One WARN for each, naming the file.
void logConfigWarnings(const Log& log, const ConfigFile& file, const ConfigWarnings& warnings);

// The settings to start with, after their warnings. The text of the error names the file.
Config loadConfig(FileLibrary& files, const std::string& settingsFolder, std::string_view hostDataPath, const Log& log);

}  // namespace drelkan
