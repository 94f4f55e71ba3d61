/*
 * Drives a running server through simulated clients and checks what happens to the objects of a
 * cell. A test sends an "On..." event as Alice, Bob or Carol, then compares what came of it: the
 * "Send..." packets each client received, the log lines, the live state in memory and the JSON
 * file of the cell or account. The clients, the server and their recorded packets and logs are
 * shared by the steps of one test, so forget() has to come before a step whose output is checked
 * alone. Settings are written before open() or a server start. Many tests end by killing or
 * restarting the server, or by letting Bob return, so that the replay to a visitor is compared
 * with what was stored.
 */
#include <cmath>
#include <functional>

#include "cell/base.h"
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "player/base.h"
#include "records/cellPackets.h"
#include "support/hall.h"

namespace drelkan {
namespace {

using ObjectEvents = Hall;

const Strings everyone{"Alice", "Bob", "Carol"};
// Moves and rotations reach just these two, the sender included. Carol, who acts from the Cellar
// in other tests, is not told of them, while the other changes in the first test reach her too.
const Strings observers{"Alice", "Bob"};

TEST_F(ObjectEvents, EachChangeIsRelayedStoredAndShownAgainAfterARestart) {
    struct Case {
        // The bare name of the event: "On" in front gives what the client sends, "Send" in front
        // what the server relays and later replays. One row therefore covers both directions.
        std::string packet;
        const char* reported;
        // The record as JSON without its refId, which the check adds. It is compared for equality,
        // so a stray extra field in the file fails the test.
        const char* stored;
        const char* shown;
        // Rows that leave this out expect all three clients; the move and rotate rows narrow it to
        // the observers.
        Strings receivers = everyone;
    };
    const Case cases[] = {
        {"ObjectLock", R"({"GetObjectLockLevel":50})", R"({"lockLevel":50})", R"({"SetObjectLockLevel":50})"},
        {"ObjectTrap", "{}", "{}", R"({"SetObjectDisarmState":true})"},
        {"ObjectScale", R"({"GetObjectScale":2.5})", R"({"scale":2.5})", R"({"SetObjectScale":2.5})"},
        {"ObjectState", R"({"GetObjectState":false})", R"({"state":false})", R"({"SetObjectState":false})"},
        {"DoorState", R"({"GetObjectDoorState":2})", R"({"doorState":2})", R"({"SetObjectDoorState":2})"},
        {"ObjectDelete", "{}", "{}", "{}"},
        {"ObjectMiscellaneous",
         R"({"GetObjectGoldPool":400, "GetObjectLastGoldRestockHour":9.5, "GetObjectLastGoldRestockDay":3})",
         R"({"goldPool":400, "lastGoldRestockHour":9.5, "lastGoldRestockDay":3})",
         R"({"SetObjectGoldPool":400, "SetObjectLastGoldRestockHour":9.5, "SetObjectLastGoldRestockDay":3})"},
        {"ObjectMove", R"({"GetObjectPosX":1, "GetObjectPosY":2, "GetObjectPosZ":3})",
         R"({"location":{"posX":1, "posY":2, "posZ":3}})", R"({"SetObjectPosition":[1, 2, 3]})", observers},
        {"ObjectRotate", R"({"GetObjectRotX":4, "GetObjectRotY":5, "GetObjectRotZ":6})",
         R"({"location":{"rotX":4, "rotY":5, "rotZ":6}})", R"({"SetObjectRotation":[4, 5, 6]})", observers},
    };
    setSetting("objectGrabPermissions.enabled", false);
    open();

    // Each row gets an object of its own, from 1-0 for the lock to 9-0 for the rotation, so no row
    // can overwrite what another has stored.
    int refNum = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.packet);
        // A preexisting object is known by its refNum and a created one by its mpNum. The key
        // joins the two as refNum-mpNum, with 0 for the missing half: 1-0 here, and 0-1 for the
        // first created object in other tests.
        tell(bob, "On" + each.packet, {preexisting("thing", ++refNum, json(each.reported))});
        EXPECT_EQ(receiversOf("Send" + each.packet), each.receivers);
        EXPECT_THAT(alice.entries("Send" + each.packet), ElementsAre(Holds(json(each.shown))));
    }
    // Each change was in the file when its call returned, so a host that dies at once loses none of them.
    EXPECT_EQ(files.writes("cell/"), std::size(cases));
    // The server is killed rather than restarted in order, so the checks below can rest on nothing
    // but the writes counted above.
    killServer();
    startServer();
    wait(2000);
    logIn(bob);
    // Drops the packets of the first round. Without this Bob would still hold the relayed copy
    // beside the replayed one, and the check for exactly one entry would fail.
    forget();
    enter(bob, "Hall");
    // Starting again from 0 gives each row the same number as in the first loop, which is how the
    // stored record and the replay are matched to it.
    refNum = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.packet);
        // The delete row expects just the refId: a preexisting object that is deleted keeps a bare
        // record, because visitors must still be told to remove it.
        EXPECT_EQ(stored(fmt::format("{}-0", ++refNum)), with(json(each.stored), {{"refId", "thing"}}));
        EXPECT_THAT(bob.entries("Send" + each.packet),
                    ElementsAre(Holds(with(json(each.shown), {{"SetObjectRefNum", refNum}}))));
    }
}

