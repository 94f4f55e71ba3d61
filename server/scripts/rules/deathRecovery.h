// The window after a death in which a character lies where it fell and its experience drains away. Its own potions, or
// the potions or the touch of a member of its group, bring it back on the spot; another death soon after that gets no
// window. Experience that has drained stays lost, however the window ends.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "logic/ports.h"
#include "rules/healingPotions.h"

namespace drelkan {

class ControlRequest;
class GroupHelper;

class DeathRecovery : public RecoveryWindow {
public:
    DeathRecovery(Game& game, GroupHelper& groupHelper);
    DeathRecovery(const DeathRecovery&) = delete;

    double Begin(BasePlayer& player) override;
    void Cancel(BasePlayer& player, bool settleXp) override;
    // Settles the experience lost so far.
    void Tick(Pid pid, std::string_view accountName);
    // The seconds during which a death would get no window.
    double LockoutRemaining(BasePlayer& player) const;

private:
    struct Window {
        // In `serverSeconds`.
        double startedAt = 0;
        double duration = 0;
        double initialXp = 0;
        std::optional<TimerId> xpTimerId;
    };

    void freezeProgressWhileDown();
    BasePlayer* findDowned(Pid pid) const;
    double experienceDue(const BasePlayer& player) const;
    // Answers the experience that is left.
    double checkpoint(BasePlayer& player);
    void scheduleCheckpoint(const BasePlayer& player);

    void handleRequest(BasePlayer& sender, const ControlRequest& request);
    bool mayRecover(BasePlayer& player) const;
    BasePlayer* findAllyInReach(const BasePlayer& rescuer, std::string_view name) const;
    void recoverWithPotions(BasePlayer& target, BasePlayer& rescuer, std::string_view refId);
    void recover(BasePlayer& target, const BasePlayer& rescuer, Remedy remedy);

    Game& game;
    GroupHelper& groupHelper;
    HealingPotions potions;
    // Has an entry for every player whose `deathRecoveryActive` is set.
    std::map<Pid, Window> windows;
};

}  // namespace drelkan
