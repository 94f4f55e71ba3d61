/*
 * These tests run a server against scripted clients and compare what the clients did with the JSON
 * files left in the cell folder. A test first prepares settings and files, starts the server and
 * joins clients, then lets them load cells, drop objects and leave. The results are read back as
 * parsed tables, as raw text, as log lines or as chat. Several tests go through a server stop,
 * restart or host deletion event first, so that they judge what was stored and not what was in
 * memory. Failures to read or write are provoked through the files helper or by damaging a file
 * directly.
 */
#include <cmath>

#include "cellTest.h"

namespace drelkan {
namespace {

class CellStorage : public CellTest {};

TEST_F(CellStorage, ACellOutlivesItsLastVisitorUntilTheHostDropsIt) {
    // The setting's names join the built-in packet lists instead of replacing them. The next test
    // leaves the setting alone and counts 22 lists; here the count is 23, because only a name that
    // is not there yet adds one.
    setSetting("cellPacketTypes", Table::array({"delete", "place", "banner"}));
    startServer();
    Client alice = join("Alice");
    const Timestamp firstLoad = now();
    alice.loadCell("Vault: No. 2/b");
    lockDoor(alice, "Vault: No. 2/b");
    alice.unloadCell("Vault: No. 2/b");
    // The file name replaces each character that does not suit a path: the colon becomes a
    // semicolon, the dot a comma and the slash an underscore. The entry inside keeps the
    // description as the client sent it.
    EXPECT_THAT(cellFile("Vault; No, 2_b"),
                Holds({{"entry", Table{{"description", "Vault: No. 2/b"}, {"creationTime", firstLoad}}}}));
    EXPECT_EQ(cellFile("Vault; No, 2_b")["packets"].table()->size(), 23);
    // The last visitor's unload writes the file but leaves the cell in memory. Only the host's
    // deletion event below lets go of it, with exactly one synced write.
    EXPECT_TRUE(logic().IsCellLoaded("Vault: No. 2/b"));
    EXPECT_THAT(storedObject("Vault; No, 2_b", "11-0"), Holds({{"lockLevel", 50}}));

    forget();
    send("OnCellDeletion", {"Vault: No. 2/b"});
    EXPECT_FALSE(logic().IsCellLoaded("Vault: No. 2/b"));
    EXPECT_EQ(files.syncedWrites("cell/"), 1);
    EXPECT_THAT(readText("cell/Vault; No, 2_b.json"), HasSubstr("\n"));
}

TEST_F(CellStorage, AFileOfAnOlderWriterIsCompletedAndLosesNothing) {
    // The place list mixes one good id with a null, a repeat of 0-1, the object 0-2 whose posX is
    // text, and 0-9, which has no object data. Only 0-1 may survive, once. The fields this server
    // does not use, such as weathering and engraving, have to come through untouched.
    writeText("cell/Hall.json", R"({
        "entry": {"description": "Hall"}, "lastVisit": [], "recordLinks": [], "weathering": {"moss": 3},
        "objectData": {
            "0-1": {"refId": "007", "count": 3.0, "engraving": "mine",
                    "location": {"posX": 1, "posY": 2, "posZ": 3, "rotX": 0, "rotY": 0, "rotZ": 0}},
            "0-2": {"refId": "lost", "location": {"posX": "far", "posY": 2, "posZ": 3, "rotX": 0, "rotY": 0, "rotZ": 0}},
            "5-0": {"refId": "guard", "equipment": {"0": {"refId": "helm"}, "18": {"refId": "arrow", "count": 9}}}},
        "packets": {"place": [null, "0-2", "0-1", "0-1", "0-9"], "lock": {}, "equipment": {"3": "5-0"}}})");
    startServer();
    Client alice = join("Alice");
    alice.loadCell("Hall");
    // The refId 007 stays text and keeps its zeros, while the stored count 3.0 reaches the client
    // as the whole number 3.
    EXPECT_THAT(alice.entries("SendObjectPlace"),
                ElementsAre(Holds({{"SetObjectRefId", "007"}, {"SetObjectCount", 3}})));