// Follows two dropped items from one packet through the file, a move, a deletion and the replay to
// a returning visitor.
TEST_F(ObjectEvents, DroppedItemsAreSavedAtOnceWithOnlyWhatIsSpecialAboutThem) {
    open();
    const Table special = json(R"({"GetObjectCount":5, "GetObjectCharge":80, "GetObjectEnchantmentCharge":12.5,
        "GetObjectSoul":"rat", "GetObjectPoisonId":"bile", "GetObjectPoisonCharges":2, "GetObjectGoldValue":25,
        "IsObjectDroppedByPlayer":true, "GetObjectPosX":7, "GetObjectRotZ":1.5})");
    // The cup reports 5 poison charges but no poison id, and its stored record below has no
    // charges. Coordinates that a packet leaves out are stored as 0, and a missing
    // dropped-by-player flag as false.
    tell(alice, "OnObjectPlace", {created("dagger", 1, special), created("cup", 2, {{"GetObjectPoisonCharges", 5}})});

    EXPECT_EQ(receiversOf("SendObjectPlace"), everyone);
    // Two objects in one packet cost one write, since the file is written once for the packet and
    // not once for each entry.
    EXPECT_EQ(files.writes("cell/"), 1);
    EXPECT_EQ(cellFile("Hall")["objectData"], json(R"({
        "0-1": {"refId":"dagger", "count":5, "charge":80, "enchantmentCharge":12.5, "soul":"rat", "poisonId":"bile",
                "poisonCharges":2, "goldValue":25, "droppedByPlayer":true,
                "location":{"posX":7, "posY":0, "posZ":0, "rotX":0, "rotY":0, "rotZ":1.5}},
        "0-2": {"refId":"cup", "droppedByPlayer":false,
                "location":{"posX":0, "posY":0, "posZ":0, "rotX":0, "rotY":0, "rotZ":0}}})"));

    // This changes the position alone, so the rotation of 1.5 from the placing has to survive it.
    // The replay below shows position [9, 0, 0] with rotation [0, 0, 1.5].
    tell(bob, "OnObjectMove", {created("dagger", 1, {{"GetObjectPosX", 9}})});
    tell(bob, "OnObjectDelete", {created("cup", 2)});
    bobReturns();
    // The replay is a single placing with the latest position, not the placing followed by its
    // moves, and the deleted cup is missing from it.
    EXPECT_THAT(bob.entries("SendObjectPlace"), ElementsAre(Holds(json(R"({"SetObjectRefId":"dagger",
        "SetObjectCount":5, "SetObjectPosition":[9, 0, 0], "SetObjectRotation":[0, 0, 1.5]})"))));
    // The cup was made at run time, so its deletion removes the record and leaves no marker. A
    // visitor's own data has no cup that would have to be taken away.
    EXPECT_THAT(bob.packets("SendObjectDelete"), IsEmpty());
}

// A pickup that waited for the cell's next save would leave the item on the floor after a crash, beside the copy in
// the taker's inventory, for the next visitor to take again.
TEST_F(ObjectEvents, APickupIsInTheCellsFileWhenItsCallReturns) {
    setSetting("objectGrabPermissions.enabled", false);
    open();
    tell(alice, "OnObjectPlace", {created("dagger", 1)});
    tell(alice, "OnObjectSpawn", {created("imp", 2)});
    // Mixes the two kinds of deletion in one packet: the created dagger is to vanish from the
    // file, while the preexisting ring must leave a marker.
    tell(alice, "OnObjectDelete", {created("dagger", 1), preexisting("ring", 7)});
    // Nothing happens between the call and the kill, so a write put off to a later save would be
    // lost here.
    killServer();

    startServer();
    const Value hall = cellFile("Hall");
    EXPECT_TRUE(hall["objectData"]["0-1"].isNil());
    // The imp shares the file with the dagger and is still there, so the deletion took out one
    // object and not its neighbours.
    EXPECT_EQ(hall["objectData"]["0-2"]["refId"], "imp");
    // The list holds the ring alone. Had 0-1 been listed too, visitors would be told to delete an
    // object that they never received.
    EXPECT_EQ(hall["packets"]["delete"], Value(Table::array({"7-0"})));
    logIn(bob);
    forget();
    enter(bob, "Hall");
    EXPECT_THAT(bob.entries("SendObjectPlace"), IsEmpty());
    EXPECT_THAT(bob.entries("SendObjectDelete"), ElementsAre(Holds({{"SetObjectRefNum", 7}})));
}

// Checks that the list of placed objects keeps its order when entries are taken out of the middle,
// and that the replay follows that list.
TEST_F(ObjectEvents, ObjectsKeepTheOrderOfTheirArrivalThroughManyDeletions) {
    open();
    std::vector<Table> dropped;
    std::vector<Table> taken;
    for (int mpNum = 1; mpNum <= 40; ++mpNum) {
        dropped.push_back(created("cup", mpNum));
        // Of the 40 cups, the 32 whose number is no multiple of 5 are taken in one packet, which
        // leaves eight: 5, 10 and so on up to 40.
        if (mpNum % 5 != 0) taken.push_back(created("cup", mpNum));
    }
    tell(alice, "OnObjectPlace", dropped);
    tell(bob, "OnObjectDelete", taken);
    // Cup 3 was deleted just before, so its return counts as a new arrival and belongs at the end,
    // after 41, rather than at its old place.
    tell(alice, "OnObjectPlace", {created("cup", 41), created("cup", 3)});

    const std::vector<int> left{5, 10, 15, 20, 25, 30, 35, 40, 41, 3};
    Table stored;
    for (const int mpNum : left) stored.append(fmt::format("0-{}", mpNum));
    // The comparison is by order. A removal that filled each gap with the last entry would keep
    // the same members but fail here.
    EXPECT_EQ(record()["packets"]["place"], stored);
    bobReturns();
    EXPECT_THAT(bob.lastPacket("SendObjectPlace").column("SetObjectMpNum"), testing::ElementsAreArray(left));
}

// Every object that a cell keeps is in its file, which each change in the cell writes again.
TEST_F(ObjectEvents, APacketNamesSoManyObjectsAndACellKeepsSoMany) {
    // The two bounds are checked apart: 3 entries is the limit of one packet whatever the cell
    // holds, and 5 is the limit of what the cell may come to hold over many packets.
    setSetting("packetBounds.most objects per packet", 3);
    setSetting("packetBounds.most objects in a cell", 5);
    open();
    // Forgets first, so that the returned warnings and the packets checked after a call belong to
    // that call alone. An empty result means that the packet was accepted.
    const auto refusalsOf = [&](const Client& sender, std::string event, const Table& packet,
                                std::string_view cell = "Hall") {
        forget();
        sender.send(std::move(event), {cell}, packet);
        return logLines(LogLevel::WARN);
    };
    // Used twice: as the fourth entry that makes a packet too long, and later as a container that
    // the cell does not hold yet.
    const Table urn = created("urn", 9, {{"DoesObjectHaveContainer", true}});
    const Table lit =
        listOf("GetClientLocalsSize", {{{"GetClientLocalInternalIndex", 1}, {"GetClientLocalIntValue", 1}}},
               {{"GetObjectClientScriptId", "flame"}});
    // Neither lamp is known to the cell, so this packet asks for room for two. It is sent as a
    // state and as a script change, and is refused both times until a cup is gone.
    const Table twoLamps = objects({preexisting("lamp", 21, lit), preexisting("lamp", 22, lit)});
    const auto rat = [](int refNum) {
        return Table{{"GetActorRefId", "rat"}, {"GetActorRefNum", refNum}, {"GetActorMpNum", 0}};
    };

    // Four entries are more than 3, so the whole packet is dropped, including the three cups that
    // would have fitted. That the same three pass next shows that nothing of them was kept.
    EXPECT_THAT(
        refusalsOf(alice, "OnObjectPlace", objects({created("cup", 1), created("cup", 2), created("cup", 3), urn})),
        ElementsAre(EndsWith("sent 4 entries in one packet, more than most objects per packet (3); discarding")));
    EXPECT_THAT(receiversOf("SendObjectPlace"), IsEmpty());
    EXPECT_THAT(refusalsOf(alice, "OnObjectPlace", objects({created("cup", 1), created("cup", 2), created("cup", 3)})),
                IsEmpty());
    // What the cell holds already counts for nothing; each kind of packet that would bring more is refused whole.
    EXPECT_THAT(refusalsOf(bob, "OnObjectLock", objects({created("cup", 1), preexisting("door", 20)})), IsEmpty());
    // The cell holds three cups and the door, since cup 1 in the lock packet was already counted.
    // Two more would make 6, over the bound of 5, and the refusal names the count held before the
    // packet.
    const std::string full = "[Drelkan Core] Refused 2 more from Bob (1): 4 are held, and most objects in a cell is 5";
    EXPECT_THAT(refusalsOf(bob, "OnObjectState", twoLamps), ElementsAre(full));
    EXPECT_THAT(receiversOf("SendObjectState"), IsEmpty());
    // The authority's scripts.
    EXPECT_THAT(
        refusalsOf(alice, "OnClientScriptLocal", twoLamps),
        ElementsAre("[Drelkan Core] Refused 2 more from Alice (0): 4 are held, and most objects in a cell is 5"));
    // Actors count against the same bound as objects, although they arrive through another event.
    EXPECT_THAT(refusalsOf(bob, "OnActorList", actors({rat(23), rat(24)})), ElementsAre(full));
    // Both containers are new to the cell, so even an empty chest takes up a place.
    EXPECT_THAT(refusalsOf(bob, "OnContainer",
                           objects({holding(preexisting("chest", 25), {}), holding(urn, {})},
                                   {{"GetObjectListAction", static_cast<int>(ContainerAction::ADD)}})),
                ElementsAre(full));
    EXPECT_THAT(receiversOf("SendContainer"), IsEmpty());

    // Taking cup 1 brings the count from 4 to 3. The lamps that were refused before now make
    // exactly 5, and a count equal to the bound is allowed.
    tell(bob, "OnObjectDelete", {created("cup", 1)});
    EXPECT_THAT(refusalsOf(bob, "OnObjectState", twoLamps), IsEmpty());
    // An actor that walks in from the cellar is one more object for the hall.
    carol.send("OnActorList", {"Cellar"}, actors({rat(30)}));
    // The packet is about the Cellar, but the place it needs is in the Hall. The bound is
    // therefore checked for the cell that the actor enters, and the refusal keeps the move from
    // being relayed.
    EXPECT_THAT(
        refusalsOf(carol, "OnActorCellChange", actors({with(rat(30), {{"GetActorCell", "Hall"}})}), "Cellar"),
        ElementsAre("[Drelkan Core] Refused 1 more from Carol (2): 5 are held, and most objects in a cell is 5"));
    EXPECT_THAT(calls("SendActorCellChange"), IsEmpty());
    bobReturns();
    // The five are cups 2 and 3, the door and the two lamps; nothing from a refused packet has
    // slipped in.
    EXPECT_EQ(cellFile("Hall")["objectData"].table()->size(), 5);
}

// A text of any packet is bounded in bytes, so that a cell's file cannot grow through the length of each entry.
TEST_F(ObjectEvents, APacketWithATextPastItsBoundIsRefusedWhole) {
    // Each kind of text has a bound of its own, kept small and different here so that the warning
    // shows which of them applied.
    setSetting("packetBounds.most bytes of a record id", 8);
    setSetting("packetBounds.most bytes of a name", 5);
    setSetting("packetBounds.most bytes of a line", 10);
    open();
    // Wraps one active spell in the list form of an actor packet, with an id and a display name.
    // The two fall under different bounds: "fire" is a record id within 8 bytes, "Flames" a name
    // of 6 bytes where 5 are allowed.
    const auto spell = [](std::string_view id, std::string_view name) {
        return listOf("GetActorSpellsActiveChangesSize",
                      {{{"GetActorSpellsActiveId", id}, {"GetActorSpellsActiveDisplayName", name}}});
    };
    struct Case {
        std::string event;
        Table packet;
        std::string refused;
    };
    // Each row has one text just a byte over its bound. In the first, cup 1 is in order and still
    // has to go, because the too long neighbour condemns the whole packet.
    const Case cases[] = {
        {"OnObjectPlace", objects({created("cup", 1), created("longcup12", 2)}),
         "sent 9 bytes in GetObjectRefId, more than most bytes of a record id (8); discarding the packet"},
        {"OnObjectPlace", objects({created("cup", 3, {{"GetObjectSoul", "dremora12"}})}),
         "sent 9 bytes in GetObjectSoul, more than most bytes of a record id (8); discarding the packet"},
        {"OnActorSpellsActive",
         actors({Table{{"GetActorRefId", "rat"}, {"GetActorRefNum", 23}, {"GetActorMpNum", 0}}},
                spell("fire", "Flames")),
         "sent 6 bytes in GetActorSpellsActiveDisplayName, more than most bytes of a name (5); discarding the packet"},
    };
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.event);
        forget();
        alice.send(refusal.event, {"Hall"}, refusal.packet);
        EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre("[Drelkan Core] Alice (0) " + refusal.refused));
        EXPECT_THAT(bob.packets(), IsEmpty());
    }
    // A text at its bound passes, and a line of chat past its bound reaches nobody.
    alice.send("OnObjectPlace", {"Hall"}, objects({created("cup12345", 4)}));
    // Clears the packets of the accepted cup, so that the later check that Bob received nothing
    // speaks of the chat line alone.
    forget();
    alice.send("OnPlayerSendMessage", {"hello there"});
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre("[Drelkan Core] Alice (0) sent a line of chat of 11 bytes, more than most bytes of a line "
                            "(10); discarding"));
    EXPECT_THAT(bob.packets(), IsEmpty());

    bobReturns();
    const Value objectData = cellFile("Hall")["objectData"];
    // The eight bytes of "cup12345" equal the bound for a record id, which is still allowed. The
    // refused cups 1 to 3 must be absent from the same file.
    EXPECT_FALSE(objectData["0-4"].isNil());
    for (const char* refused : {"0-1", "0-2", "0-3"}) EXPECT_TRUE(objectData[refused].isNil()) << refused;
}

