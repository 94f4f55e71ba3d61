/*
 * Runs a server with test clients that send kill counts, map tiles and videos, and checks what the
 * other clients receive, what is logged and what is kept on disk. A test usually writes its
 * settings and world file first, then starts the server, lets clients join, calls forget() to drop
 * what the logins recorded, and sends its packet. Where stored state matters, the server is killed
 * and started again, and a client that logs in shows what was kept. Refusals are checked from
 * several sides: nobody else gets a packet, a warning names the sender, and nothing of the packet
 * is stored.
 */
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "support/gameTest.h"
#include "support/sparedWorld.h"

namespace drelkan {
namespace {

// Each table is keyed by getter name, and a list holds one value per entry of the packet. The kill
// packet thus reports 3 for rat and 1 for 007.
class SharedPackets : public GameTest {
protected:
    // The second id consists of digits, so the test that restarts the server also shows that it
    // comes back from the world file as the text 007, not as the number 7.
    const Table kills = json(R"({"GetKillChangesSize": 2, "GetKillRefId": ["rat", "007"], "GetKillNumber": [3, 1]})");
    // The X and Y lists are read in parallel: the tiles belong to the cells -3, 7 and 0, -1.
    const Table tiles = json(R"({"GetMapChangesSize": 2, "GetMapTileCellX": [-3, 0], "GetMapTileCellY": [7, -1]})");
    const Table video = json(R"({"GetObjectListSize": 1, "GetVideoFilename": ["intro.bik"]})");
};

TEST_F(SharedPackets, AReportedKillTotalReplacesTheStoredOneAndOutlivesAPowerCut) {
    spareTheWorldAtStart(*this);
    writeText("world/world.json", R"({"kills": {"rat": 7, "crab": 2}})");
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    forget();

    alice.send("OnWorldKillCount", {}, kills);
    EXPECT_TRUE(bob.lastPacket("SendWorldKillCount").relayed);
    // The sender already has these counts, so nothing comes back to her.
    EXPECT_THAT(alice.packets(), IsEmpty());

    // The server gets no orderly stop here, so the counts must have reached the disk while the
    // packet was handled.
    killServer();
    startServer();
    logIn(bob);
    // The reported number is a total, not an increment: rat goes from 7 to 3, not to 10. The crab,
    // which the packet does not mention, keeps its 2.
    EXPECT_THAT(bob.entries("SendWorldKillCount"),
                UnorderedElementsAre(Table{{"refId", "rat"}, {"number", 3}}, Table{{"refId", "crab"}, {"number", 2}},
                                     Table{{"refId", "007"}, {"number", 1}}));
}

// Both packets begin with a valid crab entry. It must be dropped along with the bad second entry,
// so all entries have to be checked before the first is applied.
TEST_F(SharedPackets, AKillCountWithoutANameOrBelowZeroIsRefusedWhole) {
    spareTheWorldAtStart(*this);
    writeText("world/world.json", R"({"kills": {"rat": 7}})");
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    // The second text of a pair is the end of the expected warning: the refused id in quotes and
    // its number.
    const std::pair<std::string_view, std::string> cases[] = {
        {R"({"GetKillChangesSize": 2, "GetKillRefId": ["crab", "rat"], "GetKillNumber": [1, -3]})", R"("rat" -3)"},
        {R"({"GetKillChangesSize": 2, "GetKillRefId": ["crab", ""], "GetKillNumber": [1, 2]})", R"("" 2)"},
    };
    for (const auto& [packet, refused] : cases) {
        forget();
        alice.send("OnWorldKillCount", {}, json(packet));
        EXPECT_THAT(bob.packets("SendWorldKillCount"), IsEmpty());
        // forget() also resets the count of writes, so this covers the refused packet and not the
        // logins before it.
        EXPECT_EQ(files.writes(), 0);
        EXPECT_THAT(logLines(LogLevel::WARN), Contains("Rejected WorldKillCount from Alice (0) about " + refused));
    }

    killServer();
    startServer();
    logIn(bob);
    EXPECT_THAT(bob.entries("SendWorldKillCount"), ElementsAre(Table{{"refId", "rat"}, {"number", 7}}));
}

// Every player is shown the world's counts, so a client may not add kinds of creature without end.
TEST_F(SharedPackets, AKillCountOfAKindBeyondTheWorldsBoundIsRefusedWhole) {
    spareTheWorldAtStart(*this);
    // The setting has to be in place before the start. With rat already in the world file, there
    // is room for one more kind.
    setSetting("packetBounds.most kill kinds in the world", 2);
    writeText("world/world.json", R"({"kills": {"rat": 7}})");
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    forget();

    // Either kind alone would fit, but 1 held and 2 new make 3, which is over the bound of 2. The
    // packet is judged as a whole, so not even the crab gets in.
    alice.send("OnWorldKillCount", {},
               json(R"({"GetKillChangesSize": 2, "GetKillRefId": ["crab", "guard"], "GetKillNumber": [1, 1]})"));
    EXPECT_THAT(bob.packets(), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] Refused 2 more from Alice (0): 1 are held, and most kill kinds in the world "
                         "is 2"));
    // This packet also has two entries, but rat is already held and only crab is new: 1 + 1 = 2,
    // which just reaches the bound and is accepted.
    alice.send("OnWorldKillCount", {},
               json(R"({"GetKillChangesSize": 2, "GetKillRefId": ["rat", "crab"], "GetKillNumber": [8, 1]})"));

