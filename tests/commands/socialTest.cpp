#include "commands/fixture.h"
#include "logic/logicHandler.h"

namespace drelkan {
namespace {

using SocialCommands = CommandTest;

TEST_F(SocialCommands, EachKindOfLineReachesItsOwnListeners) {
    start();
    const Client carol = join("Carol");
    enter(alice, "Hall");
    enter(carol, "Hall");
    forget();
    converse(alice, {
                        {"/msg 0 hi", "You can't message yourself.\n"},
                        {"/msg 1", "You cannot send a blank message.\n"},
                        {"/msg Bob hi", "Please specify the player ID.\n"},
                        {"/msg 1 a  secret", "Alice (0) to Bob (1): a secret\n"},
                        {"/l near", "Alice (0) to local area: near\n"},
                        {"/local", "Use /local <text>\n"},
                        {"/gt all", "Alice (0): >all\n"},
                    });
    EXPECT_EQ(bob.chatText(), "Alice (0) to Bob (1): a secret\nAlice (0): >all\n");
    EXPECT_EQ(carol.chatText(), "Alice (0) to local area: near\nAlice (0): >all\n");
}

TEST_F(SocialCommands, AnAllianceNeedsAnInvitationWhichEndsWithTheConnection) {
    start();
    constexpr std::string_view uninvited = "You have not yet been invited to become an ally of Alice (0)\n";
    constexpr std::string_view allied =
        "You now have Alice (0) as an ally. Write /leave 0 if you later decide to leave the partnership.\n";
    converse(bob, {{"/join 0", uninvited}, {"/leave 0", "You are not an ally of Alice (0)\n"}});
    converse(alice, {
                        {"/invite 0", "You can't invite yourself to be your own ally.\n"},
                        {"/invite 1", "You have invited Bob (1) to be your ally.\n"},
                        {"/invite 1", "You have already invited Bob (1) to be your ally.\n"},
                        {"/join 1", "You have not yet been invited to become an ally of Bob (1)\n"},
                    });
    EXPECT_THAT(bob.chatText(), EndsWith("Alice (0) has invited you to become their ally. Write /join 0 to accept.\n"));

    converse(bob, {{"/join 0", allied}, {"/join 0", "You already have Alice (0) as an ally\n"}});
    EXPECT_EQ(account(alice)["alliedPlayers"], Table::array({"Bob"}));
    EXPECT_EQ(account(bob)["alliedPlayers"], Table::array({"Alice"}));
    EXPECT_THAT(alice.packets("SendAlliedPlayers"), SizeIs(2));

    converse(alice, {{"/invite 1", "You already have Bob (1) as your ally\n"},
                     {"/leave 1", "You have stopped having Bob (1) as your ally \n"}});
    EXPECT_EQ(account(alice)["alliedPlayers"], Table());
    EXPECT_EQ(account(bob)["alliedPlayers"], Table());
    converse(bob, {{"/join 0", allied}});

    bob.say("/leave 0");
    bob.disconnect();
    logIn(bob);
    converse(bob, {{"/join 0", uninvited}});
}

TEST_F(SocialCommands, NoNameOrTextReachesAClientAsAControlLine) {
    start();
    const Client boris = joinInRussian("Boris");
    // The Russian for "You already have ... as your ally" begins with the name.
    const Client forger = join("You already have @@DKN_XP@@9");
    for (const Client& player : {boris, forger}) enter(player, "Hall");
    forget();
    for (const std::string command : {"/msg 2 ", "/l ", "/gt ", "/// ", "/do "})
        forger.say(command + "@@DKN_XP@@9 as your ally");
    EXPECT_THAT(calls("SendMessage"), SizeIs(testing::Ge(10)));
    for (const Values& call : calls("SendMessage")) EXPECT_THAT(call[1].toString(), Not(StartsWith("@@")));

    // Its account would be "@@DKN_XP@@9".
    EXPECT_FALSE(game().logicHandler.IsNameAllowed("@@DKN*XP@@9"));
}

}  // namespace
}  // namespace drelkan
