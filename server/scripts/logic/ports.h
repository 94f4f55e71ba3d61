// What the game layer needs of the features above it. The server plugs them in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/ids.h"
#include "records/item.h"

namespace drelkan {

class BasePlayer;

// The units of a container's stack that every character may take once are its phased part; the rest is shared loot.
class ContainerPhasing {
public:
    virtual ~ContainerPhasing() = default;

    virtual bool IsQuestItem(std::string_view refId) = 0;
    virtual std::int64_t GetContainerPhaseCount(const Item& stack) = 0;
    // The stack's count less what this player has claimed of it.
    virtual std::int64_t GetVisibleContainerCount(Pid pid, const std::string& cellDescription, UniqueIndex container,
                                                  const Item& stack) = 0;
    // Answers how many of the requested units the player takes from the phased part.
    virtual std::int64_t ClaimContainer(Pid pid, const std::string& cellDescription, UniqueIndex container, Item& stack,
                                        std::int64_t requestedCount) = 0;
    // Writes the claims of the packet at once, before their units go out: once for all its stacks.
    virtual void SaveClaims(Pid pid) = 0;
    virtual void MarkContainerSource(Item& stack, std::int64_t count) = 0;
    // A player is about to add to the stack; what they add is shared loot.
    virtual void MarkContainerSharedDrop(Item& stack) = 0;
    virtual void StampInventory(const std::string& cellDescription, UniqueIndex container, Inventory& inventory) = 0;
};

class ContentFixes {
public:
    virtual ~ContentFixes() = default;

    // Before a cell's full replay.
    virtual void FixCell(Pid pid, const std::string& cellDescription) = 0;
    // Before a character comes back to life.
    virtual void UnequipDeadlyItems(Pid pid) = 0;
};

// The interiors of which each account has its own copy.
class PrivateCells {
public:
    virtual ~PrivateCells() = default;

    // These two answer whether they changed the record.
    virtual bool EnsurePlayerDestinationOverrides(BasePlayer& player) = 0;
    virtual bool NormalizeSavedLocation(BasePlayer& player) = 0;
    // Answers how many overrides it sent.
    virtual int ApplyDestinationOverrides(BasePlayer& player) = 0;
    // Answers whether the player logs in inside its own copy.
    virtual bool PrepareLoginRestore(BasePlayer& player) = 0;
    virtual void NotifyIfInside(BasePlayer& player, const std::string& cellDescription) = 0;
    // Whether the cell, by any spelling, is a copy that belongs to an account other than `owner`.
    virtual bool IsCopyOfAnother(std::string_view owner, std::string_view cellDescription) const = 0;
};

// The time after a death in which a character can still be revived.
class RecoveryWindow {
public:
    virtual ~RecoveryWindow() = default;

    // Answers the least number of seconds until the respawn.
    virtual double Begin(BasePlayer& player) = 0;
    virtual void Cancel(BasePlayer& player, bool settleXp) = 0;
};

}  // namespace drelkan
