/*
 * Starts servers on hand-written content lists and ban lists and checks what each file leads to. A
 * test writes the JSON, starts the server, and then compares the recorded host calls and log lines
 * with what the text should mean. Files that cannot be used must end the start, with exit code 2
 * or an exception, instead of passing for empty lists. The ban list is also written back, so what
 * a save keeps matters as much as what a load reads.
 */
#include "core/banList.h"
#include "core/clientDataFiles.h"
#include "host/exitCode.h"
#include "logic/game.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

class ContentList : public ServerTest {
protected:
    // The list is read during the start, so it must be on disk first. Clearing in between keeps
    // the calls and lines of an earlier round out of the next one when a test loops over several
    // lists.
    void startWith(std::string_view manifest) {
        writeText("requiredDataFiles.json", manifest);
        forget();
        startServer();
    }

    const Strings& required() { return server().game().clientDataFiles.names(); }
};

TEST_F(ContentList, EveryFormOfTheListGivesTheSameRequirements) {
    // Checksums are hexadecimal with or without the 0x prefix and in either case; an entry that is
    // no number is dropped.
    const std::string base = R"({"Base.esm": ["0x7B6AF5B9", "nonsense", "34282d67"]})";
    // Neither entry gives a checksum, so the file is still required but in any version, which the
    // host is told with one call holding an empty text.
    const std::string extra = R"({"007": ["-1", ""]})";
    // The same two files as an array after a comment line, as a content member with a null to
    // skip, and as an object with number keys. In the last, \"10\" is written first but \"0\"
    // still comes first in the result.
    for (const std::string& manifest : {fmt::format("// In load order\n[{}, {}]", base, extra),
                                        fmt::format(R"({{"content": [{}, null, {}]}})", base, extra),
                                        fmt::format(R"({{"10": {}, "0": {}}})", extra, base)}) {
        SCOPED_TRACE(manifest);
        startWith(manifest);

        EXPECT_THAT(calls("AddDataFileRequirement"),
                    ElementsAre(Values{"Base.esm", 0x7B6AF5B9}, Values{"Base.esm", 0x34282D67}, Values{"007", ""}));
        EXPECT_THAT(required(), ElementsAre("Base.esm", "007"));
        // The line keeps the separator after the last checksum, followed by two backspace
        // characters that step back over it on a terminal.
        EXPECT_THAT(logLines(), IsSupersetOf({"- content 1: \"Base.esm\": [7B6AF5B9, 34282D67, \b\b]",
                                              "- content 2: \"007\": [any]"}));
    }
}

TEST_F(ContentList, GroundcoverIsNotRequiredContent) {
    startWith(R"({"groundcover": [{"Grass.esp": ["FF"]}, null, {"Moss.esp": []}]})");

    // FF is read as hexadecimal 255, and an empty list gives one call with an empty text. The null
    // takes no number, so Moss.esp is logged as 2.
    EXPECT_THAT(calls("AddGroundcoverRequirement"), ElementsAre(Values{"Grass.esp", 255}, Values{"Moss.esp", ""}));
    EXPECT_THAT(logLines(), Contains("- groundcover(optional) 2: \"Moss.esp\": [any]"));
    EXPECT_THAT(calls("AddDataFileRequirement"), IsEmpty());
    EXPECT_THAT(required(), IsEmpty());
}

TEST_F(ContentList, AnUnreadableListStopsTheServer) {
    // The text breaks off inside the list, so it is not JSON at all; a readable list of the wrong
    // shape gets a different message.
    startWith(R"([{"Base.esm": [)");

    EXPECT_EQ(host.exitCode(), 2);
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains("Data file list requiredDataFiles.json cannot be read!"));
    EXPECT_THAT(calls("AddDataFileRequirement"), IsEmpty());
}

