// Which of the game's global script variables a client reports, and whose record keeps them.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "lib/utils.h"

namespace drelkan {

struct Config;

class ClientVariableScopes {
public:
    enum class Scope { Ignored, Personal, Quest, Kills, FactionRanks, FactionExpulsion, Worldwide, Unknown };

    // Joins the lists of the content files that the server requires.
    void load(std::span<const std::string> clientDataFiles);

    // In list order and in the letter case of the game's scripts.
    const Strings& globals(Scope scope) const;
    bool isIgnored(std::string_view id) const;
    // Whether the world keeps the variable, under the sharing switches as they are now.
    bool isShared(std::string_view id, const Config& config) const;

private:
    std::array<Strings, 8> lists;
    std::map<std::string, Scope, CiLess> scopeById;
};

}  // namespace drelkan
