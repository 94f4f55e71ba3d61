/*
 * Puts account files on disk, runs a server over them and checks who gets in and what the files
 * hold afterwards. The cases range over old layouts, keys the server does not know, unreadable
 * files, failing writes and a host that gives no digest. A login loads an account and a
 * disconnection saves it, so a test reads the file again only after such a step or after the
 * server has stopped.
 */
#include "accounts/fixture.h"
#include "host/exitCode.h"

namespace drelkan {
namespace {

using AccountFile = AccountTest;

TEST_F(AccountFile, AnOldLayoutIsBroughtUpToDate) {
    writeText("player/ALICE.json", R"({
        "login": {"name": "Alice", "password": "plain"}, "settings": {"admin": 2, "consoleAllowed": "true"},
        "attributes": {"Luck": 40}, "skills": {"Axe": 55.0}, "spellbook": {"1": {"spellId": "fire"}, "3": "frost"},
        "inventory": [null, {"refId": "007", "count": 2}], "quickKeys": [{"keyType": 1, "itemId": "axe"}],
        "equipment": [], "books": {}, "location": {"cell": "Hall"}})");
    startServer();
    // The old file holds the password itself, while a client answers with a hash. The password is
    // hashed once, that digest is hashed twice more, and the answer is the hash of the two joined.
    // The conversion must arrive at the same chain, or the owner of an old account could not log
    // in.
    const std::string digest = sha256("plain");
    const std::string answer = sha256(digest + sha256(sha256(digest)));

    // The second round reads what the first one wrote.
    for (int round = 0; round < 2; ++round) {
        Client alice = connect(" alice ");
        alice.answer(answer);
        ASSERT_TRUE(isLoggedIn(alice));
        EXPECT_TRUE(live(alice).IsAdmin());
        // The stored location names a cell but no coordinates, so no position may be sent for it.
        EXPECT_THAT(calls("SetPos"), IsEmpty());
        alice.disconnect();
    }
    const Value stored = readJson("player/ALICE.json");
    EXPECT_THAT(stored, Holds(json(R"({
        "settings": {"staffRank": 2, "consoleAllowed": true, "difficulty": "default"},
        "attributes": {"Luck": {"base": 40}}, "skills": {"Axe": {"base": 55}}, "spellbook": ["fire", "frost"],
        "inventory": [{"refId": "007", "count": 2}], "quickKeys": {"1": {"itemId": "axe"}}})")));
    // `Holds` passes over keys that it was not given, so the keys that must be gone need checks of
    // their own.
    EXPECT_TRUE(stored["login"]["password"].isNil());
    EXPECT_TRUE(stored["settings"]["admin"].isNil());
    // The client called itself " alice " and was given `ALICE.json`; a second file would split the
    // account in two.
    EXPECT_FALSE(hasFile("player/alice.json"));
}

TEST_F(AccountFile, APlainPasswordBesideAHashIsDropped) {
    // `storeAccount` adds a salt and a hash, so this account has both forms of password, and the
    // login has to go by the hash.
    storeAccount("Alice", R"({"login": {"password": "plain"}})");
    startServer();
    Client alice = returning("Alice");
    ASSERT_TRUE(isLoggedIn(alice));
    EXPECT_THAT(readText("player/Alice.json"), Not(HasSubstr("plain")));
}

TEST_F(AccountFile, ADigestThatTheHostGetsWrongLetsNobodyInAndChangesNoFile) {
    storeAccount("Alice");
    writeText("player/Bob.json", R"({"login": {"name": "Bob", "password": "plain"}})");
    startServer();
    // From here on each digest comes back empty, both for the account with a hash and for the one
    // that still has to be converted.
    host.setAnswer("GetSHA256Hash", "");
    for (const char* name : {"Alice", "Bob"}) {
        SCOPED_TRACE(name);
        const std::string before = readText(fmt::format("player/{}.json", name));
        Client player = connect(name);
        player.answer(usualPassword);
        // An empty answer would equal an empty digest if the two were simply compared.
        player.answer("");
        EXPECT_FALSE(isLoggedIn(player));
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr("GetSHA256Hash")));
        player.disconnect();
        // The disconnection must not save either: Bob's plain password would be lost if it were
        // replaced by a hash made from an empty digest.
        EXPECT_EQ(readText(fmt::format("player/{}.json", name)), before);
        // Clears the log, so that the error of Alice's round cannot satisfy the check in Bob's.
        forget();
    }

    // Once the host is mended, the plain password is converted as ever.
    host.setAnswer("GetSHA256Hash", {});
    const std::string digest = sha256("plain");
    Client bob = connect("Bob");
    bob.answer(sha256(digest + sha256(sha256(digest))));
    EXPECT_TRUE(isLoggedIn(bob));
}