// Each list of a cell is bounded, but their product is not: the cell's file is, since every change rewrites it. A
// change that could take it past its budget is refused before the cell keeps or passes on any of it.
TEST_F(ObjectEvents, AChangeThatWouldTakeACellFilePastItsBudgetIsRefusedWhole) {
    constexpr int budget = 4000;
    setSetting("packetBounds.most bytes of a cell file", budget);
    open();
    int mpNum = 1;
    // Each round leaves one cup more in the cell: Alice adds two and Bob takes one of the previous
    // two. The loop ends at the first warning, with 100 as a stop should none come.
    for (; mpNum < 100 && logLines(LogLevel::WARN).empty(); ++mpNum) {
        // Bob takes one of the pair that Alice placed last, just before her next pair.
        if (mpNum > 1) tell(bob, "OnObjectDelete", {created("cup", 1000 + mpNum - 1)});
        // Placed after Bob's deletion and before Alice's packet, so what is left after the loop is
        // the outcome of her last packet alone.
        forget();
        alice.send("OnObjectPlace", {"Hall"}, objects({created("cup", mpNum), created("cup", 1000 + mpNum)}));
    }
    // The loop counter moves on once more after the refused round. If round 12 is refused, mpNum
    // leaves the loop as 13 and the pair was 12 and 1012.
    const int refused = mpNum - 1;
    // A loop that ran out without a warning leaves 99 here. The test stops then, as the checks
    // below would speak of a pair that was never refused.
    ASSERT_LT(refused, 99);
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre(AllOf(StartsWith("[Drelkan Core] Alice (0) sent a change that could make cell/Hall.json "),
                                  EndsWith("more than most bytes of a cell file (4000); discarding the packet"))));
    // Nobody saw the refused pair, and the cell holds none of it; Bob's take just before it stands.
    EXPECT_THAT(bob.packets(), IsEmpty());
    // Two of these are the refused pair. The third is the half of the pair before it that Bob
    // took; were it back, undoing Alice's change would have undone his as well.
    for (const int lost : {refused, 1000 + refused, 1000 + refused - 1}) {
        EXPECT_TRUE(stored("0-" + std::to_string(lost)).isNil()) << lost;
    }
    // The other half of the last accepted pair must still be there, so the refusal takes away no
    // more than its own packet.
    EXPECT_FALSE(stored("0-" + std::to_string(refused - 1)).isNil());

    // Once Bob takes two cups away, there is room again, and the cell never held the refused objects.
    tell(bob, "OnObjectDelete", {created("cup", 1), created("cup", 2), created("cup", 3)});
    alice.send("OnObjectPlace", {"Hall"}, objects({created("cup", 500)}));
    EXPECT_THAT(bob.entries("SendObjectPlace"), SizeIs(1));
    // The warning speaks of a change that could pass the budget, while this measures the file
    // itself, which must be within it.
    EXPECT_LE(readText("cell/Hall.json").size(), budget);
    bobReturns();
    // The same facts are read once more from the file after Bob's return, so that memory and disk
    // cannot differ over the refused cups.
    const Value objectData = cellFile("Hall")["objectData"];
    EXPECT_TRUE(objectData["0-1"].isNil());
    EXPECT_FALSE(objectData["0-500"].isNil());
    EXPECT_FALSE(objectData["0-" + std::to_string(refused - 1)].isNil());
    for (const int lost : {refused, 1000 + refused, 1000 + refused - 1}) {
        EXPECT_TRUE(objectData["0-" + std::to_string(lost)].isNil()) << lost;
    }
}

TEST_F(ObjectEvents, AnObjectThatIsCarriedOverTheBorderIsRememberedWhereItLastWasInside) {
    setSetting("objectGrabPermissions.enabled", false);
    open();
    // Moves are relayed to those who have the cell loaded, so Bob must be in "0, 0" as well to see
    // which of them pass.
    for (const Client& player : {alice, bob}) enter(player, "0, 0");
    alice.send("OnObjectPlace", {"0, 0"}, objects({created("cup", 1, {{"GetObjectPosX", 8000}})}));
    // The cup starts at 8000. The border lies at 8192, as the next test shows, so 8100 is still
    // inside and 8200 is not.
    for (const int posX : {8100, 8200}) {
        alice.send("OnObjectMove", {"0, 0"}, objects({created("cup", 1, {{"GetObjectPosX", posX}})}));
    }
    // The move out of the cell is refused as a place there is, so the others saw only what the file keeps.
    EXPECT_THAT(bob.entries("SendObjectMove"), ElementsAre(Holds(json(R"({"SetObjectPosition": [8100, 0, 0]})"))));

    bobReturns();
    bob.loadCell("0, 0");
    // Bob is shown 8100 again: the refused move has neither replaced the stored place nor removed
    // the cup from the cell.
    EXPECT_THAT(bob.entries("SendObjectPlace"), ElementsAre(Holds(json(R"({"SetObjectPosition": [8100, 0, 0]})"))));
}