// Taken for a list that requires nothing, each would let in a client that runs anything.
TEST_F(ContentList, AListOfAnotherShapeStopsTheServer) {
    // In the last entry the content is usable and only the groundcover is wrong. Still no
    // requirement reaches the host, so the whole list is checked before any of it is applied.
    for (const char* manifest : {"5", R"("x")", "[5]", R"({"content": 5})", R"({"Base.esm": []})",
                                 R"([{"Base.esm": 5}])", R"({"content": [{"Base.esm": []}], "groundcover": "none"})"}) {
        SCOPED_TRACE(manifest);
        startWith(manifest);
        EXPECT_THAT(calls("StopServer"), ElementsAre(Values{2}));
        EXPECT_THAT(logLines(LogLevel::ERROR),
                    Contains(StartsWith("Data file list requiredDataFiles.json cannot be used: ")));
        EXPECT_THAT(calls("AddDataFileRequirement"), IsEmpty());
    }
}

class BanFile : public ServerTest {
protected:
    BanList& banList() { return server().game().banList; }
};

TEST_F(BanFile, AMissingFileIsAnEmptyListAndBansOutliveARestart) {
    startServer();
    EXPECT_EQ(host.exitCode(), std::nullopt);
    for (const char* address : {"10.0.0.1", "10.0.0.2"}) {
        // Goes straight into the list in memory; it is SaveBanList that puts it on disk for the
        // next start.
        banList().ipAddresses.emplace_back(address);
        EXPECT_TRUE(banList().SaveBanList());
    }

    restartServer();
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.1"}, Values{"10.0.0.2"}));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("- Banning manually-added IP addresses:\n10.0.0.1, 10.0.0.2"));
}

TEST_F(BanFile, ABannedNameBansEveryAddressOfItsAccountAndASaveLosesNothing) {
    writeText("banlist.json", R"({"playerNames": ["007", "nobody"], "note": "ask Alice"})");
    startServer();
    // The start has already loaded this file once and logged it. Clearing leaves only the lines of
    // the direct call below.
    forget();
    Strings closed;
    // The first callback turns a name into the addresses of its account, the second receives the
    // addresses to ban. A name without an account gives an empty list and adds no address, but is
    // still logged and kept.
    banList().LoadBanList(
        [](const std::string& name) {
            return name == "007" ? Strings{"a", "b"} : Strings{};
        },
        [&](const Strings& addresses, Rank, BanSource) {
            closed.insert(closed.end(), addresses.begin(), addresses.end());
        });

    EXPECT_THAT(closed, ElementsAre("a", "b"));
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre("- Banning all IP addresses stored for players:\n007, nobody"));

    // The file began without address or issuer entries. The save adds them empty and carries over
    // the note, a key that is not part of the ban data.
    banList().SaveBanList();
    EXPECT_EQ(
        readJson("banlist.json"),
        json(R"({"playerNames": ["007", "nobody"], "ipAddresses": [], "playerNameIssuers": {}, "ipAddressIssuers": {},
                   "note": "ask Alice"})"));
}

TEST_F(BanFile, AnUnreadableFileStopsTheServerAndIsNeverReplaced) {
    // No text at all, JSON that breaks off, a list of the wrong type, and an object without any
    // list: unlike a missing file, none of these counts as an empty ban list.
    for (const char* broken : {"", R"({"playerNames": ["bob")", R"({"playerNames": "bob"})", "{}"}) {
        SCOPED_TRACE(broken);
        writeText("banlist.json", broken);
        forget();
        // Once the folder has a world, the start finds the damage before it reads anything.
        if (hasFile("world/world.json")) {
            EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr("banlist.json")));
            EXPECT_EQ(readText("banlist.json"), broken);
            continue;
        }
        startServer();

        EXPECT_EQ(host.exitCode(), 2);
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains("banlist.json cannot be read!"));
        // After a failed load the list in memory does not reflect the file, so saving it would
        // wipe out the bans still readable there. The refusal keeps the text as it was.
        EXPECT_FALSE(banList().SaveBanList());
        EXPECT_EQ(readText("banlist.json"), broken);
    }
}

}  // namespace
}  // namespace drelkan
