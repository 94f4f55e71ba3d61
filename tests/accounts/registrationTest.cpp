/*
 * Takes simulated clients from the password dialog through character creation to a stored account,
 * and checks that the file under player/ appears at OnPlayerEndCharGen and not before. Results are
 * read back from recorded host calls, chat, dialogs, raised events, log lines and files. Settings
 * are put in place before startServer(), while hooks are watched or registered after it. forget()
 * drops what was recorded so far, so that strict matchers such as ElementsAre and IsEmpty judge
 * just the step that follows. Other tests cover bad digests, failed writes, forged replies and
 * names taken in the meantime.
 */
#include "accounts/fixture.h"
#include "core/banList.h"
#include "core/config.h"
#include "world/base.h"

namespace drelkan {
namespace {

using Registration = AccountTest;

// Carries every part a spawn point can have in these tests, so that a test can erase one part and
// check that the rest still works. The rotation has two numbers against three for the position.
Table spawnPoint() {
    return json(R"({"cellDescription": "Dock", "position": [1, 2, 3], "rotation": [0, 1.5], "text": "Wake up.",
                    "items": [{"refId": "gold_001", "count": 25}]})");
}

TEST_F(Registration, TheAccountIsCreatedWhenCharacterCreationEnds) {
    startServer();
    Client bob = joinInRussian("Bob");
    watch(hooks().OnPlayerFinishLogin);
    watch(hooks().OnPlayerEndCharGen);
    watch(hooks().OnPlayerAuthentified);

    Client alice = connect("Alice", {{"GetRace", "nord"}});
    EXPECT_EQ(alice.lastDialog().id, registerDialog);
    // An empty password is refused without ending the connection: the dialog comes a second time,
    // which makes two in all.
    alice.answer("");
    EXPECT_THAT(alice.chatText(), EndsWith("Password can not be empty.\n"));
    EXPECT_THAT(alice.dialogs(), SizeIs(2));

    forget();
    alice.answer("hunter2");
    // Bob joined first and holds pid 0, so the leading 1 is Alice. An accepted password starts
    // character creation, and the success message has to wait for its end.
    EXPECT_THAT(calls("SetCharGenStage"), ElementsAre(Values{1, 1, 5}));
    EXPECT_THAT(alice.chatText(), Not(HasSubstr("registered")));
    // The wait is in milliseconds, so two minutes pass here. A player may take that long over a
    // character without being disconnected, and until it is finished there is neither a file nor
    // an announcement to others.
    wait(120'000);
    EXPECT_TRUE(alice.isConnected());
    EXPECT_FALSE(hasFile("player/Alice.json"));
    EXPECT_THAT(bob.chat(), IsEmpty());

    alice.send("OnPlayerEndCharGen");
    EXPECT_THAT(alice.chatText(), StartsWith("You have successfully registered.\n[Y: tap — quick chat input;"));
    const Value stored = account(alice);
    const std::string salt = stored["login"]["passwordSalt"].toString();
    EXPECT_THAT(salt, SizeIs(64));
    // The digest is taken over the password followed by the salt, in that order. Swapping the two
    // would make every stored hash fail at login.
    EXPECT_EQ(stored["login"]["passwordHash"], sha256("hunter2" + salt));
    EXPECT_THAT(stored, Holds(json(R"({"login": {"name": "Alice"}, "character": {"race": "nord"},
        "settings": {"staffRank": 0, "consoleAllowed": false}, "ipAddresses": ["10.0.0.2"],
        "attributes": {"Luck": {"base": 1}}, "timestamps": {"creation": 1700000000}})")));
    // The announcement is translated for its reader: Bob plays in Russian, while Alice reads her
    // own messages in English.
    EXPECT_EQ(bob.chatText(), "Alice (1) зашёл(ла) на сервер.\n");
    // OnPlayerFinishLogin is watched too, and its absence here shows that a registration does not
    // count as a login for the hooks.
    EXPECT_THAT(raised, ElementsAre("OnPlayerEndCharGen", "OnPlayerAuthentified"));
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("hunter2"))));
}