// Sends positions and rotations that no cell may keep, among good ones, and checks that they are
// dropped one object at a time.
TEST_F(ObjectEvents, NothingIsPutOutsideItsCellOrAtCoordinatesThatAreNoNumbers) {
    setSetting("objectGrabPermissions.enabled", false);
    open();
    enter(alice, "0, 0");
    // 8191 and 8192 mark the border from both sides: the first belongs to the cell, the second
    // already to its neighbour. The third object has one coordinate that is no number, which is
    // enough to refuse it.
    const std::vector<Table> three{created("inside", 1, {{"GetObjectPosX", 8191}}),
                                   created("outside", 2, {{"GetObjectPosX", 8192}}),
                                   created("nowhere", 3, {{"GetObjectPosZ", NAN}})};
    // Unlike a packet over a size bound, this one is not refused whole: the object inside goes
    // through and the other two are left out.
    alice.send("OnObjectSpawn", {"0, 0"}, objects(three));
    // This and the rotation after it name an object that the cell holds, so a failure would show
    // in the stored location, which must keep its 8191 and its zeros.
    alice.send("OnObjectMove", {"0, 0"}, objects({created("inside", 1, {{"GetObjectPosY", INFINITY}})}));
    alice.send("OnObjectRotate", {"0, 0"}, objects({created("inside", 1, {{"GetObjectRotZ", NAN}})}));
    // Both entries are bad, so nothing is left to relay, and no empty packet may go out in its
    // place.
    alice.send("OnObjectPlace", {"0, 0"}, objects({three[1], three[2]}));
    // Nor moved out of it, though the cell never took it in.
    alice.send("OnObjectMove", {"0, 0"}, objects({three[1]}));

    // Bob has received one packet with one entry after all five calls, which is the spawn reduced
    // to the object inside.
    EXPECT_THAT(bob.packets(), ElementsAre(testing::Field(&SentPacket::entries, SizeIs(1))));
    // The containers sent back to Alice after the spawn name object 1 alone, so the dropped
    // objects do not come back by this way either.
    EXPECT_THAT(alice.lastPacket("SendContainer").column("SetObjectMpNum"), ElementsAre(1));
    EXPECT_EQ(cellFile("0, 0")["objectData"], json(R"({"0-1": {"refId":"inside",
        "location":{"posX":8191, "posY":0, "posZ":0, "rotX":0, "rotY":0, "rotZ":0}}})"));
}

TEST_F(ObjectEvents, ASummonIsRecordedWithItsSummonerAndForgottenWhenDeleted) {
    open();
    const Table summon = json(R"({"GetObjectSummonState":true, "GetObjectSummonDuration":60,
        "GetObjectSummonEffectId":102, "GetObjectSummonSpellId":"call imp"})");
    // The first imp is summoned by a player, named by pid 1, which is Bob. The second is summoned
    // by a character of the world, named by refId and refNum.
    tell(bob, "OnObjectSpawn",
         {created("imp", 1, with(summon, {{"DoesObjectHavePlayerSummoner", true}, {"GetObjectSummonerPid", 1}})),
          created("imp", 2, with(summon, {{"GetObjectSummonerRefId", "mage"}, {"GetObjectSummonerRefNum", 8}}))});

    EXPECT_EQ(receiversOf("SendObjectSpawn"), everyone);
    // The summoner is stored by name and not by pid. The start time is the server's own and is not
    // taken from the packet.
    EXPECT_EQ(stored("0-1")["summon"], with(json(R"({"effectId":102, "spellId":"call imp", "duration":60,
        "summoner":{"playerName":"Bob"}})"),
                                            {{"startTime", now()}}));
    EXPECT_EQ(stored("0-2")["summon"]["summoner"], json(R"({"refId":"mage", "uniqueIndex":"8-0"})"));
    // A spawned imp is an actor as well, so both are listed twice: under the spawns and in the
    // actor list.
    EXPECT_THAT(record()["packets"], Holds(json(R"({"spawn":["0-1", "0-2"], "actorList":["0-1", "0-2"]})")));
    // Held by reference, so the later check sees the same container after the deletion. It lists
    // imp 1 alone, as imp 2 has no player for a summoner.
    const auto& summons = live(bob).summons;
    EXPECT_THAT(summons, ElementsAre(testing::Pair(UniqueIndex{0, 1}, "imp")));

    // A deletion must clear both places, the record in the cell and the entry with the player;
    // either one left behind would describe an imp that is gone.
    tell(bob, "OnObjectDelete", {created("imp", 1)});
    EXPECT_THAT(summons, IsEmpty());
    EXPECT_TRUE(stored("0-1").isNil());
}

TEST_F(ObjectEvents, AnActorDeletedAwayFromHomeStaysDeletedAtHome) {
    // The two files describe one move from both ends: the guard stands in the Hall and remembers
    // the Gate, while the Gate notes where it went. They have to agree, because the deletion
    // follows the link from the Hall back.
    writeText("cell/Hall.json", R"({"objectData":{"7-0":{"refId":"guard", "cellChangeFrom":"Gate"}},
        "packets":{"cellChangeFrom":["7-0"]}})");
    writeText("cell/Gate.json",
              R"({"objectData":{"7-0":{"cellChangeTo":"Hall"}}, "packets":{"cellChangeTo":["7-0"]}})");
    open();
    tell(alice, "OnObjectDelete", {preexisting("guard", 7)});

    EXPECT_TRUE(stored("7-0").isNil());
    // At home the guard changes from moved away to deleted. Were the entry just dropped, nothing
    // in the Gate's file would tell a visitor to remove its own guard 7-0.
    EXPECT_THAT(cellFile("Gate"), Holds(json(R"({"packets":{"delete":["7-0"], "cellChangeTo":[]}})")));
    // The link to the Hall is gone from the record, and the refId, which the home record did not
    // have before, has been added.
    EXPECT_EQ(cellFile("Gate")["objectData"], json(R"({"7-0":{"refId":"guard"}})"));
    // Nobody is in the Gate. It was changed on disk without staying among the loaded cells.
    EXPECT_FALSE(game().loadedCells.find("Gate"));
}

// A client names the origin of its packet itself, so no origin reaches further than its sender's own hands: only a
// console that the sender may use changes a cell that the sender has not loaded, whether another player has it loaded
// or nobody.
TEST_F(ObjectEvents, OnlyAConsoleThatItsSenderMayUseReachesACellThatItHasNotLoaded) {
    using enum PacketOrigin;
    // The console is closed to all by default here and opened for Bob alone below, so the
    // permission that counts is that of the sender.
    setSetting("allowConsole", false);
    open();
    live(bob).SetConsoleAllowed(true);
    // Sets up the difference between the two cells of the loop: Carol has the Cellar loaded, with
    // something in it to delete, and nobody has loaded the Vault.
    carol.send("OnObjectPlace", {"Cellar"}, objects({created("sword", 7)}));
    forget();

    const Table lock = preexisting("door", 4, {{"GetObjectLockLevel", 30}});
    for (const char* cell : {"Cellar", "Vault"}) {
        // These are the origins tried other than the console. A client can also claim
        // SERVER_SCRIPT, and that must gain it nothing.
        for (const PacketOrigin origin :
             {CLIENT_GAMEPLAY, CLIENT_DIALOGUE, CLIENT_SCRIPT_LOCAL, CLIENT_SCRIPT_GLOBAL, SERVER_SCRIPT}) {
            SCOPED_TRACE(fmt::format("{} {}", cell, static_cast<int>(origin)));
            alice.send("OnObjectLock", {cell}, objects({lock}, from(origin)));
            alice.send("OnObjectDelete", {cell}, objects({created("sword", 7)}, from(origin)));
            EXPECT_THAT(receiversOf("SendObjectLock"), IsEmpty());
            EXPECT_THAT(receiversOf("SendObjectDelete"), IsEmpty());
        }
    }
    // The two cells are refused for different reasons: the Vault is loaded by nobody, the Cellar
    // by someone other than Alice.
    EXPECT_THAT(logLines(LogLevel::WARN),
                AllOf(Contains("Invalid ObjectDelete from Alice (0) used impossible packetOrigin for unloaded Vault"),
                      Contains("Refused ObjectDelete from Alice (0) about Cellar, which they do not have loaded")));
    // A refused packet must not create the file of the cell that it names.
    EXPECT_FALSE(hasFile("cell/Vault.json"));
    // Read from memory, because the Cellar is loaded: the five attempts to delete the sword have
    // all failed.
    EXPECT_EQ(game().loadedCells.find("Cellar")->data.objectData.count(UniqueIndex{0, 7}), 1);

    bob.send("OnObjectLock", {"Vault"}, objects({lock}, from(CLIENT_CONSOLE)));
    EXPECT_EQ(receiversOf("SendObjectLock"), everyone);
    EXPECT_THAT(logLines(), IsSupersetOf({"- packetOrigin was CLIENT_CONSOLE",
                                          "Accepted ObjectLock from Bob (1) about Vault for objects: door 4-0",
                                          "- 4-0, refId: door, lockLevel: 30"}));
    EXPECT_EQ(cellFile("Vault")["objectData"]["4-0"]["lockLevel"], 30);
    // The change was made and written to a cell that nobody is in, and the cell is not left loaded
    // afterwards.
    EXPECT_FALSE(game().loadedCells.find("Vault"));
}

