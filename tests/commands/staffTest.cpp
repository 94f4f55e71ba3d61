/*
 * Drives the staff commands as chat lines typed by simulated clients, then checks the replies, the
 * calls the server makes to its host and the JSON it leaves in the accounts and banlist.json. The
 * tests share the CommandTest fixture: start() supplies alice as pid 0 and bob as pid 1, while
 * tests that call startServer() bring their own clients. Calls are recorded until forget() clears
 * them, so forget() stands before the step whose calls are to be counted. Several tests restart
 * the server to show that the list read from disk closes the same addresses as the running server
 * did.
 */
#include "chat/guiHelper.h"
#include "commands/fixture.h"

namespace drelkan {
namespace {

using StaffCommands = CommandTest;

// The stored rank is 0 for a player, 1 for a Moderator and 2 for an Admin. Bob climbs 0, 1, 2 and
// comes down the same way; taking the Moderator rank from an Admin is refused, so a demotion
// cannot skip a step.
TEST_F(StaffCommands, RanksChangeOneStepAtATimeAndAreWrittenAtOnce) {
    start();
    converse(alice, {
                        {"/addadmin 0", "Alice is already an Admin.\n"},
                        {"/removeadmin 0", "Cannot demote Alice because they are a Server Owner.\n"},
                        {"/removeadmin 1", "Bob is not an Admin.\n"},
                        {"/removemoderator 1", "Bob is not a Moderator.\n"},
                        {"/addmoderator 1", "Bob was promoted to Moderator!\n"},
                        {"/addmoderator 1", "Bob is already a Moderator.\n"},
                        {"/addadmin 1", "Bob was promoted to Admin!\n"},
                        {"/addmoderator 1", "Bob is already an Admin.\n"},
                        {"/removemoderator 1", "Cannot demote Bob because they are an Admin.\n"},
                    });
    // The account is read while the server still runs, so a rank held in memory until logout or
    // shutdown would fail here.
    EXPECT_EQ(account(bob)["settings"]["staffRank"], 2);
    converse(alice, {{"/removeadmin 1", "Bob was demoted from Admin to Moderator!\n"}});
    EXPECT_EQ(account(bob)["settings"]["staffRank"], 1);
    converse(alice, {{"/removemoderator 1", "Bob was demoted from Moderator!\n"}});
    EXPECT_EQ(account(bob)["settings"]["staffRank"], 0);
    // Four commands changed Bob's rank, two up and two down. The refused ones answer Alice alone
    // and add nothing to his chat.
    EXPECT_THAT(bob.chat(), SizeIs(4));
}

TEST_F(StaffCommands, AKickReachesOnlyLowerRanks) {
    start();
    // Joins after alice (0) and bob (1) and so gets pid 2, which the commands below use as a
    // literal.
    const Client mod = join("Mod", Rank::Moderator);
    converse(mod, {
                      {"/kick", "Please specify the player ID.\n"},
                      {"/kick 9", "That player is not logged in!\n"},
                      {"/kick 0", "You cannot kick an Admin from the server.\n"},
                      {"/kick 2", "You cannot kick yourself.\n"},
                  });
    converse(alice, {
                        {"/kick 0", "You cannot kick yourself.\n"},
                        {"/ban 0", "You cannot ban yourself.\n"},
                        {"/ban name alice", "You cannot ban yourself.\n"},
                    });
    // Mod's kick has to come first, because the next line ends Mod's own connection.
    mod.say("/kick 1");
    alice.say("/kick 2");
    // Alice hears of both kicks although she issued only the second. IsSupersetOf leaves room for
    // the refusals she got before.
    EXPECT_THAT(alice.chat(), IsSupersetOf({"Bob (1) was kicked from the server by Mod (2).\n",
                                            "Mod (2) was kicked from the server by Alice (0).\n"}));
    EXPECT_FALSE(bob.isConnected());
    EXPECT_FALSE(mod.isConnected());
}

// Otherwise a moderator could lock out the owner, who would have to mend banlist.json by hand.
TEST_F(StaffCommands, ABanReachesOnlyWhomAKickReaches) {
    startServer();
    const Table ownerAddress{{"GetIP", "10.0.0.1"}};
    const Client alice = join("Alice", Rank::Owner, ownerAddress);
    // Ann's account stays behind when she leaves, so the ban by name below meets an Admin who has
    // no connected player to take the rank from.
    join("Ann", Rank::Admin, {{"GetIP", "10.0.0.2"}}).disconnect();
    const Client mod = join("Mod", Rank::Moderator, {{"GetIP", "10.0.0.5"}});
    const Client fellow = join("Fellow", Rank::Moderator, {{"GetIP", "10.0.0.3"}});
    const Client bob = join("Bob", Rank::Player, {{"GetIP", "10.0.0.4"}});
    // Owner and Admin share one refusal text, so a reply about Alice speaks of an Admin as well.
    constexpr std::string_view ofAdmin = "You cannot ban an Admin from the server.\n";
    constexpr std::string_view ofModerator = "You cannot ban a fellow Moderator from the server.\n";
    converse(mod,
             {
                 {fmt::format("/ban {}", alice.pid), ofAdmin},
                 {"/ban name alice", ofAdmin},
                 {"/ban player Ann", ofAdmin},
                 {"/ban ip 10.0.0.1", "10.0.0.1 stays open, since Alice, who is out of your reach, plays from it.\n"},
                 {fmt::format("/ban {}", fellow.pid), ofModerator},
                 {"/ban name Fellow", ofModerator},
                 {"/ban ip 10.0.0.3", "10.0.0.3 stays open, since Fellow, who is out of your reach, plays from it.\n"},
                 {"/ban ip 10.0.0.4", "10.0.0.4 is now banned.\n"},
             });
    converse(alice, {
                        {"/ban name Ann", ofAdmin},
                        {"/ban name Fellow", "All IP addresses stored for Fellow are now banned.\n"},
                    });
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.4"}, Values{"10.0.0.3"}));

    // Clears the two calls just checked, so that those found after the restart come from reading
    // the list.
    forget();
    restartServer();
    EXPECT_EQ(readJson("banlist.json"), json(R"({"playerNames": ["fellow"], "ipAddresses": ["10.0.0.4"],
                                                 "playerNameIssuers": {"fellow": 3},
                                                 "ipAddressIssuers": {"10.0.0.4": 1}})"));
    EXPECT_THAT(calls("BanAddress"), UnorderedElementsAre(Values{"10.0.0.4"}, Values{"10.0.0.3"}));
    logIn(alice, ownerAddress);
    EXPECT_TRUE(alice.isConnected());
    EXPECT_THAT(alice.chatText(), Not(HasSubstr("banned")));
}

// A household behind one address: banning its plain player must not lock out the owner, also while the owner is away.
TEST_F(StaffCommands, NoBanOfAnotherAccountClosesAnAddressOfTheOwner) {
    startServer();
    const Table shared{{"GetIP", "10.0.0.1"}};
    const Client owner{*this, Pid{0}, "Alice"};
    signUp(owner, shared);
    const Client bob = join("Bob", Rank::Player, shared);
    bob.disconnect();
    logIn(bob, {{"GetIP", "10.0.0.4"}});
    const Client mod = join("Mod", Rank::Moderator);
    // With Alice gone, the shelter rests on her latest login, and the replies say "last logged in
    // from it" instead of "plays from it".
    owner.disconnect();
    forget();
    // When a name ban cannot close each stored address, the reply goes address by address, closed
    // ones first, instead of giving the single summary line.
    converse(mod, {
                      {"/ban ip 10.0.0.1",
                       "10.0.0.1 stays open, since Alice, who is out of your reach, last logged in from it.\n"},
                      {"/ban name Bob",
                       "Bob is now banned.\n10.0.0.4 is now banned.\n10.0.0.1 stays open, since "
                       "Alice, who is out of your reach, last logged in from it.\n"},
                  });
    EXPECT_FALSE(bob.isConnected());
    // Bob is turned away by his name although the address is open. His attempt must not close that
    // address either, so the calls below still hold just 10.0.0.4.
    logIn(bob, shared);
    EXPECT_THAT(bob.chatText(), HasSubstr("banned"));
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.4"}));

    forget();
    restartServer();
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.4"}));
    logIn(owner, shared);
    EXPECT_TRUE(owner.isConnected());
    EXPECT_THAT(owner.chatText(), Not(HasSubstr("banned")));
}

TEST_F(StaffCommands, NoBanOfAnotherAccountClosesAnAddressThatStaffPlayFromOrLastLoggedInFrom) {
    startServer();
    const Client eve = join("Eve", Rank::Player, {{"GetIP", "10.0.0.7"}});
    for (const char* address : {"10.0.0.8", "10.0.0.9"}) {
        eve.disconnect();
        logIn(eve, {{"GetIP", address}});
    }
    const Client ada = join("Ada", Rank::Admin, {{"GetIP", "10.0.0.7"}});
    const Client max = join("Max", Rank::Moderator, {{"GetIP", "10.0.0.8"}});
    const Client mod = join("Mod", Rank::Moderator);
    forget();
    converse(mod, {{"/ban name Eve",
                    "Eve is now banned.\n10.0.0.9 is now banned.\n"
                    "10.0.0.7 stays open, since Ada, who is out of your reach, plays from it.\n"
                    "10.0.0.8 stays open, since Max, who is out of your reach, plays from it.\n"}});
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.9"}));
    EXPECT_TRUE(ada.isConnected());
    EXPECT_TRUE(max.isConnected());

    // Away, they are sheltered by the address of their latest login, also from the list read at the next start.
    ada.say(fmt::format("/kick {}", max.pid));
    // Ada leaves after the kick, since she has to be connected to issue it. From here on neither
    // she nor Max is playing.
    ada.disconnect();
    converse(
        mod,
        {{"/ban ip 10.0.0.7", "10.0.0.7 stays open, since Ada, who is out of your reach, last logged in from it.\n"},
         {"/ban ip 10.0.0.8", "10.0.0.8 stays open, since Max, who is out of your reach, last logged in from it.\n"}});
    forget();
    restartServer();
    // The shelter is worked out afresh at the start, with both staff members offline, and Eve's
    // three addresses again yield a single ban.
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.9"}));
    logIn(ada, {{"GetIP", "10.0.0.7"}});
    EXPECT_TRUE(ada.isConnected());
}

// The list read at start closes what each ban closed when it was made, by the rank of its issuer.
TEST_F(StaffCommands, ABanKeepsTheReachOfItsIssuerOverARestart) {
    startServer();
    const Client eve = join("Eve", Rank::Player, {{"GetIP", "10.0.0.8"}});
    eve.disconnect();
    join("Max", Rank::Moderator, {{"GetIP", "10.0.0.7"}}).disconnect();
    join("Mia", Rank::Moderator, {{"GetIP", "10.0.0.8"}}).disconnect();
    join("Ann", Rank::Admin, {{"GetIP", "10.0.0.20"}}).disconnect();
    const Client ada = join("Ada", Rank::Admin);
    const Client mod = join("Mod", Rank::Moderator);
    forget();
    converse(ada, {
                      {"/ban ip 10.0.0.7", "10.0.0.7 is now banned.\n"},
                      {"/ban name Eve", "All IP addresses stored for Eve are now banned.\n"},
                  });
    converse(mod, {{"/ban ip 10.0.0.20",
                    "10.0.0.20 stays open, since Ann, who is out of your reach, last logged in from it.\n"}});
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.7"}, Values{"10.0.0.8"}));

    forget();
    restartServer();
    EXPECT_EQ(readJson("banlist.json"), json(R"({"playerNames": ["eve"], "ipAddresses": ["10.0.0.7"],
                                                 "playerNameIssuers": {"eve": 2},
                                                 "ipAddressIssuers": {"10.0.0.7": 2}})"));
    EXPECT_THAT(calls("BanAddress"), UnorderedElementsAre(Values{"10.0.0.7"}, Values{"10.0.0.8"}));
}

// An address shelters the owner while the owner plays from it or last logged in from it, and not for ever.
TEST_F(StaffCommands, AnAddressThatTheOwnerHasLeftBehindCanBeBanned) {
    startServer();
    const Client owner{*this, Pid{0}, "Alice"};
    signUp(owner, {{"GetIP", "10.0.0.1"}});
    const Client griefer = join("Griefer", Rank::Player, {{"GetIP", "10.0.0.1"}});
    griefer.disconnect();
    logIn(griefer, {{"GetIP", "10.0.0.5"}});
    griefer.disconnect();
    owner.disconnect();
    logIn(owner, {{"GetIP", "10.0.0.2"}});
    forget();
    converse(owner,
             {
                 {"/ban ip 10.0.0.2", "10.0.0.2 stays open, since Alice, who is out of your reach, plays from it.\n"},
                 {"/ban name Griefer", "All IP addresses stored for Griefer are now banned.\n"},
                 {"/ban ip 10.0.0.3", "10.0.0.3 is now banned.\n"},
             });
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.1"}, Values{"10.0.0.5"}, Values{"10.0.0.3"}));

    owner.disconnect();
    forget();
    restartServer();
    // The same three addresses are closed again, but the order in which the start takes names and
    // listed addresses is left open.
    EXPECT_THAT(calls("BanAddress"), UnorderedElementsAre(Values{"10.0.0.1"}, Values{"10.0.0.5"}, Values{"10.0.0.3"}));
    logIn(owner, {{"GetIP", "10.0.0.2"}});
    EXPECT_TRUE(owner.isConnected());
}

// An address has many spellings, and a ban compares one form: otherwise any other spelling of the owner's address
// would slip past the shelter, and a pattern or a port would close nothing that anybody plays from.
TEST_F(StaffCommands, AnAddressIsBannedAndShelteredInOneFormWhateverItsSpelling) {
    startServer();
    // This is an IPv4 address wrapped in IPv6, and it is reduced to plain 10.0.0.1. The spelling
    // ::ffff:a00:1 below holds the same four bytes in hexadecimal: a00 gives 10 and 0, and 1 gives
    // 0 and 1.
    const Client alice = join("Alice", Rank::Owner, {{"GetIP", "::FFFF:10.0.0.1"}});
    const Client mod = join("Mod", Rank::Moderator, {{"GetIP", "10.0.0.5"}});
    const Client bob = join("Bob", Rank::Player, {{"GetIP", "2001:DB8:0:0:0:0:0:7"}});
    constexpr std::string_view notAnAddress =
        "That is not an IP address. Give four numbers from 0 to 255 without leading zeros, such as 10.0.0.1, or an "
        "IPv6 address such as 2001:db8::1, without a port or a pattern.\n";
    const std::string sheltered = "10.0.0.1 stays open, since Alice, who is out of your reach, plays from it.\n";
    forget();
    for (const char* word : {"10.0.0.01", "010.000.000.001", "10.0.0.1:25565", "10.0.0.*", "*", "10.0.0", "10.0.0.256",
                             "host.example", "fe80::1%eth0", "[::1]", "1.2.3.4.5"}) {
        converse(mod, {{fmt::format("/ban ip {}", word), notAnAddress}});
    }
    // 2001:db8:0::7 and 2001:DB8::7 both reduce to 2001:db8::7, so the second finds the address
    // banned already and the host gets one call. /unban checks the spelling in the same way as
    // /ban.
    converse(mod, {
                      {"/ban ip 10.0.0.1", sheltered},
                      {"/ban ip ::ffff:10.0.0.1", sheltered},
                      {"/ban ip ::ffff:a00:1", sheltered},
                      {"/ban ip 2001:db8:0::7", "2001:db8::7 is now banned.\n"},
                      {"/ban ip 2001:DB8::7", "2001:db8::7 was already banned.\n"},
                      {"/unban ip 10.0.0.01", notAnAddress},
                  });
    EXPECT_TRUE(alice.isConnected());
    // Bob's connection reported the address in full and with capitals, and the ban of the short
    // form still ends it.
    EXPECT_FALSE(bob.isConnected());
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"2001:db8::7"}));
    converse(alice, {{"/ips Alice", "Player Alice has used the following IP addresses:\n10.0.0.1\n"}});

    // In Russian too.
    const Client ivan = join("Ivan", Rank::Moderator, {{"GetLanguage", "RU"}});
    ivan.say("/ban ip 10.0.0.*");
    EXPECT_THAT(ivan.chatText(), HasSubstr("Это не IP-адрес."));
}

