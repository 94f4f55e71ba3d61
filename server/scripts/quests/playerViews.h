// The dialogs in which any player looks at their own quests and at the commands. They only show: no answer is awaited.
// Names and journal entries appear as they are stored, in the quest's own language.
#pragma once

#include <string>
#include <string_view>

#include "core/clientText.h"

namespace drelkan {
class BasePlayer;
struct Game;
}  // namespace drelkan

namespace drelkan::quests {

class Definitions;
class QuestState;

class PlayerViews {
public:
    PlayerViews(Game& game, Definitions& definitions) : game(game), definitions(definitions) {}

    void showPlayerQuests(BasePlayer& player);
    // Of every quest when the id is empty.
    void showJournal(BasePlayer& player, std::string_view questId = "");
    void showHelp(const BasePlayer& player);
    // Any text, above a single button.
    void showText(const BasePlayer& player, std::string_view text);

private:
    // The id stands in when the definition is gone.
    ClientText nameOf(const QuestState& state) const;

    Game& game;
    Definitions& definitions;
};

}  // namespace drelkan::quests
