/*
 * Answers whether a packet may name a given player or region, by switching on a NameRule. A rule
 * of the wrong kind, such as RegionAuthority given to mayName, falls to the default and is
 * refused. WithinReach goes on to isWithinReach, which tries the cell's own visitors before the
 * loaded cells around it.
 */
#include "logic/namedFields.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "cell/base.h"
#include "lib/patterns.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

bool isWithinReach(const Game& game, const BaseCell& cell, Pid pid) {
    if (cell.hasVisitor(pid)) return true;
    const auto here = patterns::exteriorCell(cell.description);
    if (!here) return false;
    return std::ranges::any_of(game.loadedCells.all(), [&](const BaseCell* other) {
        const auto there = patterns::exteriorCell(other->description);
        // Widened to 64 bits before subtracting, so that extreme coordinates cannot overflow. From
        // x 3, a cell at x 4 differs by 1 and counts; x 5 does not. Diagonal neighbours count too.
        return there && std::abs(std::int64_t{there->x} - here->x) <= 1 &&
               std::abs(std::int64_t{there->y} - here->y) <= 1 && other->hasVisitor(pid);
    });
}

bool mayName(const Game& game, NameRule rule, const BasePlayer& sender, const BaseCell* cell, Pid named) {
    switch (rule) {
        case NameRule::SenderOnly: return named == sender.pid;
        case NameRule::WithinReach: return named == sender.pid || (cell && isWithinReach(game, *cell, named));
        case NameRule::LoggedOnly: return true;
        default: return false;
    }
}

bool mayNameRegion(const Game& game, NameRule rule, const BasePlayer& sender, const std::string& regionName) {
    switch (rule) {
        case NameRule::RegionAuthority: return game.worldInstance.GetRegionAuthority(regionName) == sender.pid;
        case NameRule::SendersOwn: return true;
        default: return false;
    }
}

}  // namespace drelkan
