// The commands `/quest`, `/quests` and `/queststudio`. Anyone may type them; each sub-command checks the rank it needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quests/arguments.h"
#include "quests/quest.h"

namespace drelkan {
class BasePlayer;
class ServerQuestSystem;
struct Game;
}  // namespace drelkan

namespace drelkan::quests {

class ChatCommands {
public:
    ChatCommands(Game& game, ServerQuestSystem& system) : game(game), system(system) {}

    void registerCommands();

private:
    // The first word is the sub-command.
    void processCommand(BasePlayer& issuer, const Arguments& words);
    void processPlayerCommand(BasePlayer& issuer, const Arguments& words);

    void openStudio(const BasePlayer& issuer);
    void reload(const BasePlayer& issuer);
    void create(const BasePlayer& issuer, const Arguments& words);
    void showValidation(const BasePlayer& issuer, const Quest& quest);
    void resync(BasePlayer& issuer);
    void showTestQuest(BasePlayer& issuer);

    // These take the words after the quest's id and return the notice.
    std::string runOnQuest(BasePlayer& issuer, Quest& quest, const std::string& subCommand, const Arguments& words);
    std::string publish(const BasePlayer& issuer, Quest& quest);
    std::string softDelete(const BasePlayer& issuer, Quest& quest);
    std::string start(BasePlayer& issuer, const Quest& quest, const Arguments& words);
    std::string advance(BasePlayer& issuer, const Quest& quest, const Arguments& words);
    std::string reset(BasePlayer& issuer, const Quest& quest, const Arguments& words);
    std::string resolveRewards(BasePlayer& issuer, const Quest& quest, const Arguments& words);

    // The connection with that pid, or null. A word that is no number means the issuer. A player out of the issuer's
    // reach is never handed out: the refusal is the notice instead.
    struct Target {
        BasePlayer* player = nullptr;
        std::optional<std::string> refusal;
    };
    Target findTarget(BasePlayer& issuer, std::string_view word) const;

    Game& game;
    ServerQuestSystem& system;
};

// A sub-command that changes a definition in memory, or refuses and changes nothing.
struct ChatEdit {
    struct Result {
        std::string notice;
        // For the audit trail. A refusal has none.
        std::optional<std::string> action;
    };

    std::string_view subCommand;
    // Takes the words after the quest's id.
    Result (*apply)(Quest&, const Arguments&);
};

// Null for any other sub-command.
const ChatEdit* findChatEdit(std::string_view subCommand);

}  // namespace drelkan::quests