// Older writers and people who edit the files left other spellings, which are read as the one form. What is no address
// stays as it stands, and is named.
TEST_F(StaffCommands, StoredAddressesAreReadInOneFormAndWhatIsNoAddressIsKept) {
    startServer();
    const Client eve = join("Eve", Rank::Player, {{"GetIP", "10.0.0.4"}});
    eve.disconnect();
    // The files are changed while the server is stopped, so that the next start reads them as they
    // were left.
    stopServer();
    Table stored = *account(eve).table();
    stored.set("ipAddresses", json(R"(["::ffff:10.0.0.4", "10.0.0.4", "2001:DB8::0:9", "010.0.0.4"])"));
    writeJson("player/Eve.json", stored);
    writeJson("banlist.json", json(R"({"playerNames": [], "ipAddresses": ["::FFFF:10.0.0.9", "10.0.0.9", "bad-word"],
                                       "ipAddressIssuers": {"::FFFF:10.0.0.9": 1, "10.0.0.9": 2}})"));
    forget();
    startServer();
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.9"}, Values{"bad-word"}));
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains(HasSubstr("banlist.json lists \"bad-word\", which is not an IP address")));

    const Client mod = join("Mod", Rank::Moderator);
    // bad-word can be lifted because the list holds it literally, although /unban refuses a word
    // that is neither an address nor listed. Otherwise such an entry could be removed only by
    // editing the file.
    converse(mod,
             {
                 {"/ips Eve", "Player Eve has used the following IP addresses:\n10.0.0.4, 2001:db8::9, 010.0.0.4\n"},
                 {"/ban ip ::ffff:10.0.0.9", "10.0.0.9 was already banned.\n"},
                 {"/unban ip bad-word", "bad-word is now unbanned.\n"},
             });
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains(HasSubstr("The account Eve lists \"010.0.0.4\", which is not an IP address")));
    EXPECT_EQ(readJson("banlist.json")["ipAddresses"], json(R"(["10.0.0.9"])"));
    EXPECT_EQ(readJson("banlist.json")["ipAddressIssuers"], json(R"({"10.0.0.9": 2})"));
}

