#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/ids.h"
#include "records/rank.h"

namespace drelkan {

enum class Language { EN, RU };

// What the layers below the game need to know about who is connected, at the login dialog or past it.
class Roster {
public:
    virtual ~Roster() = default;

    // In ascending order.
    virtual std::vector<Pid> pids() const = 0;

    // These answer nothing for a pid that is not connected.
    virtual std::optional<std::string> accountNameOf(Pid pid) const = 0;
    virtual std::optional<Rank> staffRankOf(Pid pid) const = 0;
    virtual std::optional<Language> languageOf(Pid pid) const = 0;
    // False for a pid that is not connected.
    virtual bool setLanguage(Pid pid, Language language) = 0;
};

}  // namespace drelkan
