/*
 * Writes cell files by hand, lets a player load the cell and compares the packets sent to her with
 * what the files hold. The files have to be there before the server starts, and firstVisitorOf
 * does the start, the login and the cell load in one call. Several tests then go back to the
 * files, because a replay also tidies the record: what cannot be sent is removed in some cases and
 * kept in others.
 */
#include "replay/fixture.h"

namespace drelkan {
namespace {

class ReplayTest : public CellTest {
protected:
    // Something of every kind. The guard came from the barracks and the cook has gone there.
    void storeBusyHall() {
        // Some values here do not go out as they stand: the bolt has count 0, the trader a restock
        // day without an hour, the soulgem no charge. In variables the outer key is the type and
        // the inner one the index, so the 5 is sent as an integer with index 2 and type 0.
        storeCell("Hall", R"({
            "1-0": {"refId": "bread"},
            "0-1": {"refId": "soulgem", "location": HERE, "count": 5, "soul": "rat", "poisonId": "nightshade",
                    "poisonCharges": 2},
            "0-2": {"refId": "rat", "location": HERE, "deathState": 3, "stats": {"healthCurrent": 0.5}},
            "2-0": {"refId": "door", "location": HERE, "lockLevel": 0, "scale": 2, "state": false, "doorState": 2,
                    "clientScriptId": "creak", "variables": {"0": {"2": 5}, "2": {"0": 1.5}, "4": {"1": 9}}},
            "3-0": {"refId": "trader", "goldPool": 300, "lastGoldRestockDay": 9,
                    "inventory": [{"refId": "arrow", "count": 3}, {"refId": "bolt", "count": 0}]},
            "7-0": {"refId": "guard", "location": HERE, "cellChangeFrom": "Barracks",
                    "equipment": {"16": {"refId": "sword", "count": 1, "charge": 450}},
                    "spellsActive": {"shield": [{"displayName": "Shield", "effects": [{"id": 3, "timeLeft": 20}]}]},
                    "ai": {"action": 6, "distance": 256, "shouldRepeat": true}},
            "8-0": {"cellChangeTo": "Barracks"}})",
                  R"({"delete": ["1-0"], "place": ["0-1"], "spawn": ["0-2"], "move": ["2-0"], "rotate": ["2-0"],
                      "lock": ["2-0"], "trap": ["2-0"], "scale": ["2-0"], "state": ["2-0"], "doorState": ["2-0"],
                      "clientScriptLocal": ["2-0"], "miscellaneous": ["3-0"], "container": ["3-0"], "death": ["0-2"],
                      "statsDynamic": ["0-2"], "position": ["7-0"], "equipment": ["7-0"], "spellsActive": ["7-0"],
                      "ai": ["7-0"], "cellChangeFrom": ["7-0"], "cellChangeTo": ["8-0"]})");
        // A move has two halves: the full record with cellChangeFrom in the new cell, and a bare
        // cellChangeTo marker in the old one. These are the counterparts of Hall's two.
        storeCell("Barracks", R"({"8-0": {"refId": "cook", "location": HERE, "cellChangeFrom": "Hall"},
                                  "7-0": {"cellChangeTo": "Hall"}})",
                  R"({"cellChangeFrom": ["8-0"], "cellChangeTo": ["7-0"]})");
    }

    // Cell files must be written before this call. Unlike visitorOf it keeps the inbox, since the
    // packets of this first load are what the tests examine.
    Client firstVisitorOf(std::string_view cell) {
        startServer();
        const Client alice = join("Alice");
        alice.loadCell(cell);
        return alice;
    }
};

// The comparison checks the order too. ActorCellChange comes twice because the cook left Hall and
// the guard left Barracks, and each packet names one cell.
const Strings fullReplay = {"ObjectDelete",  "ObjectPlace",     "ObjectSpawn",
                            "ObjectMove",    "ObjectRotate",    "ObjectLock",
                            "ObjectTrap",    "ObjectScale",     "ObjectMiscellaneous",
                            "ObjectState",   "DoorState",       "ClientScriptLocal",
                            "Container",     "ActorCellChange", "ActorCellChange",
                            "ActorDeath",    "ActorEquipment",  "ActorSpellsActiveChanges",
                            "ActorAI",       "ActorPosition",   "ActorStatsDynamic",
                            "ActorAuthority"};