// A new character plays under the server's rules from its first step, and not under its client's own until its next
// login: the end of its creation brings the game settings, with the server's values, and the world's doors.
TEST_F(Registration, ANewCharacterGetsTheServersRulesAtTheEndOfItsCreation) {
    // A value set explicitly, so that the SetDifficulty check below can tell the server's 40 from
    // whatever the client had.
    setSetting("difficulty", 40);
    startServer();
    game().worldInstance.data.destinationOverrides["Inn"] = "Cellar";
    // Picks the names of the settings sent to one player: the first argument of the call is the
    // pid, the second the name. The order of the calls is kept, so comparing two results compares
    // their order as well.
    const auto settingsTo = [&](const Client& player) {
        Values names;
        for (const Values& call : calls("SetGameSettingValue")) {
            if (call[0] == valueOf(player.pid)) names.push_back(call[1]);
        }
        return names;
    };
    Client alice = connect("Alice");
    alice.answer(usualPassword);
    forget();
    alice.send("OnPlayerEndCharGen");
    const Values atCreation = settingsTo(alice);
    // A setting without a value in the configuration is not sent, so the expected count leaves
    // those out.
    EXPECT_THAT(atCreation, SizeIs(std::ranges::count_if(game().config.gameSettings, [](const auto& setting) {
                    return setting.value.has_value();
                })));
    EXPECT_THAT(calls("SetDifficulty"), Contains(Values{valueOf(alice.pid), 40}));
    EXPECT_THAT(alice.packets("SendSettings"), Not(IsEmpty()));
    EXPECT_THAT(alice.entries("SendWorldDestinationOverride"),
                Contains(json(R"({"oldCellDescription": "Inn", "newCellDescription": "Cellar"})")));

    // The login must send the same setting names in the same order as the end of creation did.
    // Without forget() the earlier calls would be counted again, since the names are filtered by
    // pid alone.
    alice.disconnect();
    forget();
    logIn(alice);
    EXPECT_EQ(settingsTo(alice), atCreation);
}

// The host goes on answering the whole of a name that was cut at connection, longer than any packet may hold one.
TEST_F(Registration, ACharacterWhoseNameWasCutIsCreatedUnderTheCutName) {
    startServer();
    // A name of 300 characters is kept as its first 35. The file name and the name stored inside
    // it must both be the cut one, although the client goes on reporting the long one.
    const std::string cut(35, 'x');
    const Client player = connect(std::string(300, 'x'));
    player.answer(usualPassword);
    forget();
    player.send("OnPlayerEndCharGen");
    EXPECT_THAT(calls("SetGameSettingValue"), Not(IsEmpty()));
    EXPECT_THAT(readJson("player/" + cut + ".json"), Holds(Table{{"login", Table{{"name", cut}}}}));
    EXPECT_THAT(logLines(LogLevel::WARN), Not(Contains(HasSubstr("discarding the packet"))));
}

// What a host that gets its digests wrong answers, and what it answers when it gets them right.
TEST_F(Registration, AHostThatCannotMakeDigestsGetsNoAccountStored) {
    // One digit short of a SHA-256 digest, which has 64. The list below builds on it: 63 digits
    // are too few, "g" makes the right length with a character that is no hex digit, and "00"
    // makes 65. A check of length alone or of characters alone would let one of them through.
    const std::string digit = sha256("x").substr(0, 63);
    startServer();
    for (const std::string& wrong : {std::string(), std::string("hunter2salt"), digit, digit + "g", digit + "00"}) {
        SCOPED_TRACE(wrong);
        host.setAnswer("GetSHA256Hash", wrong);
        const Client alice = connect("Alice");
        alice.answer("hunter2");
        EXPECT_FALSE(alice.isConnected());
        EXPECT_THAT(alice.chatText(), HasSubstr("The server cannot create accounts at the moment.\n"));
        // The digest is checked when the password is answered, before character creation starts,
        // so nobody makes a character that cannot be stored. An end of creation sent after the
        // refusal must not store an account either.
        EXPECT_THAT(calls("SetCharGenStage"), IsEmpty());
        alice.send("OnPlayerEndCharGen");
        EXPECT_FALSE(hasFile("player/Alice.json"));
        EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(HasSubstr("GetSHA256Hash")));
        EXPECT_THAT(logLines(), Not(Contains(HasSubstr("hunter2"))));
        forget();
    }

    // An empty answer gives the host function its usual behaviour back, so that the next refusal
    // can come from the salt alone.
    host.setAnswer("GetSHA256Hash", {});
    host.setAnswer("GenerateRandomString", "short");
    const Client unsalted = connect("Alice");
    unsalted.answer("hunter2");
    EXPECT_FALSE(unsalted.isConnected());
    // The error names the host function that failed. Just one line is expected, as the loop above
    // ended with forget().
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(HasSubstr("GenerateRandomString")));

    // Capitals are digits too.
    host.setAnswer("GenerateRandomString", {});
    // A digest in capitals is accepted and stored as it came, without being turned into lower
    // case.
    host.setAnswer("GetSHA256Hash", std::string(64, 'F'));
    const Client alice = connect("Alice");
    alice.answer("hunter2");
    alice.send("OnPlayerEndCharGen");
    EXPECT_EQ(account(alice)["login"]["passwordHash"], std::string(64, 'F'));
}

