/*
 * Checks how a client's script globals are sorted by id: some go to the world file and are relayed
 * to the other players, some stay in the sender's account file, and some are ignored. The lists
 * that decide this depend on the content files that the server requires and on the sharing
 * switches in the config. The first tests ask `ClientVariableScopes` directly; the others send
 * whole packets through a running server and read both files, since a packet is kept or refused as
 * one.
 */
#include <cmath>

#include "core/config.h"
#include "logic/clientVariableLists.h"
#include "progress/fixture.h"
#include "support/sparedWorld.h"

namespace drelkan {
namespace {

using Scope = ClientVariableScopes::Scope;
using ClientGlobalsTest = ProgressTest;

ClientVariableScopes scopesOf(const Strings& contentFiles) {
    ClientVariableScopes scopes;
    scopes.load(contentFiles);
    return scopes;
}

// Each is a short with the value 1.
void reportGlobals(const Client& player, std::initializer_list<Value> ids) {
    // An array answers entry by entry, while a plain value answers for every entry, so the single
    // 1 serves however many ids there are.
    player.send("OnClientScriptGlobal", {},
                {{"GetClientGlobalsSize", ids.size()},
                 {"GetClientGlobalId", Table::array(ids)},
                 {"GetClientGlobalIntValue", 1}});
}

Strings globalsIn(const Value& record) {
    Strings ids;
    // A record without any globals gives an empty list and not a failure, so a test can expect
    // emptiness before anything has been stored.
    if (const Table* globals = record["clientVariables"]["globals"].table()) {
        for (const auto& [id, global] : *globals) ids.push_back(id.toString());
    }
    return ids;
}

TEST(ClientVariableScopesTest, NoIdStandsInTwoLists) {
    // The set ignores case, so two spellings of one id count as a double. Such an id would
    // otherwise belong to two scopes at once.
    std::set<std::string, CiLess> seen;
    for (const ClientVariableList& list : clientVariableLists()) {
        for (const std::string& id : split(list.ids, whiteSpace)) EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

TEST(ClientVariableScopesTest, TheListsOfTheRequiredFilesJoinInAFixedOrder) {
    // The same file stands here twice in different case and adds its ids once, giving 10 in all.
    // The Sky ids come first although tamriel_data.esm is named first, so the order does not
    // follow that of the files.
    const auto scopes = scopesOf({"tamriel_data.esm", "Other.esp", "SKY_MAIN.ESM", "Sky_Main.esm"});
    const Strings& expulsions = scopes.globals(Scope::FactionExpulsion);
    ASSERT_THAT(expulsions, SizeIs(10));
    EXPECT_EQ(expulsions.front(), "Sky_Glb_ExpFightersGuild");
    EXPECT_EQ(expulsions.back(), "T_Glob_Exp_Tr_Ord");

    EXPECT_TRUE(scopes.isIgnored("TR_MapPos"));
    EXPECT_TRUE(scopes.isIgnored("T_Glob_Installed_TR"));
    // Ignored ids are compared with their case, unlike the names of the content files above.
    EXPECT_FALSE(scopes.isIgnored("tr_mappos"));
    EXPECT_FALSE(scopes.isIgnored("gamehour")) << "its content file is not required";
}

TEST(ClientVariableScopesTest, EachSwitchSharesItsOwnScope) {
    const auto scopes = scopesOf({"Morrowind.esm"});
    // Pairs one id of each scope with the switch that shares it. With one switch on, all three ids
    // are asked for, so a switch that also shared a neighbour's scope would fail here.
    const std::pair<std::string, bool Config::*> switches[] = {{"HeartDestroyed", &Config::shareJournal},
                                                               {"vampclan", &Config::shareFactionRanks},
                                                               {"exptemple", &Config::shareFactionExpulsion}};
    for (const auto& [sharedId, setting] : switches) {
        Config config;
        config.*setting = true;
        for (const auto& [id, itsSetting] : switches) EXPECT_EQ(scopes.isShared(id, config), id == sharedId) << id;
    }
}

TEST_F(ClientGlobalsTest, EachGlobalIsKeptInOneRecordAndComesBack) {
    spareTheWorldAtStart(*this);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // Neither of these is shared, so Bob hears nothing and both end up in Alice's account.
    reportGlobals(alice, {"heartdestroyed", "unlisted"});
    EXPECT_THAT(bob.packets(), IsEmpty());

    forget();
    // One shared id is enough to have the packet relayed, and the sender gets no echo. Storing
    // splits it: two ids go to the world, pcvampire to the account.
    reportGlobals(alice, {"RatsKilled", "pcvampire", "stronghold"});
    EXPECT_TRUE(bob.lastPacket("SendClientScriptGlobal").relayed);
    EXPECT_THAT(alice.packets(), IsEmpty());
    EXPECT_THAT(globalsIn(worldFile()), UnorderedElementsAre("RatsKilled", "stronghold"));
    EXPECT_THAT(globalsIn(account(alice)), UnorderedElementsAre("heartdestroyed", "pcvampire", "unlisted"));

    comeBackAfterRestart(alice);
    EXPECT_THAT(alice.entries("SendClientScriptGlobal"),
                IsSupersetOf({json(R"({"id": "pcvampire", "value": 1, "type": 0})"),
                              json(R"({"id": "RatsKilled", "value": 1, "type": 0})")}));
}

TEST_F(ClientGlobalsTest, TheSyncLineNamesTheGlobalsInTheOrderOfThePacket) {
    startServer();
    Client alice = join("Alice");
    // An id that comes twice is named once, at its first place.
    reportGlobals(alice, {"stronghold", "unlisted", "RatsKilled", "stronghold", "Bone"});
    EXPECT_THAT(
        logLines(LogLevel::INFO),
        Contains("Synchronized ClientScriptGlobal from Alice (0) about stronghold, unlisted, RatsKilled, Bone"));
}

// The personal half of a packet is not kept when the world's half goes beyond the world's bound, nor the reverse.
TEST_F(ClientGlobalsTest, APacketRefusedAtEitherHoldersBoundChangesNeither) {
    setSetting("packetBounds.most client globals", 2);
    spareTheWorldAtStart(*this);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // Fills the world's record to its bound of 2 and Bob's account as well, while Alice's account
    // stays empty.
    reportGlobals(alice, {"RatsKilled", "stronghold"});
    reportGlobals(bob, {"pcvampire", "unlisted"});
    forget();

    // Alice has room for pcvampire, but vampkills would be the world's third. For Bob it is the
    // other way round: the world already holds RatsKilled, but chargenbreadstate would be his
    // third.
    reportGlobals(alice, {"pcvampire", "vampkills"});
    reportGlobals(bob, {"chargenbreadstate", "RatsKilled"});
    EXPECT_THAT(alice.packets(), IsEmpty());
    EXPECT_THAT(bob.packets(), IsEmpty());
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(StartsWith("[Drelkan Core] Refused 1 more from Alice (0)")));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(StartsWith("[Drelkan Core] Refused 1 more from Bob (1)")));

    restartServer();
    EXPECT_THAT(globalsIn(worldFile()), UnorderedElementsAre("RatsKilled", "stronghold"));
    EXPECT_THAT(globalsIn(account(alice)), IsEmpty());
    EXPECT_THAT(globalsIn(account(bob)), UnorderedElementsAre("pcvampire", "unlisted"));
}

TEST_F(ClientGlobalsTest, AnIgnoredIdSpoilsThePacketAndAStrangerIsKicked) {
    startServer();
    Client alice = join("Alice");
    Client stranger = connect("Eve");
    forget();

    // RatsKilled alone would have been stored in the world, so the empty world file shows that
    // gamehour held it back. It also shows that nothing was kept from Eve, who has not logged in.
    reportGlobals(alice, {"ratskilled", "gamehour"});
    reportGlobals(stranger, {"ratskilled"});
    EXPECT_FALSE(stranger.isConnected());
    EXPECT_THAT(globalsIn(worldFile()), IsEmpty());
    EXPECT_THAT(globalsIn(account(alice)), IsEmpty());
}

// The others get the packet as it came, so one global that is no number keeps the whole packet from them and the files.
TEST_F(ClientGlobalsTest, APacketWithAGlobalThatIsNoNumberIsRefusedWhole) {
    spareTheWorldAtStart(*this);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    const auto report = [&](double value) {
        bob.forget();
        alice.send("OnClientScriptGlobal", {},
                   {{"GetClientGlobalsSize", 2},
                    {"GetClientGlobalId", Table::array({"RatsKilled", "stronghold"})},
                    {"GetClientGlobalVariableType", Table::array({0, 2})},
                    {"GetClientGlobalIntValue", 1},
                    {"GetClientGlobalFloatValue", value}});
        return !bob.packets("SendClientScriptGlobal").empty();
    };
    EXPECT_FALSE(report(NAN));
    EXPECT_FALSE(report(INFINITY));
    EXPECT_THAT(globalsIn(worldFile()), IsEmpty());
    EXPECT_TRUE(report(0.5));
    EXPECT_THAT(globalsIn(worldFile()), UnorderedElementsAre("RatsKilled", "stronghold"));
}

TEST_F(ClientGlobalsTest, ALoginZeroesEveryExpulsionGlobalInItsStoredType) {
    spareTheWorldAtStart(*this);
    writeJson("world/world.json", json(R"({"clientVariables": {"globals": {
        "expredoran": {"variableType": 2, "floatValue": 1}, "expmagesguild": {"variableType": 2, "floatValue": 1}}}})"));
    startServer();
    Client alice = join("Alice");
    comeBackWith(alice, json(R"({"clientVariables": {"globals": {
        "ExpRedoran": {"variableType": 1, "intValue": 1}, "pcvampire": {"variableType": 0, "intValue": 1}}}})"));

    // The player's own record decides the type first, then the world's. ExpRedoran is type 1 in
    // the account and type 2 in the world, and goes out as 1; expfightersguild is stored in
    // neither and goes out as 0.
    const std::vector<Table> zeroes = alice.lastPacket("SendClientScriptGlobal").entries;
    ASSERT_THAT(zeroes, SizeIs(8));
    EXPECT_EQ(zeroes[0], json(R"({"id": "expredoran", "value": 0, "type": 1})"));
    EXPECT_EQ(zeroes[1], json(R"({"id": "expmagesguild", "value": 0})"));
    EXPECT_EQ(zeroes[2], json(R"({"id": "expfightersguild", "value": 0, "type": 0})"));
    stopServer();
    // The zeroed global leaves the account, while the world's two entries stay as they were.
    EXPECT_THAT(globalsIn(account(alice)), ElementsAre("pcvampire"));
    EXPECT_THAT(globalsIn(worldFile()), SizeIs(2));
}

}  // namespace
}  // namespace drelkan
