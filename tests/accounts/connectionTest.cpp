/*
 * Follows clients from the connection to the disconnection: which names and addresses are let in,
 * how long a login may take, and what a player who leaves or is kicked lets go of. Clients get
 * their pids in the order they connect, from 0, and the expected messages and object numbers rely
 * on that. Tests on `KickTest` run once for each moment at which the host may report a kicked
 * client's disconnection, so their results must not depend on it.
 */
#include "accounts/fixture.h"
#include "cell/base.h"
#include "logic/loadedCells.h"
#include "world/base.h"

namespace drelkan {
namespace {

using Connection = AccountTest;

TEST_P(KickTest, ANameThatIsForbiddenOrTakenIsAnnouncedAndKicked) {
    // The pattern is matched without regard to case: "GRIEFER" is "gr", then "ie", then "fer".
    setSetting("disallowedNameStrings", Table::array({"gr[ie]+fer"}));
    startServer();
    Client witness = join("Mr. Witness");
    // Each notice shows the name with every control character turned into a space, followed by a
    // space and the pid. So "Bel" with its bell gives two spaces before "(7)", and a space, a tab
    // and a space give four before "(5)". The witness has pid 0, so the cases count from 1. " mr,
    // witness " is taken because outer spaces, case and the difference between dot and comma do
    // not make a new name.
    const std::pair<std::string, std::string> cases[] = {
        {"TheGRIEFER", "TheGRIEFER (1) joined and tried to use a disallowed name.\n"},
        {"@@DKN_RESTART@@", "@@DKN_RESTART@@ (2) joined and tried to use a disallowed name.\n"},
        {" mr, witness ", " mr, witness  (3) joined and tried to use an existing player's name.\n"},
        // Blank names would share one account, and control characters would reach files and everybody's chat.
        {"", " (4) joined and tried to use a disallowed name.\n"},
        {" \t ", "    (5) joined and tried to use a disallowed name.\n"},
        {"Nl\n@@DKN_RESTART@@0", "Nl @@DKN_RESTART@@0 (6) joined and tried to use a disallowed name.\n"},
        {"Bel\a", "Bel  (7) joined and tried to use a disallowed name.\n"},
        {"\x1b[31mEsc", " [31mEsc (8) joined and tried to use a disallowed name.\n"},
    };
    for (const auto& [name, notice] : cases) {
        witness.forget();
        Client refused = connect(name);
        EXPECT_FALSE(refused.isConnected()) << name;
        // The refusal comes before the login dialog, so no password is asked for.
        EXPECT_THAT(refused.dialogs(), IsEmpty());
        // A line that the client took for an order would not be among these.
        EXPECT_EQ(witness.chatText(), notice);
    }
    EXPECT_TRUE(isLoggedIn(witness));
}

TEST_F(Connection, ANameIsCutTo35BytesAndCannotLeaveTheFolderOfAccounts) {
    startServer();
    join(std::string(40, 'a'));
    // Past the bound of a name, with which the host still answers: the character is made of the name as it was cut.
    const Client longer = join(std::string(300, 'b'));
    // In the file name a dot becomes a comma, a slash an underscore and a colon a semicolon, so
    // the path has no parent folder left in it.
    join("../x:y");
    EXPECT_TRUE(hasFile("player/" + std::string(35, 'a') + ".json"));
    EXPECT_TRUE(isLoggedIn(longer));
    EXPECT_EQ(readJson("player/" + std::string(35, 'b') + ".json")["login"]["name"], Value(std::string(35, 'b')));
    EXPECT_TRUE(hasFile("player/,,_x;y.json"));
}

TEST_P(KickTest, AnAddressHoldsOnlySoManyClients) {
    setSetting("maxClientsPerIP", 2);
    startServer();
    const Table home{{"GetIP", "1.1.1.1"}};
    Client alice = join("Alice", Rank::Player, home);
    Client bob = connect("Bob", home);
    // Watched only now, so that Alice and Bob, who were let in, are not noted.
    watch(hooks().OnPlayerConnect);

    Client carol = connect("Carol", home);
    EXPECT_EQ(
        carol.chatText(),
        "[IP] Alice (0), Bob (1)\nCarol (2) was kicked: the server allows up to 2 clients from one IP address.\n");
    EXPECT_FALSE(carol.isConnected());
    // A client over the limit is turned away before the handlers hear of a connection.
    EXPECT_THAT(raised, IsEmpty());

    bob.disconnect();
    // Bob has freed a place, so the same client now gets in and is told of Alice alone.
    carol.connect(home);
    EXPECT_THAT(carol.chatText(), StartsWith("[IP] Alice (0)\n"));
    EXPECT_TRUE(carol.isConnected());
}

TEST_P(KickTest, WhoeverDoesNotLogInInTimeIsKickedAndFreesTheAddress) {
    setSetting("loginTime", 5);
    setSetting("maxClientsPerIP", 1);
    storeAccount("Alice");
    startServer();
    const Table home{{"GetIP", "1.1.1.1"}};
    Client alice = connect("Alice", home);
    // One millisecond before the limit of 5 seconds. The wrong answer shows that a try neither
    // ends the wait nor extends it.
    wait(4999);
    alice.answer("guess");
    EXPECT_TRUE(alice.isConnected());
    wait(1);
    EXPECT_FALSE(alice.isConnected());
    EXPECT_THAT(alice.chatText(), EndsWith("Alice (0) failed to log in.\n"));

    // With one client to an address, this login works only if the kick has given the address back.
    EXPECT_TRUE(isLoggedIn(returning("Alice", home)));
}

TEST_F(Connection, ALoginTimerActsOnlyOnTheConnectionThatItWasStartedFor) {
    setSetting("loginTime", 5);
    startServer();
    watch(hooks().OnLoginTimeExpiration);
    Client alice = connect("Alice");
    wait(3000);
    alice.disconnect();
    alice.connect();
    // The clock is at 6000: the first connection's timer would have fired at 5000, while the
    // second one's is due at 8000.
    wait(3000);
    // The event carries a name that is not the connected player's, so it must be passed over as
    // well.
    alice.send("OnLoginTimeExpiration", {"Bob"});
    EXPECT_TRUE(alice.isConnected());
    EXPECT_THAT(raised, IsEmpty());
}

TEST_P(KickTest, AKickedPlayerLetsGoOfEverythingButIsNotSaved) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // Alice enters first and so gets the authority over both the cell and the region, which the
    // next two checks make sure of.
    for (const Client& player : {alice, bob}) {
        enter(player, "1, 1", {{"IsChangingRegion", true}, {"GetRegion", "Coast"}});
    }
    BaseCell& cell = *game().loadedCells.find("1, 1");
    ASSERT_EQ(cell.GetAuthority(), alice.pid);
    ASSERT_EQ(game().worldInstance.GetRegionAuthority("coast"), alice.pid);
    // Makes Alice the one who is searching Bob, who cannot move until she is done or gone.
    live(alice).confiscationTargetName = "Bob";
    live(bob).SetConfiscationState(true);
    watch(hooks().OnCellUnload);
    watch(hooks().OnPlayerDisconnect);
    forget();

