/*
 * Plays quest conversations through a simulated client: clicks, answers and item changes go in as
 * game events, and the outcome is read from the RESPONSE, CLEAR, QUEST and END lines, the notices
 * and the stored state. A test first puts down its quest files and settings, then starts the
 * server, joins a player and moves it to the cell that the events name. The topic of a click
 * carries the whole request as a token, so a forged or outdated answer is just another string to
 * send. The later tests deal with answers that wait for an inventory, hosts that lack a call, and
 * the choice of a giver in the game.
 */
#include "quests/dialogueToken.h"
#include "quests/questTest.h"
#include "support/hall.h"

namespace drelkan::quests {
namespace {

// The elder offers the quest, and at stage 10 takes a ring for 50 gold.
constexpr std::string_view handIn = R"({
    "offer": {"dialogue": "Help?", "choices": [
        {"id": "yes", "text": "Yes", "action": "start"}, {"id": "no", "text": "No"},
        {"id": "boast", "text": "Easy", "action": "start", "requirements": [{"type": "level", "value": 9}]}]},
    "stages": [
        {"index": 10, "journal": "Find it.", "dialogue": "Go.",
         "choices": [{"id": "give", "text": "Here", "action": "advance", "targetStage": 20}, {"id": "bye", "text": "Bye"}]},
        {"index": 20, "journal": "Found.", "dialogue": "Thanks.", "complete": true,
         "choices": [{"id": "bye", "text": "Bye"}],
         "requirements": [{"type": "item", "refId": "ring", "count": 1}], "rewards": [{"type": "gold", "amount": 50}]}],
    "translations": {"RU": {"name": "Кольцо", "stages": {"10": {"dialogue": "Иди.", "choices": {"give": "Вот"}}}}}})";
// The number after the stage counts the answers that follow as pairs of id and text: 2, then give,
// Here, bye, Bye. This line leaves the list open, while doneAsking has the count 0 at the same
// stage and closes it.
const std::string stillAsking = "RESPONSE|ring|ask|elder||Go.|active|10|2|give|Here|bye|Bye";
const std::string doneAsking = "RESPONSE|ring|ask|elder||Go.|active|10|0";

// Each of the client's actions first empties its inbox.
class Conversation : public QuestTest {
protected:
    // The quest is on disk before the start that loads it, so a test that needs more quests or
    // other settings sets them up before it calls this.
    Client meet(std::string_view changes, Rank rank = Rank::Player) {
        addQuest("ring", changes);
        startServer();
        const Client alice = join("Alice", rank);
        enter(alice, "Hall");
        return alice;
    }
    // Alice has tried to hand over a ring of which the server knows nothing.
    Client handOverUnseenRing() {
        const Client alice = meet(handIn);
        answer(alice, "yes");
        // The first answer led to stage 10. This one aims at stage 20, whose item requirement
        // fails, as no event has told the server of a ring.
        answer(alice, "give");
        return alice;
    }

    // The speaker is written Elder while the replies name elder, so these clicks also rely on the
    // case of a refId making no difference.
    static void click(const Client& player, const std::string& topic, std::string_view speaker = "Elder",
                      std::string_view cell = "Hall") {
        player.forget();
        player.send("OnObjectDialogueChoice", {cell},
                    objects({preexisting(speaker, 7, {{"GetObjectDialogueChoiceTopic", topic}})}));
    }
    static void ask(const Client& player) { click(player, "@DrelkQuest:ring:ask"); }
    static void answer(const Client& player, const std::string& id) {
        click(player, "@DrelkQuestChoice:ring:ask:" + id);
    }
    static void activate(const Client& player, const Table& entry, std::string_view cell = "Hall") {
        player.forget();
        player.send("OnObjectActivate", {cell}, objects({entry}));
    }
    // Besides reporting the item, this is the event on which a waiting answer is tried again, so
    // even an item that the quest does not ask for can bring a reply.
    static void receive(const Client& player, std::string_view refId) {
        player.forget();
        player.send(
            "OnPlayerInventory", {},
            listOf("GetInventoryChangesSize", {{{"GetInventoryItemRefId", refId}, {"GetInventoryItemCount", 1}}},
                   {{"GetInventoryChangesAction", static_cast<int>(InventoryAction::ADD)}}));
    }
    static void armPicker(const Client& staff) { staff.answer("EDITOR_CMD\tpick_giver\tring"); }
    static Strings responses(const Client& player) { return questLines(player, "RESPONSE"); }
};

