// Which cells may be reset, and what the script packs have to say about it.
#include "cell/base.h"
#include "core/log.h"
#include "host/vantor.h"
#include "instancing/privateCellInstances.h"
#include "lib/patterns.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "player/base.h"
#include "upkeep/resetHelrer.h"

namespace drelkan {
namespace {

// A housing pack that fails gives the answer of one that is absent.
template <typename Answer>
Answer ask(HouseHelper* houseHelper, Answer (HouseHelper::*question)(const std::string&), const std::string& cell) {
    try {
        // Answer() is false for a yes/no question and empty for GetCellData, so belongsToHouse()
        // goes on to hData when the pack gives nothing.
        return houseHelper ? (houseHelper->*question)(cell) : Answer();
    } catch (const std::exception&) {
        return Answer();
    }
}

}  // namespace

bool ResetHelrer::isProtectedPrivateInstance(const std::string& cell) const {
    return privateCellInstances.IsNeverResetCell(cell);
}

bool ResetHelrer::isPrivateCaiusInstance(const std::string& cell) const {
    // The order matters: the definition is dereferenced without a test, so it is looked up only
    // once the cell is known to be one that is never reset.
    return isProtectedPrivateInstance(cell) && privateCellInstances.GetDefinitionForCell(cell)->first == "caiusHouse";
}

int ResetHelrer::getCellOccupantCount(const std::string& cell) const {
    const BaseCell* loaded = game.loadedCells.find(cell);
    // The players' lists are searched for the name under which the cell was loaded, which may be
    // spelt differently from the argument. A player who meets both conditions below still counts
    // once.
    const std::string& loadedAs = loaded ? loaded->description : cell;
    return static_cast<int>(std::ranges::count_if(game.players.allLoggedIn(), [&](const BasePlayer* player) {
        return tableHelper::containsCaseInsensitiveString(player->cellsLoaded, loadedAs) ||
               game.vantor.GetCell(player->pid) == cell;
    }));
}

bool ResetHelrer::isExemptByName(const std::string& cell) const {
    return tableHelper::containsValue(exemptCellNamesExact, cell) ||
           patternCache.matchesAny(cell, exemptCellNamesLike) ||
           (rules.resetExteriorCellsOnly && !patterns::exteriorCell(cell));
}

bool ResetHelrer::isCellEligibleForReset(const std::string& cell) const {
    // One ground is enough to exempt a cell. Only the name as given is judged here; armTimer() and
    // queueMerchantCell() ask isAliasOfExemptCell() about other spellings.
    if (isProtectedPrivateInstance(cell) || isExemptByName(cell)) return false;
    const Tolv* controller = tolv();
    return !(controller && controller->rc_blacklist.contains(cell)) && !isHouseCell(cell);
}

// Several spellings lead to one file, and a client may choose one that no exemption names.
bool ResetHelrer::isAliasOfExemptCell(const std::string& cell) const {
    // The stored description is the name to judge. If it equals the argument the answer is false,
    // because the callers test that name themselves; a cell that is not loaded also gives false.
    const BaseCell* loaded = game.loadedCells.find(cell);
    return loaded && loaded->data.entry.description != cell && !isCellEligibleForReset(loaded->data.entry.description);
}

bool ResetHelrer::belongsToHouse(const std::string& cell) const {
    // Data from the pack is final: if it names no house, the answer is false even when hData lists
    // one for the cell.
    if (const auto data = ask(houseHelper, &HouseHelper::GetCellData, cell)) return data->house.has_value();
    const auto listed = hData.cells.find(cell);
    return listed != hData.cells.end() && listed->second.house;
}

bool ResetHelrer::isHouseCell(const std::string& cell) const {
    // Wider than belongsToHouse(). A cell that only the pack's IsHouseCell claims gets no timer,
    // yet refusalFor() does not stop a reset by hand.
    return belongsToHouse(cell) || ask(houseHelper, &HouseHelper::IsHouseCell, cell);
}

// Exempt names and the controller's blacklist are not consulted, so they hold back the timers but
// not these resets. The views point at string literals, so an Outcome can carry one after the call
// has returned.
std::optional<std::string_view> ResetHelrer::refusalFor(const std::string& cell) const {
    if (isProtectedPrivateInstance(cell)) return "A private quest instance is never reset.";
    if (belongsToHouse(cell)) return "This cell belongs to a house and cannot be reset.";
    return std::nullopt;
}

std::optional<std::string_view> ResetHelrer::commandRefusalFor(const std::string& cell) const {
    if (isProtectedPrivateInstance(cell)) return "A private quest copy of a cell is never reset.\n";
    if (belongsToHouse(cell)) return "That cell belongs to a house and cannot be reset.\n";
    return std::nullopt;
}

// Looked up anew at each call, unlike houseHelper, which load() fetches once. Null if the module
// is absent or of another type.
Tolv* ResetHelrer::tolv() const {
    return dynamic_cast<Tolv*>(game.modules.find(Tolv::moduleName));
}

// Errors stop here because the refresh follows work that is already done. If one escaped from
// resetUnoccupiedCells(), UpdateResetTimers() would end before it saved the schedule and restarted
// its timer.
void ResetHelrer::callTolv(std::string_view member, const std::function<void(Tolv&)>& call) const {
    try {
        if (Tolv* controller = tolv()) call(*controller);
    } catch (const std::exception&) {
        game.log.appendWarn("[Drelkan Core] tolv.{} failed; the call was skipped.", member);
    }
}

void ResetHelrer::refreshCellThroughTolv(const std::string& cell) const {
    callTolv("loadCell", [&](Tolv& controller) { controller.loadCell(cell); });
}

void ResetHelrer::refreshTolvMenu(Pid pid, const Strings& words) const {
    callTolv("TOLVResetControllerMenuG", [&](Tolv& controller) { controller.TOLVResetControllerMenuG(pid, words); });
}

}  // namespace drelkan
