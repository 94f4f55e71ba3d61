#include "core/customEventHooks.h"
#include "fixture.h"

namespace drelkan {
namespace {

class Owner : public RulesTest {
protected:
    // As an operator hands ownership over: the server stopped, the new owner named in the world record.
    void handOverTo(std::string_view name) {
        stopServer();
        Table world = *worldFile().table();
        world.subtable("customVariables").set("drelkanServerOwner", name);
        writeJson("world/world.json", world);
        startServer();
    }

    Client signedUp(std::string name) {
        const Client player = client(std::move(name));
        signUp(player);
        return player;
    }

    void returnWith(const Client& player, const Table& settings) {
        player.disconnect();
        Table stored = *account(player).table();
        stored.set("settings", settings);
        writeJson("player/" + player.name + ".json", stored);
        logIn(player);
    }

    static Value hasConsole(const Client& player) {
        return player.lastPacket("SendSettings").fields["SetConsoleAllowed"];
    }
    Value recordedOwner() { return worldFile()["customVariables"]["drelkanServerOwner"]; }
};

TEST_F(Owner, IsTheFirstAccountForGood) {
    setSetting("allowConsole", true);
    startServer();
    alice = signedUp("007");
    killServer();
    startServer();
    bob = signedUp("Bob");
    EXPECT_THAT(account(alice)["settings"], Holds({{"staffRank", 3}, {"consoleAllowed", true}}));
    EXPECT_THAT(account(bob)["settings"], Holds({{"staffRank", 0}, {"consoleAllowed", false}}));
    EXPECT_EQ(hasConsole(bob), false);
    bob.forget();
    bob.say("/owner");
    EXPECT_EQ(bob.chatText(), "Server owner: 007\n");
}

TEST_F(Owner, EveryLoginPutsRankAndConsoleRight) {
    startServer();
    alice = signedUp("Alice");
    bob = signedUp("Bob");
    returnWith(alice, {{"staffRank", 1}, {"consoleAllowed", false}});
    alice.disconnect();
    logIn(alice, {{"GetName", "aLICE"}});
    EXPECT_EQ(account(alice)["settings"]["staffRank"], 3);
    EXPECT_EQ(hasConsole(alice), true);

    returnWith(bob, {{"consoleAllowed", true}});
    EXPECT_EQ(hasConsole(bob), true);
    // A rank 3 given by hand is kept with its rights, but the recorded owner is still the one owner, and the console
    // follows that record.
    returnWith(bob, {{"staffRank", 3}, {"consoleAllowed", "default"}});
    EXPECT_THAT(account(bob)["settings"], Holds({{"staffRank", 3}, {"consoleAllowed", false}}));
    EXPECT_EQ(recordedOwner(), "Alice");
    forget();
    bob.say("/addadmin 0");
    bob.say("/owner");
    bob.say("/dknchat default plain 0 hi");
    EXPECT_EQ(bob.chatText(), "aLICE is already an Admin.\nServer owner: Alice\n[Admin] Bob (1): hi\n");
}

// Only 3 is the owner's rank. A higher number written by hand would put the account above the owner.
TEST_F(Owner, ARankAboveTheOwnersCountsAsAnAdminsAndOneBelowZeroAsAPlayers) {
    startServer();
    alice = signedUp("Alice");
    bob = signedUp("Bob");
    const Client carol = signedUp("Carol");
    returnWith(bob, {{"staffRank", 7}});
    returnWith(carol, {{"staffRank", -1}});
    EXPECT_EQ(account(bob)["settings"]["staffRank"], 2);
    EXPECT_EQ(account(carol)["settings"]["staffRank"], 0);
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains(HasSubstr("The account Bob has staffRank 7, which is no rank; 2 is used instead")));
    forget();
    alice.say(fmt::format("/setattr {} Strength 3", bob.pid));
    bob.say(fmt::format("/setattr {} Strength 3", alice.pid));
    bob.say(fmt::format("/addadmin {}", carol.pid));
    EXPECT_EQ(alice.chatText(), "Bob's Strength is now 3\n");
    EXPECT_EQ(bob.chatText(),
              "Bob's Strength is now 3\nYou cannot do that to the server owner.\n"
              "Unknown command. Use /help for the command list.\n");
}

// The operator hands ownership over by naming the new owner in the world record while the server is stopped.
TEST_F(Owner, OwnershipFollowsTheWorldRecordAlone) {
    startServer();
    alice = signedUp("Alice");
    bob = signedUp("Bob");
    handOverTo("bob");
    logIn(alice);
    logIn(bob);
    EXPECT_EQ(account(bob)["settings"]["staffRank"], 3);
    EXPECT_EQ(hasConsole(bob), true);
    forget();
    alice.say("/dknchat default plain 0 hi");
    bob.say("/dknchat default plain 0 hello");
    EXPECT_THAT(alice.chatText(), HasSubstr("[Admin] Alice (0): hi\n"));
    EXPECT_THAT(alice.chatText(), HasSubstr("[Owner] Bob (1): hello\n"));
    // The former owner keeps the rank that its account holds until the operator lowers it there.
    EXPECT_EQ(account(alice)["settings"]["staffRank"], 3);
    alice.disconnect();
    Table stored = *account(alice).table();
    stored.subtable("settings").set("staffRank", 2);
    writeJson("player/Alice.json", stored);
    logIn(alice);
    forget();
    // Only a rank above it hands out and takes back the rank of an admin.
    alice.say("/addadmin 0");
    EXPECT_THAT(alice.chatText(), EndsWith("Unknown command. Use /help for the command list.\n"));
    bob.say("/removeadmin 0");
    EXPECT_EQ(account(alice)["settings"]["staffRank"], 1);
}

// A refusal names as the owner only the one that the world record names.
TEST_F(Owner, ARefusalCallsOnlyTheRecordedOwnerTheOwner) {
    startServer();
    alice = signedUp("Alice");
    bob = signedUp("Bob");
    const Client mod = join("Mod", Rank::Moderator);
    handOverTo("bob");
    for (const Client* player : {&alice, &bob}) logIn(*player);
    logIn(mod);
    forget();
    mod.say(fmt::format("/setattr {} Strength 5", alice.pid));
    mod.say(fmt::format("/setattr {} Strength 5", bob.pid));
    EXPECT_EQ(mod.chatText(), "You cannot do that to an Admin.\nYou cannot do that to the server owner.\n");
}

// Until its next login the new owner's account still says what it said before, and a ban would shut the owner out.
TEST_F(Owner, TheRecordedOwnerIsOutOfReachBeforeItsFirstLogin) {
    startServer();
    alice = signedUp("Alice");
    bob = signedUp("Bob");
    bob.disconnect();
    handOverTo("bob");
    logIn(alice);
    forget();
    alice.say("/ban name Bob");
    EXPECT_EQ(alice.chatText(), "You cannot ban an Admin from the server.\n");
    EXPECT_THAT(calls("BanAddress"), IsEmpty());

    logIn(bob);
    EXPECT_TRUE(bob.isConnected());
    EXPECT_EQ(account(bob)["settings"]["staffRank"], 3);
}

TEST_F(Owner, AVacancyGoesToTheHighestRankAtItsLogin) {
    open();
    stopServer();
    Table world = *worldFile().table();
    world.subtable("customVariables").set("drelkanServerOwner", "");
    writeJson("world/world.json", world);
    startServer();
    logIn(alice);
    alice.say("/owner");
    EXPECT_THAT(alice.chatText(), EndsWith("No server owner has been assigned yet.\n"));
    returnWith(alice, {{"staffRank", 3}});
    EXPECT_EQ(recordedOwner(), "Alice");
}

TEST_F(Owner, AnAccountThatWasNeverCreatedClaimsNothing) {
    startServer();
    files.failWrites("player/Alice");
    signedUp("Alice");
    game().customEventHooks.OnPlayerEndCharGen.registerValidator(
        [&](EventStatus&, Pid pid) { return makeEventStatus(game().players.accountNameOf(pid) != "Bob", {}); });
    signedUp("Bob");
    signedUp("Carol");
    EXPECT_EQ(recordedOwner(), "Carol");
}

}  // namespace
}  // namespace drelkan
