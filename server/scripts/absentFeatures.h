// What the game layer gets from a server without phasing, content fixes, private cells or death recovery.
#pragma once

#include "logic/ports.h"

namespace drelkan {

class AbsentFeatures : public ContainerPhasing, public ContentFixes, public PrivateCells, public RecoveryWindow {
public:
    bool IsQuestItem(std::string_view) override { return false; }
    std::int64_t GetContainerPhaseCount(const Item&) override { return 0; }
    std::int64_t GetVisibleContainerCount(Pid, const std::string&, UniqueIndex, const Item& stack) override {
        return stack.count;
    }
    std::int64_t ClaimContainer(Pid, const std::string&, UniqueIndex, Item&, std::int64_t) override { return 0; }
    void MarkContainerSource(Item&, std::int64_t) override {}
    void MarkContainerSharedDrop(Item&) override {}
    void StampInventory(const std::string&, UniqueIndex, Inventory&) override {}

    void FixCell(Pid, const std::string&) override {}
    void UnequipDeadlyItems(Pid) override {}

    bool EnsurePlayerDestinationOverrides(BasePlayer&) override { return false; }
    bool NormalizeSavedLocation(BasePlayer&) override { return false; }
    int ApplyDestinationOverrides(BasePlayer&) override { return 0; }
    bool PrepareLoginRestore(BasePlayer&) override { return false; }
    void NotifyIfInside(BasePlayer&, const std::string&) override {}

    double Begin(BasePlayer&) override { return 0; }
    void Cancel(BasePlayer&, bool) override {}
};

}  // namespace drelkan
