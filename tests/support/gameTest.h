// The fixture of the tests in which people play.
//
//   TEST_F(GameTest, ALockOutlivesARestart) {
//       startServer();
//       Client alice = join("Alice");
//       enter(alice, "Hall");
//       alice.send("OnObjectLock", {"Hall"}, objects({{{"GetObjectRefId", "door"}, {"GetObjectRefNum", 11}}}));
//       restartServer();
//       logIn(alice);
//   }
#pragma once

#include "records/rank.h"
#include "standin/play.h"
#include "support/serverTest.h"

namespace drelkan {

class BasePlayer;
struct Game;

class GameTest : public ServerTest {
protected:
    // A new account, registered and through character creation. Its inbox is empty. So that it has just this rank, a
    // world without an owner first gets one who never joins; to make the first account the owner, use `signUp`.
    Client join(std::string name, Rank rank = Rank::Player, const Table& answers = {});
    static inline const std::string absentOwner = "Absent Owner";
    Client joinInRussian(std::string name) { return join(std::move(name), Rank::Player, {{"GetLanguage", "RU"}}); }
    Client joinWithPing(std::string name, int ping) {
        return join(std::move(name), Rank::Player, {{"GetAvgPing", ping}});
    }

    // The account file as it is now.
    Value account(const Client& player) const { return readJson("player/" + player.name + ".json"); }
    Value cellFile(std::string_view cell) const { return readJson("cell/" + std::string(cell) + ".json"); }
    Value worldFile() const { return readJson("world/world.json"); }

    // For the operations that only custom scripts call.
    Game& game();
    // The server's own object for a connected player.
    BasePlayer& live(const Client& player);

    // A player who has just taken a name over from a character that is gone has no group and no lesson of the trainer
    // "smith", and `invited` has no invitation from them.
    void expectNothingInherited(const Client& heir, const Client& invited);
};

}  // namespace drelkan
