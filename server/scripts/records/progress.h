// The sections that an account and the world both have. The sharing switches decide whose copy counts.
#pragma once

#include <boost/describe/class.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/enumerations.h"
#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan {

struct JournalDate {
    int daysPassed = 0;
    // From 1.
    int month = 1;
    int day = 1;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(JournalDate, (), (daysPassed, month, day))

struct JournalItem {
    JournalItemType type = JournalItemType::ENTRY;
    int index = 0;
    std::string quest;
    // Entries only.
    std::optional<std::string> actorRefId;
    std::optional<JournalDate> timestamp;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(JournalItem, (), (type, index, quest, actorRefId, timestamp))

using Journal = std::vector<JournalItem>;
// Appends each entry that the journal lacks: one of the same type, quest, in any letter case, and index. Answers
// whether there was one.
bool appendMissingEntries(Journal& journal, const Journal& entries);

struct Fame {
    int bounty = 0;
    int reputation = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Fame, (), (bounty, reputation))

struct ClientGlobal {
    VariableType variableType = VariableType::SHORT;
    std::optional<int> intValue;
    std::optional<double> floatValue;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(ClientGlobal, (), (variableType, intValue, floatValue))

// By variable id.
using ClientGlobals = std::map<std::string, ClientGlobal>;

// The local variables of one client script, by type and then by the script's own index.
using ScriptVariables = std::map<VariableType, std::map<int, double>>;

struct ScriptLocals {
    // In the letter case that the client last used.
    std::optional<std::string> scriptId;
    ScriptVariables variables;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(ScriptLocals, (), (scriptId, variables))

// A player's.
struct ClientVariables {
    ClientGlobals globals;
    // Of the scripts that run on the character, by lower-case script id.
    std::map<std::string, ScriptLocals> locals;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(ClientVariables, (), (globals, locals))

// The world's, which has no character to run scripts on. Each part is absent until the first load or save of client
// globals makes it.
struct WorldClientVariables {
    std::optional<ClientGlobals> globals;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(WorldClientVariables, (), (globals))

struct Progress {
    Fame fame;
    Journal journal;
    std::map<std::string, int> factionRanks;
    std::map<std::string, bool> factionExpulsion;
    std::map<std::string, int> factionReputation;
    Strings topics;
    // Descriptions of exterior cells.
    Strings mapExplored;
    // From the cell that a door leads to, to the cell that it should lead to.
    std::map<std::string, std::string> destinationOverrides;
    // Each key belongs to the module or custom script that uses it.
    Table customVariables;
};
BOOST_DESCRIBE_STRUCT(Progress, (),
                      (fame, journal, factionRanks, factionExpulsion, factionReputation, topics, mapExplored,
                       destinationOverrides, customVariables))

}  // namespace drelkan
