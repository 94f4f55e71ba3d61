/*
 * Runs the group commands as players type them and checks chat, dialogs, panel lines, native
 * alliances and the saved files against each other. The registry file holds the groups and each
 * account holds its player's group id, sharing choices and the allies the group gave, so tests
 * that restart the server or log a player in again show how the two are brought back together. The
 * later tests cover the journal and topics that members share and the bounds on them. Most tests
 * start from Alice leading Bob, with Carol outside.
 */
#include "host/exitCode.h"
#include "host/vantor.h"
#include "logic/players.h"
#include "party/fixture.h"
#include "player/base.h"

namespace drelkan {
namespace {

class Groups : public PartyTest {
protected:
    // Asks in one direction, so a test that needs an alliance gone on both sides asks twice.
    bool allied(const Client& one, const Client& other) { return game().vantor.ArePlayersAllied(one.pid, other.pid); }
};

Table journal(std::string quest, int index) {
    return {{"GetJournalChangesSize", 1}, {"GetJournalItemQuest", quest}, {"GetJournalItemIndex", index}};
}

TEST_F(Groups, AnInvitationFillsThePanelsTheAlliesAndTheFiles) {
    startWithWolves();
    enter(bob, "Cave");
    // The capitals, the double space and the lower-case name are deliberate: none of them may
    // matter.
    alice.say("/groupui INVITE  carol");
    // Carol has no group but an invitation, so her own group's fields are empty and the inviter
    // and group follow. In the closing list of players the last flag marks one in the same cell:
    // Alice in the hall has 1, Bob in the cave 0.
    EXPECT_EQ(panel(carol), "0|0|1|1|1||||Alice|Wolves|Alice^1^0^1;Bob^1^0^0");
    EXPECT_EQ(carol.lastDialog().label,
              "Alice invites you to group 'Wolves'.\nAccept invitation?\nExpires in: 120 sec.");
    // A member's three flags are online, oneself and leader, so Alice is 1^1^1 in her own panel
    // and 1^0^1 in Bob's below.
    EXPECT_EQ(panel(alice), "1|1|1|1|0|Wolves|Alice|Alice^1^1^1;Bob^1^0^0|||Bob^1^1^0;Carol^0^0^1");

    carol.choose("Yes");
    EXPECT_THAT(carol.chat(), ElementsAre("#40E0D0[Group] #FFFFFFJoined group: Wolves\n"));
    EXPECT_EQ(alice.lastDialog().label, "Carol accepted the group invitation.");
    EXPECT_THAT(panel(bob), StartsWith("1|0|1|1|0|Wolves|Alice|Alice^1^0^1;Bob^1^1^0;Carol^1^0^0|"));
    EXPECT_TRUE(allied(bob, carol) && allied(carol, alice));
    // With true the list keeps to Carol's cell: she and Alice are in the hall, and Bob in the cave
    // is left out.
    EXPECT_THAT(groups().GetGroupMembers(carol.pid, true), ElementsAre(alice.pid, carol.pid));
    EXPECT_THAT(wolves(), Holds(json(R"({"leader": "Alice", "members": {"Carol": {"joinedAt": 1700000000}}})")));
    // The names under nativeAllies are those the group made her allies, kept apart from alliances
    // she made herself.
    EXPECT_EQ(account(carol)["customVariables"]["drelkanGroup"],
              Value(json(R"({"id": "1700000000-1", "journalSync": true, "topicSync": true,
                             "nativeAllies": ["Alice", "Bob"]})")));

    carol.disconnect();
    EXPECT_FALSE(allied(bob, carol));
}

TEST_F(Groups, EveryRefusalIsExplainedInBothLanguagesAndChangesNothing) {
    startWithWolves();
    const std::string before = readText(registryFile);
    // No row changes anything, so each meets the same starting state. An invitation that never
    // existed is reported as expired by accept, but as not pending by decline.
    const std::tuple<Client, const char*, const char*> refusals[] = {
        {bob, "create Bears", "You are already in a group"},
        {carol, "create B", "Group name must contain at least 2 characters"},
        {carol, "invite Bob", "Create a group first"},
        {bob, "invite Carol", "Only the group leader can invite players"},
        {alice, "invite", "Player not found or offline"},
        {alice, "invite alice", "You cannot invite yourself"},
        {alice, "invite Bob", "That player is already in a group"},
        {bob, "accept", "Leave your current group first"},
        {carol, "accept", "The invitation has expired"},
        {carol, "decline", "There is no pending invitation"},
        {carol, "leave", "You are not in a group"},
        {carol, "journal", "You are not in a group"},
        {bob, "disband", "Only the leader can disband the group"},
        {bob, "kick Alice", "Only the leader can remove members"},
        {alice, "kick Carol", "Group member not found"},
        {alice, "kick Alice", "Transfer leadership before removing the leader"},
        {bob, "leader Bob", "Only the leader can transfer leadership"},
        {alice, "promote Carol", "Choose an online group member"},
        {alice, "leader Alice", "You are already the leader"},
        {alice, "dance", "Unknown group action"},
    };
    for (const auto& [player, action, message] : refusals) {
        const std::string command = std::string("/group ") + action;
        player.set({{"GetLanguage", "EN"}});
        EXPECT_EQ(reply(player, command), std::string("[Group] ") + message + "\n");
        EXPECT_THAT(player.chat(), ElementsAre(StartsWith("#FF0000")));
        player.set({{"GetLanguage", "RU"}});
        // The pattern must match the whole reply, so a single Latin letter after the prefix, such
        // as an untranslated word, fails it.
        EXPECT_THAT(reply(player, command), testing::MatchesRegex("\\[Группа\\] [^A-Za-z]+"));
    }
    // Comparing the raw text catches any change to the file, even one that leaves the groups
    // equal.
    EXPECT_EQ(readText(registryFile), before);
}

TEST_F(Groups, RussianNoticesKeepTheNames) {
    startWithWolves();
    for (const Client& player : {alice, carol}) player.set({{"GetLanguage", "RU"}});
    EXPECT_EQ(reply(alice, "/group invite Carol"), "[Группа] Приглашение отправлено игроку Carol\n");
    EXPECT_EQ(carol.lastDialog().detail, "Да;Нет");
    carol.choose("Нет");
    EXPECT_EQ(alice.lastDialog().label, "Carol отказался от приглашения в группу.");
    EXPECT_EQ(reply(alice, "/group kick Bob"), "[Группа] Игрок Bob исключён из группы\n");
    // The panel line separates its lists with semicolons and carets, so a name may not contain
    // them: together they become one space. The backslash stays in the name and is doubled in the
    // panel.
    EXPECT_EQ(reply(carol, "/group create  a;^b\\c"), "[Группа] Группа создана: a b\\c\n");
    EXPECT_THAT(panel(carol), HasSubstr("|a b\\\\c|"));
}

TEST_F(Groups, AnInvitationOutlastsALogoutButNotItsTimeOrItsGroup) {
    startWithWolves();
    const Client dave = join("Dave");
    dave.say("/group create " + std::string(40, 'x'));
    alice.say("/group invite Carol");
    // At exactly 120 seconds the invitation still holds and blocks Dave's.
    wait(120'000);
    EXPECT_THAT(reply(dave, "/group invite Carol"), HasSubstr("a pending invitation from another group"));
    carol.disconnect();
    logIn(carol);
    // Logging in shows the waiting invitation again, with the time that is left and not a fresh
    // 120 seconds.
    EXPECT_THAT(carol.lastDialog().label, EndsWith("Expires in: 0 sec."));
    // One second more makes 121, and the answer to the box that is still open comes too late.
    wait(1000);
    carol.answer(0);
    EXPECT_THAT(carol.chatText(), EndsWith("The invitation has expired\n"));

    dave.say("/group invite Carol");
    // Dave's name of 40 letters was cut to 32 when he made the group.
    EXPECT_THAT(panel(carol), HasSubstr("|Dave|" + std::string(32, 'x') + "|"));
    EXPECT_EQ(reply(dave, "/group disband"), "[Group] The group was disbanded\n");
    EXPECT_EQ(reply(carol, "/group accept"), "[Group] The group no longer exists\n");
}

TEST_F(Groups, APendingInvitationIsOneBoxAndARepeatIsToldToTheInviterAlone) {
    startWithWolves();
    alice.say("/group invite Carol");
    // Drops Carol's first box, so that a second one would show.
    forget();
    alice.say("/group invite Carol");
    alice.set({{"GetLanguage", "RU"}});
    alice.say("/group invite carol");
    EXPECT_EQ(alice.chatText(), std::string("[Group] That player has not answered your invitation yet\n"
                                            "[Группа] Этот игрок ещё не ответил на ваше приглашение\n"));
    EXPECT_THAT(carol.dialogs(), IsEmpty());
    EXPECT_THAT(carol.chat(), IsEmpty());

    // After 121 seconds the old invitation is spent, and the same command opens a new box.
    wait(121'000);
    alice.say("/group invite Carol");
    EXPECT_THAT(carol.dialogs(), SizeIs(1));
}

// A command is refused whole when a text of its sender's passes its bound, before it keeps anything.
TEST_F(Groups, AnInviterWhoseCellPassesItsBoundLeavesNoInvitationWaiting) {
    startWithWolves();
    alice.set({{"GetCell", std::string(300, 'x')}});
    alice.say("/group invite Carol");
    // The repeat is the probe: had the first command kept an invitation, this one would be told
    // that Carol has not answered yet.
    alice.say("/group invite Carol");
    EXPECT_THAT(carol.dialogs(), IsEmpty());
    EXPECT_THAT(alice.chatText(), Not(HasSubstr("not answered")));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr("sent 300 bytes in GetCell")));
    alice.set({{"GetCell", "Hall"}});
    alice.say("/group invite Carol");
    EXPECT_THAT(carol.dialogs(), SizeIs(1));
}

TEST_F(Groups, ForgedAnswersAndCommandsChangeNothing) {
    startWithWolves();
    const std::string before = readText(registryFile);
    // Button 0 is the Yes of the invitation, pressed here while Carol has none.
    carol.send("OnGUIAction", {20560001, "0"});
    alice.say("/group invite Carol");
    carol.disconnect();
    // Carol is connected but not logged in, so neither the button nor the command may use the
    // invitation that waits for her name.
    carol.connect();
    carol.send("OnGUIAction", {20560001, "0"});
    carol.say("/group accept");
    EXPECT_EQ(readText(registryFile), before);
}

TEST_F(Groups, TheLeadPassesToAnOnlineMemberFirstAndTheLastOneEndsTheGroup) {
    startWithWolves();
    recruit(carol);
    bob.disconnect();
    alice.say("/group leave");
    // Bob has been a member for longer but is offline, so Carol takes the lead. When she leaves as
    // well, he inherits it although he is away.
    EXPECT_EQ(wolves()["leader"], Value("Carol"));
    EXPECT_FALSE(allied(alice, carol) || allied(carol, alice));
    carol.say("/group leave");
    EXPECT_EQ(wolves()["leader"], Value("Bob"));
    logIn(bob);
    bob.say("/group leave");
    // The last member's leaving removes the group, but nextId stays at 2, so its id is not handed
    // out again.
    EXPECT_EQ(readJson(registryFile), Value(json(R"({"version": 1, "nextId": 2, "groups": []})")));
}

TEST_F(Groups, ACounterStoredAsTextStartsAgain) {
    writeJson(registryFile, json(R"({"version": 1, "nextId": "5", "groups": []})"));
    startWithWolves();
    // The group is found under the id that ends in 1, which shows that the text "5" was not read
    // as a number.
    EXPECT_EQ(wolves()["leader"], Value("Alice"));
    EXPECT_EQ(readJson(registryFile)["nextId"], Value(2));
}

TEST_F(Groups, WhoeverWasRemovedWhileAwayLosesOnlyTheGroupsAllies) {
    startWithWolves();
    // An alliance made outside the group, which must survive when the group's own is taken away.
    live(bob).data.alliedPlayers.push_back("Carol");
    bob.disconnect();
    EXPECT_EQ(reply(alice, "/group kick bob"), "[Group] Bob removed from the group\n");
    // After the restart the removal has to be worked out from the files: Bob's account still names
    // the group, and the registry no longer lists him.
    restartServer();
    logIn(bob);
    EXPECT_THAT(panel(bob), StartsWith("0|0|"));
    EXPECT_EQ(account(bob)["alliedPlayers"], Value(Table::array({"Carol"})));
    EXPECT_TRUE(account(bob)["customVariables"]["drelkanGroup"]["id"].isNil());
}

// The group keeps its members allies, so one member cannot end that alliance alone: the group would quietly make it
// again at its next change. Leaving the group ends it, and an alliance with somebody outside the group ends as before.
TEST_F(Groups, AMemberStaysAnAllyForAsLongAsBothAreInTheGroup) {
    startWithWolves();
    EXPECT_EQ(reply(bob, "/leave 0"), "Alice (0) is your ally as a member of your group. Leave the group to end it.\n");
    EXPECT_TRUE(allied(bob, alice));
    EXPECT_THAT(alice.chat(), IsEmpty());

    // The numbers are pids: Carol is 2 and Bob is 1.
    carol.say("/invite 1");
    bob.say("/join 2");
    EXPECT_EQ(reply(bob, "/leave 2"), "You have stopped having Carol (2) as your ally \n");
    bob.say("/group leave");
    EXPECT_FALSE(allied(bob, alice));
    EXPECT_EQ(reply(bob, "/leave 0"), "You are not an ally of Alice (0)\n");
}

TEST_F(Groups, TheSpellingOfALoginDoesNotMatter) {
    startWithWolves();
    restartServer();
    logIn(bob);
    logIn(alice, {{"GetName", "aLICE"}});
    EXPECT_THAT(panel(alice), StartsWith("1|1|1|1|0|Wolves|aLICE|"));
    EXPECT_TRUE(allied(bob, alice));
    alice.say("/group promote Bob");
    bob.say("/group leader alice");
    // The registry keeps the first spelling as the member's key and in leader, and the name
    // follows the latest login. Two members at the end show that aLICE was not added as a third.
    EXPECT_THAT(wolves(), Holds(json(R"({"leader": "Alice", "members": {"Alice": {"name": "aLICE"}}})")));
    EXPECT_EQ(wolves()["members"].table()->size(), 2U);
}

TEST_F(Groups, AFileThatCannotBeReadIsLeftAloneAndItsRepairRestoresTheMembers) {
    startWithWolves();
    stopServer();
    const std::string sound = readText(registryFile);
    // Taken for no groups, either would hand the ids and the leaders out again.
    for (const char* broken : {R"({"groups": {"1-1": )", R"({"groups": 5})", R"({"version": 7})"}) {
        SCOPED_TRACE(broken);
        writeText(registryFile, broken);
        EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr(registryFile)));
        EXPECT_EQ(readText(registryFile), broken);
    }
    writeText(registryFile, sound);
    startServer();
    logIn(bob);
    EXPECT_EQ(account(bob)["customVariables"]["drelkanGroup"]["id"], Value(wolvesId));
}

TEST_F(Groups, JournalAndTopicsReachThoseWhoShareAndTheOthersCatchUp) {
    startWithWolves();
    recruit(carol);
    carol.say("/group journal");
    EXPECT_EQ(reply(carol, "/group topics"), "[Group] Topics synchronization disabled\n");
    alice.send("OnPlayerJournal", {}, journal("Rats", 10));
    // The same entry in another case is a repeat, so Bob receives one packet and not two.
    alice.send("OnPlayerJournal", {}, journal("RATS", 10));
    alice.send("OnPlayerTopic", {}, {{"GetTopicChangesSize", 1}, {"GetTopicId", "rumours"}});
    // Carol's sharing is off in both directions: Bob does not get her entry, and she gets none of
    // Alice's.
    carol.send("OnPlayerJournal", {}, journal("Secret", 5));
    EXPECT_THAT(bob.packets("SendJournalChanges"), SizeIs(1));
    EXPECT_EQ(account(bob)["journal"].table()->size(), 1U);
    EXPECT_EQ(account(bob)["topics"], Value(Table::array({"rumours"})));
    EXPECT_THAT(carol.packets("SendJournalChanges"), IsEmpty());
    EXPECT_THAT(carol.packets("SendTopicChanges"), IsEmpty());

    bob.disconnect();
    carol.say("/group journal");
    carol.say("/group topics");
    // Lists count from 1. Her own Secret is first, and Rats, reported while she was not sharing,
    // is added when she turns sharing on.
    EXPECT_EQ(account(carol)["journal"][2]["quest"], Value("Rats"));
    EXPECT_EQ(account(carol)["topics"], Value(Table::array({"rumours"})));
    logIn(bob);
    // Bob was away when Carol began to share, so her entry reaches him by the time he has logged
    // in.
    EXPECT_EQ(account(bob)["journal"][2]["quest"], Value("Secret"));
}

// A partner's journal and topics grow by what other clients reported, and keep to the same bounds as the partner's own
// reports: whether a member turns sharing on or a packet is relayed, a merge that would go beyond adds nothing.
TEST_F(Groups, SharingStopsAtTheBoundsOfEachPartner) {
    setSetting("packetBounds.most journal entries", 2);
    setSetting("packetBounds.most topics", 2);
    setSetting("shareTopics", false);
    startWithWolves();
    recruit(carol);
    carol.say("/group journal");
    carol.say("/group topics");
    carol.send("OnPlayerJournal", {}, journal("Carol's", 1));
    carol.send("OnPlayerTopic", {}, {{"GetTopicChangesSize", 1}, {"GetTopicId", "carol's"}});
    // Two entries fill Alice's journal and, by sharing, Bob's to the bound of 2.
    alice.send("OnPlayerJournal", {},
               {{"GetJournalChangesSize", 2}, {"GetJournalItemQuest", Table::array({"Rats", "Bats"})}});
    alice.send("OnPlayerTopic", {}, {{"GetTopicChangesSize", 2}, {"GetTopicId", Table::array({"rats", "bats"})}});
    EXPECT_EQ(account(bob)["journal"].table()->size(), 2U);

    // Carol holds one entry and the others two, so a merge would make three on either side.
    // Neither takes a part of it, which leaves her room for the second entry she reports below.
    carol.say("/group journal");
    carol.say("/group topics");
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(AllOf(StartsWith("[Drelkan Core] Refused 1 more from Alice ("),
                                                         EndsWith("): 2 are held, and most journal entries is 2"))));
    forget();
    carol.send("OnPlayerJournal", {}, journal("Carol's", 2));
    carol.send("OnPlayerTopic", {}, {{"GetTopicChangesSize", 1}, {"GetTopicId", "carol's second"}});
    // Her new reports fit her own journal and topics but not Bob's, so they are not relayed to
    // him.
    EXPECT_THAT(bob.packets("SendJournalChanges"), IsEmpty());
    EXPECT_THAT(bob.packets("SendTopicChanges"), IsEmpty());

    // Restarting first means that the sizes below are those that were saved.
    restartServer();
    for (const Client* player : {&alice, &bob, &carol}) {
        SCOPED_TRACE(player->name);
        EXPECT_EQ(account(*player)["journal"].table()->size(), 2U);
        EXPECT_EQ(account(*player)["topics"].table()->size(), 2U);
    }
    EXPECT_EQ(account(bob)["journal"][1]["quest"], Value("Rats"));
    EXPECT_EQ(account(carol)["topics"][1], Value("carol's"));
}

}  // namespace
}  // namespace drelkan