TEST_F(ReplayTest, AFirstVisitBringsEverythingAndARevisitOnlyTheActorsUntilTheNextLogin) {
    storeBusyHall();
    startServer();
    const Client bystander = join("Bob");
    const Client alice = join("Alice");
    alice.loadCell("Hall");
    EXPECT_EQ(cellPackets(alice), fullReplay);
    EXPECT_THAT(cellPackets(bystander), IsEmpty());

    // The server knows that Alice has had this cell, so the second load leaves out places, moves,
    // locks, containers and more. Spawns now come before deletions.
    alice.unloadCell("Hall");
    alice.forget();
    alice.loadCell("Hall");
    EXPECT_THAT(cellPackets(alice),
                ElementsAre("ObjectSpawn", "ObjectDelete", "ObjectState", "ActorCellChange", "ActorCellChange",
                            "ActorDeath", "ActorEquipment", "ActorSpellsActiveChanges", "ActorAI", "ActorPosition",
                            "ActorStatsDynamic", "ActorAuthority"));

    alice.disconnect();
    wait(1000);
    restartServer();
    logIn(alice);
    alice.forget();
    alice.loadCell("Hall");
    EXPECT_EQ(cellPackets(alice), fullReplay);
    EXPECT_THAT(logLines(LogLevel::ERROR), IsEmpty());
}

TEST_F(ReplayTest, EveryKindCarriesItsStoredValuesOrTheDefaults) {
    storeBusyHall();
    const Client alice = firstVisitorOf("Hall");

    // Every function must have sent exactly one entry with at least these values. Zero and false
    // count as stored, so lock level 0 and state false are sent. Missing values get defaults, such
    // as a charge of -1. The restock time goes as a pair: without an hour, the stored day 9 is
    // sent as 0.
    const std::pair<const char*, const char*> expectations[] = {
        {"SendObjectDelete", R"({"SetObjectRefNum": 1, "SetObjectMpNum": 0, "SetObjectRefId": "bread"})"},
        {"SendObjectPlace", R"({"SetObjectMpNum": 1, "SetObjectCount": 5, "SetObjectCharge": -1, "SetObjectSoul": "rat",
            "SetObjectEnchantmentCharge": -1, "SetObjectPoison": ["nightshade", 2], "SetObjectGoldValue": 1,
            "SetObjectDroppedByPlayerState": false, "SetObjectPosition": [1, 2, 3], "SetObjectRotation": [4, 5, 6]})"},
        {"SendObjectSpawn", R"({"SetObjectRefId": "rat", "SetObjectPosition": [1, 2, 3]})"},
        {"SendObjectMove", R"({"SetObjectPosition": [1, 2, 3]})"},
        {"SendObjectRotate", R"({"SetObjectRotation": [4, 5, 6]})"},
        {"SendObjectLock", R"({"SetObjectLockLevel": 0})"},
        {"SendObjectTrap", R"({"SetObjectDisarmState": true})"},
        {"SendObjectScale", R"({"SetObjectScale": 2})"},
        {"SendObjectMiscellaneous",
         R"({"SetObjectGoldPool": 300, "SetObjectLastGoldRestockHour": 0, "SetObjectLastGoldRestockDay": 0})"},
        {"SendObjectState", R"({"SetObjectState": false})"},
        {"SendDoorState", R"({"SetObjectDoorState": 2})"},
        {"SendClientScriptLocal", R"({"SetObjectClientScriptId": "creak",
            "AddClientLocalInteger": [{"internalIndex": 2, "value": 5, "type": 0}],
            "AddClientLocalFloat": [{"internalIndex": 0, "value": 1.5}]})"},
        {"SendContainer", R"({"AddContainerItem": [{"SetContainerItemRefId": "arrow", "SetContainerItemCount": 3,
            "SetContainerItemCharge": -1, "SetContainerItemEnchantmentCharge": -1, "SetContainerItemSoul": ""}]})"},
        {"SendActorDeath", R"({"SetActorMpNum": 2, "SetActorDeathState": 3, "SetActorDeathInstant": true})"},
        {"SendActorEquipment", R"({"EquipActorItem": [{"slot": 16, "refId": "sword", "charge": 450,
            "enchantmentCharge": -1}]})"},
        {"SendActorSpellsActiveChanges", R"({"SetActorSpellsActiveAction": 0,
            "AddActorSpellActiveEffect": [{"effectId": 3, "timeLeft": 20}],
            "AddActorSpellActive": [{"spellId": "shield", "displayName": "Shield"}]})"},
        {"SendActorAI", R"({"SetActorAIAction": 6, "SetActorAIDistance": 256, "SetActorAIRepetition": true})"},
        {"SendActorPosition", R"({"SetActorRefNum": 7, "SetActorPosition": [1, 2, 3], "SetActorRotation": [4, 5, 6]})"},
        {"SendActorStatsDynamic", R"({"SetActorHealthCurrent": 0.5})"},
    };
    for (const auto& [function, entry] : expectations) {
        EXPECT_THAT(alice.entries(function), ElementsAre(Holds(json(entry)))) << function;
    }

    // Counts the parts of an entry, to rule out extra ones such as the bolt.
    const auto partsOf = [&](const char* function, const char* part) {
        return alice.entries(function).at(0)[part].table()->size();
    };
    EXPECT_EQ(partsOf("SendContainer", "AddContainerItem"), 1);
    EXPECT_EQ(partsOf("SendClientScriptLocal", "AddClientLocalInteger"), 1);
    // Empty slots are cleared explicitly: of 19 slots the sword takes one, which leaves 18.
    EXPECT_EQ(partsOf("SendActorEquipment", "UnequipActorItem"), 18);

    // The packet's cell is the one the actor left, the entry's cell the one he is in now.
    const std::vector<SentPacket> moves = alice.packets("SendActorCellChange");
    ASSERT_THAT(moves, SizeIs(2));
    EXPECT_EQ(moves[0].fields["SetActorListCell"], "Hall");
    EXPECT_THAT(moves[0].entries, ElementsAre(Holds{{"SetActorRefNum", 8}, {"SetActorCell", "Barracks"}}));
    EXPECT_EQ(moves[1].fields["SetActorListCell"], "Barracks");
    EXPECT_THAT(moves[1].entries, ElementsAre(Holds{{"SetActorRefNum", 7}, {"SetActorCell", "Hall"}}));
}