TEST_F(Registration, ANewCharacterStartsOnceInItsOwnCopyOfTheSpawnCell) {
    setSetting("instancedSpawn", spawnPoint());
    startServer();
    Client alice = connect("Alice");
    // The copy of the cell is made at connection, before the password is answered: a record of its
    // own, named after the player and based on the cell "Dock".
    EXPECT_THAT(calls("SetRecordName"), Contains(Values{"Dock - Instance for Alice"}));
    EXPECT_THAT(calls("SetRecordBaseId"), Contains(Values{"Dock"}));
    alice.answer(usualPassword);
    forget();

    alice.send("OnPlayerEndCharGen");
    EXPECT_THAT(calls("SetCell"), ElementsAre(Values{0, "Dock - Instance for Alice"}));
    EXPECT_THAT(calls("SetPos"), ElementsAre(Values{0, 1, 2, 3}));
    EXPECT_EQ(alice.lastDialog().label, "Wake up.");
    // SendJournalChanges is asked for but not expected, so the check also shows that no journal is
    // sent. The player is in the cell and has the items before becoming visible, and the equipment
    // follows after that.
    EXPECT_THAT(
        callOrder({"SendJournalChanges", "SendCell", "SendInventoryChanges", "SetPlayerVisible", "SendEquipment"}),
        ElementsAre("SendCell", "SendInventoryChanges", "SetPlayerVisible", "SendEquipment"));

    // A second end of creation must do nothing, in the same session or after a new login.
    // Otherwise a client could repeat the event to collect the 25 gold again.
    forget();
    alice.send("OnPlayerEndCharGen");
    EXPECT_THAT(callOrder(), IsEmpty());
    alice.disconnect();
    logIn(alice);
    alice.send("OnPlayerEndCharGen");
    alice.disconnect();
    EXPECT_THAT(account(alice)["inventory"], Holds(json(R"([{"refId": "gold_001", "count": 25}])")));
}

// The position is left out along with the missing rotation: SetPos is not called even though the
// point has a position.
TEST_F(Registration, ASharedSpawnPointWithoutARotationSetsOnlyTheCell) {
    setSetting("useInstancedSpawn", false);
    setSetting("noninstancedSpawn", json(R"({"cellDescription": "Dock", "position": [1, 2, 3]})"));
    startServer();
    join("Alice");
    EXPECT_THAT(calls("SetCell"), ElementsAre(Values{0, "Dock"}));
    EXPECT_THAT(calls("SetPos"), IsEmpty());
}

TEST_F(Registration, ASharedSpawnPointWithoutACellStillGreetsAndEquips) {
    setSetting("useInstancedSpawn", false);
    Table point = spawnPoint();
    // Without a cell there is nowhere to move the player, but the greeting and the items do not
    // depend on it.
    point.erase("cellDescription");
    setSetting("noninstancedSpawn", point);
    startServer();
    Client alice = client("Alice");
    signUp(alice);
    EXPECT_THAT(calls("SetCell"), IsEmpty());
    EXPECT_EQ(alice.lastDialog().label, "Wake up.");
    alice.disconnect();
    EXPECT_THAT(account(alice)["inventory"], Holds(json(R"([{"refId": "gold_001", "count": 25}])")));
}

TEST_F(Registration, NoFileIsLeftByWhoeverDoesNotFinish) {
    startServer();
    Client bob = join("Bob");
    std::optional<EventStatus> heard;
    // The validator turns the default behaviour off and leaves the second flag unset, which
    // therefore stays true. OnPlayerAuthentified is still raised and carries {false, true}, so its
    // handlers can tell that no account was created.
    hooks().OnPlayerEndCharGen.registerValidator([](EventStatus&, Pid) { return makeEventStatus(false, {}); });
    hooks().OnPlayerAuthentified.registerHandler([&](EventStatus& status, Pid) { heard = status; });

    Client alice = client("Alice");
    signUp(alice);
    EXPECT_EQ(heard, (EventStatus{false, true}));
    alice.disconnect();
    EXPECT_FALSE(hasFile("player/Alice.json"));
    EXPECT_THAT(bob.chat(), IsEmpty());
}

