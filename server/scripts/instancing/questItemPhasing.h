// The quest items that the game's content puts into the world or into containers exist once per character. Taking one
// records a claim in the taker's account, at once, and leaves the item for everyone else. What a player drops or stores
// is shared loot and never becomes such a source.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "logic/ports.h"
#include "records/cellPackets.h"

namespace drelkan {

class QuestIndexStore;
struct Game;
struct QuestClaims;

class QuestItemPhasing : public ContainerPhasing {
public:
    QuestItemPhasing(Game& game, QuestIndexStore& questIndexStore) : game(game), questIndexStore(questIndexStore) {}

    // The player's claims in the current layout. Nothing for a pid without a player.
    QuestClaims* EnsurePlayerData(Pid pid);

    // Objects that lie in a cell.

    // Named by custom/TOLV_quest_items.json, the optional list of an older script pack.
    bool IsLegacyWorldSource(const std::string& cellDescription, const PacketObject& object);
    bool IsWorldQuestSource(const std::string& cellDescription, const PacketObject& object);
    struct WorldClaims {
        // Sources that the player has claimed now or before, which vanish for that player alone.
        ObjectPacket claimed;
        // Sources beyond the account's bound, which stay where they lie, for everyone.
        ObjectPacket refused;
    };
    // Sorts the pickups of one packet. The account file is written once, before the caller sends any delete.
    WorldClaims ClaimWorld(Pid pid, const std::string& cellDescription, const ObjectPacket& pickups);
    // These two delete for that player alone, in one packet.
    void SendWorldDelete(Pid pid, const std::string& cellDescription, const ObjectPacket& objects);
    void LoadWorldClaims(Pid pid, const std::string& cellDescription);

    // Stacks in containers.

    bool IsQuestItem(std::string_view refId) override;
    bool IsContainerQuestSource(const Item& stack);
    std::int64_t GetContainerPhaseCount(const Item& stack) override;
    std::int64_t GetContainerClaimCount(Pid pid, const std::string& cellDescription, UniqueIndex container,
                                        const Item& stack);
    std::int64_t GetVisibleContainerCount(Pid pid, const std::string& cellDescription, UniqueIndex container,
                                          const Item& stack) override;
    std::int64_t ClaimContainer(Pid pid, const std::string& cellDescription, UniqueIndex container, Item& stack,
                                std::int64_t requestedCount) override;
    void SaveClaims(Pid pid) override;
    void MarkContainerSource(Item& stack, std::int64_t count) override;
    void MarkContainerSharedDrop(Item& stack) override;
    void StampInventory(const std::string& cellDescription, UniqueIndex container, Inventory& inventory) override;

private:
    Game& game;
    QuestIndexStore& questIndexStore;
    std::size_t claimCount(const QuestClaims& section) const;

    // Read at the first use.
    std::optional<std::set<std::string>> legacyHints;
    // The players whose claims of the current packet wait to be written.
    std::set<Pid> unsavedClaims;
};

}  // namespace drelkan
