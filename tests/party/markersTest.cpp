/*
 * Types the map marker commands into chat as players would, then checks the hidden lines that the
 * client gets back and what is left in the files. Personal markers are kept in the player's
 * account file, group markers in `markerFile` under the id of the group. Alice and Bob start out
 * in one group and Carol in none. `forget()` drops the lines and write counts recorded so far, so
 * that the checks after it see just what follows.
 */
#include "party/fixture.h"

namespace drelkan {
namespace {

class Markers : public PartyTest {
protected:
    // What the client's list holds by now, with "|" between the fields.
    static Strings shown(const Client& player, const std::string& tag) {
        // Replays the lines in the order they came. CLEAR empties the list, and any other line
        // with the tag is taken for an ADD without a check, so the result is the list as it stands
        // at the end, however often it was sent again.
        const std::string add = tag + "ADD\t";
        Strings markers;
        for (const std::string& line : player.hiddenLines(tag)) {
            if (line == tag + "CLEAR\n") {
                markers.clear();
            } else {
                markers.push_back(replaceAll(replaceAll(line.substr(add.size()), "\n", ""), "\t", "|"));
            }
        }
        return markers;
    }
    static Strings personal(const Client& player) { return shown(player, "@@DKN_PMARK@@"); }
    static Strings shared(const Client& player) { return shown(player, "@@DKN_GMARK@@"); }
};

// An add updates a marker in place when its first argument and cell agree and the spot is near.
// Going from x 10 to 11.9 keeps id 1, going from y 20.5 to 22.5 makes id 2, and the same spot with
// 0 as the first argument makes id 3. With room for two, id 3 pushes out id 1.
TEST_F(Markers, PersonalOnesAreCleanedUpdatedInPlaceLimitedAndKept) {
    setSetting("mapMarkerSystem.max personal markers", 2);
    startWithWolves();
    carol.say("/mapmark add 1 Old%20Hall 3 -4 10 20.5 a RED 1 Hello%20World%7C%0Aagain+%5C%");
    EXPECT_THAT(personal(carol), ElementsAre("1|1|Old Hall|3|-4|10|20.5|A|red|1|Hello World again+\\\\%"));
    carol.say("/mapmark ADD 1 Old%20Hall 1e999 x 11.9 20.5 Z pink");
    EXPECT_THAT(personal(carol), ElementsAre("1|1|Old Hall|0|0|11.9|20.5|?|yellow|0|"));
    // The last letter takes two bytes, which would make the text 161 bytes long. It is dropped
    // whole and not cut in half, so 159 bytes remain.
    carol.say("/mapmark add 1 Old%20Hall 0 0 11.9 22.5 ! blue 0 " + std::string(159, 'x') + "Ж");
    carol.say("/mapmark add 0 Old%20Hall 0 0 11.9 22.5 ! blue 0 %FF%00%C3");

    restartServer();
    logIn(carol);
    EXPECT_THAT(personal(carol), ElementsAre(AllOf(StartsWith("2|1|"), EndsWith("|" + std::string(159, 'x'))),
                                             "3|0|Old Hall|0|0|11.9|22.5|!|blue|0|\xFF \xC3"));
    carol.say("/mapmark deleteat 1 Old%20Hall 11 22");
    EXPECT_THAT(personal(carol), ElementsAre(StartsWith("3|")));
    EXPECT_THAT(account(carol)["profile"], Holds(json(R"({"nextMapMarkerId": 4, "mapMarkers": [{"id": "3"}]})")));
}

TEST_F(Markers, AMalformedCommandGetsNoAnswer) {
    startWithWolves();
    // Gives Bob's delete, deleteat and clear a marker that is not his, which they have to leave
    // alone without a write.
    alice.say("/gmark add 0 Hall 0 0 1 1");
    forget();
    for (const char* command : {"/mapmark add 0 Hall 0 0 1e999 1", "/mapmark add 0 Hall 0 0 1 nan", "/mapmark add",
                                "/mapmark deleteat 0 Hall 1 1", "/mapmark clear", "/gmark add 0 Hall 0 0 inf 1",
                                "/gmark delete 1", "/gmark deleteat 0 Hall 1 1", "/gmark clear", "/gmark paint"}) {
        EXPECT_EQ(reply(bob, command), "") << command;
        EXPECT_THAT(bob.hiddenLines(), IsEmpty()) << command;
    }
    EXPECT_EQ(files.writes(), 0);
    EXPECT_EQ(reply(carol, "/groupmark"), "Group map markers require a group.\n");
}

// A client that asks for the list clears the markers of a group that it has left, also when the group's own
// clearing went astray.
TEST_F(Markers, ASenderInNoGroupIsToldFirstAndStillGetsTheEmptyList) {
    startWithWolves();
    forget();
    for (const char* command : {"/groupmark", "/gmark sync", "/gmark add 0 Hall 0 0 1 1"}) {
        EXPECT_EQ(reply(carol, command), "Group map markers require a group.\n") << command;
        // Of the three commands the add is the one that ends in '1', and it is answered with the
        // message alone.
        const bool asksForList = !std::string_view(command).ends_with('1');
        EXPECT_EQ(carol.hiddenLines("@@DKN_GMARK@@"), asksForList ? Strings{"@@DKN_GMARK@@CLEAR\n"} : Strings())
            << command;
    }
    EXPECT_EQ(files.writes(), 0);
}

TEST_F(Markers, GroupOnesBelongToTheirMakersAndEndWithTheGroup) {
    startWithWolves();
    bob.say("/groupmark add 0 Hall 1 2 5 5 B green mine");
    alice.say("/gmark add 0 Hall 1 2 5 5 C white hers");
    EXPECT_THAT(shared(carol), IsEmpty());

    restartServer();
    logIn(alice);
    logIn(bob, {{"GetName", "BOB"}});
    // Bob's own marker at 5 5 is near enough to move to 6 6 and keep id 1. Alice's marker at 5 5
    // is not touched, since nearness counts among the markers of one maker.
    bob.say("/gmark add 0 Hall 1 2 6 6 B green moved");
    EXPECT_THAT(shared(alice),
                ElementsAre("1|0|Hall|1|2|6|6|B|green|moved|Bob", "2|0|Hall|1|2|5|5|C|white|hers|Alice"));
    bob.say("/gmark deleteat 0 Hall 5 5");
    bob.say("/gmark add 0 Cave 0 0 1 1");
    bob.say("/gmark add 0 Cave 0 0 9 9");
    // Marker 3 is Bob's, yet Alice, who can also disband the group, may delete it. Ids are not
    // handed out again: after the clear the next one is 5.
    alice.say("/gmark delete 3");
    EXPECT_THAT(shared(bob), ElementsAre(StartsWith("2|"), StartsWith("4|")));
    alice.say("/gmark clear");
    bob.say("/gmark add 0 Cave 0 0 1 1");
    EXPECT_THAT(shared(bob), ElementsAre(StartsWith("5|")));

    alice.say("/group disband");
    EXPECT_THAT(shared(bob), IsEmpty());
    EXPECT_EQ(readJson(markerFile), Value(json(R"({"version": 1, "groups": []})")));
}

TEST_F(Markers, AFileWithNonsenseInItKeepsWhatMakesSense) {
    writeText(markerFile, R"({"groups": {"other": 5, "1700000000-1": {"nextId": "x", "markers": [
        null, {"id": 7, "cell": "Hall", "x": null, "y": "2", "cellX": "far", "kind": "Z", "owner": "Bob"}]}}})");
    startWithWolves();
    bob.say("/gmark");
    EXPECT_THAT(shared(bob), ElementsAre("7|0|Hall|0|0|0|2|?|yellow||Bob"));
}

