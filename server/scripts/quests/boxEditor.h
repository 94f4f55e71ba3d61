// The editor for clients without Quest Studio: a tree of the host's own dialogs. It answers moderators only, and keeps
// nothing but their editor records, so every answer acts on the definition as it is at that moment.
#pragma once

#include <string>

namespace drelkan {
class BasePlayer;
class ServerQuestSystem;
struct Game;
}  // namespace drelkan

namespace drelkan::quests {

class BoxEditor {
public:
    BoxEditor(Game& game, ServerQuestSystem& system) : game(game), system(system) {}

    // The two ways in. The caller checks the rank.
    void showMain(BasePlayer& staff);
    void showQuestList(BasePlayer& staff);

    // Ignores the dialogs of others.
    void onGuiAction(BasePlayer& player, int idGui, const std::string& data);

private:
    Game& game;
    ServerQuestSystem& system;
};

}  // namespace drelkan::quests
