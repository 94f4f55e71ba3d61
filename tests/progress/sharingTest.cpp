/*
 * Checks where shared progress is kept and who hears of it: in the world file for everyone when a
 * switch is on, in the sender's account when it is off. One table of sections drives the
 * parameterised tests, which report a change, look at the other client's packets and the files,
 * then restart the server and log in to see what is restored. The other tests cover refusals,
 * journal items, pardons, map tiles and the bounds on stored lists. Switches and bounds are set
 * before the server starts, and forget() clears the record before the step under test.
 */
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "progress/fixture.h"

namespace drelkan {
namespace {

// One kind of progress with a sharing switch, described by the report that changes it and by what
// must follow in the file and in the packets. The JSON texts are parsed where a test needs them,
// which lets the table be constexpr.
struct Section {
    const char* setting;
    const char* event;
    const char* packet;
    // What the holder's file gains.
    const char* stored;
    // The packet that relays the change to others and also restores it at login.
    const char* send;
    // An entry, or the fields, of a packet at login.
    const char* restored;
};

// PrintToStringParamName() builds the test names from this output, so a setting must be unique in
// the table and contain only characters that a test name allows.
void PrintTo(const Section& section, std::ostream* out) {
    *out << section.setting;
}

// The three faction rows share one event and one packet and differ by action: 0 for ranks, 1 for
// expulsion, 2 for reputation. The topics row reports "rats" twice, and three reported topics
// become two stored ones.
constexpr Section sections[] = {
    {"shareJournal", "OnPlayerJournal",
     R"({"GetJournalChangesSize": 1, "GetJournalItemQuest": "rats", "GetJournalItemIndex": 10,
         "GetJournalItemActorRefId": "cook"})",
     R"({"journal": [{"type": 0, "quest": "rats", "index": 10, "actorRefId": "cook"}]})", "SendJournalChanges",
     R"({"quest": "rats", "questIndex": 10, "actorRefId": "cook"})"},
    {"shareFactionRanks", "OnPlayerFaction",
     R"({"GetFactionChangesAction": 0, "GetFactionChangesSize": 1, "GetFactionId": "guild", "GetFactionRank": 3})",
     R"({"factionRanks": {"guild": 3}})", "SendFactionChanges", R"({"SetFactionId": "guild", "SetFactionRank": 3})"},
    {"shareFactionExpulsion", "OnPlayerFaction",
     R"({"GetFactionChangesAction": 1, "GetFactionChangesSize": 1, "GetFactionId": "guild",
         "GetFactionExpulsionState": true})",
     R"({"factionExpulsion": {"guild": true}})", "SendFactionChanges",
     R"({"SetFactionId": "guild", "SetFactionExpulsionState": true})"},
    {"shareFactionReputation", "OnPlayerFaction",
     R"({"GetFactionChangesAction": 2, "GetFactionChangesSize": 1, "GetFactionId": "guild",
         "GetFactionReputation": 8})",
     R"({"factionReputation": {"guild": 8}})", "SendFactionChanges",
     R"({"SetFactionId": "guild", "SetFactionReputation": 8})"},
    {"shareTopics", "OnPlayerTopic", R"({"GetTopicChangesSize": 3, "GetTopicId": ["rats", "rats", "cellar"]})",
     R"({"topics": ["rats", "cellar"]})", "SendTopicChanges", R"({"topicId": "cellar"})"},
    {"shareBounty", "OnPlayerBounty", R"({"GetBounty": 40})", R"({"fame": {"bounty": 40}})", "SendBounty",
     R"({"SetBounty": 40})"},
    {"shareReputation", "OnPlayerReputation", R"({"GetReputation": 6})", R"({"fame": {"reputation": 6}})",
     "SendReputation", R"({"SetReputation": 6})"},
};

class SharingSwitchTest : public ProgressTest, public testing::WithParamInterface<Section> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() works here.
    // This member must stay above holdsIt, whose initialiser reads it.
    const Section& section = GetParam();
    const Holds holdsIt{json(section.stored)};

    bool getsItAtLogin(const Client& player) {
        logIn(player);
        // Some sections travel as entries of a packet and others, such as the bounty, in its
        // fields. Both are gathered into one list, so a single match serves all the rows.
        std::vector<Table> parts = player.entries(section.send);
        for (const SentPacket& packet : player.packets(section.send)) parts.push_back(packet.fields);
        return testing::Value(parts, Contains(Holds(json(section.restored))));
    }
};

