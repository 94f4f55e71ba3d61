// The Russian for the texts that the server writes in English, one file for each topic.
//
// A text that is always sent whole is an exact row. One that is sent with names or colour codes around it is a phrase.
// Phrases are also replaced in what players write, so a phrase is never a lone common word.
#pragma once

#include <span>
#include <string_view>

#include "locales/dictionary.h"

namespace drelkan::russian {

struct Row {
    std::string_view english;
    std::string_view russian;
};
using Rows = std::span<const Row>;

struct Topic {
    Rows exact;
    Rows phrases;
    // Tried after the general `rules`, in their order.
    Rows rules;
};

// A new topic is also listed in `automaticTables`.
extern const Topic connection;
extern const Topic gameplay;
extern const Topic commands;
extern const Topic recordBuilder;
extern const Topic menus;
extern const Topic party;
extern const Topic help;
extern const Topic questViews;
extern const Topic upkeep;

extern const Rows rules;

AutomaticTables automaticTables();

}  // namespace drelkan::russian