// A name written by hand with capitals is the ban of that account, for the login and for lifting it alike.
TEST_F(StaffCommands, ANameInTheBanListIsReadAsItsAccountWhateverItsCase) {
    startServer();
    const Client eve = join("Eve", Rank::Player, {{"GetIP", "10.0.0.4"}});
    eve.disconnect();
    stopServer();
    // Both names fold into eve, and the rank stored under EVE goes with them, so the result is one
    // ban issued by rank 1.
    writeJson("banlist.json",
              json(R"({"playerNames": ["Eve", "EVE"], "ipAddresses": [], "playerNameIssuers": {"EVE": 1}})"));
    startServer();
    // Eve has not used this address before, so the refusal rests on her name alone.
    logIn(eve, {{"GetIP", "10.0.0.5"}});
    EXPECT_THAT(eve.chatText(), HasSubstr("Eve is banned from this server.\n"));
    EXPECT_FALSE(eve.isConnected());

    const Client mod = join("Mod", Rank::Moderator);
    converse(mod, {
                      {"/banlist names", "The following player names are banned:\neve\n"},
                      {"/ban name Eve", "Eve was already banned.\n"},
                      {"/ban ip 10.0.0.7", "10.0.0.7 is now banned.\n"},
                  });
    EXPECT_THAT(readJson("banlist.json"), Holds(json(R"({"playerNames": ["eve"], "playerNameIssuers": {"eve": 1}})")));
    converse(mod, {{"/unban name Eve", "All IP addresses stored for Eve are now unbanned.\n"}});
    logIn(eve, {{"GetIP", "10.0.0.5"}});
    EXPECT_TRUE(eve.isConnected());
}

