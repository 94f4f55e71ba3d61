/*
 * Kicks players from inside the events that the server is handling. One callback sits on each
 * listed event as validator and as handler; it asks shouldKick, picks a victim, reports it through
 * onKick and then kicks.
 */
#include "core/customEventHooks.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "simulation.h"

namespace drelkan::simulation {
namespace {

class Bouncer : public Module {
public:
    // Words is held by reference and has to outlive the module.
    Bouncer(Game& game, std::function<bool()> shouldKick, std::function<void(Pid)> onKick, Words& words)
        : game(game), shouldKick(std::move(shouldKick)), onKick(std::move(onKick)), words(words) {
        CustomEventHooks& on = game.customEventHooks;
        watch(on.OnPlayerConnect, on.OnLoginTimeExpiration, on.OnPlayerFinishLogin, on.OnPlayerEndCharGen,
              on.OnPlayerAuthentified, on.OnPlayerDisconnect, on.OnPlayerSendMessage, on.OnGUIAction,
              on.OnPlayerAttribute, on.OnPlayerSkill, on.OnPlayerLevel, on.OnPlayerEquipment, on.OnPlayerInventory,
              on.OnPlayerSpellbook, on.OnPlayerSpellsActive, on.OnPlayerJournal, on.OnPlayerCellChange,
              on.OnPlayerFaction, on.OnPlayerTopic, on.OnPlayerBounty, on.OnPlayerItemUse, on.OnPlayerDeath,
              on.OnDeathTimeExpiration, on.OnCellLoad, on.OnCellUnload, on.OnActorList, on.OnActorAI, on.OnActorDeath,
              on.OnActorCellChange, on.OnObjectActivate, on.OnObjectHit, on.OnObjectPlace, on.OnObjectSpawn,
              on.OnObjectDelete, on.OnObjectMove, on.OnObjectDialogueChoice, on.OnObjectState, on.OnClientScriptLocal,
              on.OnConsoleCommand, on.OnContainer, on.OnObjectLoopTimeExpiration, on.OnRecordDynamic,
              on.OnWorldKillCount, on.OnWorldWeather, on.OnClientScriptGlobal);
    }

private:
    // The generic lambda swallows whatever arguments follow the pid, so it fits events of
    // different signatures. It returns nothing and leaves the event's status alone.
    void watch(auto&... events) {
        const auto callback = [this](EventStatus&, Pid pid, const auto&...) { interfere(pid); };
        (events.registerValidator(callback), ...);
        (events.registerHandler(callback), ...);
    }

    void interfere(Pid sender) {
        // shouldKick is asked first, even when nobody is online; the second test keeps pick from
        // an empty list.
        if (!shouldKick() || game.players.empty()) return;
        const Pid victim = words.oneIn(4) ? Pid(words.pick(game.players.pids())) : sender;
        BasePlayer* player = game.players.find(victim);
        // Reported before the kick, so the listener already knows the victim when the kick's own
        // consequences arrive.
        onKick(victim);
        // A victim without a player object can only be kicked through the host, and then no second
        // draw is made from words.
        player&& words.oneIn(2) ? player->Kick() : game.vantor.Kick(victim);
    }

    Game& game;
    std::function<bool()> shouldKick;
    std::function<void(Pid)> onKick;
    Words& words;
};

}  // namespace

ModuleFactory makeBouncer(std::function<bool()> shouldKick, std::function<void(Pid)> onKick, Words& words) {
    return
        [shouldKick, onKick, &words](Game& game) { return std::make_unique<Bouncer>(game, shouldKick, onKick, words); };
}

}  // namespace drelkan::simulation
