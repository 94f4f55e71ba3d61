/*
 * Logs clients in and checks what reaches them, the other players, the handlers and the account
 * file. It covers the order of the packets, sections shared through the world, wrong passwords,
 * bans, and news of players who come and go. A test stores an account, starts the server, connects
 * a client and answers its dialog. `forget` comes between the steps, so that the calls, chat and
 * log lines compared are those of the last step alone.
 */
#include "accounts/fixture.h"
#include "core/config.h"
#include "lib/tableHelper.h"
#include "world/base.h"

namespace drelkan {
namespace {

using LoggingIn = AccountTest;

// Fills each section that a login sends, so that no packet is left out for want of content. The
// values differ from those that the sharing test gives the world, such as a bounty of 5 against
// 500.
constexpr std::string_view veteran = R"({
    "character": {"race": "nord", "class": "barbarian"},
    "location": {"cell": "Hall", "posX": 1, "posY": 2, "posZ": 3, "rotX": 0, "rotZ": 1},
    "attributes": {"Luck": {"base": 40}}, "skills": {"Axe": {"base": 50}},
    "inventory": [{"refId": "axe", "count": 1}], "equipment": {"16": {"refId": "axe"}}, "spellbook": ["fire"],
    "spellsActive": {"shield": [{"effects": [{"id": 3, "timeLeft": 30}]}]},
    "cooldowns": [{"spellId": "rage"}], "quickKeys": {"2": {"itemId": "axe"}}, "books": ["saga"],
    "miscellaneous": {"markLocation": {"cell": "Hall"}, "selectedSpell": "fire"},
    "journal": [{"quest": "own", "index": 10}], "factionRanks": {"own": 1}, "factionExpulsion": {"own": true},
    "factionReputation": {"own": 2}, "topics": ["own"], "fame": {"bounty": 5, "reputation": 6},
    "mapExplored": ["1, 1"], "clientVariables": {"globals": {"mine": {"variableType": 0, "intValue": 1}}},
    "destinationOverrides": {"Hall": "Cellar"}, "alliedPlayers": ["Bob"]})";