// A banned account that comes back from a new address has that address closed and stored with it, so that lifting the
// ban opens it again. Lifting one ban never opens what another ban holds.
TEST_F(StaffCommands, ABanOfAnAccountFollowsItToANewAddressAndLiftingABanKeepsWhatAnotherHolds) {
    start();
    const Client eve = join("Eve", Rank::Player, {{"GetIP", "10.0.0.4"}});
    alice.say("/ban name Eve");
    logIn(eve, {{"GetIP", "10.0.0.5"}});
    EXPECT_FALSE(eve.isConnected());
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.4"}, Values{"10.0.0.5"}));
    forget();
    converse(alice, {
                        // A refused login is no login, so the latest login stays last.
                        {"/ips Eve", "Player Eve has used the following IP addresses:\n10.0.0.5, 10.0.0.4\n"},
                        {"/ban ip 10.0.0.6", "10.0.0.6 is now banned.\n"},
                    });
    // The name ban still holds its addresses, whether the list names them or not.
    converse(alice, {
                        {"/unban ip 10.0.0.6", "10.0.0.6 is now unbanned.\n"},
                        {"/unban ip 10.0.0.4", "10.0.0.4 stays banned by another ban.\n"},
                    });
    Table list = *readJson("banlist.json").table();
    list.set("ipAddresses", json(R"(["10.0.0.5"])"));
    stopServer();
    writeJson("banlist.json", list);
    startServer();
    // The stop ended Alice's session, so she returns as a new client with the same pid and name.
    const Client owner{*this, alice.pid, "Alice"};
    logIn(owner);
    forget();
    converse(owner, {{"/unban ip 10.0.0.5", "10.0.0.5 is off the list, but stays banned by another ban.\n"}});
    EXPECT_THAT(calls("UnbanAddress"), IsEmpty());
    converse(owner, {{"/unban name Eve", "All IP addresses stored for Eve are now unbanned.\n"}});
    EXPECT_THAT(calls("UnbanAddress"), ElementsAre(Values{"10.0.0.5"}, Values{"10.0.0.4"}));
    logIn(eve, {{"GetIP", "10.0.0.5"}});
    EXPECT_TRUE(eve.isConnected());
}

