/*
 * Gives tests players who are ready to act. join() settles who owns the world, signs the client
 * up, then sets the account's rank and empties the inbox; game() and live() reach into the running
 * server, so it must have been started.
 */
#include "support/gameTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "rules/helperDrelka.h"
#include "serverCore.h"
#include "world/base.h"

namespace drelkan {

Client GameTest::join(std::string name, Rank rank, const Table& answers) {
    BaseWorld& world = game().worldInstance;
    // The world, and not the rank, says who the owner is.
    if (rank == Rank::Owner || !world.ownerName()) {
        // Has to precede the sign-up, both because the first account could become owner and
        // because name is moved away below.
        world.data.customVariables.set(HelperDrelka::ownerKey, rank == Rank::Owner ? name : "Absent Owner");
        world.QuicksaveToDrive();
    }

    Client player = client(std::move(name));
    signUp(player, answers);
    BasePlayer* account = game().players.findLoggedIn(player.pid);
    if (!account) throw BadStep(player.name + " could not join");
    if (account->data.settings.staffRank != rank) {
        account->data.settings.staffRank = rank;
        account->quicksaveNow();
    }
    player.forget();
    return player;
}

Game& GameTest::game() {
    return server().game();
}

BasePlayer& GameTest::live(const Client& player) {
    BasePlayer* found = game().players.find(player.pid);
    if (!found) throw BadStep(player.name + " is not connected");
    return *found;
}

void GameTest::expectNothingInherited(const Client& heir, const Client& invited) {
    EXPECT_EQ(live(heir).groupId(), std::nullopt);
    // Asks as the heir: level 0 shows that no lesson was passed on.
    heir.say("@@DKN_TRAIN@@QUERY\tsmith");
    EXPECT_THAT(heir.hiddenLines("@@DKN_TRAIN@@"), testing::ElementsAre("@@DKN_TRAIN@@STATE\tsmith\t0\t3\n"));
    // Leaves just the reply to /join in the chat text.
    invited.forget();
    invited.say(fmt::format("/join {}", heir.pid));
    EXPECT_EQ(invited.chatText(),
              fmt::format("You have not yet been invited to become an ally of {} ({})\n", heir.name, heir.pid));
}

}  // namespace drelkan