TEST_F(LoggingIn, TheAccountReachesTheClientInItsFixedOrder) {
    storeAccount("Alice", veteran);
    startServer();
    // The account has explored "1, 1", and this is the tile to send for it.
    writeText("map/1, 1.png", "tile");
    game().worldInstance.data.kills["rat"] = 3;
    Client alice = connect("Alice");
    // These calls are made before any password is given, so nothing of the account may be among
    // them.
    EXPECT_THAT(callOrder({"SendSettings", "SendClientScriptSettings", "SendWorldCollisionOverride", "SendWorldTime",
                           "PasswordDialog", "SendMessage"}),
                ElementsAre("SendSettings", "SendClientScriptSettings", "SendWorldCollisionOverride", "SendWorldTime",
                            "PasswordDialog", "SendMessage"));
    watch(hooks().OnPlayerFinishLogin);
    watch(hooks().OnPlayerAuthentified);
    // The settings and the world time are sent again at the login, so the calls made at the
    // connection must not be counted with them.
    forget();

    alice.answer(usualPassword);
    // The order is part of the contract with the client. Some names stand here more than once
    // because the packet is sent more than once: the equipment, for example, follows the inventory
    // and comes again after the player has been placed and made visible.
    const Strings expected = split(
        "SendSettings SendBaseInfo SendClass SendLevel SendAttributes SendSkills SendStatsDynamic SendWorldTime "
        "SendInventoryChanges SendEquipment SendSpellbookChanges SendSpellsActiveChanges SendCooldownChanges "
        "SendQuickKeyChanges SendBookChanges SendShapeshift SendMarkLocation SendSelectedSpell SendJournalChanges "
        "SendFactionChanges SendFactionChanges SendFactionChanges SendFactionChanges SendTopicChanges SendBounty "
        "SendReputation SendWorldKillCount SendWorldMap SendWorldDestinationOverride SendWorldDestinationOverride "
        "SendAlliedPlayers SendCell SendPos SetPlayerVisible SendEquipment SendSettings SendAlliedPlayers",
        " ");
    // `callOrder` looks only for the names it is given, so a new packet has its place checked only
    // once it is added to the list.
    EXPECT_EQ(callOrder(expected), expected);
    EXPECT_THAT(raised, ElementsAre("OnPlayerFinishLogin", "OnPlayerAuthentified"));
    EXPECT_THAT(alice.chatText(), HasSubstr("You have successfully logged in.\n[Y: tap"));
    // The stored account had no timestamps, so its creation is set to the moment of this first
    // login.
    EXPECT_THAT(account(alice), Holds(json(R"({"factionExpulsion": {}, "ipAddresses": ["10.0.0.1"],
                                               "timestamps": {"creation": 1700000000, "lastLogin": 1700000000}})")));
}

TEST_F(LoggingIn, EachSharingSwitchChoosesTheWorldsSectionAndNoOther) {
    // Ties a switch of the configuration to the host call that carries its section and to a value
    // that only the world holds.
    struct Switch {
        bool Config::*isOn;
        std::string_view setter;
        Value shared;
    };
    // Three switches share the setter `SetFactionId`, so the value, not the call, tells which
    // section was sent.
    const Switch switches[] = {
        {&Config::shareJournal, "AddJournalEntry", "worldQuest"},
        {&Config::shareFactionRanks, "SetFactionId", "worldRank"},
        {&Config::shareFactionExpulsion, "SetFactionId", "worldExpulsion"},
        {&Config::shareFactionReputation, "SetFactionId", "worldStanding"},
        {&Config::shareTopics, "AddTopic", "worldTopic"},
        {&Config::shareBounty, "SetBounty", 500},
        {&Config::shareReputation, "SetReputation", 600},
    };
    storeAccount("Alice", veteran);
    startServer();
    WorldRecord& world = game().worldInstance.data;
    world.factionRanks["worldRank"] = 1;
    world.factionExpulsion["worldExpulsion"] = true;
    world.factionReputation["worldStanding"] = 1;
    world.fame = {.bounty = 500, .reputation = 600};

    for (const Switch& tested : switches) {
        // Turns on the tested switch and turns off the other six, whatever the round before has
        // left.
        for (const Switch& other : switches) game().config.*other.isOn = &other == &tested;
        // These two would otherwise be handed down to the account when their sharing ends.
        world.journal = game().config.shareJournal ? Journal{{.quest = "worldQuest"}} : Journal{};
        world.topics = game().config.shareTopics ? Strings{"worldTopic"} : Strings{};
        forget();
        // The disconnection frees the name, so that the next round logs in afresh under another
        // switch.
        returning("Alice").disconnect();
        // Looks for all seven world values after each login. While the bounty is shared, 500 must
        // turn up in a `SetBounty` call, and 600 must not turn up in a `SetReputation` call.
        for (const Switch& other : switches) {
            const auto carriesIt = [&](const Values& call) { return tableHelper::containsValue(call, other.shared); };
            EXPECT_EQ(std::ranges::any_of(calls(other.setter), carriesIt), &other == &tested)
                << other.shared.toString() << " while sharing " << tested.shared.toString();
        }
    }
    // A shared expulsion belongs to the world, so no single player's login may lift it.
    EXPECT_TRUE(world.factionExpulsion["worldExpulsion"]);
}

TEST_F(LoggingIn, AWrongPasswordGivesNothingOfTheAccountAndAnotherTry) {
    storeAccount("Alice", R"({"settings": {"staffRank": 3}})");
    startServer();
    watch(hooks().OnGUIAction);
    Client alice = connect("Alice");
    forget();

    alice.answer("guess");
    // The whole inbox is compared, so any packet with a part of the account would fail here.
    EXPECT_THAT(alice.inbox().order, ElementsAre("SendMessage", "PasswordDialog"));
    EXPECT_EQ(alice.chatText(), "Incorrect password!\n");
    // The answer to the password dialog is not handed to the handlers of `OnGUIAction`.
    EXPECT_THAT(raised, IsEmpty());
    EXPECT_FALSE(live(alice).IsServerStaff());
    // The record is still blank, so it must refuse to be saved over the stored account.
    EXPECT_FALSE(live(alice).SaveToDrive());

    alice.answer(usualPassword);
    // Lets time pass after the login, as no login timer may act on a player who is in.
    wait(120'000);
    EXPECT_TRUE(isLoggedIn(alice));
    EXPECT_TRUE(live(alice).IsServerOwner());
}

// A guesser is kicked after a few wrong passwords, and at once when the account has had many from other connections
// too; the right password still logs in, and then forgets them.
TEST_F(LoggingIn, AGuesserIsKickedAndNamedButTheOwnerIsNeverLockedOut) {
    // The limits are set apart, so that each can be reached alone: three guesses end one
    // connection, five in all put the account on guard.
    setSetting("wrongPasswordsPerConnection", 3);
    setSetting("wrongPasswordsPerAccount", 5);
    setSetting("wrongPasswordMemorySeconds", 600);
    storeAccount("Alice");
    startServer();
    // Stops guessing as soon as the client is kicked, so the count of tries is an upper bound. The
    // name is in lower case, while the account is "Alice": guesses count for the account, however
    // its name is written.
    const auto guess = [&](std::string_view address, int times) {
        Client guesser = connect("alice", {{"GetIP", address}});
        for (int time = 0; time < times && guesser.isConnected(); ++time) guesser.answer("guess");
        return guesser;
    };

    Client first = guess("6.6.6.6", 2);
    EXPECT_TRUE(first.isConnected());
    // The third guess reaches the limit of the connection, while the account is at 3 of 5.
    first.answer("guess");
    EXPECT_FALSE(first.isConnected());
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("alice (0) gave 3 wrong passwords for the account alice from 6.6.6.6; kicking"));
    forget();

    // The account goes from 3 to 5 here, so this client is kicked after two guesses, although its
    // own limit is three.
    Client second = guess("7.7.7.7", 2);
    EXPECT_FALSE(second.isConnected());
    // The account is past its limit, so now a single wrong password is enough.
    Client third = guess("8.8.8.8", 1);
    EXPECT_FALSE(third.isConnected());
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre("The account alice has had 5 wrong passwords from several connections, the latest from "
                            "7.7.7.7 by alice (1); kicking",
                            "The account alice has had 6 wrong passwords from several connections, the latest from "
                            "8.8.8.8 by alice (2); kicking"));

    // The account stands at 6 wrong passwords, yet the right one is still taken; otherwise a
    // guesser could shut the owner out.
    Client owner = connect("Alice");
    owner.answer(usualPassword);
    EXPECT_TRUE(isLoggedIn(owner));
    owner.disconnect();
    // The owner's login has set the count back to 0, so two guesses reach neither limit.
    EXPECT_TRUE(guess("6.6.6.6", 2).isConnected());

    // A count that rests longer than its memory is forgotten too.
    EXPECT_FALSE(guess("6.6.6.6", 3).isConnected());
    // The account was at 2 + 3 = 5. One second more than the memory of 600 lets that go; otherwise
    // the next guess would be kicked at once.
    wait(601'000);
    EXPECT_TRUE(guess("6.6.6.6", 2).isConnected());
}

TEST_F(LoggingIn, ABannedAccountIsToldSoOnlyAfterTheRightPassword) {
    storeAccount("Alice");
    writeText("banlist.json", R"({"playerNames": ["alice"]})");
    const Value before = readJson("player/Alice.json");
    startServer();
    Client alice = connect("ALICE", {{"GetIP", "6.6.6.6"}});

    alice.answer("guess");
    // A guess is not told of the ban and does not get its address banned.
    EXPECT_THAT(calls("BanAddress"), IsEmpty());
    alice.answer(usualPassword);
    EXPECT_THAT(alice.chatText(), EndsWith("ALICE is banned from this server.\n"));
    // The right password ties this address to the banned account, so the address is banned along
    // with it.
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"6.6.6.6"}));
    EXPECT_FALSE(isLoggedIn(alice));
    stopServer();
    // The account keeps the address, so that lifting its ban opens it, and nothing else changes.
    const Value after = readJson("player/Alice.json");
    EXPECT_EQ(after["ipAddresses"], json(R"(["6.6.6.6"])"));
    EXPECT_THAT(after["login"], Holds(*before["login"].table()));
    // A player who was turned away has not logged in, so the time of the last login stays unset.
    EXPECT_EQ(after["timestamps"]["lastLogin"], 0);
}