TEST_F(ReplayTest, PlacedObjectsGoOutInTheOrderOfRecordingAndInPacketsOfThreeThousand) {
    Strings entries;
    Strings order;
    // Counts down, so that the recorded order runs from 0-3001 to 0-1 and a replay sorted by
    // number would fail.
    for (int number = 3001; number > 0; --number) {
        entries.push_back(fmt::format(R"("0-{}": {{"refId": "coin", "location": HERE}})", number));
        order.push_back(fmt::format(R"("0-{}")", number));
    }
    // Qualified, because inside the test the fixture's member join, which brings in a player,
    // hides the function that joins strings.
    storeCell("Vault", "{" + drelkan::join(entries, ",") + "}", R"({"place": [)" + drelkan::join(order, ",") + "]}");

    const std::vector<SentPacket> packets = firstVisitorOf("Vault").packets("SendObjectPlace");

    // Asserts, because the lines below index into the packets. The first holds numbers 3001 down
    // to 2, the second the one coin that is left.
    ASSERT_EQ(packets.size(), 2);
    ASSERT_EQ(packets[0].entries.size(), 3000);
    EXPECT_EQ(packets[0].entries[0]["SetObjectMpNum"], 3001);
    EXPECT_THAT(packets[1].column("SetObjectMpNum"), ElementsAre(1));
    EXPECT_EQ(packets[1].fields["SetObjectListCell"], "Vault");
}