    stopServer();
    const Value stored = cellFile("Hall");
    EXPECT_EQ(stored["packets"].table()->size(), 22);
    EXPECT_EQ(stored["packets"]["place"], Table::array({"0-1"}));
    // A list stored as a table with the key 3 comes back as a plain array, so its old index is not
    // kept.
    EXPECT_EQ(stored["packets"]["equipment"], Table::array({"5-0"}));
    EXPECT_EQ(stored["weathering"]["moss"], 3);
    EXPECT_EQ(stored["objectData"]["0-1"]["engraving"], "mine");
    // Equipment slots are keys with gaps between them, here 0 and 18. Turning them into an array
    // would lose the slot numbers, so the raw text is searched for the quoted key.
    EXPECT_THAT(readText("cell/Hall.json"), AllOf(HasSubstr("helm"), HasSubstr("\"18\"")));
}

TEST_F(CellStorage, AnUnreadableFileStopsTheServerAndIsNeverWritten) {
    // The texts range from one cut off in the middle of a string to objectData that is a number
    // and an object with nothing in it. Each has to count as unreadable; taking one for an empty
    // cell would let the next save overwrite it.
    for (const std::string_view broken :
         {R"({"objectData": {"0-1": {"refId": "app)", "", R"({"objectData": 5})", "{}"}) {
        SCOPED_TRACE(broken);
        // Damaged while the server runs, as the start would find it first.
        if (hasFile("cell/Hall.json")) removeFile("cell/Hall.json");
        startServer();
        Client alice = join("Alice" + std::to_string(broken.size()));
        writeText("cell/Hall.json", broken);
        forget();

        // Loading, resetting, deleting and creating are separate ways into the same cell, so each
        // has to cope with the failed read. None may send a packet, and creation has to return
        // nothing.
        asScript([&] {
            logic().LoadCellForPlayer(alice.pid, "Hall");
            logic().ResetCell(alice.pid, "Hall");
            logic().DeleteObjectForEveryone("Hall", {7, 0});
            EXPECT_FALSE(logic().CreateObjectAtLocation("Hall", {0, 0, 0, 0, 0, 0}, {"apple"}, Creation::Place));
        });
        EXPECT_EQ(host.exitCode(), 2);
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains("cell/Hall.json cannot be read!"));
        EXPECT_THAT(callOrder({"SendCellReset", "SendObjectPlace", "SendActorAuthority"}), IsEmpty());

        // The stop is another chance to save, so the comparison comes after it: the damaged text
        // must still be there byte for byte.
        stopServer();
        EXPECT_EQ(readText("cell/Hall.json"), broken);
    }
}

TEST_F(CellStorage, EveryoneHearsOfAFileThatCannotBeCreatedAndTheNextSaveCreatesIt) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    files.failWrites("cell/");
    alice.loadCell("Hall");
    drop(alice, "Hall", 1);
    // Bob never loaded Hall, so his chat shows that the notice goes beyond the cell's visitors.
    EXPECT_THAT(bob.chatText(), HasSubstr("Failed to create JSON file for Hall"));

    files.stopFailing();
    drop(alice, "Hall", 2);
    alice.unloadCell("Hall");
    send("OnCellDeletion", {"Hall"});
    // Object 0-1 was dropped while writes failed. Finding it in the file shows that it waited in
    // memory and went out with the later save, not just the object dropped afterwards.
    EXPECT_TRUE(cellFile("Hall")["objectData"]["0-1"].isSet());
}

TEST_F(CellStorage, TheNoticeOfAFileThatCannotBeCreatedShowsTheClientsCellNameOnOneLine) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    files.failWrites("cell/");
    forget();
    alice.loadCell("Den\r@@DKN_RESTART@@0\x1b[2J\a");
    drop(alice, "Den\r@@DKN_RESTART@@0\x1b[2J\a", 1);
    // The carriage return arrives as an underscore, the escape and bell characters as one space
    // each. The newline at the end is then the only one, so the client's text cannot begin a line
    // of its own.
    EXPECT_THAT(bob.chat(), ElementsAre("Failed to create JSON file for Den_@@DKN_RESTART@@0 [2J \n"));
}

// What a cell keeps that can never be written would otherwise wait in memory for good.
TEST_F(CellStorage, ACellWhoseFileNameWouldBeTooLongIsRefusedAndKeepsNothing) {
    startServer();
    Client alice = join("Alice");
    // With the five bytes of .json the longest accepted name makes 251 bytes. One byte more is
    // refused at the load, before the drop could leave anything to save.
    const std::string longest(246, 'a');
    const std::string tooLong = longest + "b";
    for (const std::string& cell : {longest, tooLong}) {
        alice.loadCell(cell);
        drop(alice, cell, 1);
    }
    EXPECT_TRUE(logic().IsCellLoaded(longest));
    EXPECT_FALSE(logic().IsCellLoaded(tooLong));
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[Drelkan Core] Refused a cell whose name of 247 bytes cannot be the name of a file"));

    stopServer();
    EXPECT_TRUE(hasFile("cell/" + longest + ".json"));
    EXPECT_THAT(logLines(LogLevel::ERROR), IsEmpty()) << "nothing was left to write";
}

