// Finds what is wrong with a definition. One with errors is kept and saved, but no player is offered it.
#pragma once

#include <string>

#include "lib/utils.h"

namespace drelkan {
struct Config;
}

namespace drelkan::quests {

struct Quest;

struct Validation {
    Strings errors;
    Strings warnings;
};

// Takes a normalised definition, as every registered one is between two edits.
Validation ValidateQuest(const Quest& quest, const Config& config);
// The lines that staff are shown in a message box.
std::string validationReport(const Quest& quest, const Validation& validation);

}  // namespace drelkan::quests
