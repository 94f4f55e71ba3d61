/*
 * Moves actors between cells through the events that clients send, then checks the stored cells,
 * their files and the packets that reach other clients. A guard that leaves its first cell leaves
 * a cellChangeTo marker there, while its data travels on with cellChangeFrom and, if the setting
 * is on, a home with the route taken; coming home removes these again. Files and settings are
 * prepared first, then start launches the server and lets Alice load her cells, and walk reports
 * moves in her name. Restarts and kills make later checks depend on what was on disk.
 */
#include <functional>

#include "cell/base.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "player/base.h"
#include "replay/fixture.h"

namespace drelkan {
namespace {

// The guard lives in the hall, and Alice's client simulates it.
class ActorMovesTest : public CellTest {
protected:
    // Runs before each test, so a test can still change a setting or add a cell file until it
    // calls start. HERE is the location that the tests expect back: posX 1, posY 2, posZ 3 and
    // rotZ 6.
    void SetUp() override {
        setSetting("rememberActorHomes", true);
        setSetting("actorHomeReturnInterval", 10);
        // In seconds: the watchdog has to keep silent for 59'000 milliseconds and act once the 60
        // have passed.
        setSetting("actorHomeReturnDelay", 60);
        storeCell("Hall", R"({"7-0": {"refId": "guard", "location": HERE, "stats": {"healthCurrent": 9},
                                      "equipment": {"16": {"refId": "sword"}}}})",
                  R"({"actorList": ["7-0"], "statsDynamic": ["7-0"], "equipment": ["7-0"]})");
    }

    void start(std::initializer_list<std::string_view> cells = {"Hall"}) {
        startServer();
        alice = visitorOf("Alice", cells);
    }

    // Speaks through Alice, so she must have the cell that the actor leaves loaded, or have left
    // it a moment ago. Y and Z are not given and arrive as 0: a walk to x 9000 is stored as 9000,
    // 0, 0.
    void walk(std::string_view from, std::string_view to, double x = 10, UniqueIndex actor = guardIndex) {
        alice.send("OnActorCellChange", {from},
                   actors({{{"GetActorRefNum", actor.refNum},
                            {"GetActorMpNum", actor.mpNum},
                            {"GetActorCell", to},
                            {"GetActorPosX", x}}}));
    }

    // Where each hop of the guard's way from home ended.
    Strings routeIn(std::string_view cell) const {
        Strings cells;
        // The guard has to stand in this cell with a home, since the route table is dereferenced
        // below. The named value keeps that table alive during the loop.
        const Value guard = stored(cell);
        for (const auto& [position, hop] : *guard["home"]["route"].table()) cells.push_back(hop["toCell"].toString());
        return cells;
    }

    // The cell has to be loaded on the server, because the result of find is dereferenced.
    void order(std::string_view cell, AiPackage ai) {
        game().logicHandler.SetAIForActor(*game().loadedCells.find(cell), guardIndex, std::move(ai));
        flush(alice, cell);
    }

    // Stands in until start assigns a client that has joined.
    Client alice{*this, Pid{}, ""};
};

