// What passes between a player and a quest's giver. Every click is checked against the definition and the player's
// progress, and is answered with the giver's line and the answers that may follow; none returns to the topics.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/ids.h"
#include "quests/outcome.h"
#include "quests/quest.h"

namespace drelkan {
class BasePlayer;
struct Game;
struct ObjectPacket;
}  // namespace drelkan

namespace drelkan::quests {

class Definitions;
class Runtime;

// In seconds.
inline constexpr Timestamp PENDING_CHOICE_TIMEOUT = 20;

// Such a dialogue choice must not go back to the client, whose game would look for a topic of that name.
bool carriesQuestToken(const ObjectPacket& packet);

class Conversations {
public:
    Conversations(Game& game, Definitions& definitions, Runtime& runtime)
        : game(game), definitions(definitions), runtime(runtime) {}

    // Acts on the first token of the packet, if there is one.
    void handleServerQuestDialogue(BasePlayer& player, const std::string& cellDescription, const ObjectPacket& packet);
    // Brings the topics and the inventory up to date for a player who is about to talk to a giver.
    void onObjectActivateQuestResync(BasePlayer& player, const std::string& cellDescription,
                                     const ObjectPacket& packet);
    // Tries once more the answer that has been waiting for an inventory.
    void onPlayerInventoryResync(BasePlayer& player);
    void dropPendingChoice(Pid pid) { pendingChoice.erase(pid); }

    // Takes normalised ids. Without `announce`, the reply and the sync are left to the caller, and a failure is final.
    Outcome ApplyChoice(BasePlayer& player, const Quest& quest, const std::string& topicId, const std::string& choiceId,
                        bool announce);

private:
    enum class AnswerList { Open, Closed };

    // An answer that failed on the stored inventory, which may lag behind the client's.
    struct PendingChoice {
        std::string questId;
        std::string topicId;
        std::string choiceId;
        Timestamp time;
    };

    void openTopic(BasePlayer& player, const Quest& quest, const std::string& topicId);
    bool startByTopic(BasePlayer& player, const Quest& quest);
    void advanceByTopic(BasePlayer& player, const Quest& quest);
    const Stage* findEligibleNextStage(BasePlayer& player, const Quest& quest);

    std::optional<Choice> findOfferedChoice(BasePlayer& player, const Quest& quest, std::string_view choiceId);
    Outcome act(BasePlayer& player, const Quest& quest, const Choice& choice);
    void logFailedChoice(const BasePlayer& player, const Quest& quest, const Outcome& failure);
    void notifyFailedChoice(const BasePlayer& player, const Outcome& failure);
    bool awaitInventory(const BasePlayer& player, const Outcome& failure, PendingChoice choice);

    void notifyJournalUpdate(const BasePlayer& player, const Quest& quest, std::optional<StageIndex> reached);
    void sendDialogueResponse(BasePlayer& player, const Quest& quest, const std::string& topicId, AnswerList answers);
    void respondAndSync(BasePlayer& player, const Quest& quest, const std::string& topicId, AnswerList answers);

    Game& game;
    Definitions& definitions;
    Runtime& runtime;
    std::map<Pid, PendingChoice> pendingChoice;
};

}  // namespace drelkan::quests