TEST_F(AccountFile, WhatAnotherVersionWroteSurvivesAtEveryLevel) {
    // The unknown keys carry different numbers, so a failure shows which level lost its own. The
    // old `admin` stands beside a `staffRank` here and is kept, unlike in an old layout that has
    // `admin` alone. The keys "007" and "5" must stay text and not turn into numbers.
    constexpr std::string_view foreign = R"({
        "x": {"deep": [1, {"er": true}]}, "login": {"x": 1}, "timestamps": {"x": 2},
        "settings": {"x": "default", "staffRank": 1, "admin": 2, "difficulty": -50, "waitAllowed": false},
        "character": {"x": 3}, "customClass": {"x": 4}, "location": {"x": 5}, "stats": {"x": 6}, "fame": {"x": 7},
        "miscellaneous": {"x": 8, "markLocation": {"x": 9}}, "shapeshift": {"x": 10},
        "attributes": {"Luck": {"x": 11}}, "skills": {"Axe": {"x": 12}},
        "equipment": {"16": {"refId": "axe", "x": 13}}, "inventory": [{"refId": "axe", "count": 1, "x": 14}],
        "spellsActive": {"ward": [{"x": 15, "caster": {"x": 16}, "effects": [{"timeLeft": 99, "x": 17}]}]},
        "cooldowns": [{"x": 18}], "quickKeys": {"2": {"x": 19}}, "journal": [{"x": 20, "timestamp": {"x": 21}}],
        "clientVariables": {"x": 22, "globals": {"g": {"x": 23}}, "locals": {"s": {"x": 24}}},
        "recordLinks": {"hologram": ["h1"]}, "customVariables": {"007": {"5": "text keys"}}})";
    storeAccount("Alice", foreign);
    startServer();

    Client alice = returning("Alice");
    // Without a write the untouched file would pass the next check and prove nothing.
    EXPECT_GT(files.writes("player/Alice"), 0);
    EXPECT_THAT(account(alice), Holds(json(foreign)));
    // The second server reads what the first one wrote, so a loss on the way in or out shows up
    // here.
    stopServer();
    startServer();
    logIn(alice);
    alice.disconnect();
    EXPECT_THAT(account(alice), Holds(json(foreign)));
    // The test's own text begins with "x", so a file that begins with "login" was put in order by
    // the server.
    EXPECT_THAT(readText("player/Alice.json"), testing::ContainsRegex("^\\{\n +\"login\""));
}

TEST_F(AccountFile, OneThatCannotBeReadStopsTheServerAndIsLeftAlone) {
    // The last two are valid, but hold no password that anybody could log in with.
    for (const std::string_view broken : {R"({"login": {"name": "Ali)", R"({"inventory": "sword"})", "{}",
                                          R"({"login": {"name": "Alice"}, "stats": {"level": 9}})"}) {
        writeText("player/Alice.json", broken);
        // The second round signs up under the name, which is there but cannot be read.
        for (int round = 0; round < 2; ++round) {
            // Once the folder has a world, the start finds the damage before anybody connects.
            if (hasFile("world/world.json")) {
                EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr("player/Alice.json")));
                EXPECT_EQ(readText("player/Alice.json"), broken);
                continue;
            }
            // Without a world the start succeeds, and the damage is met only when the player
            // comes; that ends the server with exit code 2.
            startServer();
            Client alice = client("Alice");
            round == 0 ? logIn(alice) : signUp(alice);
            EXPECT_EQ(host.exitCode(), 2) << broken;
            EXPECT_THAT(logLines(LogLevel::ERROR), Contains("player/Alice.json cannot be read!"));
            EXPECT_FALSE(isLoggedIn(alice));
            stopServer();
            // Compared as text, so that even a rewrite with the same meaning would be noticed.
            EXPECT_EQ(readText("player/Alice.json"), broken);
        }
    }
}

TEST_F(AccountFile, AFailedWriteIsLoggedAndTheNextSaveMakesUpForIt) {
    startServer();
    Client alice = join("Alice");
    files.failWrites("player/");
    alice.report("OnPlayerBounty", {{"GetBounty", 40}});
    // Exactly one error line is expected, and it names the file. The bounty lives on in memory,
    // from where the disconnection saves it.
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(HasSubstr("player/Alice.json")));
    files.stopFailing();
    alice.disconnect();
    EXPECT_EQ(account(alice)["fame"]["bounty"], 40);
}

TEST_F(AccountFile, ALookUpByNameNeverGivesTheBlankRecordOfAClientAtTheDialog) {
    storeAccount("Dr, No", R"({"stats": {"level": 30}})");
    startServer();
    // The account is stored as "Dr, No" because a dot in a name becomes a comma in the file name.
    // The client stays at the password dialog, so its own record is still blank.
    Client doctor = connect("Dr. No");
    inEvent([&](LogicHandler& logic) {
        EXPECT_EQ(logic.GetPlayerByName("Nobody"), nullptr);
        BasePlayer& stored = *logic.GetPlayerByName("dr. no");
        // Raises the stored level from 30 to 31 through the account that was looked up, not
        // through the waiting client.
        ++stored.data.stats.level;
        stored.QuicksaveToDrive();
        EXPECT_EQ(logic.GetPlayerByName("Dr. No")->data.stats.level, 31);
        // Neither save may write the blank record over the account; the level 31 after the login
        // proves that.
        live(doctor).Save();
        live(doctor).QuicksaveToDrive();
    });

    doctor.answer(usualPassword);
    EXPECT_EQ(live(doctor).data.stats.level, 31);
    // Once logged in, the live player is the one to be found, so that there are not two records of
    // one account to change.
    inEvent([&](LogicHandler& logic) { EXPECT_EQ(logic.GetPlayerByName("DR. NO"), &live(doctor)); });
}

}  // namespace
}  // namespace drelkan