TEST_F(ActorMovesTest, AnActorTakesItsStateAlongAcrossARestartAndLeavesNoTraceOnceItIsBack) {
    start({"Hall", "0, 0"});
    walk("Hall", "0, 0", 100);
    // The whole state has moved out, stats and equipment included; the marker is all that home
    // keeps.
    EXPECT_EQ(stored("Hall"), json(R"({"cellChangeTo": "0, 0"})"));
    EXPECT_THAT(stored("0, 0"), Holds(json(R"({"cellChangeFrom": "Hall", "location": {"posX": 100},
        "home": {"cell": "Hall", "posX": 1, "posY": 2, "posZ": 3, "rotZ": 6, "route": [{"fromX": 1, "toX": 100}]}})")));

    walk("0, 0", "1, 0", 9000);
    // Cells are read from disk again, so the checks that follow cover what was saved.
    restartServer();
    // The marker names where the guard is now, not its first stop, and the cell in between keeps
    // nothing of it.
    EXPECT_EQ(stored("Hall")["cellChangeTo"], "1, 0");
    EXPECT_TRUE(stored("0, 0").isNil());
    EXPECT_THAT(listed("1, 0", "actorList"), ElementsAre("7-0"));
    EXPECT_THAT(routeIn("1, 0"), ElementsAre("0, 0", "1, 0"));

    logIn(alice);
    alice.loadCell("Hall");
    EXPECT_THAT(alice.entries("SendActorCellChange"),
                ElementsAre(Holds(json(R"({"SetActorCell": "1, 0", "SetActorPosition": [9000, 0, 0]})"))));
    // The position just sent comes from the data of 1, 0, yet one cell is loaded: replaying a
    // marker must not leave the destination loaded as well.
    EXPECT_EQ(game().loadedCells.size(), 1);

    alice.loadCell("1, 0");
    walk("1, 0", "0, 0");
    // Going back to a cell on the route cuts off the hops after it: 0, 0 then 1, 0 then 0, 0
    // leaves one hop, not three.
    EXPECT_THAT(routeIn("0, 0"), ElementsAre("0, 0"));

    alice.loadCell("0, 0");
    // Cell names match without regard to case, so HALL is recognised as the home.
    walk("0, 0", "HALL", 55);
    EXPECT_THAT(stored("Hall"), Holds(json(R"({"stats": {"healthCurrent": 9}, "location": {"posX": 55}})")));
    for (const char* trace : {"home", "cellChangeTo", "cellChangeFrom"}) {
        EXPECT_TRUE(stored("Hall")[trace].isNil()) << trace;
        EXPECT_THAT(listed("Hall", trace), IsEmpty()) << trace;
    }
    EXPECT_THAT(listed("Hall", "equipment"), ElementsAre("7-0"));
    EXPECT_THAT(logLines(LogLevel::ERROR), IsEmpty());
}

// Thirteen moves make thirteen hops, so the oldest one, into Room 1, has to drop out.
TEST_F(ActorMovesTest, ARouteKeepsItsLastTwelveHops) {
    start();
    walk("Hall", "Room 1");
    for (int room = 1; room < 13; ++room) {
        // Alice loads each room before the next walk, since her report of an actor leaving it
        // would be refused otherwise.
        alice.loadCell(fmt::format("Room {}", room));
        walk(fmt::format("Room {}", room), fmt::format("Room {}", room + 1));
    }

    const Strings route = routeIn("Room 13");
    ASSERT_THAT(route, SizeIs(12));
    EXPECT_EQ(route.front(), "Room 2");
    EXPECT_EQ(route.back(), "Room 13");
}

TEST_F(ActorMovesTest, OnlyThoseWhoDidNotSeeItLeaveAreIntroduced) {
    start({"Hall", "Stairs"});
    walk("Hall", "Stairs");
    // Bob has loaded the stairs, where the guard stands, before the move that counts; Carol has
    // loaded just the cellar and has not met it.
    const Client seesBoth = visitorOf("Bob", {"Stairs", "Cellar"});
    const Client stranger = visitorOf("Carol", {"Cellar"});
    alice.loadCell("Cellar");
    forget();

    walk("Stairs", "Cellar");

    EXPECT_THAT(cellPackets(stranger), ElementsAre("ActorCellChange", "ActorStatsDynamic", "ActorEquipment"));
    // Carol's client has not been told of the earlier move, so the change of cell is addressed to
    // the hall and not to the stairs. The stats and equipment come after it, because they are
    // addressed to the cellar, where the guard then is.
    EXPECT_EQ(stranger.lastPacket("SendActorCellChange").fields["SetActorListCell"], "Hall");
    EXPECT_EQ(stranger.lastPacket("SendActorEquipment").fields["SetActorListCell"], "Cellar");
    EXPECT_THAT(cellPackets(seesBoth), IsEmpty());
    EXPECT_THAT(cellPackets(alice), IsEmpty());
}

TEST_F(ActorMovesTest, ASpawnedActorMovesWholeWithItsGeneratedRecord) {
    writeText("recordstore/creature.json", R"({"general": {"currentGeneratedNum": 1},
        "generatedRecords": {"$drelk_creature_1": {"baseId": "rat"}},
        "recordLinks": {"$drelk_creature_1": {"cells": ["0, 0"]}}})");
    // The last argument closes the object of packet lists and adds recordLinks beside it, so it is
    // a piece of a larger JSON text and not a document of its own.
    storeCell("0, 0", R"({"0-5": {"refId": "$drelk_creature_1", "location": HERE}})",
              R"({"spawn": ["0-5"]}, "recordLinks": {"creature": {"$drelk_creature_1": ["0-5"]}})");
    start({"0, 0"});
    const Client stranger = visitorOf("Bob", {"1, 0"});

    walk("0, 0", "1, 0", 9000, {0, 5});
    restartServer();

    // The generated record has to arrive before the spawn that refers to it. The inbox still holds
    // what came before the restart.
    EXPECT_THAT(stranger.inbox().order, ElementsAre("SendRecordDynamic", "SendObjectSpawn"));
    // A spawned actor leaves no marker, unlike the guard: its data and its entry in the spawn list
    // both go over.
    EXPECT_TRUE(stored("0, 0", {0, 5}).isNil());
    EXPECT_THAT(listed("1, 0", "spawn"), ElementsAre("0-5"));
    EXPECT_THAT(listed("1, 0", "actorList"), IsEmpty());
    // The record's link has to follow as well and name the new cell alone.
    EXPECT_EQ(readJson("recordstore/creature.json")["recordLinks"]["$drelk_creature_1"]["cells"],
              Table::array({"1, 0"}));

    logIn(alice);
    alice.forget();
    alice.loadCell("1, 0");
    EXPECT_THAT(std::span(alice.inbox().order).first(2), ElementsAre("SendRecordDynamic", "SendObjectSpawn"));
}