TEST_F(ReplayTest, WhatCannotBeSentLeavesTheRecordAndTheRestStillArrives) {
    // Of the placed objects 0-4 alone can be sent: 0-2 lacks rotZ, 0-3 has text for posX, 0-9 has
    // no record, and the location of 0-1 is complete but not accepted for this cell. 2-0 has a
    // refId and nothing that its lists need. 3-0 has health left and does not count as dead, while
    // 4-0, without stats, does.
    storeCell("0, 0", R"({
        "0-1": {"refId": "coin", "location": {"posX": 8192, "posY": 0, "posZ": 0, "rotX": 0, "rotY": 0, "rotZ": 0}},
        "0-2": {"refId": "coin", "location": {"posX": 1, "posY": 0, "posZ": 0, "rotX": 0, "rotY": 0}},
        "0-3": {"refId": "coin", "location": {"posX": "1", "posY": 0, "posZ": 0, "rotX": 0, "rotY": 0, "rotZ": 0}},
        "0-4": {"refId": "coin", "location": HERE},
        "2-0": {"refId": "bare"},
        "3-0": {"refId": "healed", "deathState": 1, "stats": {"healthCurrent": 1}},
        "4-0": {"refId": "dead", "deathState": 1}})",
              R"({"place": ["0-1", "0-2", "0-3", "0-9", "0-4"], "lock": ["2-0"], "scale": ["2-0"], "state": ["2-0"],
                  "miscellaneous": ["2-0"], "clientScriptLocal": ["2-0"], "container": ["2-0"], "equipment": ["2-0"],
                  "spellsActive": ["2-0"], "statsDynamic": ["2-0"], "ai": ["2-0"], "cellChangeTo": ["2-0"],
                  "cellChangeFrom": ["2-0"], "move": ["2-0"], "position": ["2-0"], "death": ["2-0", "3-0", "4-0"]})");

    const Client alice = firstVisitorOf("0, 0");
    // Makes the file show what the replay has removed before the lists are read.
    flush(alice, "0, 0");

    EXPECT_THAT(cellPackets(alice), ElementsAre("ObjectPlace", "ActorDeath", "ActorAuthority"));
    EXPECT_THAT(alice.lastPacket("SendObjectPlace").column("SetObjectMpNum"), ElementsAre(4));
    EXPECT_THAT(alice.lastPacket("SendActorDeath").column("SetActorRefNum"), ElementsAre(4));
    EXPECT_THAT(listed("0, 0", "place"), ElementsAre("0-4"));
    EXPECT_THAT(listed("0, 0", "death"), ElementsAre("4-0"));
    EXPECT_TRUE(stored("0, 0", {0, 1}).isNil());
    for (const char* list : {"lock", "scale", "state", "miscellaneous", "clientScriptLocal", "container", "equipment",
                             "spellsActive", "statsDynamic", "ai", "cellChangeTo", "cellChangeFrom"}) {
        EXPECT_THAT(listed("0, 0", list), IsEmpty()) << list;
    }
    // These two lists are the exception: nothing was sent for 2-0 here either, but its entry
    // stays.
    for (const char* list : {"move", "position"}) EXPECT_THAT(listed("0, 0", list), ElementsAre("2-0")) << list;
    EXPECT_THAT(
        logLines(LogLevel::ERROR),
        IsSupersetOf(
            {"- Had AI packet recorded for 2-0, but no matching object data! Please report this to a developer",
             "- Had death packet recorded for 3-0, but its health is above 0! Please report this to a developer"}));
}

TEST_F(ReplayTest, ASummonIsSentWhileItsTimeLastsAndItsSummonerIsThere) {
    const auto summon = [](int number, int duration, std::string_view summoner) {
        // Each summon began 30 before startTime, so a duration of 60 leaves 30 and a duration of
        // 30 leaves nothing.
        return fmt::format(R"("0-{}": {{"refId": "imp", "location": HERE,
                                        "summon": {{"startTime": {}, "duration": {}, "summoner": {}}}}})",
                           number, startTime - 30, duration, summoner);
    };
    storeCell("Hall",
              fmt::format("{{{}, {}, {}, {}, {}}}", summon(1, 60, R"({"playerName": "Alice"})"),
                          summon(2, 30, R"({"playerName": "Alice"})"), summon(3, 60, R"({"playerName": "Bob"})"),
                          summon(4, 60, R"({"refId": "witch", "uniqueIndex": "9-0"})"), summon(5, 60, "{}")),
              R"({"spawn": ["0-1", "0-2", "0-3", "0-4", "0-5"]})");

    const Client alice = firstVisitorOf("Hall");
    flush(alice, "Hall");

    // The first goes out with the 30 that remain, not the stored 60. The fourth was summoned by an
    // actor and needs no player. Bob is not there for the third, and the fifth names no summoner.
    EXPECT_THAT(
        alice.entries("SendObjectSpawn"),
        ElementsAre(
            Holds{{"SetObjectMpNum", 1}, {"SetObjectSummonDuration", 30}, {"SetObjectSummonerPid", valueOf(alice.pid)}},
            Holds{{"SetObjectMpNum", 4}, {"SetObjectSummonerRefNum", 9}}));
    // A missing summoner holds a summon back but keeps it recorded. The expired 0-2 is removed,
    // both from the list and from the records.
    EXPECT_THAT(listed("Hall", "spawn"), ElementsAre("0-1", "0-3", "0-4", "0-5"));
    EXPECT_TRUE(stored("Hall", {0, 2}).isNil());
}

