#include "commands/fixture.h"
#include "core/customEventHooks.h"
#include "core/script.h"

namespace drelkan {
namespace {

using ScriptCommands = CommandTest;

TEST_F(ScriptCommands, AReloadNeitherDuplicatesNorReordersHooksAndMayFail) {
    std::string heard;
    bool isBroken = false;
    for (const std::string name : {"a", "b"}) {
        modules[name] = script([&, name](Game& game) {
            game.customEventHooks.OnPlayerSendMessage.registerValidator(
                [&heard, name](EventStatus&, Pid, const std::string& line) { heard += line == "ping" ? name : ""; });
            if (isBroken) throw std::runtime_error("bad data");
        });
    }
    start();
    isBroken = true;
    converse(alice, {{"/load b", "b could not be found.\n"}});
    EXPECT_THAT(logLines(), Contains("Loading b failed: bad data"));
    isBroken = false;
    converse(alice, {
                        {"/load", "Use /load <scriptName>\n"},
                        {"/load ../a", "../a could not be found.\n"},
                        {"/load a", "a was successfully loaded.\n"},
                        {"/load b", "b was successfully loaded.\n"},
                        {"/load a", "a was already loaded, so it is being reloaded.\na was successfully loaded.\n"},
                    });
    isBroken = true;
    converse(
        alice,
        {{"/load a",
          "a was already loaded, so it is being reloaded.\na could not be reloaded; the server log tells why.\n"}});
    EXPECT_THAT(logLines(), Contains("Reloading a failed: bad data"));

    alice.say("ping");
    EXPECT_EQ(heard, "ab");
}

TEST_F(ScriptCommands, AStoredConsoleCommandRepeatsAndEndsWithItsPlayer) {
    start();
    constexpr std::string_view nothingStored =
        "There is no console command stored for player 1. Please run /storeconsole on them first.\n";
    converse(alice, {
                        {"/runconsole 1", nothingStored},
                        {"/storeconsole 1 player->additem gold 1", "That console command is now stored for player 1\n"},
                        {"/runconsole 1 1 500"},
                        {"/runconsole 1 3 500"},
                        {"/runconsole 1 2 700"},
                    });
    for (const auto& [milliseconds, runs] : {std::pair{499, 3}, {1, 4}, {200, 5}, {300, 6}, {5000, 6}}) {
        wait(milliseconds);
        EXPECT_THAT(consoleCommandsOf(bob), AllOf(SizeIs(runs), Each("player->additem gold 1")));
    }
    EXPECT_THAT(consoleCommandsOf(alice), IsEmpty());

    bob.disconnect();
    logIn(bob);
    converse(alice, {{"/runconsole 1", nothingStored}});
}

TEST_F(ScriptCommands, TheStartupScriptsRunOnTheIssuer) {
    setSetting("worldStartupScripts", Table::array({"Startup", "Ships"}));
    start();
    converse(alice, {{"/runstartup",
                      "Running Startup script.\nRunning Ships script.\nWarning: Make sure to run this "
                      "command again later if you reset the cells on this server.\n"}});
    EXPECT_THAT(consoleCommandsOf(alice), ElementsAre("startscript Startup", "startscript Ships"));
    stopServer();
    EXPECT_EQ(readJson("world/coreVariables.json")["hasRunStartupScripts"], true);
}

TEST_F(ScriptCommands, AnActorKeepsItsOrderUnlessTheNewOneIsValid) {
    start();
    enter(alice, "Hall");
    alice.send("OnActorList", {"Hall"}, actors({{{"GetActorRefId", "guard"}, {"GetActorRefNum", 7}}}));
    const auto order = [this] { return cellFile("Hall")["objectData"]["7-0"]["ai"]; };
    forget();

    converse(alice, {{"/setai 7-0 cancel", "7-0 is now cancelling current AI\n"},
                     {"/setai 7-0 5 1 2.50 -3", "7-0 is now travelling to 1 2.5 -3\n"}});
    EXPECT_THAT(order(), Holds({{"posX", 1}, {"posY", 2.5}, {"posZ", -3}}));
    converse(alice, {{"/setai 7-0 wander 100 5 true", "7-0 is now wandering a distance of 100 for a duration of 5\n"}});
    EXPECT_THAT(order(), Holds({{"distance", 100}, {"duration", 5}, {"shouldRepeat", true}}));
    // A word that names no player is taken for an object, even one that no uniqueIndex can name.
    converse(alice, {
                        {"/setai 7-0 activate bandit", "7-0 is now activating object bandit\n"},
                        {"/setai 7-0 follow 7", "That player is not logged in!\n7-0 is now following object 7\n"},
                    });
    EXPECT_EQ(order(), json(R"({"action": 4})"));
    const Table sent = alice.lastPacket("SendActorAI").entries.at(0);
    EXPECT_TRUE(sent["SetActorAITargetToObject"].isNil() && sent["SetActorAITargetToPlayer"].isNil());
    converse(alice,
             {
                 {"/setai 7-0 Combat 8-0", "7-0 is now initiating combat with object 8-0\n"},
                 {"/setai 7-0 follow 1", "7-0 is now following player Bob\n"},
                 {"/setai 7-0 follow", "Invalid AI action!\n"},
                 {"/setai 7-0 travel 1 2", "Invalid travel coordinates! Use /setai <uniqueIndex> travel <x> <y> <z>\n"},
                 {"/setai 7-0 wander 1",
                  "Invalid wander parameters! Use /setai <uniqueIndex> wander <distance> <duration> true/false\n"},
                 {"/setai 7-0 9",
                  "9 is not a valid AI action. Valid choices are CANCEL, ACTIVATE, COMBAT, ESCORT, FOLLOW, TRAVEL, "
                  "WANDER\n"},
                 {"/setai 8-0 cancel", "Could not find actor 8-0 in any loaded cell\n"},
             });
    EXPECT_THAT(order(), Holds({{"action", 4}, {"targetPlayer", "Bob"}}));
    EXPECT_THAT(alice.packets("SendActorAI"), SizeIs(7));
}

}  // namespace
}  // namespace drelkan