TEST(DialogueToken, IsReadOnlyInItsExactForms) {
    // The expected text is quest, topic and choice. Quest and topic ids are normalized, so Ring
    // Hunt becomes ring_hunt, but a choice keeps its case and any further colons, as in C:d. A bar
    // cuts the topic where another token follows it, while an ordinary label after it stays in the
    // topic id. What is left of @DrelkQuest:a|@DrelkQuest:a:b has no topic, and the second token
    // is not tried in its place.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"@DrelkQuest:Ring Hunt: Ask About", "ring_hunt/ask_about/-"},
        {"@DrelkQuest:a:b:c", "a/b:c/-"},
        {"@DrelkQuest::", "//-"},
        {"@DrelkQuestChoice:a:b:C:d", "a/b/c:d"},
        {"@DrelkQuestChoice:a:b:", "a/b/"},
        {"@DrelkQuest:a:b|@DrelkQuestChoice:a:c:d", "a/b/-"},
        {"@DrelkQuest:a:b|label", "a/b|label/-"},
        {"@DrelkQuest:a|@DrelkQuest:a:b", "none"},
        {"label|@DrelkQuest:a:b", "none"},
        {"@drelkquest:a:b", "none"},
        {"@DrelkQuest:a", "none"},
        {"@DrelkQuestChoice:a:b", "none"},
    };
    for (const auto& [topic, expected] : cases) {
        const auto token = parseDialogueToken(topic);
        // An absent choice prints as - and an empty one as nothing, so a/b/- and a/b/ tell a topic
        // token from a choice token with an empty id.
        EXPECT_EQ(token ? token->questId + "/" + token->topicId + "/" + token->choiceId.value_or("-") : "none",
                  expected)
            << topic;
    }
}

TEST_F(Conversation, AnswersLeadFromTheOfferToTheReward) {
    const Client alice = meet(handIn);
    ask(alice);
    // boast asks for level 9, which the new player has not reached, so it is left out of both the
    // list and its count.
    EXPECT_THAT(questLines(alice), ElementsAre("RESPONSE|ring|ask|elder||Help?|not_started|0|2|yes|Yes|no|No"));
    // The server uses the token up itself and does not pass the click on, as it does with the
    // topic rumors further down.
    EXPECT_THAT(alice.packets("SendObjectDialogueChoice"), IsEmpty());

    // no has no action, boast fails its requirement, and give belongs to stage 10, not to the
    // offer. In these three cases the list closes with 0 and the quest stays not started.
    for (const char* fruitless : {"no", "boast", "give"}) {
        answer(alice, fruitless);
        EXPECT_THAT(questLines(alice), ElementsAre("RESPONSE|ring|ask|elder||Help?|not_started|0|0", "CLEAR",
                                                   HasSubstr("|not_started|"), "END"));
    }

    answer(alice, "yes");
    EXPECT_THAT(responses(alice), ElementsAre(stillAsking));
    EXPECT_EQ(alice.lastDialog().label, "Journal updated: Ring");

    // The stage has to come back from storage here, for the next click is answered at stage 10
    // again.
    restartServer();
    logIn(alice, {{"GetLanguage", "RU"}});
    enter(alice, "Hall");
    ask(alice);
    // A translation replaces just what it holds: give becomes Вот, while bye has no Russian text
    // and stays Bye.
    EXPECT_THAT(responses(alice), ElementsAre("RESPONSE|ring|ask|elder||Иди.|active|10|2|give|Вот|bye|Bye"));
    receive(alice, "ring");
    answer(alice, "give");
    EXPECT_EQ(alice.lastDialog().label, "Дневник обновлён: Кольцо");
    // The quest is completed by now, so this repeated answer must not pay again: the gold stays at
    // 50 and does not reach 100.
    answer(alice, "give");
    EXPECT_EQ(gold(alice), 50);
    EXPECT_EQ(storedState(alice, "ring")["state"], "completed");
}