// An address that a name ban closes already can still be listed by hand, so that it stays closed when the name ban is
// lifted, and the issuer is told just that.
TEST_F(StaffCommands, ABanByHandOfWhatANameBanClosesSaysSo) {
    start();
    join("Eve", Rank::Player, {{"GetIP", "10.0.0.4"}});
    // Zed's connection reports a text that is no address, which the last check of this test needs.
    join("Zed", Rank::Player, {{"GetIP", "*"}});
    const Client ivan = join("Ivan", Rank::Moderator, {{"GetIP", "10.0.0.30"}, {"GetLanguage", "RU"}});
    converse(alice,
             {
                 {"/ban name Eve", "All IP addresses stored for Eve are now banned.\n"},
                 {"/ban ip 10.0.0.4", "10.0.0.4 was already banned by another ban, and is now on the list as well.\n"},
                 {"/unban name Eve", "Eve is now unbanned.\n10.0.0.4 stays banned by another ban.\n"},
             });
    EXPECT_EQ(readJson("banlist.json")["ipAddresses"], json(R"(["10.0.0.4"])"));

    // In Russian too.
    ivan.say("/ban name Eve");
    ivan.say("/unban ip 10.0.0.4");
    ivan.say("/ban ip 10.0.0.4");
    EXPECT_THAT(ivan.chatText(),
                HasSubstr("10.0.0.4 уже был заблокирован другой блокировкой и теперь внесён и в список."));
    ivan.say("/ban name Zed");
    EXPECT_THAT(ivan.chatText(), HasSubstr("* — не IP-адрес, поэтому он остаётся открытым."));
}