TEST_F(ActorMovesTest, TheGeneratedItemsThatAnActorCarriesOutliveAResetOfTheCellsBehindIt) {
    writeText("recordstore/potion.json", R"({"general": {"currentGeneratedNum": 1},
        "generatedRecords": {"$drelk_potion_1": {"name": "Brew"}},
        "recordLinks": {"$drelk_potion_1": {"cells": ["Hall"]}}})");
    storeCell("Hall", R"({"7-0": {"refId": "guard", "inventory": [{"refId": "$drelk_potion_1"}]}})",
              R"({"container": ["7-0"]}, "recordLinks": {"potion": {"$drelk_potion_1": ["7-0"]}})");
    start({"Hall", "Stairs"});
    const Client stranger = visitorOf("Bob", {"Cellar"});
    const auto cellsUsingThePotion = [&] {
        return readJson("recordstore/potion.json")["recordLinks"]["$drelk_potion_1"]["cells"];
    };

    // Goes out, back home, out again and on. After each move the record file has to name just the
    // cell where the guard stands, with no link left behind.
    for (const auto& [from, to] :
         {std::pair("Hall", "Stairs"), {"Stairs", "Hall"}, {"Hall", "Stairs"}, {"Stairs", "Cellar"}}) {
        walk(from, to);
        EXPECT_EQ(cellsUsingThePotion(), Table::array({to}));
    }
    // Bob has the cellar alone, so the first three moves send him nothing. On the fourth the
    // record comes before the container that holds the potion.
    EXPECT_THAT(stranger.inbox().order, ElementsAre("SendRecordDynamic", "SendActorCellChange", "SendContainer"));

    // Neither cell is linked to the potion by now, so resetting them has to leave its record in
    // place, even after both players have gone.
    for (const char* cell : {"Hall", "Stairs"}) game().logicHandler.ResetCell(alice.pid, cell);
    alice.disconnect();
    stranger.disconnect();
    EXPECT_EQ(readJson("recordstore/potion.json")["generatedRecords"]["$drelk_potion_1"]["name"], "Brew");
}

