// The interiors of which every account has its own copy: a cell record, named after the interior and the account, that
// only its owner's client gets. Doors lead there, and any other way into the interior or into somebody else's copy is
// redirected. A client always has the record before it is sent to the copy. The settings are read at every use.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/config.h"
#include "logic/ports.h"

namespace drelkan {

struct CellChangePacket;
struct Game;

class PrivateCellInstances : public PrivateCells {
public:
    // A definition with its key. It lies in the settings, so it is good for one event.
    using Definition = std::pair<const std::string, Config::PrivateCell>;

    explicit PrivateCellInstances(Game& game) : game(game) {}

    // Names. An owner is an account name.

    static std::optional<std::string> GetInstanceCellDescription(const Config::PrivateCell& definition,
                                                                 std::string_view owner);
    // The enabled definition of which the cell is the base or anybody's copy, ignoring case.
    const Definition* GetDefinitionForCell(std::string_view cellDescription) const;
    std::optional<std::string> GetOwnCellForTarget(std::string_view owner, std::string_view cellDescription) const;
    // Any spelling that leads to the copy's file is the copy.
    bool IsOwnPrivateCell(std::string_view owner, std::string_view cellDescription) const;
    bool IsCopyOfAnother(std::string_view owner, std::string_view cellDescription) const override;
    // Any other cell is its own base.
    std::string GetBaseCellDescription(const std::string& cellDescription) const;
    // True for the copies only, never for their base.
    bool IsNeverResetCell(std::string_view cellDescription) const;

    // Arriving and leaving.

    // Answers how many it sent.
    int SendCellRecords(const BasePlayer& player);
    bool EnsurePlayerDestinationOverrides(BasePlayer& player) override;
    bool NormalizeSavedLocation(BasePlayer& player) override;
    int ApplyDestinationOverrides(BasePlayer& player) override;
    bool PrepareLoginRestore(BasePlayer& player) override;
    void OnPlayerLeave(Pid pid) { connections.erase(pid); }

    // Changing cells. When one of the first two answers true, the player has been sent elsewhere and the packet is
    // void.

    bool HandleLoginCellChange(BasePlayer& player, CellChangePacket& packet);
    bool RedirectCellChange(const BasePlayer& player, const CellChangePacket& packet);
    void NotifyIfInside(BasePlayer& player, const std::string& cellDescription) override;

private:
    struct Route {
        std::string base;
        std::string copy;
    };

    struct Connection {
        // The copies whose records the client has.
        std::set<std::string> knownCopies;
        // By the key of the definition.
        std::set<std::string> noticesShown;
    };

    // The copy of the player's own that a copy of anybody's stands for: of a definition, or of the spawn cell.
    std::optional<std::string> ownCellFor(const BasePlayer& player, std::string_view cellDescription) const;
    std::vector<Route> routesOf(const BasePlayer& player) const;
    void sendRecord(Pid pid, const Route& route);
    void sendMissingRecords(const BasePlayer& player);

    Game& game;
    std::map<Pid, Connection> connections;
};

}  // namespace drelkan