TEST_P(SharingSwitchTest, OnTheWorldKeepsItForEveryone) {
    setSetting(section.setting, true);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    forget();

    alice.send(section.event, {}, json(section.packet));
    // Exactly one packet: the change is relayed, and not repeated.
    EXPECT_THAT(bob.packets(section.send), SizeIs(1));
    EXPECT_THAT(worldFile(), holdsIt);

    // After the restart Bob can get the change only from what was stored, not from the relay that
    // he saw before.
    restartServer();
    EXPECT_THAT(account(alice), Not(holdsIt));
    EXPECT_TRUE(getsItAtLogin(bob));
}

TEST_P(SharingSwitchTest, OffTheSenderKeepsItAlone) {
    // All the other switches are on and only this one is off. For a faction row this shows that
    // its own switch decides, although the other two use the same event.
    for (const Section& other : sections) setSetting(other.setting, std::string_view(other.setting) != section.setting);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    forget();

    alice.send(section.event, {}, json(section.packet));
    EXPECT_THAT(bob.packets(), IsEmpty());
    EXPECT_THAT(account(alice), holdsIt);

    restartServer();
    EXPECT_THAT(worldFile(), Not(holdsIt));
    // Bob logs in before Alice, and neither the relay nor his login may give him her progress.
    EXPECT_FALSE(getsItAtLogin(bob));
    EXPECT_TRUE(getsItAtLogin(alice));
}

// The empty prefix leaves the test names without a leading part. The last argument names each
// instance after its setting.
INSTANTIATE_TEST_SUITE_P(, SharingSwitchTest, testing::ValuesIn(sections), testing::PrintToStringParamName());

using SharingTest = ProgressTest;

TEST_F(SharingTest, StrangersRefusedPacketsAndUnknownActionsChangeNothing) {
    for (const Section& section : sections) setSetting(section.setting, true);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    Client stranger = connect("Eve");
    forget();

    for (const Section& section : sections) stranger.send(section.event, {}, json(section.packet));
    // The table uses actions 0 to 2, so 3 is unknown. This must be sent before the validators are
    // registered, or they would stop it and the action itself would go untested.
    alice.send("OnPlayerFaction", {}, {{"GetFactionChangesAction", 3}, {"GetFactionChangesSize", 1}});
    // The generic lambdas let one call register the same refusal on hooks whose handlers may take
    // different arguments.
    const auto refuse = [](auto&... events) {
        (events.registerValidator([](auto&...) { return makeEventStatus(false, true); }), ...);
    };
    CustomEventHooks& hooks = game().customEventHooks;
    refuse(hooks.OnPlayerJournal, hooks.OnPlayerFaction, hooks.OnPlayerTopic, hooks.OnPlayerBounty,
           hooks.OnPlayerReputation);
    for (const Section& section : sections) alice.send(section.event, {}, json(section.packet));

    // One check covers all three cases, since nothing has been written since forget(). The
    // stranger's reports are dropped without costing the connection.
    EXPECT_EQ(files.writes(), 0);
    EXPECT_THAT(bob.packets(), IsEmpty());
    EXPECT_TRUE(stranger.isConnected());
}

TEST_F(SharingTest, ASharedBountyIsSetOnEveryOtherConnection) {
    setSetting("shareBounty", true);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    Client atTheDialog = connect("Eve");
    forget();

    alice.report("OnPlayerBounty", {{"GetBounty", 40}});
    // Eve has not logged in but gets the value as well. Alice, who reported it, is not set again.
    EXPECT_THAT(calls("SetBounty"), ElementsAre(Values{valueOf(bob.pid), 40}, Values{valueOf(atTheDialog.pid), 40}));
}

