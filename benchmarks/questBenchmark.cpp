/*
 * Measures sending a player the full state of their quests, and how that grows with the number of
 * quests. The definitions go to disk first, the server loads them at its start, and the player's
 * progress is then set directly through QuestState, without client packets. The timed loop calls
 * SyncPlayer alone on that unchanged progress.
 */
#include <benchmark/benchmark.h>

#include "lib/json.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "quests/serverQuestSystem.h"
#include "ratio.h"
#include "serverCore.h"
#include "standin/play.h"
#include "standin/sandbox.h"

namespace drelkan {
namespace {

// The player is in the middle of every quest, so each costs a state, a journal line and a topic.
void syncQuests(benchmark::State& state) {
    // Stage 10 is the only stage, and the progress set below moves to that index and repeats its
    // journal text, so a change here must be made there too.
    const Value definition = parseJson(R"({
        "name": "Ring", "author": "Ann", "status": "published", "giver": {"refId": "elder"},
        "topics": [{"id": "ask", "text": "the ring"}], "translations": {"EN": {"name": "The ring"}},
        "stages": [{"index": 10, "journal": "Find the ring.", "dialogue": "Have you found it?"}]})");
    Sandbox sandbox;
    Table ids;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string id = "quest_" + std::to_string(i);
        sandbox.writeJson("custom/quests/" + id + ".json", definition);
        ids.append(id);
    }
    // The index lists the ids whose files were just written. Both must be there before
    // startServer, since the loop below reads the definitions from the running server.
    sandbox.writeJson("custom/quests/index.json", Table{{"quests", ids}});
    sandbox.startServer();
    const Client alice = sandbox.client("Alice");
    signUp(alice);
    sandbox.setRecording(false);

    Game& game = sandbox.server().game();
    BasePlayer& player = *game.players.find(alice.pid);
    // Walks the definitions that the server holds live, so a quest that it did not accept would
    // get no progress and make the sync cheaper than the argument suggests.
    for (const quests::Quest* quest : game.serverQuestSystem.definitions.live()) {
        quests::QuestState progress(player, quest->id);
        progress.start(sandbox.now());
        progress.moveTo(*quest, 10, sandbox.now());
        progress.appendJournal({10, "Find the ring.", sandbox.now(), 0});
    }
    for (auto _ : state) game.serverQuestSystem.runtime.SyncPlayer(player);
}
BENCHMARK(syncQuests)->Arg(50)->Arg(500);
// Ten times the quests cost about 10 times as much when growth is linear; the bound of 12 leaves a
// fifth for noise, while quadratic growth would come near 100.
const Ratio syncGrowth("Syncing ten times the quests", "syncQuests/500", "syncQuests/50", 12);

}  // namespace
}  // namespace drelkan
