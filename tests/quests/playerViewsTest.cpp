/*
 * Sends the quest chat commands as ordinary players do and compares what comes back: the label and
 * detail of a dialog, or lines in the chat. Progress is first made through the fixture's start and
 * advance. A client keeps what it has received until forget() clears it, so the tests clear it
 * before they judge a whole chat.
 */
#include "quests/questTest.h"

namespace drelkan::quests {
namespace {

std::string shownFor(const Client& player, std::string_view command) {
    player.say(command);
    return player.lastDialog().label;
}

TEST_F(QuestTest, PlayersReadTheirOwnProgressEvenOfAQuestThatIsGone) {
    addQuest("amulet", R"({"name": "Amulet"})");
    addQuest("ring", R"({"stages": [{"index": 5}]})");
    startServer();
    const Client alice = join("Alice");
    start(alice, "amulet");
    advance(alice, "amulet", 20);
    start(alice, "ring");
    // The index still lists "ring" after its file is gone. From here on nothing but the player's
    // own progress can describe it, so the views below show the bare id "ring" with stage 5, not
    // the name "Ring".
    removeFile("custom/quests/ring.json");
    restartServer();
    logIn(alice);

    for (const char* command : {"/quests", "/quest my"}) {
        alice.forget();
        EXPECT_EQ(shownFor(alice, command), "Server quests");
        EXPECT_EQ(alice.lastDialog().detail, "[active] ring - stage 5\n[completed] Amulet - stage 20");
    }
    const std::string amulet = "Amulet [completed]\n  #10  Find it.\n  #20  Found.";
    EXPECT_EQ(shownFor(alice, "/quest journal AMULET"), amulet);
    EXPECT_EQ(shownFor(alice, "/quest journal"), amulet + "\nring [active]");
    EXPECT_EQ(shownFor(alice, "/quest journal other"), "No server quest journal entries yet.");
}

TEST_F(QuestTest, APlayerWithoutQuestsIsToldSoAndMayReadTheHelp) {
    startServer();
    const Client alice = join("Alice");
    const Client boris = joinInRussian("Boris");
    alice.forget();
    alice.say("/quests");
    EXPECT_EQ(alice.chatText(), "[Quest] You have no server quests\n");
    EXPECT_THAT(alice.dialogs(), IsEmpty());
    boris.forget();
    // Each of the four commands prints one line; the fifth, empty field below is what follows the
    // last line break.
    for (const char* command : {"/quests", "/quests sync", "/quest list", "/quest"}) boris.say(command);
    EXPECT_THAT(splitFields(boris.chatText(), '\n'),
                ElementsAre(EndsWith("У вас нет серверных квестов"), EndsWith("откройте его снова."),
                            EndsWith("только модераторы и администраторы"),
                            EndsWith("Ваш staffRank=0. Владелец сервера может ввести /addmoderator 1. "
                                     "Свои квесты можно посмотреть командой /quests."),
                            ""));
    EXPECT_THAT(shownFor(alice, "/quest help"), HasSubstr("\nPlayer:\n/quest my\n/quest journal [ID]\n"));
}

}  // namespace
}  // namespace drelkan::quests