// Banning the address would shut out the admin who shares it, so the kick has to be enough.
TEST_F(LoggingIn, ABannedAccountAtTheAddressOfAnAdminIsTurnedAwayAlone) {
    storeAccount("Eve");
    writeText("banlist.json", R"({"playerNames": ["eve"]})");
    startServer();
    const Client admin = join("Ada", Rank::Admin, {{"GetIP", "10.0.0.7"}});
    forget();
    Client eve = connect("Eve", {{"GetIP", "10.0.0.7"}});
    eve.answer(usualPassword);
    EXPECT_THAT(eve.chatText(), EndsWith("Eve is banned from this server.\n"));
    EXPECT_THAT(calls("BanAddress"), IsEmpty());
    EXPECT_FALSE(eve.isConnected());
    EXPECT_TRUE(admin.isConnected());
}

TEST_F(LoggingIn, AlliesWhoAreOnlineSeeTheNewcomerAndEveryoneHearsOfComingAndGoing) {
    // Alice's list has "bob" in lower case, so allies are matched without regard to case.
    storeAccount("Alice", R"({"alliedPlayers": ["bob"]})");
    storeAccount("Bob", R"({"alliedPlayers": ["Alice"]})");
    startServer();
    Client bob = returning("Bob");
    // Carol stays at the dialog with pid 1, which is why Alice is (2) in the chat below.
    Client waiting = connect("Carol");
    forget();

    Client alice = returning("Alice");
    // Bob's client has to be told too, since it was sent its list of allies before Alice was
    // there.
    EXPECT_THAT(calls("AddAlliedPlayerForPlayer"), Contains(Values{valueOf(bob.pid), valueOf(alice.pid)}));
    wait(30'000);
    alice.disconnect();
    EXPECT_EQ(bob.chatText(), "Alice (2) joined the server.\nAlice (2) left the server.\n");
    // News of players goes only to those who are logged in.
    EXPECT_THAT(waiting.chat(), IsEmpty());
    // The session lasted the 30,000 milliseconds waited above, and it is stored in seconds.
    EXPECT_THAT(account(alice)["timestamps"], Holds({{"lastDisconnect", now()}, {"lastSessionDuration", 30}}));
}

TEST_P(KickTest, APlayerWhomALoginHandlerKicksIsNeitherWelcomedNorAnnounced) {
    storeAccount("Alice");
    startServer();
    Client bob = join("Bob");
    // Kicks in the middle of the login, so the steps after the handlers have to look whether the
    // player is still there.
    hooks().OnPlayerFinishLogin.registerHandler([&](EventStatus&, Pid pid) { game().players.find(pid)->Kick(); });

    Client alice = returning("Alice");
    EXPECT_THAT(alice.chatText(), Not(HasSubstr("successfully")));
    EXPECT_THAT(bob.chat(), IsEmpty());
    // Only Bob is left: the rest of the login must not put the kicked player back.
    EXPECT_EQ(game().players.size(), 1);
}

}  // namespace
}  // namespace drelkan
