// The notation of the settings file.
#pragma once

#include "core/configFile.h"
#include "lib/table.h"

namespace drelkan {

// The whole document, with the members of every table in the order of the file and the colour names of every text
// replaced by their codes. Throws `ConfigSyntaxError`.
Table parseToml(const ConfigFile& file);

}  // namespace drelkan