TEST_F(Conversation, AnAnswerThatWouldComeBackClosesTheListAndAFailedQuestStaysFailed) {
    setSetting("serverQuests.chatRuntimeErrors", true);
    // The answer go belongs to the very stage that it starts, so the list after it would offer go
    // once more. The reply has the count 0 instead, which ends the conversation.
    const Client alice = meet(R"({"stages": [
        {"index": 10, "choices": [{"id": "go", "text": "Go", "action": "start"}], "fail": true}]})");
    answer(alice, "go");
    EXPECT_THAT(responses(alice), ElementsAre("RESPONSE|ring|ask|elder|||failed|10|0"));
    EXPECT_THAT(alice.dialogs(), IsEmpty());
    // A failed quest counts as started, so the same answer cannot begin it anew.
    answer(alice, "go");
    EXPECT_EQ(alice.chatText(), "[Quest] Quest already started\n");
}

TEST_F(Conversation, WithoutAnswersEachClickTakesTheFirstStageThatIsOpen) {
    setSetting("serverQuests.journalUpdatePopup", false);
    setSetting("serverQuests.chatProgressMessages", true);
    setSetting("serverQuests.chatRuntimeErrors", true);
    const Client alice = meet(R"({"stages": [
        {"index": 10, "journal": "Begun.", "next": [20, 40, 30], "requirements": [{"type": "item", "refId": "key", "count": 1}]},
        {"index": 20, "requirements": [{"type": "level", "value": 9}]}, {"index": 30},
        {"index": 40, "journal": "Waiting.", "dialogue": "Wait."}]})");
    ask(alice);
    EXPECT_THAT(alice.chatText(), AllOf(HasSubstr("[Quest] Cannot start Ring: "), HasSubstr("key")));
    // A refused start gives no RESPONSE, just the notice above and a sync that still shows the
    // quest as not started.
    EXPECT_THAT(questLines(alice), ElementsAre("CLEAR", HasSubstr("|not_started|"), "END"));

    receive(alice, "key");
    // The first click starts stage 10. The second goes through next in its written order: 20 fails
    // on its level, and 40 is taken before 30 although 30 is open too. The third finds nothing
    // after 40 and changes nothing, hence the empty notice.
    for (const char* notice : {"[Quest] Ring - Begun.\n", "[Quest] Ring - Waiting.\n", ""}) {
        ask(alice);
        EXPECT_EQ(alice.chatText(), notice);
        EXPECT_THAT(alice.dialogs(), IsEmpty());
    }
    EXPECT_THAT(responses(alice), ElementsAre("RESPONSE|ring|ask|elder||Wait.|active|40|0"));
}

TEST_F(Conversation, AClickDoesNotGetRoundTheRequirementsThatHideEveryAnswer) {
    const Client alice = meet(R"({
        "offer": {"choices": [{"id": "yes", "text": "Yes", "action": "start", "requirements": [{"type": "level", "value": 9}]}]},
        "stages": [{"index": 20, "rewards": [{"type": "gold", "amount": 50}]}, {"index": 10, "next": [20], "choices": [
            {"id": "on", "text": "On", "action": "advance", "targetStage": 20, "requirements": [{"type": "level", "value": 9}]}]}]})");
    ask(alice);
    // Hidden answers are not the same as no answers: without any, this click would have started
    // the quest, as in the test before.
    EXPECT_THAT(responses(alice), ElementsAre("RESPONSE|ring|ask|elder|||not_started|0|0"));
    ASSERT_EQ(start(alice, "ring"), "ok");
    // next leads to stage 20, which has no requirements of its own and pays 50 gold. The click
    // must stay at 10, because the answer that leads on is hidden by its level.
    ask(alice);
    EXPECT_THAT(responses(alice), ElementsAre("RESPONSE|ring|ask|elder|||active|10|0"));
    EXPECT_EQ(gold(alice), 0);
}