// A client names whatever cells it likes. Those where nothing happened leave no file behind, and a visit of a cell
// finds its file, in any letter case, without listing the folder, which holds every cell that was ever visited.
TEST_F(CellStorage, ACellThatHoldsNothingGetsNoFileAndAVisitListsNoFolder) {
    // Hall already has a file with a deleted object in it, so it is the one cell of the three
    // below whose file has to remain.
    writeJson("cell/Hall.json", Table{{"objectData", Table{{"0-1", Table{{"refId", "cup"}}}}},
                                      {"packets", Table{{"delete", Table::array({"0-1"})}}}});
    startServer();
    Client alice = join("Alice");
    for (const std::string cell : {"Nowhere 1", "Nowhere 2", "Hall"}) {
        alice.loadCell(cell);
        reportEmptyCell(alice, cell);
        alice.unloadCell(cell);
        send("OnCellDeletion", {cell});
    }
    EXPECT_EQ(files.list(dataPath("cell")).contentOr({}), Strings{"Hall.json"});

    // A server that asked the host to look through the folder would fail now.
    host.withhold("GetCaseInsensitiveFilename");
    forget();
    alice.loadCell("HALL");
    EXPECT_THAT(alice.entries("SendObjectDelete"), ElementsAre(Holds({{"SetObjectRefNum", 0}, {"SetObjectMpNum", 1}})));
    alice.loadCell("Nowhere 3");
    drop(alice, "Nowhere 3", 1);
    // The second spelling has to find the cell of the first, so the folder ends with one file for
    // both, named after the spelling that came first.
    drop(alice, "nowhere 3", 2);
    stopServer();
    EXPECT_FALSE(host.exitCode());
    EXPECT_EQ(files.list(dataPath("cell")).contentOr({}), (Strings{"Hall.json", "Nowhere 3.json"}));
}

TEST_F(CellStorage, DescriptionsThatDifferInLetterCaseShareOneCellAndOneFile) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    alice.loadCell("Hall");
    bob.loadCell("HALL");
    drop(alice, "Hall", 1);
    drop(bob, "HALL", 2);
    EXPECT_EQ(logic().GetLoadedCellCount(), 1);

    // After the restart the cell is no longer in memory, so a third spelling has to find the file
    // itself. All three drops then stand in one list under the first visitor's spelling.
    restartServer();
    logIn(bob);
    bob.loadCell("hall");
    drop(bob, "hall", 3);
    EXPECT_EQ(files.list(dataPath("cell")).contentOr({}), Strings{"Hall.json"});
    EXPECT_EQ(cellFile("Hall")["packets"]["place"], Table::array({"0-1", "0-2", "0-3"}));
}

TEST_F(CellStorage, AnExteriorKeepsOnlyWhatLiesInsideItAndAPrivateCopyIsNeverOne) {
    // An exterior cell n spans 8192 units from n * 8192, with its upper edge left out: 8191.5 lies
    // in cell 0, 8192 does not, and 24576 is the first position of cell 3. An interior takes any
    // finite position. The last two names end like coordinates; read as cell 1, 2 they would begin
    // at 8192 and refuse posX 10, so keeping it proves they are taken for private copies.
    const struct {
        const char* cell;
        double posX;
        bool isKept;
    } cases[] = {
        {"Hall", 1e6, true},
        {"Hall", NAN, false},
        {"0, 0", 8191.5, true},
        {"0, 0", 8192, false},
        {"0, 0", -0.5, false},
        {"-1,0", -0.5, true},
        {"Coast 3, 0", 10, false},
        {"Coast 3, 0", 3 * 8192, true},
        {"Seyda Neen, Census and Excise Office - Instance for Bob1,2", 10, true},
        {"Den of Bob1,2", 10, true},
    };
    setSetting("privateCellInstances.den", Table{{"baseCellDescription", "Den"}, {"instanceSuffix", " of "}});
    startServer();
    // The copies are his own.
    Client bob = join("Bob1,2");
    // The number rises through all cases, so two drops in the same cell, as in Hall, are looked up
    // under different ids.
    int mpNum = 0;
    for (const auto& [cell, posX, isKept] : cases) {
        bob.loadCell(cell);
        drop(bob, cell, ++mpNum, posX);
        EXPECT_EQ(storedObject(cell, "0-" + std::to_string(mpNum)).isSet(), isKept) << cell << " at " << posX;
    }
}

TEST(TransitionalCell, IsTwoIntegersOfWhichOneIsTheLowest) {
    // Spaces around the numbers are allowed and either of the two may be the lowest 32-bit
    // integer. One above the lowest, a name in front, a single number or a third one all rule the
    // cell out.
    for (const char* description : {"-2147483648, -2147483648", " -2147483648 , 5 ", "5,-2147483648"}) {
        EXPECT_TRUE(isTransitionalExteriorCell(description)) << description;
    }
    for (const char* description : {"-2147483647, 0", "Hall -2147483648, 0", "-2147483648", "-2147483648, 1, 2"}) {
        EXPECT_FALSE(isTransitionalExteriorCell(description)) << description;
    }
}

}  // namespace
}  // namespace drelkan