// A login that a ban refused is no login. Once the ban is lifted, the address that the moderator really played from
// last is still theirs, and the server's own ban of another banned login leaves it open.
TEST_F(StaffCommands, ARefusedLoginTakesNoShelterFromTheLatestLogin) {
    start();
    const Client kim = join("Kim", Rank::Moderator, {{"GetIP", "10.0.0.7"}});
    const Client eve = join("Eve", Rank::Player, {{"GetIP", "10.0.0.9"}});
    converse(alice, {{"/ban name Eve", "All IP addresses stored for Eve are now banned.\n"},
                     {"/ban name Kim", "All IP addresses stored for Kim are now banned.\n"}});
    logIn(kim, {{"GetIP", "10.0.0.8"}});
    EXPECT_FALSE(kim.isConnected());
    converse(alice, {{"/unban name Kim", "All IP addresses stored for Kim are now unbanned.\n"},
                     {"/ips Kim", "Player Kim has used the following IP addresses:\n10.0.0.8, 10.0.0.7\n"}});
    // Read again from the accounts, as after any restart.
    restartServer();
    forget();
    logIn(eve, {{"GetIP", "10.0.0.7"}});
    logIn(eve, {{"GetIP", "10.0.0.8"}});
    EXPECT_FALSE(eve.isConnected());
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.0.0.8"}));
    logIn(kim, {{"GetIP", "10.0.0.7"}});
    EXPECT_TRUE(kim.isConnected());
}

// A host might read a text that is no address, such as "*", as a pattern of every address. What it reports for a
// connection therefore never goes back to it in a ban, though the banned connection still ends. What an operator wrote
// into the list by hand is theirs, and goes as written.
TEST_F(StaffCommands, WhatIsNoAddressIsClosedOnlyWhenTheOperatorListedIt) {
    start();
    const Client eve = join("Eve", Rank::Player, {{"GetIP", "*"}});
    join("Ann").disconnect();
    forget();
    converse(alice, {{"/ban name Eve", "Eve is now banned.\n* is not an IP address, so it stays open.\n"}});
    EXPECT_FALSE(eve.isConnected());
    logIn(eve, {{"GetIP", "10.0.0.*"}});
    EXPECT_FALSE(eve.isConnected());
    // The one who answers the registration dialog for an account that exists is banned by address.
    const Client impostor = connect("Ann", {{"GetIP", "10.0.*"}});
    impostor.send("OnGUIAction", {static_cast<int>(GuiHelper::REGISTER), "guess"});
    EXPECT_FALSE(impostor.isConnected());
    // Three connections reported "*", "10.0.0.*" and "10.0.*". Each was ended without a call to
    // the host and without a new entry on the list.
    EXPECT_THAT(calls("BanAddress"), IsEmpty());
    EXPECT_EQ(readJson("banlist.json")["ipAddresses"], json("[]"));

    Table list = *readJson("banlist.json").table();
    list.set("ipAddresses", json(R"(["10.1.*"])"));
    stopServer();
    writeJson("banlist.json", list);
    forget();
    startServer();
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"10.1.*"}));
    const Client owner{*this, alice.pid, "Alice"};
    logIn(owner);
    forget();
    // Eve's stored texts never went to the host as bans, so there is nothing to open, although the
    // reply is the usual summary.
    converse(owner, {{"/unban name Eve", "All IP addresses stored for Eve are now unbanned.\n"}});
    EXPECT_THAT(calls("UnbanAddress"), IsEmpty());
}

