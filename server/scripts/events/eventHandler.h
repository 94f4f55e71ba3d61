// One handler for each event of the host. Each checks the sender, reads the packet, asks the validators, applies and
// relays what they allow, and runs the event's handlers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "events/features.h"
#include "host/ids.h"

namespace drelkan {

struct Game;
enum class ActorPacketType;
enum class ObjectPacketType;

class EventHandler {
public:
    EventHandler(Game& game, const Features& features) : game(game), features(features) {}

    // The server's own rules. They are registered last, so they see what every other module has decided.
    void InitializeDefaultValidators();
    void InitializeDefaultHandlers();

    // Connections and dialogs.
    void OnPlayerConnect(Pid pid);
    void OnPlayerDisconnect(Pid pid);
    void OnGUIAction(Pid pid, int idGui, const std::string& data);
    void OnPlayerEndCharGen(Pid pid);
    void OnLoginTimeExpiration(Pid pid, const std::string& accountName);

    // Chat.
    void OnPlayerSendMessage(Pid pid, const std::string& message);

    // The character.
    void OnPlayerAttribute(Pid pid);
    void OnPlayerSkill(Pid pid);
    void OnPlayerLevel(Pid pid);
    void OnPlayerShapeshift(Pid pid);
    void OnPlayerEquipment(Pid pid);
    void OnPlayerInventory(Pid pid);
    void OnPlayerSpellbook(Pid pid);
    void OnPlayerSpellsActive(Pid pid);
    void OnPlayerCooldowns(Pid pid);
    void OnPlayerQuickKeys(Pid pid);
    void OnPlayerItemUse(Pid pid);
    void OnPlayerMiscellaneous(Pid pid);
    void OnPlayerPosition(Pid pid);
    void OnPlayerCellChange(Pid pid);
    void OnPlayerDeath(Pid pid);
    void OnDeathTimeExpiration(Pid pid, const std::string& accountName);

    // Progress, shared or personal.
    void OnPlayerJournal(Pid pid);
    void OnPlayerFaction(Pid pid);
    void OnPlayerTopic(Pid pid);
    void OnPlayerQuestIndex(Pid pid);
    void OnPlayerBounty(Pid pid);
    void OnPlayerReputation(Pid pid);
    void OnPlayerBook(Pid pid);
    void OnClientScriptGlobal(Pid pid);

    // The world and its records.
    void OnVideoPlay(Pid pid);
    void OnRecordDynamic(Pid pid);
    void OnWorldKillCount(Pid pid);
    void OnWorldMap(Pid pid);
    void OnWorldWeather(Pid pid);
    void OnMpNumIncrement(std::int64_t currentMpNum);

    // Cells and actors.
    void OnCellLoad(Pid pid, const std::string& cellDescription);
    void OnCellUnload(Pid pid, const std::string& cellDescription);
    void OnCellDeletion(const std::string& cellDescription);
    void OnGenericActorEvent(Pid pid, const std::string& cellDescription, ActorPacketType packetType);
    void OnActorAI(Pid pid, const std::string& cellDescription);
    void OnActorDeath(Pid pid, const std::string& cellDescription);
    void OnActorCellChange(Pid pid, const std::string& cellDescription);

    // Objects.
    void OnGenericObjectEvent(Pid pid, const std::string& cellDescription, ObjectPacketType packetType);
    void OnClientScriptLocal(Pid pid, const std::string& cellDescription);
    void OnConsoleCommand(Pid pid, const std::string& cellDescription);
    void OnContainer(Pid pid, const std::string& cellDescription);
    void OnObjectLoopTimeExpiration(int loopIndex);

private:
    Game& game;
    Features features;
    std::map<std::string, std::vector<Pid>> pidsByIpAddress;
};

}  // namespace drelkan