TEST_F(Conversation, AForgedTokenOnlyBringsASyncAndTheGamesOwnTopicsPass) {
    addQuest("draft", R"({"status": "draft"})");
    addQuest("flawed", R"({"author": ""})");
    addQuest("far", R"({"giver": {"refId": "elder", "cell": "Cellar"}})");
    addQuest("other", R"({"giver": {"refId": "smith"}})");
    const Client alice = meet(R"({"topics": [{"id": "ask", "text": "t", "enabled": false}]})");
    // In order, the tokens name a draft, a quest that fails validation, a giver in another cell,
    // another giver, a disabled topic, an unknown topic, and empty ids.
    for (const std::string token :
         {"@DrelkQuest:draft:ask", "@DrelkQuest:flawed:ask", "@DrelkQuest:far:ask", "@DrelkQuest:other:ask",
          "@DrelkQuest:ring:ask", "@DrelkQuestChoice:ring:nothing:yes", "@DrelkQuest::"}) {
        click(alice, token);
        // far and other are sound and published, so they are listed even though they cannot be
        // asked for here. ring is missing because its one topic is disabled.
        EXPECT_THAT(questLines(alice), ElementsAre("CLEAR", HasSubstr("QUEST|far"), HasSubstr("QUEST|other"), "END"));
        EXPECT_THAT(alice.packets("SendObjectDialogueChoice"), IsEmpty());
        EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr("Rejected server quest token " + token + " from")));
    }
    click(alice, "rumors");
    EXPECT_THAT(alice.packets("SendObjectDialogueChoice"), SizeIs(1));
    EXPECT_THAT(questLines(alice), IsEmpty());
}