TEST_F(ObjectEvents, ApprovalsGoBackToTheSenderAndSoundsToTheOthersUnlessRefused) {
    struct Case {
        std::string packet;
        // A pointer to the member, so that each row can name the hook of its own event and the
        // loop can register a refusing validator on it.
        CellEvent<ObjectPacket&> CustomEventHooks::*event;
        std::vector<Table> entries;
        Strings receivers;
        Strings log;
    };
    // Approvals return to Alice, who asked, and a sound goes to the others. A hit is sent to
    // nobody, and its entry for the unknown pid 9 is missing from the log. The dialogue row shows
    // that an entry without a type is read as TOPIC and that type 9 is logged as REPAIR.
    const Case cases[] = {
        {"ObjectActivate",
         &CustomEventHooks::OnObjectActivate,
         {preexisting("lever", 3, {{"DoesObjectHavePlayerActivating", true}}),
          target(bob, {{"GetObjectActivatingRefId", "guard"}, {"GetObjectActivatingRefNum", 7}})},
         {"Alice"},
         {"- 3-0 has been activated by Alice (0)", "- Bob (1) has been activated by guard 7-0"}},
        {"ObjectRestock",
         &CustomEventHooks::OnObjectRestock,
         {preexisting("trader", 3)},
         {"Alice"},
         {"- Accepting restock request for trader 3-0"}},
        {"ObjectDialogueChoice",
         &CustomEventHooks::OnObjectDialogueChoice,
         {preexisting("trader", 3, {{"GetObjectDialogueChoiceTopic", "rumors"}}),
          preexisting("smith", 4, {{"GetObjectDialogueChoiceType", 9}})},
         {"Alice"},
         {"- Accepting dialogue choice type TOPIC for trader 3-0", "- topic was rumors",
          "- Accepting dialogue choice type REPAIR for smith 4-0"}},
        {"ObjectSound",
         &CustomEventHooks::OnObjectSound,
         {preexisting("bell", 3, {{"GetObjectSoundId", "toll"}})},
         {"Bob", "Carol"},
         {"- 3-0 played sound toll"}},
        {"ObjectHit",
         &CustomEventHooks::OnObjectHit,
         {preexisting("rat", 3, {{"DoesObjectHavePlayerHitting", true}, {"GetObjectHitSuccess", true}}),
          target(Client(*this, Pid{9}, "Nobody")),
          target(bob, {{"GetObjectHittingRefId", "rat"}, {"GetObjectHittingRefNum", 3}})},
         {},
         {"Accepted ObjectHit from Alice (0) about Hall for objects: rat 3-0players: Bob (1)",
          "- Alice (0) has successfully hit rat 3-0", "- rat 3-0 has missed hitting Bob (1)"}},
    };
    open();

    for (const Case& each : cases) {
        SCOPED_TRACE(each.packet);
        tell(alice, "On" + each.packet, each.entries);
        // An empty name stands for packets of any name. With the check after it, this proves that
        // the relayed packet was the only one sent.
        EXPECT_EQ(receiversOf(""), each.receivers);
        EXPECT_EQ(receiversOf("Send" + each.packet), each.receivers);
        EXPECT_THAT(logLines(), IsSupersetOf(each.log));
        forget();

        (game().customEventHooks.*each.event).registerValidator([](auto&...) { return makeEventStatus(false, {}); });
        // The same entries go out again after the validator was added. Each row uses another hook,
        // so a refusal registered here does not reach the rows that follow.
        tell(alice, "On" + each.packet, each.entries);
        EXPECT_THAT(receiversOf(""), IsEmpty());
        // The last line expected on acceptance must now be missing, so a refusal stops the logged
        // handling as well as the relay.
        EXPECT_THAT(logLines(), Not(Contains(each.log.back())));
    }
    // These events report something that happened and change no object, so after both rounds the
    // cell still holds no record.
    EXPECT_EQ(record()["objectData"], Table());
}

// An activation picks an item up. Of two players who reach for one dropped dagger before its delete comes, only the
// first is answered, and a second delete finds it gone; a hold that no delete ends lapses. Only what the cell's record
// shows to be an item is held: a chest that staff placed is used by one player after another at once. Contents that a
// client reports for a dropped item do not make it a chest.
TEST_F(ObjectEvents, OneDroppedItemGoesToOnePlayer) {
    open();
    tell(alice, "OnObjectPlace",
         {created("dagger", 1, {{"IsObjectDroppedByPlayer", true}}), created("cup", 2, {{"GetObjectCount", 3}})});
    // Reports contents for both dropped items, even an empty list for the cup. Neither may count
    // as a chest because of it, or the hold below would not be made.
    tell(bob, "OnContainer", {holding(created("dagger", 1), {item("arrow", 5)}), holding(created("cup", 2), {})},
         {{"GetObjectListAction", static_cast<int>(ContainerAction::REQUEST)}});
    // Returns who was answered: the player's own name when the activation was approved, nobody
    // when it was refused.
    const auto reachFor = [&](const Client& player, const Table& item) {
        forget();
        tell(player, "OnObjectActivate",
             {with(item, {{"DoesObjectHavePlayerActivating", true},
                          {"GetObjectActivatingPid", static_cast<int>(player.pid)}})});
        return receiversOf("SendObjectActivate");
    };
    // Returns who was told of the deletion; an empty result means that the item was already gone.
    const auto take = [&](const Client& player, const Table& item) {
        forget();
        tell(player, "OnObjectDelete", {item});
        return receiversOf("SendObjectDelete");
    };

    const Table dagger = created("dagger", 1);
    EXPECT_EQ(reachFor(alice, dagger), Strings{"Alice"});
    EXPECT_THAT(reachFor(bob, dagger), IsEmpty());
    EXPECT_THAT(logLines(), Contains("- Rejected attempt at activating dagger 0-1 because it is being picked up by "
                                     "another player"));
    // The hold keeps out other players and not its owner, who may ask again until the delete
    // arrives.
    EXPECT_EQ(reachFor(alice, dagger), Strings{"Alice"});
    EXPECT_EQ(take(alice, dagger), everyone);
    EXPECT_THAT(take(bob, dagger), IsEmpty());
    EXPECT_THAT(reachFor(bob, dagger), IsEmpty());
    // A preexisting object keeps a marker when deleted, so its second deletion is refused by that
    // marker and not for lack of a record.
    const Table statue = preexisting("statue", 5);
    EXPECT_EQ(take(bob, statue), everyone);
    EXPECT_THAT(take(alice, statue), IsEmpty());
    EXPECT_THAT(logLines(),
                Contains("- Rejected attempt at deleting statue 5-0 because it is a preexisting object that "
                         "is already tracked as being deleted"));
    // An object made at run time that the cell knows by another packet alone, as after a reset, goes once too.
    const Table ghost = created("ghost", 7);
    tell(bob, "OnObjectLock", {with(ghost, {{"GetObjectLockLevel", 5}})});
    EXPECT_EQ(take(bob, ghost), everyone);
    EXPECT_THAT(take(alice, ghost), IsEmpty());
    EXPECT_THAT(reachFor(alice, ghost), IsEmpty());

    const Table cup = created("cup", 2);
    EXPECT_EQ(reachFor(bob, cup), Strings{"Bob"});
    // Half a second before the hold ends Alice is still refused, and at the full time she is
    // answered. The refused attempt in between must not have prolonged Bob's hold.
    wait(BaseCell::PickupHeld::seconds * 1000 - 500);
    EXPECT_THAT(reachFor(alice, cup), IsEmpty());
    wait(500);
    EXPECT_EQ(reachFor(alice, cup), Strings{"Alice"});
    EXPECT_EQ(take(alice, cup), everyone);
    EXPECT_TRUE(stored("0-1").isNil());
    EXPECT_TRUE(stored("0-2").isNil());

    // What staff place is known by the record that the server made of it, or else not held.
    const Client dora = join("Dora", Rank::Admin);
    enter(dora, "Hall");
    // Stores the settings of a weapon and a container and makes a record of each. Their ids, used
    // below, are $drelk_weapon_1 and $drelk_container_1.
    for (const char* line : {"/storerecord weapon baseId iron dagger", "/createrecord weapon",
                             "/storerecord container baseId chest", "/createrecord container"}) {
        dora.say(line);
    }
    // Places an object through the chat command and reads the number given to it from the packet
    // Dora receives, so that the players can name the same object afterwards.
    const auto placed = [&](const std::string& refId) {
        dora.say(fmt::format("/placeat {} {}", dora.pid, refId));
        const Value mpNum = dora.lastPacket("SendObjectPlace").entries.at(0)["SetObjectMpNum"];
        return created(refId, static_cast<int>(*mpNum.number()));
    };
    const Table chest = placed("chest");
    const Table madeChest = placed("$drelk_container_1");
    const Table madeDagger = placed("$drelk_weapon_1");
    // Alice, Bob and Alice again, with no wait between them. A hold made by any of these
    // activations would refuse the next player.
    for (const Client* player : {&alice, &bob, &alice}) {
        EXPECT_EQ(reachFor(*player, chest), Strings{player->name});
        EXPECT_EQ(reachFor(*player, madeChest), Strings{player->name});
    }
    // The counterpart of the chests: the server's record says that this is a weapon, so Bob's
    // activation holds it against Alice.
    EXPECT_EQ(reachFor(bob, madeDagger), Strings{"Bob"});
    EXPECT_THAT(reachFor(alice, madeDagger), IsEmpty());
}

