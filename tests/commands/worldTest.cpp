/*
 * Runs the staff commands that change the world, such as time, collision, kill counts, cell
 * authority, destinations and created objects. A typical test lets Alice type a command, then
 * compares her reply, what was stored and the packets that Bob or Alice received. As these tests
 * use start(), alice is pid 0 and bob is pid 1, and commands name Bob by the literal 1. Packet
 * counts run from the last forget(), so a number covers each command issued since then.
 */
#include "commands/fixture.h"
#include "world/base.h"

namespace drelkan {
namespace {

using WorldCommands = CommandTest;

TEST_F(WorldCommands, TheCalendarTakesOnlyRealDates) {
    start();
    constexpr std::string_view noSuchMonth = "There are only 12 months in a year.\n";
    constexpr std::string_view noSuchDay = "There are only 28 days in the current month.\n";
    // The first four commands are accepted. Day 31 is valid in month 1, and the change to month 2
    // cuts it to 28. Hour 24 is taken as hour 0, without moving on to the next day. What follows
    // is out of range, not a whole number where one is needed, or no number, and must leave the
    // date alone.
    converse(alice, {
                        {"/setmonth 1"},
                        {"/setday 31"},
                        {"/setmonth 2"},
                        {"/sethour 24"},
                        {"/setmonth 13", noSuchMonth},
                        {"/setmonth 0", "Months count from 1.\n"},
                        {"/setmonth 1.5", noSuchMonth},
                        {"/setday 29", noSuchDay},
                        {"/setday 0", "Days count from 1.\n"},
                        {"/setday -3", "Days count from 1.\n"},
                        {"/setday 1.5", noSuchDay},
                        {"/sethour -1", "Hours count from 0.\n"},
                        {"/sethour 24.5", "There aren't that many hours in a day.\n"},
                        {"/sethour noon"},
                        {"/setday"},
                        {"/setmonth nan"},
                    });
    EXPECT_THAT(worldFile()["time"], Holds({{"month", 2}, {"day", 28}, {"hour", 0}}));
    // One packet for each of the four accepted commands; the refused ones send none.
    EXPECT_THAT(bob.packets("SendWorldTime"), SizeIs(4));
    // The packet counts months from 0, so the stored month 2 goes out as 1, while the day goes out
    // as stored.
    EXPECT_THAT(bob.lastPacket("SendWorldTime").fields, Holds({{"SetMonth", 1}, {"SetDay", 28}, {"SetHour", 0}}));
}

TEST_F(WorldCommands, AnEarlierHourRunsOnAtItsOwnSpeed) {
    start();
    wait(1000);
    // "both" sets the two speeds to 15, and NIGHT then replaces one of them, so their order
    // matters. The hour is set last and falls in the night, where the speed of 3000 applies.
    converse(alice, {
                        {"/settimescale dusk 5", "Invalid input! Please use /settimescale day/night/both <value>\n"},
                        {"/settimescale day -1", "Invalid input! Please use /settimescale day/night/both <value>\n"},
                        {"/settimescale both 15"},
                        {"/settimescale NIGHT 3000"},
                        {"/sethour 2.5"},
                    });
    EXPECT_THAT(worldFile()["time"], Holds({{"hour", 2.5}, {"dayTimeScale", 15}, {"nightTimeScale", 3000}}));
    wait(1000);
    // One second at speed 3000 is 3000 seconds of game time, or 0.83 hours to two decimals. At the
    // day speed of 15 the clock would have moved by less than 0.01.
    EXPECT_NEAR(*bob.lastPacket("SendWorldTime").fields["SetHour"].number(), 2.5 + 0.83, 1e-9);
}

TEST_F(WorldCommands, CollisionRulesGoToEveryone) {
    start();
    // The second switch after the category matters for placed_object alone. "actor off on" ignores
    // its last word, while "placed_object on off" passes the off to
    // UseActorCollisionForPlacedObjects, which is why that call is expected just once.
    converse(alice, {
                        {"/setcollision actor", "Not a valid argument. Use /setcollision <category> on/off\n"},
                        {"/setcollision wall on",
                         "WALL is not a valid object category. Valid choices are PLAYER, ACTOR, PLACED_OBJECT\n"},
                        {"/setcollision actor off on", "Collision for ACTOR is now off for all newly loaded cells.\n"},
                        {"/setcollision placed_object on off",
                         "Collision for PLACED_OBJECT is now on for all newly loaded cells.\n"},
                        {"/overridecollision crate on",
                         "A collision-enabling override is now on for crate in newly loaded cells\n"},
                        {"/overridecollision crate on",
                         "A collision-enabling override is already on for crate in newly loaded cells\n"},
                        {"/overridecollision crate off",
                         "A collision-enabling override is now off for crate in newly loaded cells\n"},
                        {"/overridecollision crate off",
                         "A collision-enabling override is already off for crate in newly loaded cells\n"},
                    });
    EXPECT_THAT(calls("SetActorCollisionState"), ElementsAre(Values{false}));
    EXPECT_THAT(calls("UseActorCollisionForPlacedObjects"), ElementsAre(Values{false}));
    // Both "crate on" commands send the override, also the one that finds it set already.
    EXPECT_THAT(calls("AddEnforcedCollisionRefId"), ElementsAre(Values{"crate"}, Values{"crate"}));
    // Six commands were well formed, and each reached Bob, including the two that changed nothing.
    EXPECT_THAT(bob.packets("SendWorldCollisionOverride"), SizeIs(6));
}

TEST_F(WorldCommands, KillCountsReturnToZeroAndStayListed) {
    start();
    game().worldInstance.data.kills["rat"] = 4;
    alice.say("/resetkills");
    // The entry is set to 0 and not removed, so the rat stays in the list.
    EXPECT_EQ(worldFile()["kills"], json(R"({"rat": 0})"));
    EXPECT_THAT(bob.entries("SendWorldKillCount"), SizeIs(1));
    EXPECT_EQ(bob.chatText(), "All the kill counts for creatures and NPCs have been reset.\n");
}

TEST_F(WorldCommands, AuthorityGoesOnlyToAPlayerWhoHasTheCell) {
    start();
    // Alice loads the cell and Bob does not, which separates the two refusals: Cellar is loaded by
    // nobody, and Town, Hall is loaded but not by the player named.
    enter(alice, "Town, Hall");
    forget();
    converse(alice, {
                        {"/setauth 1 Cellar", "Cell \"Cellar\" isn't loaded!\n"},
                        {"/setauth 1 Town,  Hall", "Bob hasn't loaded the cell \"Town, Hall\"!\n"},
                    });
    EXPECT_THAT(calls("SendActorAuthority"), IsEmpty());
    enter(bob, "Town, Hall");
    // Quotation marks around the name are accepted too, and the name may contain a comma.
    converse(alice, {{"/setauth 1 \"Town, Hall\""}});
    // Alice receives this packet, but it is about Bob, the player who was given the authority.
    EXPECT_EQ(alice.lastPacket("SendActorAuthority").about, bob.pid);
}

TEST_F(WorldCommands, ADestinationIsOverriddenForOnePlayerOrForAll) {
    start();
    // The names have to be quoted, since a cell name may contain spaces and the end of the first
    // would be unclear. The word "to" between the quoted names is passed over.
    converse(alice,
             {
                 {"/overridedestination all Hall Cellar",
                  "Invalid inputs! Please specify two different cells with their names between quotation marks.\n"},
                 {R"(/overridedestination 9 "A" "B")", "That player is not logged in!\n"},
                 {R"(/overridedestination 1 "Old Hall" to "Jail")",
                  "Doors and clientside commands leading to Old Hall now lead to Jail instead.\n"},
             });
    // An override for one player is stored in that player's account and sent to no one else.
    EXPECT_THAT(account(bob)["destinationOverrides"], Holds({{"Old Hall", "Jail"}}));
    EXPECT_THAT(alice.packets("SendWorldDestinationOverride"), IsEmpty());

    alice.say(R"(/overridedestination all "A" "B")");
    EXPECT_EQ(worldFile()["destinationOverrides"], json(R"({"A": "B"})"));
    EXPECT_THAT(alice.packets("SendWorldDestinationOverride"), SizeIs(1));
    // Bob has received his own override and the one for all, Alice just the latter.
    EXPECT_THAT(bob.packets("SendWorldDestinationOverride"), SizeIs(2));
}

TEST_F(WorldCommands, WhatIsPlacedOrSpawnedGoesWithACellReset) {
    start();
    enter(bob, "Hall");
    // "iron dagger" is one object id with a space in it, so the words after the pid are taken
    // together.
    converse(alice, {{"/placeat 1 iron dagger"}, {"/spawnat 1 rat"}});
    EXPECT_THAT(bob.entries("SendObjectPlace"), ElementsAre(Holds({{"SetObjectRefId", "iron dagger"}})));
    EXPECT_THAT(bob.entries("SendObjectSpawn"), ElementsAre(Holds({{"SetObjectRefId", "rat"}})));

    converse(alice, {
                        {"/resetcell \"\"", "Invalid inputs! Use /resetcell \"Cell Name\"\n"},
                        {"/resetcell \"Hall\"", "Resetting cell Hall\n"},
                    });
    EXPECT_THAT(bob.packets("SendCellReset"), SizeIs(1));
    // The cell file is read after the stop, when the state that followed the reset has been saved.
    stopServer();
    EXPECT_THAT(readText("cell/Hall.json"), Not(HasSubstr("iron dagger")));
}

// Each object is rewritten with every change in its cell, so staff fill a cell no further than clients may.
TEST_F(WorldCommands, StaffCreateNoMoreThanACellMayKeep) {
    setSetting("packetBounds.most objects in a cell", 2);
    start();
    const Client dasha = join("Dasha", Rank::Admin, {{"GetLanguage", "RU"}});
    enter(bob, "Hall");
    // Placed and spawned objects count together, so one of each fills the limit of 2.
    converse(alice, {{"/placeat 1 iron dagger"}, {"/spawnat 1 rat"}});
    bob.forget();
    converse(alice,
             {
                 {"/placeat 1 iron dagger",
                  "Cell \"Hall\" already holds the most objects that a cell may keep (2); nothing was created.\n"},
                 {"/spawnat 1 rat",
                  "Cell \"Hall\" already holds the most objects that a cell may keep (2); nothing was created.\n"},
             });
    // An Admin is held to the same limit as the owner.
    converse(dasha, {{"/placeat 1 gold",
                      "В ячейке «Hall» уже столько объектов, сколько ячейка может хранить (2); ничего не создано.\n"}});
    EXPECT_THAT(bob.packets("SendObjectPlace"), IsEmpty());
    EXPECT_THAT(bob.packets("SendObjectSpawn"), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] Refused 1 more from Alice (0): 2 are held, and most objects in a cell is 2"));
    restartServer();
    // The two accepted objects survive the restart, and the refused ones were not stored.
    EXPECT_EQ(cellFile("Hall")["objectData"].table()->size(), 2);
}

}  // namespace
}  // namespace drelkan
