/*
 * Checks how a nickname colour is drawn, picked, stored and reported to the client's menu. The
 * tests compare two views of the same choice: the colour code in the account and the index in the
 * hidden state line. loadDice() fixes the draws, so a roll of 5 has to give the fifth palette
 * entry, Pink.
 */
#include <set>

#include "chat/coreChat.h"
#include "chat/fixture.h"
#include "core/pendingQuestions.h"
#include "logic/game.h"

namespace drelkan {
namespace {

class NicknameColors : public ChatTest {
protected:
    Value storedColor(const Client& player) const { return account(player)["customVariables"]["chatColor"]; }

    // Takes the first state line on record, so forget() or says() has to come before the action
    // under test. The last field keeps its line feed.
    static Strings stateOf(const Client& player) {
        return splitFields(player.hiddenLines("@@DKN_COLOR@@").at(0), '\t');
    }
};

TEST_F(NicknameColors, ANewCharacterIsDrawnOneAndItsMenuHearsOfItBeforeTheRoster) {
    startServer();
    Client boris = connect("Boris", {{"GetLanguage", "RU"}});
    boris.answer(usualPassword);
    loadDice({40});
    boris.send("OnPlayerEndCharGen");
    EXPECT_EQ(storedColor(boris), Value(color::DarkLightSkyBlue));
    EXPECT_THAT(boris.hiddenLines(), Contains(StartsWith("@@DKN_PLAYERS@@")));
    const std::string lines = drelkan::join(boris.hiddenLines(), "");
    EXPECT_LT(lines.find("@@DKN_COLOR@@"), lines.find("@@DKN_PLAYERS@@"));
    EXPECT_THAT(stateOf(boris),
                ElementsAre("@@DKN_COLOR@@STATE", "40", StartsWith("#87CEEB^Небесно-голубой;"), "0", "2", "0\n"));

    std::set<std::string> parts;
    for (const std::string& part : split(stateOf(boris)[2], ";^")) parts.insert(part);
    EXPECT_THAT(parts, SizeIs(80)) << "forty distinct codes and forty distinct names";

    // These three turn the last three fields from 0, 2, 0 into 1, 4, 1. After the reconnection
    // below the two modes are still 1 and the voice is back at 2. The index is 0 there because
    // #010203 is in no palette entry.
    for (const char* line : {"/rp", "/sh", "/popup"}) boris.say(line);
    says(boris, "/nickcolor");
    EXPECT_THAT(stateOf(boris), ElementsAre(_, "40", _, "1", "4", "1\n"));
    reconnectWith(boris, R"({"customVariables": {"chatColor": "#010203"}})");
    EXPECT_THAT(stateOf(boris), ElementsAre(_, "0", _, "1", "2", "1\n"));
}

TEST_F(NicknameColors, OnlyAnEntryOfThePaletteCanBePicked) {
    startServer();
    Client alice = join("Alice");
    alice.say("/chatcolor MENU");
    EXPECT_EQ(alice.lastDialog().id, 31339);
    alice.choose("[5] ▊ Pink");
    EXPECT_THAT(boxes(alice), Contains(color::expand("{Pink}Selected color: [5] Pink{Default}")));

    // 41 is one past the end of the palette, and the rest are negative, fractional, a name, or too
    // large. They are tried both as a command and as an answer to the menu; both ways are refused
    // silently and leave entry 5 in place.
    for (const std::string word : {"41", "-1", "1.5", "pink", "2147483647", "1e99"}) {
        SCOPED_TRACE(word);
        says(alice, "/chatcolor " + word);
        alice.send("OnGUIAction", {31339, word});
        EXPECT_EQ(stateOf(alice).at(1), "5");
        EXPECT_THAT(alice.chat(), IsEmpty());
        EXPECT_THAT(alice.dialogs(), IsEmpty());
        EXPECT_EQ(storedColor(alice), Value(color::Pink));
    }
}

TEST_F(NicknameColors, NothingIsStoredForAConnectionAtThePasswordDialog) {
    startServer();
    Client alice = guest("Alice");
    alice.disconnect();
    const std::string before = readText("player/Alice.json");
    alice.connect();
    Client stranger = connect("Stranger");
    alice.answer("wrong");
    forget();

    // Alice has an account but gave a wrong password, and Stranger has no account yet. The module
    // is called directly as well, to show that it answers white and refuses to set a colour by
    // itself, whichever way the request arrives.
    auto& coreChat = game().modules.feature<CoreChat>();
    for (const Client& player : {alice, stranger}) {
        EXPECT_EQ(coreChat.GetPlayerColor(player.pid), color::White);
        EXPECT_FALSE(coreChat.SetColorIndex(player.pid, 5));
        player.send("OnGUIAction", {31339, "4"});
        EXPECT_THAT(player.dialogs(), IsEmpty());
    }
    EXPECT_EQ(files.writes(), 0);
    EXPECT_EQ(readText("player/Alice.json"), before);

    loadDice({7});
    stranger.answer(usualPassword);
    stranger.send("OnPlayerEndCharGen");
    EXPECT_EQ(storedColor(stranger), Value(color::Khaki));
}

TEST_F(NicknameColors, SwitchedOffTheyAreOnlyHandedOutByTheRolePlayChat) {
    setSetting("chatNameColors.enabled", false);
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    EXPECT_TRUE(storedColor(bob).isNil());
    // The speaker draws first and the reader second: 5 makes Alice pink and 7 makes Bob khaki. Bob
    // says nothing, so receiving the line is enough to get a colour.
    loadDice({5, 7});
    says(alice, "/// hi");
    EXPECT_THAT(bob.chat(), ElementsAre(HasSubstr(color::expand("{Pink}Alice"))));
    EXPECT_EQ(storedColor(bob), Value(color::Khaki));
}

// The colour list and the help box are one box each while they are open: a repeat opens none and tells only the asker.
TEST_F(NicknameColors, AnOpenChatBoxIsNotShownAgainUntilItIsAnsweredClosedOrLapsed) {
    startServer();
    Client alice = join("Alice");
    Client boris = joinInRussian("Boris");
    const struct {
        const char* command;
        int id;
        PendingQuestion kind;
    } asked[] = {{"/chatcolor menu", CoreChat::config.colorMenuId, PendingQuestion::ChatColorList},
                 {"/?", CoreChat::config.helpMenuId, PendingQuestion::ChatHelp}};
    for (const auto& [command, id, kind] : asked) {
        SCOPED_TRACE(command);
        says(alice, command);
        EXPECT_THAT(alice.dialogs(), ElementsAre(testing::Field(&ShownDialog::id, id)));
        forget();
        for (int repeat = 0; repeat < 3; ++repeat) alice.say(command);
        EXPECT_THAT(alice.dialogs(), IsEmpty());
        EXPECT_THAT(alice.chat(), Each(HasSubstr("That window is still open: answer or close it first.")));
        EXPECT_THAT(alice.chat(), SizeIs(3));
        EXPECT_THAT(boris.chat(), IsEmpty());

        // Boris has a window of his own, so his first request opens it despite Alice's, and his
        // second is refused in his language.
        says(boris, command);
        says(boris, command);
        EXPECT_THAT(boris.chat(), ElementsAre(HasSubstr("Это окно ещё открыто")));

        alice.send("OnGUIAction", {id, ""});
        says(alice, command);
        EXPECT_THAT(alice.dialogs(), SizeIs(1)) << "answered or closed";

        // One second before the deadline the box still counts as open. That refused repeat must
        // not extend the time, since one more second is enough to open it again.
        const int deadline = static_cast<int>(deadlineSecondsOf(kind, game().config));
        wait((deadline - 1) * 1000);
        says(alice, command);
        EXPECT_THAT(alice.dialogs(), IsEmpty());
        wait(1000);
        says(alice, command);
        EXPECT_THAT(alice.dialogs(), SizeIs(1)) << "past its deadline";

        alice.disconnect();
        logIn(alice);
        says(alice, command);
        EXPECT_THAT(alice.dialogs(), SizeIs(1)) << "a new connection";
        alice.send("OnGUIAction", {id, ""});
    }
}

}  // namespace
}  // namespace drelkan
