#include "commands/fixture.h"
#include "player/base.h"

namespace drelkan {
namespace {

using Reach = CommandTest;

constexpr std::string_view ofOwner = "You cannot do that to the server owner.\n";
constexpr std::string_view ofAdmin = "You cannot do that to an Admin.\n";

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
        converse(mod, {{std::string(line), ofOwner}});
        converse(admin, {{std::string(line), ofOwner}});
    }
    for (const std::string_view line : adminLines) converse(admin, {{std::string(line), ofOwner}});
    converse(mod, {{"/setattr 3 Strength 0", ofAdmin}});
    converse(admin, {{"/setattr 2 Strength 0", "Mod's Strength is now 0\n"}});

    // Not frozen, not moved, not sent a console command, nothing written.
    EXPECT_THAT(alice.packets(), IsEmpty());
    EXPECT_THAT(calls("SetAttributeBase"), ElementsAre(Values{2, 0, 0}));
    restartServer();
    EXPECT_EQ(withoutPlace(account(alice)), before);
}

// Only a higher rank is out of reach, but kicks and bans keep their own rule: nobody kicks or bans an equal.
TEST_F(Reach, StaffActOnEveryoneUpToTheirOwnRankAndKickOnlyBelowIt) {
    start();
    const Client mod = join("Mod", Rank::Moderator);
    const Client fellow = join("Fellow", Rank::Moderator);
    const Client ann = join("Ann", Rank::Admin);
    const Client ada = join("Ada", Rank::Admin);
    live(ada).data.inventory.push_back({.refId = "gold_001", .count = 5});
    forget();

    converse(mod, {
                      {"/setattr 2 Strength 60", "Mod's Strength is now 60\n"},
                      {"/setskill 3 Block 1", "Fellow's Block is now 1\n"},
                      {"/setattr 4 Strength 1", ofAdmin},
                      {"/kick 3", "You cannot kick a fellow Moderator from the server.\n"},
                      {"/ban 3", "You cannot ban a fellow Moderator from the server.\n"},
                  });
    converse(ann, {
                      {"/setattr 5 Strength 2", "Ada's Strength is now 2\n"},
                      {"/setattr 0 Strength 2", ofOwner},
                      {"/kick 5", "You cannot kick an Admin from the server.\n"},
                      {"/ban name Ada", "You cannot ban an Admin from the server.\n"},
                  });
    converse(alice, {
                        {"/setattr 4 Strength 3", "Ann's Strength is now 3\n"},
                        {"/storeconsole 5 tgm", "That console command is now stored for player 5\n"},
                        {"/kick 4", "You cannot kick an Admin from the server.\n"},
                        {"/ban name Ann", "You cannot ban an Admin from the server.\n"},
                    });
    EXPECT_TRUE(ann.isConnected());
    EXPECT_THAT(calls("BanAddress"), IsEmpty());

    // The owner confiscates from an admin.
    alice.say("/confiscate 5");
    alice.answer(1);
    EXPECT_THAT(alice.chatText(), HasSubstr("You've confiscated gold_001 from Ada\n"));

    // "all" brings everyone up to the issuer's rank, and passes over those above it.
    const auto broughtBy = [&](const Client& issuer) {
        forget();
        issuer.say("/tp all");
        std::vector<std::string> brought;
        for (const Client* player : std::initializer_list<const Client*>{&alice, &bob, &mod, &fellow, &ann, &ada}) {
            if (!player->packets("SendCell").empty()) brought.push_back(player->name);
        }
        return brought;
    };
    EXPECT_THAT(broughtBy(mod), ElementsAre("Bob", "Fellow"));
    EXPECT_THAT(broughtBy(ann), ElementsAre("Bob", "Mod", "Fellow", "Ada"));
    EXPECT_THAT(broughtBy(alice), ElementsAre("Bob", "Mod", "Fellow", "Ann", "Ada"));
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

    converse(admin, {{"/setai 7-0 combat 0", ofOwner}});
    EXPECT_THAT(alice.packets("SendActorAI"), IsEmpty());
    converse(admin, {
                        {"/setai 7-0 follow 0", "7-0 is now following player Alice\n"},
                        {"/setai 7-0 combat 3", "7-0 is now initiating combat with player Ada\n"},
                        {"/setai 7-0 combat 2", "7-0 is now initiating combat with player Ann\n"},
                        {"/setai 7-0 combat 1", "7-0 is now initiating combat with player Bob\n"},
                    });
    EXPECT_THAT(order(), Holds({{"action", 2}, {"targetPlayer", "Bob"}}));
    EXPECT_THAT(alice.packets("SendActorAI"), SizeIs(4));
}

// A console command that repeats stops once its issuer could no longer start it: here the issuer fell.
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
    // An equal stays in reach.
    alice.say("/addadmin 1");
    wait(100);
    EXPECT_THAT(consoleCommandsOf(bob), SizeIs(3));
    EXPECT_THAT(consoleCommandsOf(carol), SizeIs(3));
    alice.say("/removeadmin 2");
    wait(1000);
    EXPECT_THAT(consoleCommandsOf(carol), SizeIs(3));
    EXPECT_THAT(consoleCommandsOf(bob), SizeIs(3));
}

// While the list is open its target may rise out of the staff member's reach.
TEST_F(Reach, AConfiscationEndsWithoutATakingWhenItsTargetRisesOutOfReach) {
    start();
    const Client mod = join("Mod", Rank::Moderator);
    live(bob).data.inventory.push_back({.refId = "gold_001", .count = 50});
    mod.say("/confiscate 1");
    alice.say("/addadmin 1");
    mod.forget();
    mod.answer(1);

    EXPECT_EQ(mod.chatText(), ofAdmin);
    EXPECT_EQ(consoleCommandsOf(bob).back(), "enableplayercontrols");
    restartServer();
    EXPECT_THAT(account(bob)["inventory"],
                Holds(json(R"([{"refId": "chargen statssheet"}, {"refId": "gold_001", "count": 50}])")));
    EXPECT_TRUE(account(bob)["customVariables"]["isConfiscationTarget"].isNil());
}

}  // namespace
}  // namespace drelkan
