// The two optional script packs that the cell resets consult. A custom script derives from one of these, overrides what
// it offers, and is registered under the interface's `moduleName`. An error that it throws never leaves the resets.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/moduleRegistry.h"
#include "host/ids.h"
#include "lib/utils.h"

namespace drelkan {

struct HouseCellData {
    // The name of the house that the cell is part of.
    std::optional<std::string> house;
};

// Housing. It is loaded with the cell resets, whether or not the settings list it.
class HouseHelper : public Module {
public:
    static constexpr const char* moduleName = "houseHelper";

    // An answer stands, also one without a house. Nothing leaves the question to `hData` of the cell resets.
    virtual std::optional<HouseCellData> GetCellData(const std::string& /*cell*/) { return std::nullopt; }
    // Keeps a cell off the schedule, but not from a reset by hand.
    virtual bool IsHouseCell(const std::string& /*cell*/) { return false; }

    // Until this is true, no house is cleaned up.
    virtual bool knowsOwners() const { return false; }
    // Nothing for a house without an owner.
    virtual std::optional<std::string> GetHouseOwnerName(const std::string& /*house*/) { return std::nullopt; }
};

// A reset controller. It is looked up at every use, so it may be loaded at any time.
class Tolv : public Module {
public:
    static constexpr const char* moduleName = "tolv";

    // At start-up, in this order: the time to fill `rc_blacklist` and `rc_list`.
    virtual void LoadRCbl() {}
    virtual void LoadRC() {}
    // The cell has been reset or restored.
    virtual void loadCell(const std::string& /*cell*/) {}
    // A member of staff has run a command that its menu should reflect.
    virtual void TOLVResetControllerMenuG(Pid, const Strings& /*words*/) {}

    // Cells that get no timer.
    std::set<std::string> rc_blacklist;
    // Seconds from the first entry to the reset, for cells that differ from the rest.
    std::map<std::string, double> rc_list;
};

}  // namespace drelkan