    killServer();
    startServer();
    logIn(bob);
    EXPECT_THAT(bob.entries("SendWorldKillCount"),
                UnorderedElementsAre(Table{{"refId", "rat"}, {"number", 8}}, Table{{"refId", "crab"}, {"number", 1}}));
}

// The world file is read at every login and written at every kill: its texts and its size are bounded.
TEST_F(SharedPackets, AKillCountWithAnIdPastItsBoundOrTheWorldPastItsBudgetIsRefusedWhole) {
    spareTheWorldAtStart(*this);
    // The bound counts the bytes of one id: rat has 3 and passes, guard has 5 and takes the whole
    // packet down with it.
    setSetting("packetBounds.most bytes of a record id", 4);
    writeText("world/world.json", R"({"kills": {"rat": 7}})");
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    forget();
    alice.send("OnWorldKillCount", {},
               json(R"({"GetKillChangesSize": 2, "GetKillRefId": ["rat", "guard"], "GetKillNumber": [8, 1]})"));
    EXPECT_THAT(bob.packets(), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre("[Drelkan Core] Alice (0) sent 5 bytes in GetKillRefId, more than most bytes of a record "
                            "id (4); discarding the packet"));

    // The bound below is derived from the real size of the file, so the test does not depend on
    // how the world is laid out on disk.
    const std::size_t held = readText("world/world.json").size();
    killServer();
    // The world as it stands fits, with 20 bytes to spare. The server is down at this point and
    // finds the new bound when it starts.
    setSetting("packetBounds.most bytes of the world file", static_cast<int>(held + 20));
    startServer();
    logIn(alice);
    logIn(bob);
    forget();
    // Refused before it is kept or passed on: Bob hears of no count, not even the rat's, which the packet raises.
    alice.send(
        "OnWorldKillCount", {},
        json(R"({"GetKillChangesSize": 3, "GetKillRefId": ["rat", "crab", "imp"], "GetKillNumber": [8, 1, 1]})"));
    // The size that the change could reach stands in the middle of the message and is left out of
    // the match; the start and the end are enough to tell which bound was hit.
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        ElementsAre(AllOf(StartsWith("[Drelkan Core] Alice (0) sent a change that could make world/world.json "),
                          EndsWith("more than most bytes of the world file (" + std::to_string(held + 20) +
                                   "); discarding the packet"))));
    EXPECT_THAT(bob.packets(), IsEmpty());
    // A count of a kind that the world holds adds nothing to it.
    alice.send("OnWorldKillCount", {},
               json(R"({"GetKillChangesSize": 1, "GetKillRefId": ["rat"], "GetKillNumber": [9]})"));
    // The budget stops growth, not updates: the same world that had no room for crab and imp still
    // takes a new number for rat.
    EXPECT_THAT(bob.packets("SendWorldKillCount"), SizeIs(1));

    killServer();
    startServer();
    logIn(bob);
    // The 9 comes from the accepted packet. An 8, a crab or an imp here would mean that part of
    // the refused one had been stored.
    EXPECT_THAT(bob.entries("SendWorldKillCount"), ElementsAre(Table{{"refId", "rat"}, {"number", 9}}));
}

