/*
 * Runs the guestbook script in a test server through a crash, a changed configuration and a
 * reload, and reads its greeting in the chat.
 */
#include "examples/guestbook.h"
#include "support/gameTest.h"

namespace drelkan {
namespace {

TEST_F(GameTest, TheGuestbookCountsVisitsAcrossACrashAndTakesANewGreetingAtAReload) {
    addCustomScript(Guestbook::moduleName, &makeModule<Guestbook>);
    startServer();
    Client alice = join("Alice", Rank::Admin);

    killServer();
    startServer();
    logIn(alice);
    EXPECT_THAT(alice.chatText(), HasSubstr("Welcome, Alice! This is visit 2.\n"));

    writeJson("custom/__config_guestbook.json", Table{{"greeting", "Well met"}});
    alice.say("/load guestbook");
    // The greeting appears at a login, so Alice must leave and return, which makes this visit 3.
    alice.disconnect();
    logIn(alice);
    EXPECT_THAT(alice.chatText(), HasSubstr("Well met, Alice! This is visit 3.\n"));

    alice.forget();
    alice.say("/visits");
    EXPECT_EQ(alice.chatText(), "Your visits: 3\n");
}

}  // namespace
}  // namespace drelkan
