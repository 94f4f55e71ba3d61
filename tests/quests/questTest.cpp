/*
 * Builds quest files on disk, drives the live quest system and turns what a client received into
 * lines a test can compare. Quests written here reach the server at its next start or reload,
 * while start and advance act at once on the player's live record. Results come back as plain
 * strings, so that a test can compare success and refusal alike.
 */
#include "quests/questTest.h"

#include "core/epilogue.h"
#include "logic/game.h"
#include "logic/players.h"
#include "quests/requirements.h"
#include "quests/transport.h"

namespace drelkan {

Table QuestTest::definition(std::string_view changes) {
    Table document = json(R"({
        "name": "Ring", "author": "Ann", "status": "published", "sourceLanguage": "EN", "giver": {"refId": "elder"},
        "topics": [{"id": "ask", "text": "the ring"}],
        "stages": [{"index": 10, "journal": "Find it.", "dialogue": "Go.", "next": [20]},
                   {"index": 20, "journal": "Found.", "dialogue": "Thanks.", "complete": true}]})");
    // A change replaces a whole top-level member and merges nothing: {"stages": [{"index": 5}]}
    // leaves one stage without journal or dialogue, while the name "Ring" stays.
    for (const auto& [key, value] : json(changes)) document.set(key, value);
    return document;
}

void QuestTest::writeQuest(const std::string& id, const Value& document) {
    writeJson("custom/quests/" + id + ".json", document);
    // The list grows over the whole test, and the index is written anew from it each time, so
    // quests added earlier stay listed.
    listed.append(id);
    writeJson("custom/quests/index.json", Table{{"quests", listed}});
}

Value QuestTest::storedState(const Client& player, const std::string& id) const {
    return account(player)["customVariables"]["serverQuests"][id];
}

Strings QuestTest::questLines(const Client& player, std::string_view kind) {
    Strings lines;
    for (const ShownDialog& dialog : player.inbox().dialogs) {
        // The kind is matched as a prefix of the raw label, before the fields are decoded; an
        // empty kind matches every hidden dialog.
        if (dialog.isHidden() && dialog.label.starts_with(kind)) {
            lines.push_back(drelkan::join(quests::splitTabsDecoded(dialog.label), "|"));
        }
    }
    return lines;
}

ServerQuestSystem& QuestTest::system() {
    return game().serverQuestSystem;
}

BasePlayer& QuestTest::record(const Client& player) {
    return live(player);
}

quests::Quest& QuestTest::quest(std::string_view id) {
    quests::Quest* found = system().definitions.find(id);
    // Throwing stops the test step with the id in the message. The reference returned is to the
    // live definition, so a change made through it is seen by the runtime.
    if (!found) throw BadStep("There is no quest " + std::string(id));
    return *found;
}

double QuestTest::gold(const Client& player) {
    return quests::inventoryCount(record(player), quests::goldRefId);
}

std::string QuestTest::perform(const std::function<quests::Outcome()>& operation) {
    quests::Outcome outcome;
    // The outcome is captured by reference because it has to outlive the lambda and be read once
    // run() is through.
    game().epilogue.run([&] { outcome = operation(); });
    return outcome ? "ok" : outcome.reason;
}

std::string QuestTest::start(const Client& player, std::string_view id, quests::MoveOptions options) {
    return perform([&] { return system().runtime.StartQuest(record(player), id, options); });
}

std::string QuestTest::advance(const Client& player, std::string_view id, double stage, quests::MoveOptions options) {
    return perform([&] { return system().runtime.AdvanceQuest(record(player), id, stage, options); });
}

}  // namespace drelkan
