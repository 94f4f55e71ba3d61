/*
 * Turns words into friendly fire modes and back through one table, and changes game settings by
 * name. Setting the mode uses both, so that the member and the clients' text agree.
 */
#include "core/config.h"

#include <algorithm>
#include <utility>

namespace drelkan {
namespace {

using enum FriendlyFireMode;

// The first word for a mode is its name.
constexpr std::pair<std::string_view, FriendlyFireMode> friendlyFireAliases[] = {
    {"disabled", Disabled}, {"off", Disabled}, {"false", Disabled}, {"0", Disabled},
    {"enabled", Enabled},   {"on", Enabled},   {"true", Enabled},   {"1", Enabled},
    {"group", Group},       {"party", Group},  {"allies", Group},   {"ally", Group},
};

}  // namespace

std::optional<FriendlyFireMode> parseFriendlyFireMode(std::string_view text) {
    for (const auto& [alias, mode] : friendlyFireAliases) {
        if (ciEqual(text, alias)) return mode;
    }
    return std::nullopt;
}

std::string_view friendlyFireModeName(FriendlyFireMode mode) {
    // Every mode needs a row in the table, because the search result is used without comparing it
    // to the end.
    return std::ranges::find_if(friendlyFireAliases, [&](const auto& alias) { return alias.second == mode; })->first;
}

Config::Config() = default;
Config::Config(const Config&) = default;
Config::Config(Config&&) noexcept = default;
Config& Config::operator=(const Config&) = default;
Config& Config::operator=(Config&&) noexcept = default;
Config::~Config() = default;

void Config::setGameSetting(std::string_view name, std::optional<std::string_view> value) {
    auto setting = std::ranges::find(gameSettings, name, &GameSetting::name);
    // Inserting may move the whole vector, so the iterator is replaced by the one that `insert`
    // returns.
    if (setting == gameSettings.end()) setting = gameSettings.insert(setting, {std::string(name), std::nullopt});
    // Passing nothing clears the value but keeps the entry in its place.
    setting->value = value;
}

void Config::setFriendlyFireMode(FriendlyFireMode mode) {
    friendlyFireMode = mode;
    setGameSetting("friendly fire mode", friendlyFireModeName(mode));
}

}  // namespace drelkan
