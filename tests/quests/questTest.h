// The fixture of the tests of server quests.
#pragma once

#include "quests/serverQuestSystem.h"
#include "support/gameTest.h"

namespace drelkan {

class QuestTest : public GameTest {
protected:
    // A published, valid quest that "elder" gives in any cell under the topic "ask", with the stages 10 and 20 (which
    // completes it). The members of `changes`, a JSON object, take the place of its own.
    static Table definition(std::string_view changes = "{}");
    // Writes the file and lists it in the index, for the next start or reload.
    void writeQuest(const std::string& id, const Value& document);
    void addQuest(const std::string& id, std::string_view changes = "{}") { writeQuest(id, definition(changes)); }

    Value questFile(const std::string& id) const { return readJson("custom/quests/" + id + ".json"); }
    // The progress that the account file holds.
    Value storedState(const Client& player, const std::string& id) const;
    // The lines of that kind, or all, that the client has received: decoded, with "|" between the fields.
    static Strings questLines(const Client& player, std::string_view kind = "");

    ServerQuestSystem& system();
    BasePlayer& record(const Client& player);
    quests::Quest& quest(std::string_view id);
    double gold(const Client& player);

    // These run inside an entry point, as a custom script's hook would. They answer "ok" or the reason.
    std::string perform(const std::function<quests::Outcome()>& operation);
    std::string start(const Client& player, std::string_view id, quests::MoveOptions options = {});
    std::string advance(const Client& player, std::string_view id, double stage, quests::MoveOptions options = {});

private:
    Table listed;
};

}  // namespace drelkan
