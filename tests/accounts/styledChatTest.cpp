/*
 * Sends /dknchat lines as a client would and checks the coloured line that comes back and which
 * players receive it. The fields are scope, style, RP mode and text, in that order. Clients are
 * placed by setting the values the host reports for them. Where a test loops over cases, forget()
 * opens each pass, so the checks see that case's chat alone.
 */
#include "accounts/fixture.h"
#include "core/color.h"

namespace drelkan {
namespace {

using StyledChat = AccountTest;

TEST_F(StyledChat, ScopeStyleAndModeDecideTheLineAndWhoHearsIt) {
    setSetting("localChatRadius", 500);
    setSetting("chatNameColors.enabled", false);
    setSetting("rankColors.admin", "#123456");
    startServer();
    Client alice = join("Alice", Rank::Admin);
    Client near = join("Near");
    Client far = join("Far");
    Client nextDoor = join("NextDoor");
    // The distances sit on the edge of the radius of 500. Near is at 300 across and 400 down,
    // exactly 500 away, so height counts and the limit itself still hears. Far is at 501, one unit
    // too many. NextDoor is only 10 away but in another cell, and so hears no local line.
    alice.set({{"GetCell", "1, 1"}, {"GetPosX", 0}, {"GetPosY", 0}, {"GetPosZ", 0}});
    near.set({{"GetCell", "1, 1"}, {"GetPosX", 300}, {"GetPosY", 0}, {"GetPosZ", -400}});
    far.set({{"GetCell", "1, 1"}, {"GetPosX", 0}, {"GetPosY", 501}, {"GetPosZ", 0}});
    nextDoor.set({{"GetCell", "1, 2"}, {"GetPosX", 10}, {"GetPosY", 0}, {"GetPosZ", 0}});

    struct Case {
        std::string fields;
        bool isGlobal;
        std::string_view line;
    };
    // RP mode 1 turns the default scope local, without a [Local] tag. A colour code in the text
    // gets its # doubled, so it shows as text. Blanks before the text are dropped, but after
    // "global me 0" one of the three remains as the message.
    const Case cases[] = {
        {"default plain 0 hi #FF0000", true, "#123456[Admin] {White}Alice (0){White}: hi ##FF0000\n"},
        {"default plain 1 hi", false, "{Yellow}[RP] #123456[Admin] {White}Alice (0){White}: hi\n"},
        {"default do 0 rain", false, "{Yellow}* {White}rain{Grey} (({White}Alice (0){Grey}))\n"},
        {" local\tme  1   waves\n twice", false,
         "{Turquoise}[Local] {Yellow}[RP] {Yellow}* {White}Alice (0) {White}waves\n{Default}Alice (0):  twice\n"},
        {"global me 0   ", true, "{SkyBlue}[Global] {Yellow}* {White}Alice (0) {White} \n"},
    };
    for (const auto& [fields, isGlobal, line] : cases) {
        SCOPED_TRACE(fields);
        forget();
        alice.say("/dknchat " + fields);
        EXPECT_THAT(alice.chat(), ElementsAre(color::expand(line)));
        EXPECT_EQ(near.chat(), alice.chat());
        EXPECT_EQ(far.chat(), isGlobal ? alice.chat() : Strings());
        EXPECT_EQ(nextDoor.chat(), far.chat());
    }
}

TEST_F(StyledChat, AFaultyEnvelopeIsAnsweredToItsSenderAlone) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    // The order of checks matters: "LOCAL x 2 a" is wrong in three fields, yet only the channel is
    // named. The mode must be exactly 0 or 1, so 01 fails.
    const std::pair<std::string, std::string> cases[] = {
        {"", "chat message"},
        {"local me 1", "chat message"},
        {"local me 1 ", "chat message"},
        {"LOCAL x 2 a", "chat channel"},
        {"local x 2 a", "chat style"},
        {"local me 01 a", "RP mode"},
    };
    for (const auto& [fields, fault] : cases) {
        forget();
        alice.say("/dknchat " + fields);
        EXPECT_THAT(alice.chat(), ElementsAre(color::expand("{Red}Invalid Drelkan " + fault + ".\n"))) << fields;
        EXPECT_THAT(bob.chat(), IsEmpty());
    }
}

TEST_F(StyledChat, ALongTextIsCutBetweenCharacters) {
    startServer();
    Client alice = join("Alice");
    // One byte plus 2047 two-byte letters makes 4095 bytes, so a cut at byte 4096 would split the
    // next letter.
    std::string kept = "a";
    while (kept.size() < 4095) kept += "я";
    alice.say("/dknchat global plain 0 " + kept + "яя");
    EXPECT_EQ(alice.chatText(), "[Global] Alice (0): " + kept + "\n");
}

TEST_F(StyledChat, NeitherStrangersNorArrestSignalsReachTheLogOrTheEvent) {
    startServer();
    Client alice = join("Alice");
    Client waiting = connect("Bob");
    watch(hooks().OnPlayerSendMessage);
    forget();

    waiting.say("/dknchat global plain 0 hi");
    alice.say("@@IUE_VCCXJBN@@STPVCK");
    alice.say("@@DKN_PROFILE@@ARREST");
    EXPECT_THAT(logLines(), IsEmpty());
    EXPECT_THAT(raised, IsEmpty());
    EXPECT_THAT(alice.chat(), IsEmpty());

    // One trailing blank makes this an ordinary message. It also proves that the log and the
    // watched event work, so the silence above means something.
    alice.say("@@DKN_PROFILE@@ARREST ");
    EXPECT_THAT(logLines(), Contains("Alice (0): @@DKN_PROFILE@@ARREST "));
    EXPECT_THAT(raised, SizeIs(1));
}

}  // namespace
}  // namespace drelkan