    inEvent([&](LogicHandler&) { live(alice).Kick(); });
    // Bob is the one visitor left, so both authorities pass to him instead of staying with a pid
    // that is gone.
    EXPECT_EQ(cell.GetAuthority(), bob.pid);
    EXPECT_EQ(game().worldInstance.GetRegionAuthority("coast"), bob.pid);
    EXPECT_EQ(bob.lastDialog().label, "You are free to move again");
    // The cell is let go of first, while the player still exists for the handlers of that event.
    EXPECT_THAT(raised, ElementsAre("OnCellUnload", "OnPlayerDisconnect"));
    EXPECT_EQ(files.writes("player/Alice"), 0);
    EXPECT_EQ(game().players.size(), 1);
}

TEST_F(Connection, ALoginCheckBetweenAKickAndItsDisconnectionLeavesNoVisitorBehind) {
    startServer();
    Client alice = join("Alice");
    enter(alice, "Hall");

    // The check runs in the same event as the kick, when the host may not have reported the
    // disconnection yet. If it removed the player without clearing the cell, the pid would stay
    // among the visitors.
    inEvent([&](LogicHandler& logicHandler) {
        live(alice).Kick();
        EXPECT_FALSE(logicHandler.AuthCheck(alice.pid));
    });
    EXPECT_THAT(game().loadedCells.find("Hall")->visitors, IsEmpty());
    EXPECT_TRUE(game().players.empty());
}

TEST_P(KickTest, SummonsGoWithTheirSummonerWhetherItLeavesOrIsKicked) {
    startServer();
    Client witness = join("Witness");
    Client alice = join("Alice");
    Client bob = join("Bob");
    for (const Client& player : {witness, alice, bob}) enter(player, "Hall");
    // Each summon gets the number 10 plus the pid of its summoner: 10 for the witness, 11 for
    // Alice and 12 for Bob.
    for (const Client& summoner : {witness, alice, bob}) {
        summoner.send("OnObjectSpawn", {"Hall"},
                      objects({{{"GetObjectRefId", "imp"},
                                {"GetObjectMpNum", 10 + static_cast<int>(summoner.pid)},
                                {"GetObjectSummonState", true},
                                {"GetObjectSummonDuration", 60},
                                {"DoesObjectHavePlayerSummoner", true},
                                {"GetObjectSummonerPid", valueOf(summoner.pid)}}}));
    }
    forget();

    inEvent([&](LogicHandler&) { live(alice).Kick(); });
    bob.disconnect();
    EXPECT_THAT(witness.entries("SendObjectDelete"),
                ElementsAre(Holds{{"SetObjectMpNum", 11}}, Holds{{"SetObjectMpNum", 12}}));
    // Only the summon of the witness, who stays, is left in the cell's file.
    EXPECT_EQ(cellFile("Hall")["packets"]["spawn"], Table::array({"0-10"}));
}

TEST_F(Connection, TheLastToLeaveHasTheWorldAndTheStoresSaved) {
    startServer();
    Client alice = join("Alice");
    Client waiting = connect("Bob");
    std::optional<std::string> nameInHandler;
    hooks().OnPlayerDisconnect.registerHandler(
        [&](EventStatus&, Pid pid) { nameInHandler = game().logicHandler.GetChatName(pid); });
    forget();

    alice.disconnect();
    // The handler runs when the player is no longer logged in, so the name can no longer be had
    // from the pid.
    EXPECT_EQ(nameInHandler, "Unlogged player (0)");
    EXPECT_EQ(files.syncedWrites("player/Alice"), 1);
    // Bob is still at the dialog, and a client who waits there is enough to put off saving the
    // world.
    EXPECT_EQ(files.writes("world/"), 0);

    waiting.disconnect();
    // Still Alice's pid: Bob would have been (1), so the handler did not run for somebody who
    // never logged in.
    EXPECT_EQ(nameInHandler, "Unlogged player (0)");
    EXPECT_EQ(files.syncedWrites("world/world.json"), 1);
    EXPECT_EQ(files.syncedWrites("recordstore/potion.json"), 1);
}

}  // namespace
}  // namespace drelkan
