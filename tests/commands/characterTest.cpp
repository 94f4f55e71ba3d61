/*
 * Runs the commands that change a character or an account's settings, with Alice (pid 0) typing
 * for Bob (pid 1) or a player acting alone. converse() pairs typed lines with their replies; the
 * tests then look at the packets or host calls that followed and, for values that have to last, at
 * the account once the server has stopped.
 */
#include <limits>

#include "commands/fixture.h"

namespace drelkan {
namespace {

using CharacterCommands = CommandTest;

TEST_F(CharacterCommands, LooksAndShapeReachTheClientAndTheAccount) {
    start();
    // Runs of spaces shrink to one, so the race arrives as "dark elf", while a model name has to
    // be in quotes. A scale of 5 is lowered to 1.08, and 0.9 is taken as it is. /disguise without
    // a creature is valid and means nothing.
    converse(alice, {
                        {"/setrace 1 dark   elf"},
                        {"/setrace 1", "Not a valid argument. Use /setrace <pid> <race>\n"},
                        {"/sethead 1 head_2"},
                        {"/sethair 1 hair_3"},
                        {"/setmodel 1", "Invalid inputs! Use /setmodel <pid> \"Model name\"\n"},
                        {"/setmodel 1 \"tall one\""},
                        {"/setscale 1 big", "Not a valid argument. Use /setscale <pid> <value>.\n"},
                        {"/setscale 1 5", "Scale for Bob is now 1.08\n"},
                        {"/setscale 0 0.9", "Scale for Alice is now 0.9\n"},
                        {"/setwerewolf 1 on", "Werewolf state for Bob enabled.\n"},
                        {"/disguise 1", "Bob is now disguised as nothing\n"},
                        {"/disguise 1 mud crab", "Bob is now disguised as mud crab\n"},
                        {"/usecreaturename 1 on"},
                    });
    EXPECT_EQ(bob.chatText(),
              "Your model has been changed.\nYour scale is now 1.08\nWerewolf state enabled.\n"
              "You are now disguised as nothing\nYou are now disguised as mud crab\n");
    EXPECT_THAT(bob.packets("SendBaseInfo").front().fields, Holds({{"SetRace", "dark elf"}, {"SetResetStats", false}}));
    EXPECT_THAT(bob.lastPacket("SendShapeshift").fields, Holds({{"SetCreatureNameDisplayState", true}}));

    stopServer();
    EXPECT_THAT(account(bob), Holds(json(R"({
        "character": {"race": "dark elf", "head": "head_2", "hair": "hair_3", "modelOverride": "tall one"},
        "shapeshift": {"scale": 1.08, "isWerewolf": true, "creatureRefId": "mud crab", "displayCreatureName": true}})")));
}

TEST_F(CharacterCommands, AnAbilityIsNamedByItsNameOrAWholeIdAndGetsTheNearestWholeValue) {
    start();
    // Values are rounded, not cut: 55.9 gives 56 and 79.5 gives 80. Ids have to be whole and in
    // range, 0 to 7 for attributes and up to 26 for skills, so 0.5, -5, 8 and 27 change nothing.
    // Neither does a skill's name given to /setattr, an infinite value or a missing one.
    converse(alice, {
                        {"/setattr 1 0 70", "Bob's Strength is now 70\n"},
                        {"/setattr 1 Luck 55.9", "Bob's Luck is now 56\n"},
                        {"/setskill 1 Block 79.5", "Bob's Block is now 80\n"},
                        {"/setattr 1 0.5 1"},
                        {"/setattr 1 -5 1"},
                        {"/setattr 1 8 1"},
                        {"/setattr 1 Block 1"},
                        {"/setattr 1 0 inf"},
                        {"/setskill 1 27 1"},
                        {"/setskill 1 0"},
                    });
    // Exactly two calls: the refused lines above must not reach the host at all.
    EXPECT_THAT(calls("SetAttributeBase"), ElementsAre(Values{1, 0, 70}, Values{1, 7, 56}));
    EXPECT_THAT(bob.packets("SendSkills"), SizeIs(1));
    EXPECT_THAT(bob.chat(), SizeIs(3));
    stopServer();
    EXPECT_THAT(account(bob), Holds(json(R"({"attributes": {"Strength": {"base": 70}, "Luck": {"base": 56}},
                                   "skills": {"Block": {"base": 80}}})")));
}

TEST_F(CharacterCommands, OnlyNumbersReachTheHostAsMomentumOrGrid) {
    start();
    // Momentum needs all three numbers, and a grid coordinate that is a word is refused. /setext
    // takes no pid and moves the one who typed it, which is why the host call below starts with 0.
    converse(alice, {
                        {"/setmomentum 1 1 2", "Not a valid argument. Use /setmomentum <pid> <x> <y> <z>\n"},
                        {"/setmomentum 1 1 -2 3.5"},
                        {"/setext 1.5 x", "Not a valid argument. Use /setext <x> <y>\n"},
                        {"/setext -3 12"},
                    });
    EXPECT_EQ(bob.lastPacket("SendMomentum").fields["SetMomentum"], Table::array({1, -2, 3.5}));
    EXPECT_THAT(calls("SetExterior"), ElementsAre(Values{0, -3, 12}));
}

TEST_F(CharacterCommands, AnAccountsOwnSettingsAreSentStoredAndReset) {
    start();
    // "default" is a value in its own right for the log level and for waiting, and it is stored as
    // that word. The difficulty refuses "Default", and the 50 set before it has to survive.
    converse(alice, {
                        {"/setdiff 1 50", "Difficulty for Bob is now 50\n"},
                        {"/setdiff 1 Default", "Not a valid argument. Use /setdifficulty <pid> <value>\n"},
                        {"/setphysicsfps 1 90", "Physics framerate for Bob is now 90\n"},
                        {"/setloglevel 1 2", "Enforced log level for Bob is now 2\n"},
                        {"/setloglevel 1 default", "Enforced log level for Bob is now default\n"},
                        {"/setconsole 1 on", "Console for Bob enabled.\n"},
                        {"/setbedrest 1 off", "Bed resting for Bob disabled.\n"},
                        {"/setwildernessrest 1", "Not a valid argument. Use /setwildrest <pid> on/off/default\n"},
                        {"/setwildrest 1 on", "Wilderness resting for Bob enabled.\n"},
                        {"/setwait 1 off", "Waiting for Bob disabled.\n"},
                        {"/setwait 1 default", "Waiting for Bob reset to default.\n"},
                    });
    EXPECT_THAT(bob.chat(), IsSupersetOf({"Difficulty for Bob is now 50\n", "Waiting reset to default.\n"}));
    EXPECT_THAT(bob.lastPacket("SendSettings").fields, Holds({{"SetDifficulty", 50}, {"SetBedRestAllowed", false}}));
    stopServer();
    EXPECT_THAT(account(bob)["settings"], Holds(json(R"({"difficulty": 50, "physicsFramerate": 90,
        "enforcedLogLevel": "default", "consoleAllowed": true, "bedRestAllowed": false, "wildernessRestAllowed": true,
        "waitAllowed": "default"})")));
}

TEST_F(CharacterCommands, BothWaysToGetUnstuckShareOneCooldown) {
    setSetting("fixmeInterval", 30);
    start();
    bob.set({{"GetPosX", 1}, {"GetPosY", 2}, {"GetPosZ", 3}});
    converse(bob, {{"/fixme"}});
    EXPECT_EQ(bob.lastPacket("SendPos").fields["SetPos"], Table::array({1, 2, 103}));

    // With an interval of 30 seconds, 29 leave one to wait, whichever of the two commands is used.
    // The refused attempt must not start the interval anew: /fix works one second later.
    wait(29'000);
    converse(bob, {{"/fix", "FIX/FIXME cooldown: 1 s.\n"}});
    wait(1000);
    converse(bob, {{"/fix"}, {"/suicide"}});
    EXPECT_EQ(bob.lastPacket("SendCell").fields["SetCell"], "Balmora, Temple");
    EXPECT_EQ(bob.lastPacket("SendPos").fields["SetPos"], Table::array({4700, 4700, 15000}));
    EXPECT_EQ(bob.lastPacket("SendStatsDynamic").fields["SetHealthCurrent"], 0);
    // The cooldown belongs to the player: Boris can use /fix at once, although Bob has just done
    // so, and then has to wait the full 30 seconds himself.
    converse(joinInRussian("Boris"), {{"/fix"}, {"/fixme", "FIX/FIXME будет доступен через 30 сек.\n"}});
}

// The client's own place goes back to it, and a client may report one that is no number.
TEST_F(CharacterCommands, FixmeLiftsFromZeroWhereThePlaceIsNoNumber) {
    start();
    const double infinity = std::numeric_limits<double>::infinity();
    // Not a number and both infinities are each replaced by 0 before the lift, so the height sent
    // back is 0 + 100.
    bob.set({{"GetPosX", std::numeric_limits<double>::quiet_NaN()}, {"GetPosY", infinity}, {"GetPosZ", -infinity}});
    converse(bob, {{"/fixme"}});
    EXPECT_EQ(bob.lastPacket("SendPos").fields["SetPos"], Table::array({0, 0, 100}));
}

TEST_F(CharacterCommands, TheSettingsCanSwitchOffSuicideAndFix) {
    setSetting("allowSuicideCommand", false);
    setSetting("allowFixmeCommand", false);
    start();
    converse(bob, {{"/suicide", "That command is disabled on this server.\n"},
                   {"/fix", "FIX is disabled on this server.\n"}});
    // A disabled command has to stop at its reply: no position, cell or health packet may follow.
    EXPECT_THAT(bob.packets(), IsEmpty());
}

}  // namespace
}  // namespace drelkan