TEST_F(ActorMovesTest, AnActorThatTheServerDeletesAwayFromHomeStaysDeletedAtHome) {
    start({"Hall", "Cellar"});
    // The guard follows Alice, whose client has left the hall by the time it reports the move.
    alice.unloadCell("Hall");
    walk("Hall", "Cellar");
    // The guard's data is in the cellar, but the deletion has to be known to the hall too, or the
    // marker there would outlast the guard.
    game().logicHandler.DeleteObjectForEveryone("Cellar", guardIndex);

    alice.forget();
    alice.loadCell("Hall");
    EXPECT_THAT(alice.entries("SendObjectDelete"), ElementsAre(Holds{{"SetObjectRefNum", guardNumber}}));
}

TEST_F(ActorMovesTest, ASpawnedActorLastSeenBeyondTheBorderIsStillReplayedAndIntroduced) {
    storeCell("0, 0", R"({"0-5": {"refId": "rat", "location": HERE}})", R"({"spawn": ["0-5"]})");
    start({"0, 0"});
    const Client stranger = visitorOf("Bob", {"1, 0"});
    const Client newcomer = join("Carol");
    // The load is reported by hand to give the rat a position of 8200 while it still belongs to 0,
    // 0. It has to be spawned for Carol all the same.
    newcomer.send("OnCellLoad", {"0, 0"},
                  actors({{{"GetActorMpNum", 5}, {"DoesActorHavePosition", true}, {"GetActorPosX", 8200}}}));

    walk("0, 0", "1, 0", 8200, {0, 5});
    stopServer();

    // One spawn each: Carol's from loading the cell, Bob's from the move into the cell he has
    // loaded.
    for (const Client& player : {newcomer, stranger}) {
        EXPECT_THAT(player.entries("SendObjectSpawn"), ElementsAre(Holds{{"SetObjectMpNum", 5}})) << player.name;
    }
    EXPECT_THAT(stored("1, 0", {0, 5}), Holds(json(R"({"refId": "rat", "location": {"posX": 8200}})")));
}

TEST_F(ActorMovesTest, AnImpossibleMoveLeavesTheActorWhereItIs) {
    start();
    const struct {
        const char* destination;
        double x;
        const char* complaint;
    } moves[] = {
        {"-2147483648, 5", 0, "- Rejected transitional ActorCellChange for 7-0 to -2147483648, 5"},
        {"hall", 0,
         "- Ignored invalid cell change that was moving 7-0 to Hall despite that actor already being in "
         "that cell"},
        {"Cellar", std::numeric_limits<double>::quiet_NaN(), "- Invalid destination transform for 7-0"},
    };
    // The moves fail for different reasons: a coordinate at the lowest 32-bit integer, the same
    // cell in another case, and a position that is not a number. The guard has to keep its posX of
    // 1 through all three.
    for (const auto& move : moves) {
        walk("Hall", move.destination, move.x);
        EXPECT_THAT(logLines(), Contains(move.complaint));
        EXPECT_EQ(stored("Hall")["location"]["posX"], 1) << move.complaint;
    }
    // A refused destination must not leave a cell file behind.
    EXPECT_FALSE(hasFile("cell/-2147483648, 5.json"));
}