TEST_F(ReplayTest, EveryVisitorSeesACompanionTurnToItsReturningLeader) {
    storeCell("Hall", R"({"7-0": {"refId": "guard", "ai": {"action": 4, "targetPlayer": "Bob"}},
                          "8-0": {"refId": "dog", "ai": {"action": 4, "targetUniqueIndex": "7-0"}}})",
              R"({"ai": ["7-0", "8-0"]})");
    // With Bob away the guard has nobody to follow and is skipped with a warning, but his package
    // is kept. The dog follows the guard and needs no player.
    const Client alice = firstVisitorOf("Hall");
    EXPECT_THAT(alice.entries("SendActorAI"), ElementsAre(Holds(json(R"({"SetActorAITargetToObject": [7, 0]})"))));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("- Could not find valid AI target for actor 7-0"));

    const Client bob = join("Bob");
    alice.forget();
    bob.loadCell("Hall");

    // Bob's arrival gives the guard his target. Alice loaded the cell without that packet and must
    // get it now, while the dog's is not sent to her again.
    const Holds followsBob{{"SetActorRefNum", 7}, {"SetActorAITargetToPlayer", valueOf(bob.pid)}};
    EXPECT_THAT(bob.entries("SendActorAI"), ElementsAre(Holds{{"SetActorRefNum", 8}}, followsBob));
    EXPECT_THAT(alice.entries("SendActorAI"), ElementsAre(followsBob));
}

TEST_F(ReplayTest, AnActorLostInATransitionalCellComesHomeAndAMarkerWithoutAnActorGoes) {
    const std::string nowhere = "-2147483648, -2147483648";
    // Three markers with two outcomes: 7-0 has its record in the transitional cell and is brought
    // back, while 8-0 has none there and 9-0 none in Cellar, so both markers are dropped with an
    // error.
    storeCell("Hall",
              fmt::format(R"({{"7-0": {{"cellChangeTo": "{0}"}}, "8-0": {{"cellChangeTo": "{0}"}},
                                       "9-0": {{"cellChangeTo": "Cellar"}}}})",
                          nowhere),
              R"({"cellChangeTo": ["7-0", "8-0", "9-0"]})");
    storeCell(nowhere, R"({"7-0": {"refId": "guard", "deathState": 2, "cellChangeFrom": "Hall"}})",
              R"({"cellChangeFrom": ["7-0"], "death": ["7-0"]})");

    const Client alice = firstVisitorOf("Hall");

    // No ActorCellChange is sent: the guard is back in Hall's record before the actors go out, so
    // his death is replayed as if he had not left.
    EXPECT_THAT(cellPackets(alice), ElementsAre("ActorDeath", "ActorAuthority"));
    EXPECT_EQ(stored("Hall"), json(R"({"refId": "guard", "deathState": 2})"));
    EXPECT_TRUE(stored(nowhere).isNil());
    EXPECT_TRUE(stored("Hall", {9, 0}).isNil());
    EXPECT_THAT(listed("Hall", "cellChangeTo"), IsEmpty());
    EXPECT_THAT(listed("Hall", "cellChangeFrom"), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre("- Could not recover 8-0 because the transitional cell has no matching object data",
                            "- Tried to move 9-0 from Hall to  Cellar with no position data!"));
}

TEST_F(ReplayTest, AnUnreadableDestinationCostsNoMarker) {
    storeCell("Hall", R"({"7-0": {"cellChangeTo": "Cellar"}})", R"({"cellChangeTo": ["7-0"]})");
    // As this file cannot be parsed, nobody can tell whether the guard is in it. Dropping the
    // marker, as for 9-0 above, could lose track of him.
    writeText("cell/Cellar.json", "{broken");

    firstVisitorOf("Hall");
    // Checking after the stop also catches a write at shutdown. The broken file must stay as it is
    // and not be replaced by an empty cell.
    stopServer();

    EXPECT_EQ(stored("Hall")["cellChangeTo"], "Cellar");
    EXPECT_EQ(readText("cell/Cellar.json"), "{broken");
}

}  // namespace
}  // namespace drelkan