TEST_F(SharedPackets, MapTilesAreAlwaysWrittenAndTilesAndVideosArePassedOnOnlyWhenShared) {
    for (const bool isShared : {false, true}) {
        SCOPED_TRACE(isShared);
        setSetting("shareMapExploration", isShared);
        setSetting("shareVideos", isShared);
        startServer();
        // The second round uses other names, so its clients do not continue the accounts of the
        // first.
        const Client sender = join(isShared ? "Alice" : "Bob");
        const Client other = join(isShared ? "Carol" : "Dave");
        enter(sender, "-3, 7");
        // A tile is accepted for an explored cell or a neighbour of one. The first tile lies in
        // -3, 7 itself; the second, 0, -1, touches 1, -2 at a corner.
        enter(sender, "1, -2");
        forget();

        sender.send("OnWorldMap", {}, tiles);
        sender.send("OnVideoPlay", {"Hall"}, video);
        // The first value is the index of the tile in the packet, the second the path it is saved
        // to. The expectation is the same in both rounds, as saving does not depend on sharing.
        EXPECT_THAT(calls("SaveMapTileImageFile"),
                    ElementsAre(Values{0, dataPath("map/-3, 7.png")}, Values{1, dataPath("map/0, -1.png")}));
        EXPECT_EQ(other.inbox().order, (isShared ? Strings{"SendWorldMap", "SendVideoPlay"} : Strings{}));
        EXPECT_THAT(sender.packets(), IsEmpty());
        stopServer();
    }
}

// Every video that a packet names is logged and played on every screen.
TEST_F(SharedPackets, AVideoPacketNamesNoMoreVideosThanAnObjectList) {
    setSetting("shareVideos", true);
    // The bound on object lists applies to videos too, since both packets give their length
    // through GetObjectListSize.
    setSetting("packetBounds.most objects per packet", 2);
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    forget();
    // A single text instead of a list serves for every index, so the packet can claim three videos
    // without spelling them out.
    alice.send("OnVideoPlay", {"Hall"}, json(R"({"GetObjectListSize": 3, "GetVideoFilename": "intro.bik"})"));
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre("[Drelkan Core] Alice (0) sent 3 entries in one packet, more "
                                                      "than most objects per packet (2); discarding"));
    EXPECT_THAT(bob.packets("SendVideoPlay"), IsEmpty());

    alice.send("OnVideoPlay", {"Hall"}, json(R"({"GetObjectListSize": 2, "GetVideoFilename": "intro.bik"})"));
    // Two entries are exactly the bound and pass. They travel on in one packet, not one per video.
    EXPECT_THAT(bob.packets("SendVideoPlay"), SizeIs(1));
}

