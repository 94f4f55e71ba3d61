// Quests that staff write on the running server. This class owns the parts and hooks them in. When the settings have
// it switched off at the start, nothing is loaded or registered.
#pragma once

#include "quests/boxEditor.h"
#include "quests/chatCommands.h"
#include "quests/conversations.h"
#include "quests/definitions.h"
#include "quests/edits.h"
#include "quests/giverPicker.h"
#include "quests/playerViews.h"
#include "quests/runtime.h"
#include "quests/studio.h"

namespace drelkan {

class ServerQuestSystem {
    Game& game;

public:
    ServerQuestSystem(Game& game, GroupHelper& groupHelper, const PrivateCellInstances& privateCellInstances);
    ServerQuestSystem(const ServerQuestSystem&) = delete;

    quests::Definitions definitions;
    quests::Runtime runtime;
    quests::Conversations conversations;
    quests::PlayerViews playerViews;
    quests::Edits edits;
    quests::Studio studio;
    quests::GiverPicker giverPicker;
    quests::BoxEditor boxEditor;
    quests::ChatCommands chatCommands;

private:
    void Initialize();
    void registerHooks();
    void registerGiverHooks();

    // Null also while the settings have the quests switched off.
    BasePlayer* activePlayer(Pid pid) const;
    void onGuiAction(BasePlayer& player, int idGui, const std::string& data);
    void onPlayerFinishLogin(BasePlayer& player);
    // Drops what is remembered by pid, which passes on to the next client.
    void forget(Pid pid);
};

}  // namespace drelkan