TEST_F(Conversation, AnAnswerIsReplayedWhenTheInventoryArrivesInTime) {
    setSetting("serverQuests.chatRuntimeErrors", true);
    const Client alice = handOverUnseenRing();
    EXPECT_THAT(responses(alice), ElementsAre(stillAsking));
    EXPECT_THAT(alice.chatText(), HasSubstr("[Quest] Requirement not met - "));
    EXPECT_THAT(calls("RequestInventory"), SizeIs(1));

    // Any inventory change sets off the second try. The ring is still missing, so the list now
    // closes, without a second notice in the chat or a second request to the host.
    receive(alice, "pebble");
    EXPECT_THAT(responses(alice), ElementsAre(doneAsking));
    EXPECT_THAT(alice.chat(), IsEmpty());
    EXPECT_THAT(calls("RequestInventory"), SizeIs(1));
    // The second try has used the waiting answer up, so another change finds nothing to replay.
    receive(alice, "pebble");
    EXPECT_THAT(questLines(alice), IsEmpty());

    answer(alice, "give");
    // 20 seconds are still in time; the next test waits 21, which is too long.
    wait(20'000);
    receive(alice, "ring");
    EXPECT_THAT(responses(alice), ElementsAre("RESPONSE|ring|ask|elder||Thanks.|completed|20|1|bye|Bye"));
    EXPECT_EQ(gold(alice), 50);
}

TEST_F(Conversation, AWaitingAnswerIsDroppedByWhateverOutdatesIt) {
    const Client alice = handOverUnseenRing();
    const Client mira = join("Mira", Rank::Moderator);
    const std::pair<const char*, std::function<void()>> causes[] = {
        {"time", [&] { wait(21'000); }},
        {"another answer", [&] { answer(alice, "bye"); }},
        {"a new connection", [&] { alice.disconnect(), logIn(alice), enter(alice, "Hall"); }},
        {"disabling", [&] { mira.say("/quest disable ring"); }},
    };
    // Disabling stands last in the list because the rounds before it still need the quest to
    // answer.
    for (const auto& [cause, happen] : causes) {
        answer(alice, "give");
        // This makes sure that an answer is waiting. Without it, the round would also pass if
        // there were nothing to drop.
        ASSERT_THAT(responses(alice), ElementsAre(stillAsking)) << cause;
        happen();
        // Emptying the inbox first keeps the lines that the cause itself brought out of the check.
        // If the answer were still waiting, the pebble would bring a RESPONSE with the count 0.
        receive(alice, "pebble");
        EXPECT_THAT(questLines(alice), IsEmpty()) << cause;
    }
}

TEST_F(Conversation, NoAnswerWaitsWhenTheHostCannotAskForTheInventory) {
    host.withhold("RequestInventory");
    const Client alice = handOverUnseenRing();
    EXPECT_THAT(responses(alice), ElementsAre(doneAsking));
    // Nothing was kept at the refusal, so the ring completes nothing when it comes; the player
    // would have to answer again.
    receive(alice, "ring");
    EXPECT_EQ(gold(alice), 0);
}

TEST_F(Conversation, AQuestGoesOnWhenTheHostHasNoBoxForTheJournalNotice) {
    const Client alice = handOverUnseenRing();
    // Withheld after the setup, so it affects just the notice for stage 20, which the replayed
    // answer reaches.
    host.withhold("MessageBox");
    receive(alice, "ring");
    EXPECT_THAT(responses(alice), ElementsAre(HasSubstr("|completed|")));
}

TEST_F(Conversation, AGiverIsAlsoFoundInAPrivateCopyOfItsCell) {
    // The copy differs from the giver's cell in its ending and in its case, and the match must
    // allow for both.
    const std::string copy = "Balmora, Caius Cosades' House - Instance for Alice";
    const Client alice = meet(R"({"giver": {"refId": "elder", "cell": "balmora, caius cosades' house"}})");
    // Alice is still in the Hall, where an elder is not this quest's giver.
    activate(alice, preexisting("elder", 7));
    EXPECT_THAT(questLines(alice), IsEmpty());
    enter(alice, copy);
    activate(alice, preexisting("door", 8), copy);
    EXPECT_THAT(calls("RequestInventory"), IsEmpty());

    // Activating the giver sends the quests and asks for the inventory ahead of the conversation,
    // which the door did not do.
    activate(alice, preexisting("ELDER", 7), copy);
    EXPECT_THAT(questLines(alice), ElementsAre("CLEAR", HasSubstr("QUEST|ring"), "END"));
    EXPECT_THAT(calls("RequestInventory"), SizeIs(1));
    click(alice, "@DrelkQuest:ring:ask", "elder", copy);
    EXPECT_EQ(storedState(alice, "ring")["stage"], 10);
}

TEST_F(Conversation, ThePickerShowsTheNameOfACellOnOneLine) {
    const Client mira = meet("{}", Rank::Moderator);
    mira.say("/quest");
    armPicker(mira);
    // The line break in this name would split the notice in two, so it is shown as a space.
    enter(mira, "Den\nFake");
    forget();
    activate(mira, preexisting("door", 8), "Den\nFake");
    EXPECT_EQ(mira.chatText(), "[Quest] Quest giver selected: door @ Den Fake [8-0]\n");
}

TEST_F(Conversation, ThePickerTakesOneObjectAndEndsWithTheConnection) {
    const Client mira = meet("{}", Rank::Moderator);
    const Client bob = join("Bob");
    mira.say("/quest");
    armPicker(mira);
    // Another player is no possible giver, so the picker passes over Bob and stays ready for the
    // next object.
    activate(mira, target(bob));
    activate(mira, preexisting(" door ", 8));
    EXPECT_EQ(mira.chatText(), "[Quest] Quest giver selected: door @ Hall [8-0]\n");
    EXPECT_THAT(questLines(mira), Contains(HasSubstr("Giver selected in game: door")));
    // Picking does not use the activation up: it is still sent on once.
    EXPECT_THAT(mira.packets("SendObjectActivate"), SizeIs(1));
    // The door has ended the picking, so this click must leave the giver as it is. The file is
    // checked for that at the end.
    activate(mira, preexisting("chest", 9));

    armPicker(mira);
    mira.disconnect();
    logIn(mira);
    enter(mira, "Hall");
    activate(mira, preexisting("chest", 9));
    // One pick is one edit: it turns the published quest back into a draft and raises the version
    // to 2. A chest taken by mistake would have raised it further.
    EXPECT_THAT(questFile("ring"), Holds({{"status", "draft"}, {"version", 2}}));
    EXPECT_THAT(questFile("ring")["giver"], Holds({{"refId", "door"}, {"cell", "Hall"}, {"uniqueIndex", "8-0"}}));
}

}  // namespace
}  // namespace drelkan::quests
