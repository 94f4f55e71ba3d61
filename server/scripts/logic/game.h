#pragma once

#include "core/core.h"

namespace drelkan {

class BanList;
class ClientDataFiles;

// What the features, the event handlers and custom scripts stand on.
struct Game : Core {
    ClientDataFiles& clientDataFiles;
    BanList& banList;
};

}  // namespace drelkan
