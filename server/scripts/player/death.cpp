// A character's death, its return to life, and the end of its summons.
#include <cmath>

#include "cell/base.h"
#include "core/clientText.h"
#include "core/config.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/time.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/namedFields.h"
#include "logic/ports.h"
#include "player/base.h"
#include "player/placement.h"
#include "world/base.h"

namespace drelkan {

namespace {

constexpr int bountyPerJailDay = 100;

}  // namespace

// Everyone reads it, so the killer is only named when the dead could have seen them.
std::string BasePlayer::causeOfDeath() const {
    const BasePlayer& dead = *this;
    if (game.vantor.DoesPlayerHavePlayerKiller(pid)) {
        const Pid killer = game.vantor.GetPlayerKillerPid(pid);
        const BaseCell* cell = game.loadedCells.find(game.vantor.GetCell(pid));
        if (killer != pid && mayName(game, ruleOf("GetPlayerKillerPid"), dead, cell, killer)) {
            return "was killed by player " + game.logicHandler.GetChatName(killer);
        }
    } else if (const std::string killer = game.vantor.GetPlayerKillerName(pid); !killer.empty()) {
        return "was killed by " + ClientText(killer).line();
    }
    return "committed suicide";
}

namespace {

ResurrectType chooseResurrectType(const Config& config, Chance& chance) {
    if (config.respawnAtImperialShrine && (!config.respawnAtTribunalTemple || chance.between(0, 1) == 1)) {
        return ResurrectType::IMPERIAL_SHRINE;
    }
    return config.respawnAtTribunalTemple ? ResurrectType::TRIBUNAL_TEMPLE : ResurrectType::REGULAR;
}

std::string_view revivalNotice(ResurrectType type) {
    switch (type) {
        case ResurrectType::IMPERIAL_SHRINE: return "You have been revived at the nearest Imperial shrine.\n";
        case ResurrectType::TRIBUNAL_TEMPLE: return "You have been revived at the nearest Tribunal temple.\n";
        default: return "You have been revived.\n";
    }
}

void applyJailPenalty(const Game& game, Pid pid) {
    const Config& config = game.config;
    Strings causes;
    double days = 0;
    if (const int bounty = game.vantor.GetBounty(pid); config.bountyDeathPenalty && bounty > 0) {
        causes.emplace_back("your bounty");
        const int bountyDays = bounty / bountyPerJailDay;
        days += bountyDays;
    }
    if (config.deathPenaltyJailDays > 0) {
        causes.emplace_back("your time spent incapacitated");
        days += config.deathPenaltyJailDays;
    }
    if (causes.empty()) return;

    // The jail's texts do not pass the output chain.
    const std::string text =
        fmt::format("You've been revived and brought back here, but your skills have been affected by {}.\n",
                    join(causes, " and "));
    // The host jails for whole days, and a part of a day counts as one: a penalty above 0 always jails.
    game.vantor.Jail(pid, saturate<int>(std::ceil(days)), true, true,
                     game.localization.TranslateText(pid, "Recovering"), game.localization.TranslateText(pid, text));
}

}  // namespace

void BasePlayer::ProcessDeath(const std::string& cause) {
    stopResurrectTimer();
    data.spellsActive.clear();
    const double delay = std::max(game.config.deathTime, game.recoveryWindow.Begin(*this));
    game.output.SendMessage(pid, fmt::format("{} {}.\n", chatName(), cause), true);

    if (!game.config.playersRespawn) {
        Message("You have died permanently.");
        return;
    }
    const Value arguments[] = {static_cast<int>(pid), accountName};
    resurrectTimerId =
        game.vantor.CreateTimerEx("OnDeathTimeExpiration", time::timerDelay(time::seconds(delay)), "is", arguments);
    game.vantor.StartTimer(*resurrectTimerId);
}

void BasePlayer::Resurrect() {
    Vantor& vantor = game.vantor;
    stopResurrectTimer();
    game.recoveryWindow.Cancel(*this, true);

    const ResurrectType type = chooseResurrectType(game.config, game.chance);
    if (type == ResurrectType::REGULAR) sendToPlace(vantor, pid, game.config.defaultRespawn);
    if (data.shapeshift.isWerewolf) SetWerewolfState(false);
    game.contentFixes.UnequipDeadlyItems(pid);
    vantor.Resurrect(pid, type);

    applyJailPenalty(game, pid);
    if (game.config.bountyResetOnDeath) {
        vantor.SetBounty(pid, 0);
        vantor.SendBounty(pid);
        // A shared bounty is the world's: kept in the account, the cleared one would come back at the next login, and
        // the others' clients would report the old one again with their next crime.
        if (game.config.shareBounty) {
            game.worldInstance.SaveBounty(pid);
            game.worldInstance.SpreadBounty(pid);
        } else {
            SaveBounty(pid);
        }
    }
    Message(revivalNotice(type));
}

void BasePlayer::stopResurrectTimer() {
    if (resurrectTimerId) game.vantor.StopTimer(*resurrectTimerId);
    resurrectTimerId.reset();
}

void BasePlayer::DeleteSummons() {
    // A copy, since the cell takes each summon out of the list.
    for (const auto& [uniqueIndex, refId] : std::map(summons)) {
        game.log.appendInfo("- removing player's summon {}, refId {}", uniqueIndex, refId);
        BaseCell* cell = game.logicHandler.GetCellContainingActor(uniqueIndex);
        if (!cell) continue;
        cell->DeleteObjectData(uniqueIndex);
        game.logicHandler.DeleteObjectForEveryone(cell->description, uniqueIndex);
    }
}

}  // namespace drelkan
