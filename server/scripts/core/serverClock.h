#pragma once

#include "core/core.h"
#include "host/vantor.h"
#include "lib/time.h"

namespace drelkan {

// For measuring short spans: seconds with fractions that never jump or, from a host without that clock, the wall clock.
inline double serverSeconds(const Core& core) {
    if (!core.vantor.Offers("GetMillisecondsSinceServerStart")) return static_cast<double>(core.clock.now());
    return time::toSeconds(static_cast<double>(core.vantor.GetMillisecondsSinceServerStart()));
}

}  // namespace drelkan