TEST_F(ObjectEvents, AValidatorsCorrectionIsWhatIsStoredAndRelayed) {
    open();
    // The validator gets the packet by reference and changes it in place. What is relayed and
    // stored must be read after it has run.
    game().customEventHooks.OnObjectLock.registerValidator(
        [](EventStatus&, Pid, const std::string&, ObjectPacket& packet) {
            packet.objects.at({4, 0}).lockLevel = 100;
        });
    tell(alice, "OnObjectLock", {preexisting("door", 4, {{"GetObjectLockLevel", 999}})});

    // Bob receives 100 and not the 999 that Alice sent, and the cell stores the same value.
    EXPECT_THAT(bob.lastPacket("SendObjectLock").column("SetObjectLockLevel"), ElementsAre(100));
    EXPECT_EQ(stored("4-0")["lockLevel"], 100);
}

TEST_F(ObjectEvents, ACharacterThatAPacketNamesIsTheLivePlayerWithOnlyItsLatestAttacker) {
    open();
    const BasePlayer* named = nullptr;
    // Keeps the pointer that the packet holds for Bob. Comparing addresses below shows that it is
    // the live player himself and not a copy.
    game().customEventHooks.OnObjectHit.registerValidator(
        [&](EventStatus&, Pid, const std::string&, ObjectPacket& packet) { named = packet.players.at(bob.pid); });
    // A reference to state that lives with the player and outlasts one packet. This is why each
    // new attacker has to clear the traces of the one before.
    const PacketObject& seen = live(bob).asTarget;

    tell(alice, "OnObjectHit",
         {target(bob, {{"DoesObjectHavePlayerHitting", true}, {"GetObjectHittingPid", 0}, {"GetObjectHitDamage", 4}})});
    EXPECT_EQ(named, &live(bob));
    EXPECT_EQ(seen.hittingPid, alice.pid);
    tell(alice, "OnObjectHit",
         {target(bob, {{"GetObjectHittingRefId", "rat"}, {"GetObjectHittingRefNum", 3}, {"GetObjectHitDamage", 7}})});
    EXPECT_EQ(seen.hit.damage, 7);
    // The rat's hit must empty the pid of Alice's earlier one, or Bob would seem to have been hit
    // by both at once.
    EXPECT_EQ(seen.hittingPid, std::nullopt);
    EXPECT_EQ(seen.hittingUniqueIndex, (UniqueIndex{3, 0}));

    tell(alice, "OnObjectActivate", {target(bob, {{"DoesObjectHavePlayerActivating", true}})});
    // An activating player without a reported draw state counts as NONE. For the guard below the
    // field is empty instead, as a draw state belongs to players alone here.
    EXPECT_EQ(seen.drawState, DrawState::NONE);
    tell(alice, "OnObjectActivate", {target(bob, {{"GetObjectActivatingRefId", "guard"}})});
    EXPECT_EQ(seen.activatingPid, std::nullopt);
    EXPECT_EQ(seen.drawState, std::nullopt);
    EXPECT_EQ(seen.activatingRefId, "guard");
    // The activations have replaced each other but left the last hit alone; the two kinds of
    // attacker are cleared separately.
    EXPECT_EQ(seen.hittingRefId, "rat");
}

// Each variable is its type, its index and its value.
Table locals(std::string_view scriptId, const std::vector<std::tuple<VariableType, int, double>>& variables) {
    // A FLOAT is reported under the float key and every other type under the integer key, so
    // {SHORT, 2, 5} becomes index 2 with integer value 5. The script id goes beside the list, as
    // it belongs to the object and not to one variable.
    std::vector<Table> entries;
    for (const auto& [type, index, value] : variables) {
        entries.push_back(
            {{"GetClientLocalVariableType", static_cast<int>(type)},
             {"GetClientLocalInternalIndex", index},
             {type == VariableType::FLOAT ? "GetClientLocalFloatValue" : "GetClientLocalIntValue", value}});
    }
    return listOf("GetClientLocalsSize", entries, {{"GetObjectClientScriptId", scriptId}});
}

