// Makes the names of players and cells safe as file names. Stored files are found by these rules, so they never change.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace drelkan::fileHelper {

// The names that Windows reserves for devices.
inline constexpr std::array<std::string_view, 22> invalidFilenames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// The result names no folder and carries no extension. It is empty for a name of white space alone.
std::string fixFilename(std::string_view name);

// The identity of whatever is stored under the name: two names with one key name one file, whatever their letter case.
std::string fileKey(std::string_view name);
bool isSameFile(std::string_view name, std::string_view other);
// Whether the file of `name` begins as a name that begins with `start` would, as a copy's name begins with its base.
bool fileKeyStartsWith(std::string_view name, std::string_view start);

}  // namespace drelkan::fileHelper