TEST_F(Registration, ACharacterNeverCreatedLeavesNothingToTheNextHolderOfItsName) {
    startServer();
    Client bob = join("Bob");
    Client carol = connect("Carol");
    carol.answer(usualPassword);
    // Carol has answered the password but has not finished her character, so what she does here
    // belongs to an account that does not exist yet. None of it may reach the disk or the next
    // player called Carol.
    carol.say("/group create Ghosts");
    carol.say("@@DKN_TRAIN@@USE\tsmith");
    carol.say(fmt::format("/invite {}", bob.pid));
    carol.disconnect();
    EXPECT_THAT(readText("custom/groupHelper.json"), Not(HasSubstr("Ghosts")));

    signUp(carol);
    expectNothingInherited(carol, bob);
    // The restart makes the server read its state from the files again, which would bring back a
    // group or an alliance that had been saved by mistake.
    restartServer();
    EXPECT_THAT(readText("custom/groupHelper.json"), Not(HasSubstr("Ghosts")));
    EXPECT_THAT(account(bob)["alliedPlayers"], Holds(json("[]")));
}

TEST_F(Registration, TheAuthentifiedHandlersSeeWhatTheCharGenHandlersClaimed) {
    startServer();
    std::optional<EventStatus> heard;
    // The second field of the status is validCustomHandlers. A handler that clears it during
    // OnPlayerEndCharGen is seen by the handlers of the event raised after it, as {true, false}.
    hooks().OnPlayerEndCharGen.registerHandler([](EventStatus& status, Pid) { status.validCustomHandlers = false; });
    hooks().OnPlayerAuthentified.registerHandler([&](EventStatus& status, Pid) { heard = status; });

    join("Alice");
    EXPECT_EQ(heard, (EventStatus{true, false}));
}

TEST_P(KickTest, AnAccountThatCannotBeCreatedEndsTheRegistration) {
    startServer();
    Client bob = join("Bob");
    watch(hooks().OnPlayerAuthentified);

    // Writes to paths that begin like this fail, so the account cannot be stored at the end of
    // creation. Alice is told to try again, without the technical cause, and Bob hears nothing of
    // her.
    files.failWrites("player/Alice");
    const Client alice = client("Alice");
    signUp(alice);
    files.stopFailing();
    EXPECT_THAT(bob.chat(), IsEmpty());
    EXPECT_THAT(alice.chatText(),
                AllOf(HasSubstr("The account Alice could not be created: the server cannot store it now. Try again "
                                "later.\n"),
                      Not(HasSubstr("registered")), Not(HasSubstr("JSON"))));

    Client carol = connect("Carol");
    carol.answer(usualPassword);
    // The name is taken while Carol makes her character, by a file that differs from hers in
    // capitals alone. Names are compared without regard to case, so her registration ends and the
    // other file stays untouched.
    writeText("player/CAROL.json", "{}");
    forget();
    carol.send("OnPlayerEndCharGen");
    EXPECT_FALSE(carol.isConnected());
    EXPECT_THAT(calls("SetPlayerVisible"), IsEmpty());
    EXPECT_THAT(raised, IsEmpty());

    // The account that was never created is not said to be saved; the one that is, once at its disconnect.
    EXPECT_THAT(logLines(), Not(Contains(StartsWith("Saving player Carol"))));
    bob.disconnect();
    EXPECT_THAT(logLines(), Contains(StartsWith("Saving player Bob")).Times(1));
    // Stopping the server must not write the two refused accounts after all.
    stopServer();
    EXPECT_FALSE(hasFile("player/Alice.json"));
    EXPECT_FALSE(hasFile("player/Carol.json"));
    EXPECT_EQ(readText("player/CAROL.json"), "{}");
}

TEST_P(KickTest, OfTwoClientsAtTheDialogOnlyTheFirstGetsTheName) {
    storeAccount("Bob");
    startServer();
    // Alice has no account and Bob has one, so the loop covers the registration dialog and the
    // login dialog. Each time the second client uses the same name in capitals and loses to
    // whoever answered first.
    for (const std::string name : {"Alice", "Bob"}) {
        Client first = connect(name);
        Client second = connect(toUpper(name));
        first.answer(usualPassword);
        second.answer(usualPassword);
        EXPECT_TRUE(isLoggedIn(first));
        EXPECT_FALSE(second.isConnected());
        EXPECT_THAT(first.chatText(), HasSubstr(toUpper(name) + " (" + valueOf(second.pid).toString() +
                                                ") joined and tried to use an existing player's name.\n"));
    }
    EXPECT_THAT(calls("BanAddress"), IsEmpty());
}