TEST_F(ObjectEvents, ScriptLocalsAreMergedUntilTheScriptChanges) {
    using enum VariableType;
    open();
    // Four variables of as many kinds of use: index 2 is changed later, index 4 and the float are
    // not, and the STRING shows up in neither the integer nor the float list.
    tell(alice, "OnClientScriptLocal",
         {preexisting("lever", 3, locals("Gate", {{SHORT, 2, 5}, {SHORT, 4, 1}, {FLOAT, 0, 1.5}, {STRING, 1, 0}}))});
    forget();
    // "GATE" is the same script as "Gate", so this is a merge. What goes out is the merged whole:
    // index 2 with its new 6, index 4 with its old 1, and the float.
    tell(alice, "OnClientScriptLocal", {preexisting("lever", 3, locals("GATE", {{SHORT, 2, 6}}))});
    EXPECT_EQ(receiversOf("SendClientScriptLocal"), everyone);
    EXPECT_THAT(carol.entries("SendClientScriptLocal"), ElementsAre(Holds(json(R"({
        "AddClientLocalInteger":[{"internalIndex":2, "value":6}, {"internalIndex":4, "value":1}],
        "AddClientLocalFloat":[{"internalIndex":0, "value":1.5}]})"))));

    // Another script's variables mean something else under the same indexes, so the old ones are
    // cleared and not merged. The warning names GATE, the spelling stored last.
    tell(alice, "OnClientScriptLocal", {preexisting("lever", 3, locals("bridge", {{LONG, 0, 7}}))});
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        ElementsAre("Clearing saved script locals for 3-0 in Hall because its script changed from GATE to bridge"));
    bobReturns();
    const Table replayed = bob.entries("SendClientScriptLocal").at(0);
    // The replay adds the type, 1 for LONG, and holds nothing of the cleared script.
    EXPECT_EQ(replayed["AddClientLocalInteger"], json(R"([{"internalIndex":0, "value":7, "type":1}])"));
    EXPECT_FALSE(replayed.contains("AddClientLocalFloat"));
}

// As a pickup is: a power cut right after the call finds the local in the cell's file.
TEST_F(ObjectEvents, AScriptLocalIsInTheCellsFileWhenItsCallReturns) {
    open();
    tell(alice, "OnClientScriptLocal", {preexisting("lever", 3, locals("Gate", {{VariableType::SHORT, 2, 5}}))});
    // The kill follows the call directly, so the value can reach Bob's replay only through the
    // file.
    killServer();
    startServer();
    bobReturns();
    EXPECT_THAT(bob.entries("SendClientScriptLocal"),
                ElementsAre(Holds(json(R"({"AddClientLocalInteger":[{"internalIndex":2, "value":5}]})"))));
}

// A float local that is no number reaches neither a file nor a client, and the variable keeps what it held.
TEST_F(ObjectEvents, AScriptLocalThatIsNoNumberKeepsWhatItHeld) {
    using enum VariableType;
    open();
    // Reports the same values for a lever and for Alice herself, because the one is kept in the
    // cell's file and the other in her account.
    const auto report = [&](double value) {
        const Table values = locals("Gate", {{FLOAT, 0, value}, {SHORT, 1, 2}});
        tell(alice, "OnClientScriptLocal", {preexisting("lever", 3, values), target(alice, values)});
    };
    // Stores a good value first, as there must be something to keep when the bad ones arrive.
    report(1.5);
    for (const double value : {NAN, INFINITY}) {
        forget();
        report(value);
        // The packet is not refused: it is relayed, with the held 1.5 in place of the value that
        // is no number.
        EXPECT_THAT(carol.entries("SendClientScriptLocal"),
                    ElementsAre(Holds(json(R"({"AddClientLocalFloat":[{"internalIndex":0, "value":1.5}]})"))));
    }
    bobReturns();
    // The outer key is the variable type, 2 for FLOAT, and the inner one the index. The account
    // below keeps the same form under the script id in lower case.
    EXPECT_THAT(stored("3-0")["variables"], Holds(json(R"({"2": {"0": 1.5}})")));
    EXPECT_THAT(account(alice)["clientVariables"]["locals"]["gate"]["variables"], Holds(json(R"({"2": {"0": 1.5}})")));
}

TEST_F(ObjectEvents, APlayerSpeaksForItsOwnScriptsAndOnlyTheAuthorityForACells) {
    setSetting("allowConsole", true);
    open();
    live(bob).SetConsoleAllowed(true);
    const Table values = locals("Curse", {{VariableType::SHORT, 0, 1}});
    // One packet with three claims: another player's scripts, Bob's own, and an object of the
    // cell. Each is judged by itself.
    const std::vector<Table> entries{target(alice, values), target(bob, values), preexisting("lever", 3, values)};

    bob.send("OnClientScriptLocal", {"Vault"}, objects(entries));
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre("Rejected ClientScriptLocal from Bob (1) about another player's scripts",
                            "Invalid ClientScriptLocal from Bob (1) for unloaded Vault"));
    // Bob's own locals are saved although the rest of his packet was refused and he has not loaded
    // the Vault; they belong to him and not to a cell.
    EXPECT_EQ(account(bob)["clientVariables"]["locals"]["curse"]["scriptId"], "Curse");
    EXPECT_THAT(live(alice).data.clientVariables.locals, IsEmpty());

    // In the Hall, Alice has the authority over the cell's scripts, so Bob's lever is refused here
    // as well, though he has this cell loaded.
    tell(bob, "OnClientScriptLocal", entries);
    EXPECT_THAT(receiversOf("SendClientScriptLocal"), IsEmpty());
    EXPECT_TRUE(stored("3-0").isNil());

    // The entries are the same as before. The console origin, which Bob is allowed to use, makes
    // the difference.
    tell(bob, "OnClientScriptLocal", entries, from(PacketOrigin::CLIENT_CONSOLE));
    EXPECT_EQ(stored("3-0")["clientScriptId"], "Curse");
}

// A script may set the locals of an object that stands in a cell which its client has not loaded, and the clients
// report the locals of the scripts that the server synchronizes. Those alone, and only from a script, reach such a
// cell, where the settings let others than the authority speak for a cell's scripts; every other script's locals stay
// where the sender is.
TEST_F(ObjectEvents, OnlyASynchronizedScriptsLocalsReachACellThatTheSenderHasNotLoaded) {
    using enum PacketOrigin;
    setSetting("synchronizedClientScriptIds", json(R"(["GateWard"])"));
    // Without this the authority rule would also apply, and a refusal below would not show which
    // rule had caused it.
    setSetting("enforceScriptAuthority", false);
    open();
    const auto setLever = [&](const char* cell, std::string_view scriptId, PacketOrigin origin) {
        forget();
        alice.send("OnClientScriptLocal", {cell},
                   objects({preexisting("lever", 3, locals(scriptId, {{VariableType::SHORT, 0, 1}}))}, from(origin)));
        return receiversOf("SendClientScriptLocal");
    };
    for (const char* cell : {"Cellar", "Vault"}) {
        SCOPED_TRACE(cell);
        // A synchronized script is not enough by itself: it is refused when the origin is not a
        // script. The reverse case, a script origin with an unlisted script, follows.
        EXPECT_THAT(setLever(cell, "GateWard", CLIENT_GAMEPLAY), IsEmpty());
        EXPECT_THAT(setLever(cell, "GateWard", CLIENT_DIALOGUE), IsEmpty());
        EXPECT_THAT(setLever(cell, "Curse", CLIENT_SCRIPT_GLOBAL), IsEmpty());
    }
    EXPECT_FALSE(hasFile("cell/Vault.json"));

    // The listed id is "GateWard", so ids are compared without regard to case, yet the file keeps
    // the spelling that was sent.
    EXPECT_EQ(setLever("Vault", "gateward", CLIENT_SCRIPT_GLOBAL), everyone);
    EXPECT_EQ(cellFile("Vault")["objectData"]["3-0"]["clientScriptId"], "gateward");
    EXPECT_EQ(setLever("Cellar", "GateWard", CLIENT_SCRIPT_LOCAL), everyone);
}

TEST_F(ObjectEvents, ACharactersScriptsKeepNoMoreLocalsThanTheBound) {
    setSetting("packetBounds.most client script locals", 2);
    open();
    // Fills the bound of 2 exactly, which makes the next new variable the one too many.
    tell(bob, "OnClientScriptLocal",
         {target(bob, locals("Curse", {{VariableType::SHORT, 0, 1}, {VariableType::SHORT, 1, 1}}))});
    forget();

    // The bound counts the locals of all the character's scripts together, so a second script
    // cannot start a count of its own.
    tell(bob, "OnClientScriptLocal", {target(bob, locals("Hex", {{VariableType::SHORT, 0, 1}}))});
    // Index 1 of "curse" is held already, so writing 5 to it adds nothing and passes even at the
    // bound.
    tell(bob, "OnClientScriptLocal", {target(bob, locals("curse", {{VariableType::SHORT, 1, 5}}))});
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre("[Drelkan Core] Refused 1 more from Bob (1): 2 are held, and "
                                                      "most client script locals is 2"));
    EXPECT_TRUE(account(bob)["clientVariables"]["locals"]["hex"].isNil());
    const auto& stored = live(bob).data.clientVariables.locals;
    EXPECT_THAT(stored, SizeIs(1));
    EXPECT_EQ(stored.at("curse").variables.at(VariableType::SHORT).at(1), 5);
}

// An object's locals are kept in its cell's file and sent to every visitor, so one script keeps no more than a script
// has. Only indexes that the object does not keep yet count, and a change of script starts the count again.
TEST_F(ObjectEvents, AnObjectsScriptKeepsNoMoreLocalsThanTheBound) {
    using enum VariableType;
    // The counts by report: the first leaves 2 held, the second repeats these and adds LONG 9 to
    // make 3, and the third would bring a fourth and is refused.
    setSetting("packetBounds.most script locals per object", 3);
    open();
    const auto report = [&](std::string_view scriptId,
                            const std::vector<std::tuple<VariableType, int, double>>& values) {
        forget();
        tell(alice, "OnClientScriptLocal", {preexisting("lever", 3, locals(scriptId, values))});
        return logLines(LogLevel::WARN);
    };
    EXPECT_THAT(report("Gate", {{SHORT, 0, 1}, {FLOAT, 0, 1}}), IsEmpty());
    EXPECT_THAT(report("Gate", {{SHORT, 0, 2}, {FLOAT, 0, 2}, {LONG, 9, 2}}), IsEmpty());
    EXPECT_THAT(report("Gate", {{SHORT, 1, 3}}),
                ElementsAre("[Drelkan Core] Refused 1 more from Alice (0): 3 are held, and most script locals per "
                            "object is 3"));
    EXPECT_THAT(receiversOf("SendClientScriptLocal"), IsEmpty());
    // Three new variables pass where one was refused before, because the change of script empties
    // the object first. The one warning is about that clearing.
    EXPECT_THAT(report("Bridge", {{SHORT, 1, 4}, {SHORT, 2, 4}, {SHORT, 3, 4}}), SizeIs(1)) << "the clearing";
    EXPECT_THAT(report("Bridge", {{SHORT, 1, 5}, {SHORT, 2, 5}, {SHORT, 3, 5}, {SHORT, 4, 5}}), SizeIs(1));

    bobReturns();
    // The values are still 4. The last report would have set them to 5, but its fourth index went
    // past the bound and none of it was kept.
    EXPECT_EQ(bob.entries("SendClientScriptLocal").at(0)["AddClientLocalInteger"],
              json(R"([{"internalIndex":1, "value":4, "type":0}, {"internalIndex":2, "value":4, "type":0},
                       {"internalIndex":3, "value":4, "type":0}])"));
}

