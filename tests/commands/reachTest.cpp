#include "commands/fixture.h"
#include "player/base.h"

namespace drelkan {
namespace {

using Reach = CommandTest;

constexpr std::string_view ofAdmin = "You cannot do that to an Admin.\n";
constexpr std::string_view ofModerator = "You cannot do that to a fellow Moderator.\n";

// Every command that acts on a player, aimed at the owner (pid 0); "#" is the issuer's own pid.
constexpr std::string_view moderatorLines[] = {
    "/tp 0",
    "/confiscate 0",
    "/setattr 0 Strength 0",
    "/setskill 0 Block 0",
    "/setmomentum 0 1 2 3",
    "/setauth 0 \"Hall\"",
    "/overridedestination 0 \"Hall\" \"Cellar\"",
};
constexpr std::string_view adminLines[] = {
    "/setrace 0 rat",
    "/sethead 0 h",
    "/sethair 0 h",
    "/setscale 0 1",
    "/setwerewolf 0 on",
    "/disguise 0 rat",
    "/usecreaturename 0 on",
    "/setdiff 0 1",
    "/setphysicsfps 0 1",
    "/setloglevel 0 1",
    "/setconsole 0 off",
    "/setbedrest 0 off",
    "/setwildrest 0 off",
    "/setwait 0 off",
    "/storeconsole 0 tgm",
    "/runconsole 0 999 1",
    "/placeat 0 rat",
    "/spawnat 0 rat",
    "/setmodel 0 \"tall one\"",
};

TEST_F(Reach, NoStaffMemberActsOnTheOwner) {
    start();
    const Client mod = join("Mod", Rank::Moderator);
    const Client admin = join("Ann", Rank::Admin);
    // Every stop writes where a character stands, its profile and its quest books, which a join has not written yet;
    // a teleport would show in the packets, and the quest commands have tests of their own.
    const auto withoutPlace = [](Value account) {
        account.table()->erase("location");
        account.table()->erase("profile");
        if (Value* variables = account.table()->find("customVariables"); variables && variables->table()) {
            variables->table()->erase("serverQuests");
            variables->table()->erase("serverQuestVariables");
        }
        return account;
    };
    const Value before = withoutPlace(account(alice));
    forget();

    for (const std::string_view line : moderatorLines) {
        converse(mod, {{std::string(line), ofAdmin}});
        converse(admin, {{std::string(line), ofAdmin}});
    }
    for (const std::string_view line : adminLines) converse(admin, {{std::string(line), ofAdmin}});
    converse(mod, {{"/setattr 3 Strength 0", ofAdmin}});
    converse(admin, {{"/setattr 2 Strength 0", "Mod's Strength is now 0\n"}});

    // Not frozen, not moved, not sent a console command, nothing written.
    EXPECT_THAT(alice.packets(), IsEmpty());
    EXPECT_THAT(calls("SetAttributeBase"), ElementsAre(Values{2, 0, 0}));
    restartServer();
    EXPECT_EQ(withoutPlace(account(alice)), before);
}

TEST_F(Reach, StaffActOnThemselvesAndOnLowerRanksAsBefore) {
    start();
    const Client mod = join("Mod", Rank::Moderator);
    const Client fellow = join("Fellow", Rank::Moderator);
    forget();

    converse(mod, {
                      {"/setattr 2 Strength 60", "Mod's Strength is now 60\n"},
                      {"/setattr 1 Strength 40", "Bob's Strength is now 40\n"},
                      {"/setskill 3 Block 1", ofModerator},
                      {"/confiscate 3", ofModerator},
                      {"/kick 2", "You cannot kick a fellow Moderator from the server.\n"},
                      // Those out of reach are passed over.
                      {"/tp all", "Teleporting Bob to your location.\n"},
                  });
    converse(alice, {{"/storeconsole 2 tgm", "That console command is now stored for player 2\n"}});
    EXPECT_THAT(consoleCommandsOf(fellow), IsEmpty());
}

// An order to attack acts on its target, and one to follow it only uses it.
TEST_F(Reach, NoActorIsSetOnAPlayerOutOfTheIssuersReach) {
    start();
    const Client admin = join("Ann", Rank::Admin);
    join("Ada", Rank::Admin);
    enter(alice, "Hall");
    alice.send("OnActorList", {"Hall"}, actors({{{"GetActorRefId", "guard"}, {"GetActorRefNum", 7}}}));
    const auto order = [this] { return cellFile("Hall")["objectData"]["7-0"]["ai"]; };
    forget();

    converse(admin, {{"/setai 7-0 combat 0", ofAdmin}, {"/setai 7-0 combat 3", ofAdmin}});
    EXPECT_THAT(alice.packets("SendActorAI"), IsEmpty());
    converse(admin, {
                        {"/setai 7-0 follow 0", "7-0 is now following player Alice\n"},
                        {"/setai 7-0 combat 2", "7-0 is now initiating combat with player Ann\n"},
                        {"/setai 7-0 combat 1", "7-0 is now initiating combat with player Bob\n"},
                    });
    EXPECT_THAT(order(), Holds({{"action", 2}, {"targetPlayer", "Bob"}}));
    EXPECT_THAT(alice.packets("SendActorAI"), SizeIs(3));
}

// A console command that repeats stops once its issuer could no longer start it: the target rose, or the issuer fell.
TEST_F(Reach, ARepeatedConsoleCommandStopsOnceItsIssuerCouldNoLongerStartIt) {
    start();
    const Client admin = join("Ann", Rank::Admin);
    const Client carol = join("Carol");
    for (const Client* target : {static_cast<const Client*>(&bob), &carol}) {
        admin.say(fmt::format("/storeconsole {} tgm", target->pid));
        admin.say(fmt::format("/runconsole {} 10 100", target->pid));
    }
    wait(150);
    EXPECT_THAT(consoleCommandsOf(bob), SizeIs(2));
    alice.say("/addadmin 1");
    wait(100);
    EXPECT_THAT(consoleCommandsOf(bob), SizeIs(2));
    EXPECT_THAT(consoleCommandsOf(carol), SizeIs(3));
    alice.say("/removeadmin 2");
    wait(1000);
    EXPECT_THAT(consoleCommandsOf(carol), SizeIs(3));
    EXPECT_THAT(consoleCommandsOf(bob), SizeIs(2));
}

// While the list is open its target may rise out of the staff member's reach.
TEST_F(Reach, AConfiscationEndsWithoutATakingWhenItsTargetRisesOutOfReach) {
    start();
    const Client mod = join("Mod", Rank::Moderator);
    live(bob).data.inventory.push_back({.refId = "gold_001", .count = 50});
    mod.say("/confiscate 1");
    alice.say("/addmoderator 1");
    mod.forget();
    mod.answer(1);

    EXPECT_EQ(mod.chatText(), "Invalid item index\n");
    EXPECT_EQ(consoleCommandsOf(bob).back(), "enableplayercontrols");
    restartServer();
    EXPECT_THAT(account(bob)["inventory"],
                Holds(json(R"([{"refId": "chargen statssheet"}, {"refId": "gold_001", "count": 50}])")));
    EXPECT_TRUE(account(bob)["customVariables"]["isConfiscationTarget"].isNil());
}

}  // namespace
}  // namespace drelkan