TEST_F(SharingTest, TheJournalKeepsRepeatsAndNotesTheDeliveredPackage) {
    startServer();
    Client alice = join("Alice");
    // Reports one journal item and tells whether the account has the package noted after it.
    const auto reach = [&](int index, int type) {
        alice.send("OnPlayerJournal", {},
                   {{"GetJournalChangesSize", 1},
                    {"GetJournalItemType", type},
                    {"GetJournalItemQuest", "a1_1_findspymaster"},
                    {"GetJournalItemIndex", index}});
        return account(alice)["customVariables"]["deliveredCaiusPackage"].isSet();
    };
    EXPECT_FALSE(reach(13, 0));
    EXPECT_FALSE(reach(13, 0));
    // Index 20 lies past the one that sets the note, yet it changes nothing, because the item's
    // type is unknown and the item is not stored.
    EXPECT_FALSE(reach(20, 77)) << "an item of no known type";
    EXPECT_TRUE(reach(14, 1));
    // Index 13 twice and index 14 once make three; the item of type 77 is not among them.
    EXPECT_EQ(account(alice)["journal"].table()->size(), 3);
}

TEST_F(SharingTest, EachKindOfStoredJournalItemIsSentInItsOwnWay) {
    startServer();
    Client alice = join("Alice");
    comeBackWith(alice, json(R"({"journal": [
        {"type": 0, "quest": "a", "index": 1, "actorRefId": "cook", "timestamp": {"daysPassed": 9, "month": 12, "day": 3}},
        {"type": 0, "quest": "b", "index": 2}, {"type": 1, "quest": "c", "index": 3}]})"));

    // Item "a" has its timestamp spread over the entry, "b" has no actor and gets "player", and
    // "c", of type 1, is sent with no actor at all.
    EXPECT_THAT(
        alice.entries("SendJournalChanges"),
        ElementsAre(
            json(R"({"quest": "a", "questIndex": 1, "actorRefId": "cook", "daysPassed": 9, "month": 12, "day": 3})"),
            json(R"({"quest": "b", "questIndex": 2, "actorRefId": "player"})"),
            json(R"({"quest": "c", "questIndex": 3})")));
}

TEST_F(SharingTest, ALoginPardonsEveryExpulsionButLeavesTheWorldsRecord) {
    setSetting("shareFactionExpulsion", true);
    // The world file has to exist before the server starts, since the server reads it then.
    writeJson("world/world.json", json(R"({"factionExpulsion": {"temple": true}})"));
    startServer();
    Client alice = join("Alice");
    comeBackWith(alice, json(R"({"factionExpulsion": {"guild": true}, "factionRanks": {"guild": 2}})"));

    Strings told;
    for (const Table& entry : alice.entries("SendFactionChanges")) {
        const Value& state = entry["SetFactionExpulsionState"];
        // Entries for ranks go out in the same packet but carry no expulsion state, so they are
        // skipped here.
        if (!state.isNil()) told.push_back(entry["SetFactionId"].toString() + " " + state.toString());
    }
    // The order matters to the client: the world's expulsion is sent first and then lifted, so the
    // last word on "temple" is false. The guild, stored only in the account, is just lifted.
    EXPECT_THAT(told, ElementsAre("temple true", "temple false", "guild false"));
    // The pardon empties the account's expulsions and leaves the rank in the same guild alone.
    EXPECT_THAT(account(alice), Holds(json(R"({"factionExpulsion": {}, "factionRanks": {"guild": 2}})")));
    stopServer();
    EXPECT_EQ(worldFile()["factionExpulsion"]["temple"], true);
}

