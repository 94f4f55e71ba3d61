#pragma once

#include "core/core.h"

namespace drelkan {

// What the features, the event handlers and custom scripts stand on.
struct Game : Core {};

}  // namespace drelkan