TEST_F(Registration, AnAccountThatAppearedMeanwhileIsLoggedIntoNotReplaced) {
    startServer();
    // This client connects before the account exists and is therefore shown the registration
    // dialog. Its late answer is honest, unlike a forged one, so it leads to the login dialog
    // instead of a ban.
    Client late = connect("alice");
    join("Alice").disconnect();
    const std::string before = readText("player/Alice.json");

    late.answer("mine now");
    late.send("OnGUIAction", {registerDialog, "mine now"});
    EXPECT_EQ(late.lastDialog().id, loginDialog);
    EXPECT_THAT(calls("BanAddress"), IsEmpty());
    EXPECT_EQ(readText("player/Alice.json"), before);

    late.answer(usualPassword);
    EXPECT_TRUE(isLoggedIn(late));
    late.disconnect();
    // The login uses the account under its stored spelling. A save under the client's own spelling
    // would leave a second file for the same player.
    EXPECT_FALSE(hasFile("player/alice.json"));
}

TEST_F(Registration, ALoginAnswerWithoutAnAccountLeadsToRegistration) {
    storeAccount("Bob");
    startServer();
    // Alice never had an account, while Bob's file is removed after he connected. In both cases
    // the answer to the login dialog finds nothing to log into, and the server must offer
    // registration and keep running.
    const Client clients[] = {connect("Alice"), connect("Bob")};
    removeFile("player/Bob.json");
    for (const Client& player : clients) {
        player.forget();
        player.send("OnGUIAction", {loginDialog, "anything"});
        EXPECT_EQ(player.lastDialog().id, registerDialog);
        player.answer(usualPassword);
        EXPECT_TRUE(isLoggedIn(player));
    }
    EXPECT_EQ(host.exitCode(), std::nullopt);
}

TEST_F(Registration, RegisteringOverAnAccountBansTheAddress) {
    storeAccount("Alice");
    startServer();
    watch(hooks().OnGUIAction);
    Client thief = connect("Alice", {{"GetIP", "6.6.6.6"}});
    // The account exists, so this client was never offered registration and its reply is forged.
    // The address is banned at the host and in banlist.json, and the reply does not reach the
    // OnGUIAction hooks.
    thief.send("OnGUIAction", {registerDialog, "mine now"});

    EXPECT_FALSE(isLoggedIn(thief));
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"6.6.6.6"}));
    EXPECT_EQ(readJson("banlist.json")["ipAddresses"], Table::array({"6.6.6.6"}));
    EXPECT_THAT(raised, IsEmpty());
}

// Whoever answers the registration for an account that exists loses the address, unless the owner plays from it or
// last logged in from it: one forged reply must not lock the owner out.
TEST_F(Registration, RegisteringOverAnAccountFromTheOwnersAddressLeavesItOpen) {
    storeAccount("Bob");
    startServer();
    const Table ownersAddress{{"GetIP", "10.0.0.1"}};
    const Client owner{*this, Pid{0}, "Alice"};
    signUp(owner, ownersAddress);
    // First Alice is playing from the address, then she has left and it is just the one she last
    // used. The forged reply is for Bob's account both times, so the address is spared even when
    // the reply names another account than hers.
    for (const bool ownerPlays : {true, false}) {
        SCOPED_TRACE(ownerPlays);
        if (!ownerPlays) owner.disconnect();
        forget();
        Client thief = connect("Bob", ownersAddress);
        thief.send("OnGUIAction", {registerDialog, "mine now"});
        EXPECT_FALSE(thief.isConnected());
        EXPECT_THAT(calls("BanAddress"), IsEmpty());
        EXPECT_THAT(game().banList.ipAddresses, IsEmpty());
    }
    forget();
    // After the restart a ban would come from the saved list, so this login shows that none was
    // written.
    restartServer();
    logIn(owner, ownersAddress);
    EXPECT_TRUE(owner.isConnected());
    EXPECT_THAT(calls("BanAddress"), IsEmpty());
}

}  // namespace
}  // namespace drelkan
