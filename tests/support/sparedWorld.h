#pragma once

#include "core/script.h"
#include "standin/sandbox.h"
#include "upkeep/resetHelrer.h"

namespace drelkan {

// For tests of how kills and globals are stored: from now on, a start does not wipe them.
inline void spareTheWorldAtStart(Sandbox& sandbox) {
    sandbox.addCustomScript("sparedWorld", script([](Game& game) {
                                auto& rules = game.modules.feature<PeriodicCellResets>().rules;
                                rules.resetWorldKillCountsOnRestart = false;
                                rules.resetWorldGlobalsResetOnRestart = false;
                            }));
}

}  // namespace drelkan