TEST_F(SharingTest, ExploredTilesWithAnImageComeBackForWhoeverSharesThem) {
    // Each round uses its own pair of names, so no account from the unshared round can supply
    // tiles to the shared one.
    for (const bool isShared : {false, true}) {
        SCOPED_TRACE(isShared);
        setSetting("shareMapExploration", isShared);
        writeText("map/2, -7.png", "image");
        // This image lies beside the map directory, where the name "../4, 4" would lead from
        // within it.
        writeText("4, 4.png", "no tile");
        startServer();
        Client explorer = join(isShared ? "Alice" : "Carol");
        Client other = join(isShared ? "Bob" : "Dave");
        // Of these only "2, -7" can come back: "Hall" is no exterior, "3, -7" has no image, and
        // the second visit must not give a second entry.
        for (const char* cell : {"2, -7", "Hall", "3, -7", "2, -7"}) enter(explorer, cell);
        explorer.send("OnPlayerCellChange", {}, {{"GetCell", "../4, 4"}, {"IsInExterior", true}});

        restartServer();
        logIn(explorer);
        logIn(other);
        EXPECT_THAT(explorer.entries("SendWorldMap"), ElementsAre(Holds({{"cellX", 2}, {"cellY", -7}})));
        // The other player has explored nothing, so a packet can come only from the shared map.
        EXPECT_THAT(other.packets("SendWorldMap"), SizeIs(isShared ? 1 : 0));
        stopServer();
    }
}