// The character's locals go to the account and the object's to the cell: a packet that one of them refuses changes
// neither, and nothing is logged as saved.
TEST_F(ObjectEvents, ACharactersAndAnObjectsLocalsAreKeptTogetherOrNotAtAll) {
    using enum VariableType;
    setSetting("packetBounds.most client script locals", 1);
    setSetting("packetBounds.most script locals per object", 1);
    open();
    const Table one = locals("Curse", {{SHORT, 0, 1}});
    const Table two = locals("Curse", {{SHORT, 0, 1}, {SHORT, 1, 1}});
    // In each row one half would be accepted by itself and the other is over its bound. Both
    // orders are tried, so neither half may be saved before the other has been checked.
    for (const auto& [character, object, bound] :
         {std::tuple{one, two, "most script locals per object"}, std::tuple{two, one, "most client script locals"}}) {
        SCOPED_TRACE(bound);
        forget();
        tell(alice, "OnClientScriptLocal", {target(alice, character), preexisting("lever", 3, object)});
        EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre(EndsWith(fmt::format("0 are held, and {} is 1", bound))));
        EXPECT_THAT(logLines(), Not(Contains(HasSubstr("Saving script locals"))));
        EXPECT_THAT(receiversOf("SendClientScriptLocal"), IsEmpty());
        EXPECT_THAT(live(alice).data.clientVariables.locals, IsEmpty());
        EXPECT_TRUE(stored("3-0").isNil());
    }
    // The same two receivers take a packet in which both halves fit, which shows that the bound of
    // 1 can be filled and that the refusals left nothing counted.
    tell(alice, "OnClientScriptLocal", {target(alice, one), preexisting("lever", 3, one)});
    EXPECT_EQ(receiversOf("SendClientScriptLocal"), everyone);
    EXPECT_EQ(account(alice)["clientVariables"]["locals"]["curse"]["scriptId"], "Curse");
}

TEST_F(ObjectEvents, TheSettingsCanOpenACellsScriptsToAllAndKeepACharactersUnsaved) {
    setSetting("enforceScriptAuthority", false);
    setSetting("syncPlayerScriptLocals", false);
    open();
    const Table values = locals("Curse", {{VariableType::SHORT, 0, 1}});
    // Bob is not the authority, so the relay of the lever depends on the first setting. The second
    // keeps his own locals out of what is saved.
    tell(bob, "OnClientScriptLocal", {target(bob, values), preexisting("lever", 3, values)});

    EXPECT_EQ(receiversOf("SendClientScriptLocal"), everyone);
    EXPECT_THAT(live(bob).data.clientVariables.locals, IsEmpty());
}

// What a change makes of the objects that a cell holds already grows its file as much as new objects would: the stacks
// of a chest, the locals of a script, the orders of an actor. Each is measured against the budget. A pickup and a take
// only lessen what they find, so they pass in a cell at its budget, and a marker of a deletion keeps the id that the
// cell knew.
TEST_F(ObjectEvents, WhatAChangeAddsToObjectsThatTheCellHoldsCountsAgainstItsBudget) {
    using enum VariableType;
    open();
    const auto rat = [](int refNum) {
        return Table{{"GetActorRefId", "rat"}, {"GetActorRefNum", refNum}, {"GetActorMpNum", 0}};
    };
    // Twenty rats, 30 to 49, for the orders below to grow on. They are in place before the budget
    // is set, so that later orders add to known actors and not new objects.
    std::vector<Table> rats;
    for (int refNum = 30; refNum < 50; ++refNum) rats.push_back(rat(refNum));
    alice.send("OnActorList", {"Hall"}, actors(rats));
    change(alice, ContainerAction::ADD, holding(preexisting("chest", 5), {item("gem", 1)}));
    tell(alice, "OnClientScriptLocal", {preexisting("lever", 3, locals("Gate", {{SHORT, 0, 1}}))});
    tell(alice, "OnObjectLock", {preexisting("door", 6, {{"GetObjectLockLevel", 5}})});
    tell(alice, "OnObjectPlace", {created("cup", 1)});
    // The budget is the size of the prepared file plus 1500 bytes. The preparation fits by this
    // measure, and each kind of growth has a known, small room.
    const int budget = static_cast<int>(readText("cell/Hall.json").size()) + 1500;
    killServer();
    // Set between the kill and the start, so that the server runs under the new budget from its
    // start, with the prepared file already on disk.
    setSetting("packetBounds.most bytes of a cell file", budget);
    startServer();
    wait(2000);
    logIn(bob);
    enter(bob, "Hall");

    struct Case {
        const char* what;
        // The round number has to make each call bring something not yet stored. Repeating the
        // same change would add nothing, and the warning would never come.
        std::function<void(int round)> grow;
    };
    const Case cases[] = {
        {"stacks of a chest",
         [&](int round) {
             std::vector<Table> gems;
             // More than the budget leaves, in one packet: the stacks come after the containers in it.
             for (int gem = 0; gem < 30; ++gem) gems.push_back(item(fmt::format("gem_{}_{}", round, gem), 1));
             change(bob, ContainerAction::ADD, holding(preexisting("chest", 5), gems));
         }},
        {"locals of a script",
         [&](int round) {
             // Each round uses four new indexes: 1 to 4, then 5 to 8. Index 0 is left out because
             // the preparation has stored it.
             tell(bob, "OnClientScriptLocal",
                  {preexisting("lever", 3,
                               locals("Gate", {{SHORT, 4 * round + 1, 1},
                                               {SHORT, 4 * round + 2, 1},
                                               {SHORT, 4 * round + 3, 1},
                                               {FLOAT, 4 * round + 4, 1.5}}))});
         }},
        {"orders of actors",
         [&](int round) {
             const Table follow{{"GetActorAIAction", static_cast<int>(AiAction::FOLLOW)},
                                {"DoesActorHaveAITarget", true},
                                {"DoesActorHavePlayerAITarget", true},
                                {"GetActorAITargetPid", valueOf(bob.pid)}};
             // The rats are given their orders in turn, and after the twentieth the count returns
             // to rat 30.
             bob.send("OnActorAI", {"Hall"}, actors({with(rat(30 + round % 20), follow)}));
         }},
    };
    // The cases share one file, so each starts from what the one before it has filled.
    for (const Case& growth : cases) {
        SCOPED_TRACE(growth.what);
        // Clears the warning of the case before, which would otherwise end the loop ahead of its
        // first round.
        forget();
        for (int round = 0; round < 60 && logLines(LogLevel::WARN).empty(); ++round) growth.grow(round);
        EXPECT_THAT(logLines(LogLevel::WARN),
                    ElementsAre(AllOf(StartsWith("[Drelkan Core] Bob (1) sent a change that could make cell/Hall.json"),
                                      EndsWith(fmt::format("more than most bytes of a cell file ({}); discarding the "
                                                           "packet",
                                                           budget)))));
    }

    // A deletion and a take in the full cell stand, and add nothing of the packet's own.
    forget();
    // The deletion calls door 6 by an id of 200 letters. In a full cell that text must not be
    // written; the last check finds the id "door", which the cell had from the lock.
    tell(bob, "OnObjectDelete", {created("cup", 1), preexisting(std::string(200, 'd'), 6)});
    EXPECT_EQ(take(bob, preexisting("chest", 5), item("gem", 1)), 1);
    EXPECT_THAT(logLines(LogLevel::WARN), IsEmpty());
    // The budget holds the compact form that every change writes.
    EXPECT_LE(readText("cell/Hall.json").size(), static_cast<std::size_t>(budget));
    restartServer();
    EXPECT_EQ(cellFile("Hall")["objectData"]["6-0"], json(R"({"refId":"door"})"));
}

}  // namespace
}  // namespace drelkan