TEST_F(Markers, ACounterAtTheEndOfItsRangeStartsAgainPastTheMarkersInUse) {
    // The counter is cut to the largest 64-bit number, which the first new marker gets. The next
    // one starts over and skips id 1, which is in use, so it gets 2.
    writeText(markerFile, R"({"groups": {"1700000000-1": {"nextId": 1e308, "markers": [
        {"id": "1", "cell": "Hall", "x": 5, "y": 5, "owner": "Bob"}]}}})");
    startWithWolves();
    bob.say("/gmark add 0 Cave 0 0 1 1");
    bob.say("/gmark add 0 Den 0 0 2 2");
    EXPECT_THAT(shared(bob), ElementsAre(StartsWith("1|"), StartsWith("9223372036854775807|"), StartsWith("2|")));
}

TEST_F(Markers, AForgottenAccountLeavesNothingToTheNextHolderOfItsName) {
    startWithWolves();
    alice.say("/gmark add 0 Hall 0 0 1 1");
    alice.disconnect();
    removeFile("player/Alice.json");
    // Removing the account file does not reach the groups, so they are told by name, here in
    // another case. The marker stays but loses its owner, which is why the new Alice cannot delete
    // it.
    groups().forgetAccount("alice");

    restartServer();
    logIn(bob);
    signUp(alice);
    EXPECT_THAT(panel(alice), StartsWith("0|0|"));
    bob.say("/group invite Alice");
    alice.answer(0);
    alice.say("/gmark delete 1");
    EXPECT_THAT(shared(alice), ElementsAre("1|0|Hall|0|0|1|1|?|yellow||"));
}

}  // namespace
}  // namespace drelkan