// Each list that a client's reports fill stops at its bound, in the account or in the world that shares it: a packet
// that would go beyond it stores nothing, is relayed to nobody and is logged.
TEST_F(SharingTest, EveryListThatAClientFillsStopsAtItsBound) {
    // One list and its bound, with a report that fills it and a report that needs one place more.
    struct Case {
        const char* bound;
        const char* event;
        // Entries that fill the bound to two (an account starts with one stack), then one more among those held.
        const char* filling;
        const char* beyond;
        // Path of the list in its holder's file, with dots between the nested keys.
        const char* section;
        bool isShared = false;
    };
    // Where a list drops repeats, the second report mixes a held entry with a new one: with "rats"
    // and "cellar" held, "rats" and "attic" need one more place. The journal and the cooldowns
    // count repeats, so the same id again is already one too many. A held "bread" needs no new
    // stack, but "pick" does.
    const Case cases[] = {
        {"most topics", "OnPlayerTopic", R"({"GetTopicChangesSize": 3, "GetTopicId": ["rats", "rats", "cellar"]})",
         R"({"GetTopicChangesSize": 2, "GetTopicId": ["rats", "attic"]})", "topics", true},
        {"most journal entries", "OnPlayerJournal", R"({"GetJournalChangesSize": 2, "GetJournalItemQuest": "rats"})",
         R"({"GetJournalChangesSize": 1, "GetJournalItemQuest": "rats"})", "journal"},
        {"most books", "OnPlayerBook", R"({"GetBookChangesSize": 2, "GetBookId": ["poems", "atlas"]})",
         R"({"GetBookChangesSize": 2, "GetBookId": ["atlas", "sermons"]})", "books"},
        {"most spells in a spellbook", "OnPlayerSpellbook",
         R"({"GetSpellbookChangesAction": 0, "GetSpellbookChangesSize": 2, "GetSpellId": ["heal", "spark"]})",
         R"({"GetSpellbookChangesAction": 1, "GetSpellbookChangesSize": 2, "GetSpellId": ["spark", "ward"]})",
         "spellbook"},
        {"most client globals", "OnClientScriptGlobal",
         R"({"GetClientGlobalsSize": 2, "GetClientGlobalId": ["unlisted1", "unlisted2"], "GetClientGlobalIntValue": 1})",
         R"({"GetClientGlobalsSize": 2, "GetClientGlobalId": ["unlisted2", "unlisted3"], "GetClientGlobalIntValue": 1})",
         "clientVariables.globals"},
        {"most explored cells", "OnPlayerCellChange", R"({"GetCell": "2, 2", "IsInExterior": true})",
         R"({"GetCell": "3, 3", "IsInExterior": true})", "mapExplored"},
        {"most factions", "OnPlayerFaction",
         R"({"GetFactionChangesAction": 0, "GetFactionChangesSize": 2, "GetFactionId": ["guild", "temple"]})",
         R"({"GetFactionChangesAction": 0, "GetFactionChangesSize": 2, "GetFactionId": ["temple", "legion"]})",
         "factionRanks"},
        {"most cooldowns", "OnPlayerCooldowns", R"({"GetCooldownChangesSize": 2, "GetCooldownSpellId": "roar"})",
         R"({"GetCooldownChangesSize": 1, "GetCooldownSpellId": "roar"})", "cooldowns"},
        {"most quick key slots", "OnPlayerQuickKeys", R"({"GetQuickKeyChangesSize": 2, "GetQuickKeySlot": [1, 2]})",
         R"({"GetQuickKeyChangesSize": 2, "GetQuickKeySlot": [2, 3]})", "quickKeys"},
        {"most inventory stacks", "OnPlayerInventory",
         R"({"GetInventoryChangesAction": 1, "GetInventoryChangesSize": 1, "GetInventoryItemRefId": "bread",
             "GetInventoryItemCount": 1})",
         R"({"GetInventoryChangesAction": 1, "GetInventoryChangesSize": 2, "GetInventoryItemRefId": ["bread", "pick"],
             "GetInventoryItemCount": 1})",
         "inventory"},
        {"most active spells", "OnPlayerSpellsActive",
         R"({"GetSpellsActiveChangesAction": 1, "GetSpellsActiveChangesSize": 2, "GetSpellsActiveId": ["ward", "fire"],
             "GetSpellsActiveEffectCount": 1, "GetSpellsActiveEffectTimeLeft": 600})",
         R"({"GetSpellsActiveChangesAction": 1, "GetSpellsActiveChangesSize": 2, "GetSpellsActiveId": ["fire", "frost"],
             "GetSpellsActiveEffectCount": 1, "GetSpellsActiveEffectTimeLeft": 600})",
         "spellsActive"},
    };
    for (const Case& bounded : cases) {
        SCOPED_TRACE(bounded.bound);
        setSetting(fmt::format("packetBounds.{}", bounded.bound), 2);
        setSetting("shareTopics", bounded.isShared);
        startServer();
        Client alice = join("Alice");
        Client bob = join("Bob");
        // A cell change reports a single cell, so a first cell is entered here and the filling
        // report brings the count to two.
        if (std::string_view(bounded.event) == "OnPlayerCellChange") enter(alice, "1, 1");
        alice.send(bounded.event, {}, json(bounded.filling));
        forget();
        alice.send(bounded.event, {}, json(bounded.beyond));
        EXPECT_THAT(bob.packets(), IsEmpty());
        // The number refused counts the new entries, not the size of the packet: "atlas" and
        // "sermons" with "atlas" held give 1.
        EXPECT_THAT(logLines(LogLevel::WARN),
                    Contains(AllOf(StartsWith("[Drelkan Core] Refused 1 more from Alice ("),
                                   EndsWith(fmt::format("): 2 are held, and {} is 2", bounded.bound)))));

        restartServer();
        Value holder = bounded.isShared ? worldFile() : account(alice);
        // For "clientVariables.globals" this steps down twice; the other sections take one step.
        for (const std::string& key : split(bounded.section, ".")) holder = holder[key];
        // An ASSERT, because the next line dereferences the pointer and must not run without a
        // table.
        ASSERT_TRUE(holder.table());
        EXPECT_THAT(*holder.table(), SizeIs(2));
        // The next round changes settings, which are to be in place before its server starts.
        stopServer();
    }
}

// With the map shared, a cell change records the cell in the account and in the world, or in neither.
TEST_F(SharingTest, AnExploredCellGoesIntoBothListsOrIntoNeither) {
    setSetting("shareMapExploration", true);
    setSetting("packetBounds.most explored cells", 2);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // Bob goes first and fills the world's list with two cells. His own account reaches its bound
    // of two as well, without passing it.
    for (const char* cell : {"1, 1", "2, 2"}) enter(bob, cell);
    // "1, 1" is already in the world's list, so it needs a place only in Alice's account. "3, 3"
    // would be her second cell and fit there, but it would be the world's third, so it is refused
    // for both.
    for (const char* cell : {"1, 1", "3, 3"}) enter(alice, cell);
    // One refusal in all: neither Bob's cells nor Alice's "1, 1" may cause another.
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains(StartsWith("[Drelkan Core] Refused 1 more from Alice (0)")).Times(1));

    restartServer();
    EXPECT_EQ(worldFile()["mapExplored"], Table::array({"1, 1", "2, 2"}));
    EXPECT_EQ(account(alice)["mapExplored"], Table::array({"1, 1"}));
    stopServer();
}

}  // namespace
}  // namespace drelkan
