// What the world's files hold.
#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "records/progress.h"
#include "records/worldTime.h"

namespace drelkan {

// These change with every object that is made, so they have a small file of their own.
struct CoreVariables {
    // The last number given to an object made at run time.
    std::int64_t currentMpNum = 0;
    bool hasRunStartupScripts = false;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(CoreVariables, (), (currentMpNum, hasRunStartupScripts))

struct WorldRecord : Progress {
    WorldTime time;
    // Totals, by the record id of the killed actor.
    std::map<std::string, int> kills;
    std::optional<WorldClientVariables> clientVariables;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(WorldRecord, (Progress), (time, kills, clientVariables))

// The journal and topics of a time when they were shared, kept so that every account can inherit them.
struct LegacySharedProgress {
    Journal journal;
    Strings topics;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(LegacySharedProgress, (), (journal, topics))

}  // namespace drelkan