TEST_F(StaffCommands, ABanDisconnectsTheAccountAndEveryoneAtAClosedAddress) {
    start();
    const Client carol = join("Carol", Rank::Player, {{"GetIP", "10.0.0.6"}});
    const Client dave = join("Dave");
    // Connected but not logged in, so a ban that looked through the logged-in players alone would
    // miss this client.
    const Client waiting = connect("Waiting", {{"GetIP", "10.0.0.6"}});
    alice.say(fmt::format("/ban {}", bob.pid));
    EXPECT_FALSE(bob.isConnected());
    alice.say("/ban ip 10.0.0.6");
    EXPECT_FALSE(carol.isConnected());
    EXPECT_FALSE(waiting.isConnected());
    alice.say("/ban name Dave");
    EXPECT_FALSE(dave.isConnected());
    EXPECT_TRUE(alice.isConnected());
}

TEST_F(StaffCommands, TeleportsBringOthersHereOrTakeTheIssuerThere) {
    start();
    const Client carol = join("Carol");
    // Takes pid 3 without logging in, and has to be passed over when /tp all goes through the
    // players.
    connect("Waiting");
    alice.set({{"GetCell", "Hall"}});
    bob.set({{"GetCell", "Cellar"}, {"GetPosX", 1}, {"GetPosY", 2}, {"GetPosZ", 3}});
    forget();

    // The order matters. Alice starts in Hall, /tpto takes her to Bob in Cellar at 1, 2, 3, and
    // /tp all then brings Carol to Alice, so Carol ends where Bob stood. Had Alice stayed in Hall,
    // /getpos would name Hall.
    converse(alice, {
                        {"/tp 0", "You can't teleport to yourself.\n"},
                        {"/tpto 1", "You have been teleported to Bob's location. (Cellar)\n"},
                        {"/tp all", "Teleporting Bob to your location.\nTeleporting Carol to your location.\n"},
                        {"/getpos 2", "Carol (2) is in Cellar at [1 2 3]\n"},
                    });
}

TEST_F(StaffCommands, BansAreListedStoredAndLifted) {
    start();
    join("Old Tom", Rank::Player, {{"GetIP", "5.5.5.5"}}).disconnect();
    converse(alice,
             {
                 {"/banlist names", "No player names have been banned.\n"},
                 {"/banlist IPS", "No IP addresses have been banned.\n"},
                 {"/banlist NAMES", "Please specify whether you want the banlist for IPs or for names.\n"},
                 {"/ban ip", "Invalid input for ban.\n"},
                 {"/ban 9", "That player is not logged in!\nInvalid input for ban.\n"},
                 {"/ban ip 1.1.1.1", "1.1.1.1 is now banned.\n"},
                 {"/ban ip 1.1.1.1", "1.1.1.1 was already banned.\n"},
                 {"/ban ip 2.2.2.2", "2.2.2.2 is now banned.\n"},
                 {"/ban name Old  Tom", "All IP addresses stored for Old Tom are now banned.\n"},
                 {"/ban 1", "All IP addresses stored for Bob are now banned.\n"},
                 {"/banlist players", "The following player names are banned:\nold tom, bob\n"},
                 {"/banlist ip", "The following IP addresses unattached to players are banned:\n1.1.1.1, 2.2.2.2\n"},
                 {"/ips Old Tom", "Player Old Tom has used the following IP addresses:\n5.5.5.5\n"},
                 {"/ips Nobody", "Player Nobody does not exist.\n"},
                 {"/unban player Old Tom", "All IP addresses stored for Old Tom are now unbanned.\n"},
                 {"/unban 1 1", "Invalid input for unban.\n"},
                 {"/unban ip 3.3.3.3", "3.3.3.3 is not banned.\n"},
                 {"/unban ip 1.1.1.1", "1.1.1.1 is now unbanned.\n"},
             });
    // One name and one address remain, both issued by rank 3, the owner. The issuer of a lifted
    // ban goes from the file together with its entry.
    EXPECT_EQ(readJson("banlist.json"), json(R"({"playerNames": ["bob"], "ipAddresses": ["2.2.2.2"],
                                                 "playerNameIssuers": {"bob": 3}, "ipAddressIssuers": {"2.2.2.2": 3}})"));
    EXPECT_THAT(calls("BanAddress"), Contains(Values{"2.2.2.2"}));
    EXPECT_THAT(calls("UnbanAddress"), ElementsAre(Values{"5.5.5.5"}, Values{"1.1.1.1"}));
}