// An actor leaves a cell by the word of a visitor, or of a client that has just unloaded the cell: the actor followed
// its character out, and the report may come after the door. Each teller moves a guard of their own out of the hall,
// into the cellar where Dave stands; whoever else had the hall loaded lets go of it before the next story.
TEST_F(ActorMovesTest, AnActorLeavesACellOnlyByTheWordOfAVisitorOrOfOneWhoHasJustLeftIt) {
    // Story n moves guard 100 + n, so the ten stories use 100-0 to 109-0 and none depends on what
    // an earlier one did to its guard. A further story needs a further guard in both texts below.
    constexpr int firstGuard = 100;
    storeCell("Hall", R"({"100-0": {"refId": "guard", "location": HERE}, "101-0": {"refId": "guard", "location": HERE},
                          "102-0": {"refId": "guard", "location": HERE}, "103-0": {"refId": "guard", "location": HERE},
                          "104-0": {"refId": "guard", "location": HERE}, "105-0": {"refId": "guard", "location": HERE},
                          "106-0": {"refId": "guard", "location": HERE}, "107-0": {"refId": "guard", "location": HERE},
                          "108-0": {"refId": "guard", "location": HERE}, "109-0": {"refId": "guard", "location": HERE}})",
              R"({"actorList": ["100-0", "101-0", "102-0", "103-0", "104-0", "105-0", "106-0", "107-0", "108-0",
                                "109-0"]})");
    startServer();
    const Client bob = visitorOf("Bob", {});
    const Client dave = visitorOf("Dave", {"Cellar"});
    const auto visit = [](const Client& player, const std::string& cell) {
        player.loadCell(cell);
        player.unloadCell(cell);
    };
    // The function in before sets the scene between the teller's joining and the report; moves
    // tells whether the report has to be believed.
    const struct {
        const char* teller;
        const char* story;
        std::function<void(const Client&)> before;
        bool moves;
    } stories[] = {
        {"Carol", "never loaded the hall, which Bob has loaded", [&](const Client&) { bob.loadCell("Hall"); }, false},
        {"Erin", "never loaded the hall, which is only on disk", [](const Client&) {}, false},
        {"Frank", "unloaded the hall without having loaded it",
         [&](const Client& teller) {
             // Bob's visit puts the hall in memory. The unload that follows has no load behind it
             // and must not count as a departure.
             bob.loadCell("Hall");
             teller.unloadCell("Hall");
         },
         false},
        {"Grace", "left the hall in an earlier connection",
         [&](const Client& teller) {
             // A departure holds for one connection, so logging in again has to forget it.
             visit(teller, "Hall");
             teller.disconnect();
             logIn(teller);
         },
         false},
        {"Heidi", "left the hall more than ten seconds ago",
         [&](const Client& teller) {
             visit(teller, "Hall");
             // One millisecond past the ten seconds in which a departure counts.
             wait(10'001);
         },
         false},
        {"Ivan", "is in the hall", [](const Client& teller) { teller.loadCell("Hall"); }, true},
        {"Judy", "has just left the hall, which Bob still has loaded",
         [&](const Client& teller) {
             bob.loadCell("Hall");
             // The departure is made under another spelling than the report uses, and still has to
             // be found.
             visit(teller, "HALL");
         },
         true},
        {"Mike", "has just left the hall, which the host then dropped",
         [&](const Client& teller) {
             visit(teller, "Hall");
             // The hall is no longer loaded when the report comes, so the memory of the departure
             // must not vanish with the loaded cell.
             send("OnCellDeletion", {"Hall"});
         },
         true},
        {"Niaj", "left the hall and then the square of exterior cells that a jump leaves",
         [&](const Client& teller) {
             visit(teller, "Hall");
             for (int x = -1; x <= 1; ++x) {
                 for (int y = -1; y <= 1; ++y) visit(teller, fmt::format("{}, {}", x, y));
             }
         },
         true},
        // The host unloads a whole square at once, in any order.
        {"Olivia", "left the hall first of a square of 5 by 5 cells unloaded at once, and forty more cells after",
         [&](const Client& teller) {
             teller.loadCell("Hall");
             for (int x = -2; x <= 2; ++x) {
                 for (int y = -2; y <= 2; ++y) teller.loadCell(fmt::format("{}, {}", x, y));
             }
             // After the hall come 25 cells and 40 rooms, 65 departures in all, and the hall still
             // has to be remembered. The wait of 9 seconds stays within the ten.
             teller.unloadCell("Hall");
             for (int x = -2; x <= 2; ++x) {
                 for (int y = -2; y <= 2; ++y) teller.unloadCell(fmt::format("{}, {}", x, y));
             }
             for (int room = 1; room <= 40; ++room) visit(teller, fmt::format("Room {}", room));
             wait(9'000);
         },
         true},
    };
    for (int story = 0; story < std::ssize(stories); ++story) {
        const auto& [name, told, before, moves] = stories[story];
        SCOPED_TRACE(fmt::format("{} {}", name, told));
        const Client teller = visitorOf(name, {});
        before(teller);
        // Comes after the scene is set, so the packets and calls checked below stem from the
        // report alone.
        forget();
        // Sent by the teller directly, since walk would speak for Alice.
        teller.send(
            "OnActorCellChange", {"Hall"},
            actors({{{"GetActorRefNum", firstGuard + story}, {"GetActorCell", "Cellar"}, {"GetActorPosX", 10}}}));

        const UniqueIndex guard{firstGuard + story, 0};
        EXPECT_EQ(cellPackets(dave).empty(), !moves);
        if (moves) {
            EXPECT_EQ(stored("Hall", guard), json(R"({"cellChangeTo": "Cellar"})"));
        } else {
            EXPECT_THAT(calls("SendActorCellChange"), IsEmpty());
            EXPECT_THAT(stored("Hall", guard), Holds(json(R"({"refId": "guard", "location": {"posX": 1}})")));
            EXPECT_THAT(
                logLines(LogLevel::WARN),
                Contains(fmt::format("Refused ActorCellChange from {} about Hall, which they do not have loaded",
                                     live(teller).chatName())));
        }
        // Clears the hall from memory for the next story; Erin's needs it to be on disk alone.
        teller.disconnect();
        bob.unloadCell("Hall");
        send("OnCellDeletion", {"Hall"});
    }

    restartServer();
    for (int story = 0; story < std::ssize(stories); ++story) {
        SCOPED_TRACE(stories[story].teller);
        const UniqueIndex guard{firstGuard + story, 0};
        // A marker has no refId, so refId shows in which of the two cells the guard itself was
        // saved.
        EXPECT_EQ(stored("Hall", guard)["refId"].isSet(), !stories[story].moves);
        EXPECT_EQ(stored("Cellar", guard)["refId"].isSet(), stories[story].moves);
    }
}

TEST_F(ActorMovesTest, AStaleMoveFromHomeNeverMovesTheMarker) {
    start();
    walk("Hall", "Cellar");

    // The hall holds just the marker by now. A report that takes the guard from there to a third
    // cell is ignored, while the later one that names the cell where it already stands updates its
    // position to 77.
    walk("Hall", "Attic");
    EXPECT_THAT(logLines(), Contains("- Ignored stale ActorCellChange for missing actor 7-0 from Hall to Attic"));
    EXPECT_TRUE(stored("Attic").isNil());

    walk("Hall", "Cellar", 77);
    EXPECT_EQ(stored("Hall"), json(R"({"cellChangeTo": "Cellar"})"));
    EXPECT_THAT(stored("Cellar"), Holds(json(R"({"refId": "guard", "location": {"posX": 77}})")));
}

TEST_F(ActorMovesTest, EveryMoveIsInTheFilesOfBothCellsWhenItsCallReturns) {
    start({"Hall", "0, 0", "1, 0"});
    const std::pair<std::string_view, std::string_view> walks[] = {
        {"Hall", "0, 0"}, {"0, 0", "1, 0"}, {"1, 0", "Hall"}, {"Hall", "0, 0"}, {"0, 0", "Hall"}};
    for (const auto& [from, to] : walks) {
        SCOPED_TRACE(fmt::format("{} to {}", from, to));
        // Resets the count of writes, so the single write expected of each file belongs to this
        // walk.
        files.forget();
        walk(from, to);
        EXPECT_EQ(files.writes(fmt::format("cell/{}.json", from)), 1);
        EXPECT_EQ(files.writes(fmt::format("cell/{}.json", to)), 1);
    }

    // A power cut right after a walk across a border finds the guard on its far side.
    walk("Hall", "0, 0");
    walk("0, 0", "1, 0");
    killServer();
    startServer();
    EXPECT_EQ(cellFile("1, 0")["objectData"]["7-0"]["refId"], "guard");
    EXPECT_TRUE(cellFile("0, 0")["objectData"]["7-0"].isNil());

    // And one right after it came back through the door, a moment after its last time, finds it at home.
    alice = visitorOf("Ann", {"Hall", "1, 0"});
    // The new client speaks for walk from here on. The guard goes home, out and home again without
    // a pause, and the last of these moves has to be on disk too.
    walk("1, 0", "Hall");
    walk("Hall", "1, 0");
    walk("1, 0", "Hall");
    killServer();
    startServer();
    EXPECT_EQ(cellFile("Hall")["objectData"]["7-0"]["refId"], "guard");
    EXPECT_TRUE(cellFile("1, 0")["objectData"]["7-0"].isNil());
}

// A guard that left its home and is deleted where it went is kept as deleted by its home, whose file holds that when
// the call returns, though a visitor keeps the home loaded: else a power cut would bring the guard back.
TEST_F(ActorMovesTest, AGuardDeletedAwayFromItsLoadedHomeIsGoneFromItsHomesFileWhenTheCallReturns) {
    start({"Hall", "Cellar"});
    walk("Hall", "Cellar");
    // The numbers 7 and 0 name the guard, 7-0. It is deleted in the cellar, yet the entry has to
    // appear in the hall's delete list.
    alice.send("OnObjectDelete", {"Cellar"},
               objects({{{"GetObjectRefId", "guard"}, {"GetObjectRefNum", 7}, {"GetObjectMpNum", 0}}}));
    killServer();
    startServer();
    const Value home = cellFile("Hall");
    Strings deleted;
    for (const auto& [position, index] : *home["packets"]["delete"].table()) {
        deleted.push_back(index.toString());
    }
    EXPECT_THAT(deleted, Contains("7-0"));
    EXPECT_TRUE(cellFile("Cellar")["objectData"]["7-0"].isNil());
}

TEST_F(ActorMovesTest, TheWatchdogSendsAStrayHomeOnceByTheWayItCame) {
    start({"Hall", "Stairs", "Cellar"});
    walk("Hall", "Stairs", 20);
    walk("Stairs", "Cellar", 30);

    wait(59'000);
    EXPECT_THAT(alice.packets("SendActorAI"), IsEmpty());
    // With an interval of 10 seconds, two more minutes leave time for several rounds of the
    // watchdog, and still one order is all that may be sent.
    wait(120'000);
    // Action 5 is travel, here to the position at home. The breadcrumbs list the hops from home
    // outwards: hall to stairs (1 to 20), then stairs to cellar (20 to 30).
    const Holds orderedHome(json(R"({"SetActorAIAction": 5, "SetActorAICoordinates": [1, 2, 3],
        "SetActorAIReturnHome": ["Hall", 1, 2, 3, 6], "SetActorAIRepetition": false,
        "AddActorAIDoorBreadcrumb": [{"fromCell": "Hall", "fromX": 1, "toCell": "Stairs", "toX": 20},
                                     {"fromCell": "Stairs", "fromX": 20, "toCell": "Cellar", "toX": 30}]})"));
    EXPECT_THAT(alice.entries("SendActorAI"), ElementsAre(orderedHome));

    killServer();
    startServer();
    logIn(alice);
    // The watchdog passes over a cell without visitors, so Alice has to load the cellar again
    // after the kill.
    alice.loadCell("Cellar");
    wait(60'000);
    EXPECT_THAT(alice.entries("SendActorAI"), ElementsAre(orderedHome));

    walk("Cellar", "Hall");
    // Arriving home ends the order: it is neither stored with the guard nor listed in the cell.
    EXPECT_TRUE(stored("Hall")["ai"].isNil());
    EXPECT_THAT(listed("Hall", "ai"), IsEmpty());
}

TEST_F(ActorMovesTest, TheWatchdogLeavesAloneAnEmptyCellAndACompanion) {
    start({"Hall", "Cellar"});
    walk("Hall", "Cellar");
    alice.unloadCell("Cellar");
    // Twice the delay passes while nobody has the cellar loaded, and no order may come of it.
    wait(120'000);
    alice.loadCell("Cellar");
    // Alice's client reports that the guard escorts her. That makes it a companion whose home is
    // forgotten, so another two minutes bring no order either.
    alice.send("OnActorAI", {"Cellar"}, aboutGuard(aiPackage(AiAction::ESCORT, alice)));
    wait(120'000);
    flush(alice, "Cellar");

    EXPECT_THAT(alice.packets("SendActorAI"), IsEmpty());
    EXPECT_TRUE(stored("Cellar")["home"].isNil());
}

TEST_F(ActorMovesTest, NoHomeIsRememberedWhenTheSettingIsOff) {
    // Replaces the value from SetUp, as the server has not started yet. The origin in
    // cellChangeFrom is kept regardless of it.
    setSetting("rememberActorHomes", false);
    start();
    walk("Hall", "Cellar");

    EXPECT_EQ(stored("Cellar")["cellChangeFrom"], "Hall");
    EXPECT_TRUE(stored("Cellar")["home"].isNil());
}

TEST_F(ActorMovesTest, EveryOrderIsSentButAnErrandDoesNotReplaceFollowing) {
    start();
    const Client bob = visitorOf("Bob", {"Hall"});

    // Activating is sent but not stored. Following is stored, and the travel order after it is
    // sent as well but leaves the stored one in place.
    order("Hall", {.action = AiAction::ACTIVATE, .targetUniqueIndex = UniqueIndex{2, 0}});
    EXPECT_TRUE(stored("Hall")["ai"].isNil());
    order("Hall", {.action = AiAction::FOLLOW, .targetPid = bob.pid});
    order("Hall", {.action = AiAction::TRAVEL, .posX = 1, .posY = 2, .posZ = 3});

    // The one to follow is stored by name, while the packet carries the pid.
    EXPECT_THAT(stored("Hall")["ai"], (Holds{{"action", 4}, {"targetPlayer", "Bob"}}));
    for (const Client& visitor : {alice, bob}) {
        EXPECT_THAT(visitor.entries("SendActorAI"),
                    ElementsAre(Holds{{"SetActorAIAction", 1}}, Holds{{"SetActorAITargetToPlayer", valueOf(bob.pid)}},
                                Holds{{"SetActorAIAction", 5}}));
    }
}

TEST_F(ActorMovesTest, AnOrderWaitsForAnAuthorityAndIsNeverGivenToAMarker) {
    start();
    LogicHandler& logicHandler = game().logicHandler;
    // Loaded by the server without a visitor, so no client is there to carry out an order.
    const BaseCell* cellar = logicHandler.LoadCell("Cellar");
    walk("Hall", "Cellar");
    // Alice still lists the guard in the hall; this must not make the marker count as the actor
    // again.
    alice.send("OnActorList", {"Hall"}, aboutGuard());
    EXPECT_EQ(logicHandler.GetCellContainingActor(guardIndex), cellar);

    order("Hall", {.action = AiAction::WANDER});
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre("Invalid input for logicHandler.SetAIForActor()!"));
    // Accepted but held back until a client loads the cellar, which then receives it with the
    // distance of 64.
    order("Cellar", {.action = AiAction::WANDER, .distance = 64});
    EXPECT_THAT(calls("SendActorAI"), IsEmpty());

    alice.loadCell("Cellar");
    EXPECT_THAT(alice.entries("SendActorAI"), ElementsAre(Holds{{"SetActorAIDistance", 64}}));
}

}  // namespace
}  // namespace drelkan