// The image of a cell is one file that every player gets, so a client may only give those of what it has seen.
TEST_F(SharedPackets, AMapTileIsStoredOnlyForACellAtOrNextToOneThatItsSenderExplored) {
    setSetting("shareMapExploration", true);
    setSetting("packetBounds.most map tiles per packet", 3);
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    enter(alice, "4, 4");
    // Alice has left 4, 4 by the time she sends her tiles, so what counts is where she has been,
    // not where she is.
    enter(alice, "Hall");
    enter(bob, "40, 40");
    forget();

    // Next to Alice's cell; explored by Bob alone; two cells away.
    alice.send("OnWorldMap", {},
               json(R"({"GetMapChangesSize": 3, "GetMapTileCellX": [5, 40, 6], "GetMapTileCellY": [3, 40, 4]})"));
    // Cell 5, 3 is one step from 4, 4 on both axes, while 6, 4 is two steps away on X. Unlike a
    // kill count, a tile packet is not refused whole here: the good tile is saved and the other
    // two are dropped.
    EXPECT_THAT(calls("SaveMapTileImageFile"), ElementsAre(Values{0, dataPath("map/5, 3.png")}));
    EXPECT_FALSE(hasFile("map/40, 40.png"));
    EXPECT_THAT(bob.entries("SendWorldMap"),
                ElementsAre(Table{{"cellX", 5}, {"cellY", 3}, {"path", dataPath("map/5, 3.png")}}));
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("Rejected 2 of 3 map tiles from Alice (0) about cells that they have not explored"));

    forget();
    // All four tiles are for a cell that Alice has explored, so nothing but their number, 4
    // against a bound of 3, can refuse them. Repeated cells count each time.
    alice.send("OnWorldMap", {},
               json(R"({"GetMapChangesSize": 4, "GetMapTileCellX": [4, 4, 4, 4], "GetMapTileCellY": [4, 4, 4, 4]})"));
    EXPECT_THAT(calls("SaveMapTileImageFile"), IsEmpty()) << "beyond the bound";
    EXPECT_THAT(bob.packets(), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr("more than most map tiles per packet (3)")));
}

TEST_F(SharedPackets, AVideoFromAForbiddenConsoleCostsTheConnection) {
    setSetting("shareVideos", true);
    host.setKickTiming(KickTiming::InsideKick);
    startServer();
    const Client alice = join("Alice");
    const Client bob = join("Bob");
    Table fromConsole = video;
    // This field is the sole difference from the shared video packet, and so it is what marks the
    // packet as coming from the console.
    fromConsole.set("GetObjectListOrigin", 1);

    alice.send("OnVideoPlay", {"Hall"}, fromConsole);
    EXPECT_FALSE(alice.isConnected());
    EXPECT_THAT(bob.chatText(), HasSubstr("Alice (0) has been kicked for using the console"));
    // Videos are shared in this test, so Bob would have received this one had the packet not been
    // refused.
    EXPECT_THAT(bob.packets("SendVideoPlay"), IsEmpty());
}

TEST_F(SharedPackets, NothingComesOfAStrangersPacketOrOfOneThatAValidatorRefuses) {
    setSetting("shareVideos", true);
    startServer();
    const Client alice = join("Alice");
    // connect() leaves this client without a login, which is what makes it a stranger to the
    // server.
    const Client stranger = connect("Stranger");
    const auto sendAll = [&](const Client& client) {
        forget();
        client.send("OnWorldKillCount", {}, kills);
        client.send("OnWorldMap", {}, tiles);
        client.send("OnVideoPlay", {"Hall"}, video);
        client.send("OnRecordDynamic", {}, {{"GetRecordType", 22}, {"GetRecordCount", 1}});
        // These are the host calls that the four packets could lead to, named together so that one
        // check covers relaying and saving alike.
        EXPECT_THAT(callOrder({"SendWorldKillCount", "SaveMapTileImageFile", "SendVideoPlay", "SendRecordDynamic"}),
                    IsEmpty());
        EXPECT_EQ(files.writes(), 0);
    };
    // The stranger goes first, while no validator is registered, so its packets fail for want of a
    // login alone.
    sendAll(stranger);

    // The generic parameter pack takes whatever arguments a hook passes, which lets one lambda
    // serve all four hooks.
    const auto refuse = [](auto&...) { return makeEventStatus(false, false); };
    CustomEventHooks& hooks = game().customEventHooks;
    hooks.OnWorldKillCount.registerValidator(refuse);
    hooks.OnWorldMap.registerValidator(refuse);
    hooks.OnVideoPlay.registerValidator(refuse);
    hooks.OnRecordDynamic.registerValidator(refuse);
    // Alice has joined, so her kill count and video would go through if the validators did not
    // stop them.
    sendAll(alice);
}

}  // namespace
}  // namespace drelkan
