// What the game layer gets from a server without death recovery.
#pragma once

#include "logic/ports.h"

namespace drelkan {

class AbsentFeatures : public RecoveryWindow {
public:
    double Begin(BasePlayer&) override { return 0; }
    void Cancel(BasePlayer&, bool) override {}
};

}  // namespace drelkan