// Only an account without an address list goes unanswered; an empty list still has its heading.
TEST_F(StaffCommands, AnEmptyAddressListIsListedAndAMissingOneIsNot) {
    // The accounts are written before the start, as if left by an earlier run. Quiet gets the
    // heading and an empty line, Hermit an empty reply.
    writeJson("player/Quiet.json", json(R"({"login": {"password": "x"}, "ipAddresses": []})"));
    writeJson("player/Hermit.json", json(R"({"login": {"password": "x"}})"));
    start();
    converse(alice, {
                        {"/ips Quiet", "Player Quiet has used the following IP addresses:\n\n"},
                        {"/ips Hermit", ""},
                    });
}

// Lifting one ban leaves the others standing: an address banned by itself, or used by another banned account.
TEST_F(StaffCommands, LiftingTheBanOfANameOpensNoAddressThatAnotherBanCloses) {
    start();
    const Client eve = join("Eve", Rank::Player, {{"GetIP", "10.0.0.7"}});
    eve.disconnect();
    logIn(eve, {{"GetIP", "10.0.0.8"}});
    eve.disconnect();
    logIn(eve, {{"GetIP", "10.0.0.9"}});
    eve.disconnect();
    join("Mallory", Rank::Player, {{"GetIP", "10.0.0.8"}}).disconnect();
    converse(alice, {
                        {"/ban ip 10.0.0.7", "10.0.0.7 is now banned.\n"},
                        {"/ban name Mallory", "All IP addresses stored for Mallory are now banned.\n"},
                        {"/ban name Eve", "All IP addresses stored for Eve are now banned.\n"},
                        {"/unban name Eve",
                         "Eve is now unbanned.\n10.0.0.9 is now unbanned.\n10.0.0.7 stays banned by another ban.\n"
                         "10.0.0.8 stays banned by another ban.\n"},
                        {"/unban name Mallory", "All IP addresses stored for Mallory are now unbanned.\n"},
                    });
    EXPECT_THAT(calls("UnbanAddress"), ElementsAre(Values{"10.0.0.9"}, Values{"10.0.0.8"}));
}

TEST_F(StaffCommands, TurningToAnotherTargetFreesTheFirstConfiscation) {
    start();
    const Client carol = join("Carol");
    const Client mod = join("Mod", Rank::Moderator);
    forget();

    converse(alice, {{"/confiscate 0", "You can't confiscate from yourself!\n"}, {"/confiscate 1"}});
    EXPECT_EQ(alice.lastDialog().function, "ListBox");
    converse(mod, {{"/confiscate 1", "Someone is already confiscating from that player\n"}});
    // Mod's refused attempt adds nothing here: Bob's controls were switched off once, by Alice.
    EXPECT_THAT(consoleCommandsOf(bob), ElementsAre("tm", "disableplayercontrols"));

    // Alice turns to Carol without answering the first list. Bob must get back his controls and
    // lose his mark as a target, or he would stay frozen and closed to any other confiscation.
    alice.say("/confiscate 2");
    EXPECT_EQ(consoleCommandsOf(bob).back(), "enableplayercontrols");
    EXPECT_TRUE(account(bob)["customVariables"]["isConfiscationTarget"].isNil());
    EXPECT_EQ(consoleCommandsOf(carol).back(), "disableplayercontrols");
    alice.answer(0);
    EXPECT_EQ(consoleCommandsOf(carol).back(), "enableplayercontrols");
}

TEST_F(StaffCommands, ADemotionEndsWhatTheRankHadOpened) {
    start();
    const Client mod = join("Mod", Rank::Moderator);
    mod.say("/confiscate 1");
    // The ids of both dialogs are kept, because they are answered only after the demotion. The
    // second dialog is the one that follows option 1 of /advex.
    const int itemList = mod.lastDialog().id;
    mod.say("/advex");
    mod.answer(1);
    const int worldMenu = mod.lastDialog().id;

    alice.say("/removemoderator 2");
    // The demotion has to end the confiscation itself, since Mod may no longer finish it and Bob
    // would be left without controls.
    EXPECT_EQ(consoleCommandsOf(bob).back(), "enableplayercontrols");
    // Drops the calls of the demotion, so that an empty record below proves that the late answers
    // did nothing.
    forget();
    // A client may still answer a window that was open when the rank was lost. Having had the rank
    // when it opened must not be enough to act through it.
    for (const int id : {itemList, worldMenu}) mod.send("OnGUIAction", {id, "0"});
    EXPECT_THAT(callOrder(), IsEmpty());
}

}  // namespace
}  // namespace drelkan
