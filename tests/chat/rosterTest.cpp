/*
 * Checks what the roster tells different viewers: the box of /players, the hidden line for the
 * player menu, and the staff lists of loaded cells and regions. The tests change the live record
 * of a player and then ask again as some viewer, because place, time and wording depend on who is
 * looking.
 */
#include "chat/fixture.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {
namespace {

class RosterTest : public ChatTest {
protected:
    // The record in the server's memory, not the account file, so a change shows in the next
    // roster without a new login.
    PlayerRecord& record(const Client& player) { return live(player).data; }

    // The lines of the roster box, without colours.
    Strings seenBy(const Client& viewer) {
        says(viewer, "/players");
        return viewer.lastDialog().choices();
    }
};

TEST_F(RosterTest, TheBoxAndThePlayerMenuShowTheSameCards) {
    startServer();
    Client alice =
        guest("Alice", 0, Rank::Moderator, {{"GetRace", "T_Sky_Reachman"}, {"GetIsMale", 0}, {"GetAvgPing", 42}});
    Client bob = guest("B^#00FF00ob");
    connect("Waiting");
    alice.say("/rp");
    record(alice).location.regionName = "coast";
    // Bob gets the fallbacks: a race without a known name is shown by its id, an empty region as a
    // dash, and without timestamps the card ends after the ping.
    record(bob).character.race = "sload";
    record(bob).location.regionName = "";
    record(bob).timestamps = {};

    const std::string aliceCard = color::expand(
        "{SkyBlue}[M][RP] PID 0 [ Alice, Reachwoman, 1 lvl ]\n{SkyBlue}Location: [ Hall ]\n{SkyBlue}Region: [ coast ]\n"
        "{SkyBlue}Ping: 42 | On server: 0 days | Online: less than a minute");
    const std::string bobCard = color::expand(
        "{SkyBlue}[P][G] PID 1 [ B^#00FF00ob, sload, 1 lvl ]\n{SkyBlue}Location: [ Hall ]\n{SkyBlue}Region: [ - ]\n"
        "{SkyBlue}Ping: 0");
    says(alice, "/players");
    EXPECT_EQ(alice.lastDialog().label, "Players online: 2");
    EXPECT_EQ(alice.lastDialog().detail, aliceCard + "\n" + bobCard);

    // In the menu's line ^ separates the fields of a card and ; the cards, so a ^ in a name turns
    // into a space and a line feed into a backslash and an n.
    const auto escaped = [](const std::string& card) { return replaceAll(replaceAll(card, "\n", "\\n"), "^", " "); };
    says(alice, "/playerlistui");
    EXPECT_THAT(alice.hiddenLines(),
                ElementsAre("@@DKN_PLAYERS@@STATE\tPlayers online: 2\tAlice^" + escaped(aliceCard) +
                            "^[M][RP] PID 0 [ Alice, Reachwoman, 1 lvl ];B #00FF00ob^" + escaped(bobCard) +
                            "^[P][G] PID 1 [ B ob, sload, 1 lvl ] *\n"));
}

TEST_F(RosterTest, AGhostHidesFromAllButAdministratorsUnlessWanted) {
    startServer();
    Client ghost = guest("Ghost");
    Client moderator = join("Mod", Rank::Moderator);
    Client admin = join("Admin", Rank::Admin);
    ghost.say("/ghost");
    EXPECT_EQ(account(ghost)["customVariables"]["Ghost"], Value(1));

    record(ghost).fame.bounty = 2000;
    EXPECT_THAT(seenBy(moderator), IsSupersetOf({"Location: [ Hidden ]", "Region: [ Hidden ]"}));
    EXPECT_THAT(seenBy(ghost), Contains("Location: [ Hidden ]"));
    EXPECT_THAT(seenBy(admin), IsSupersetOf({"Location: [ Hall ]", "[Ghost mode]"}));
    // A bounty of 2000 still hides the ghost and 2001 does not. The moderator then sees the place
    // but no ghost mark, unlike the administrator above.
    record(ghost).fame.bounty = 2001;
    EXPECT_THAT(seenBy(moderator), AllOf(Contains("Location: [ Hall ]"), Not(Contains("[Ghost mode]"))));

    // Cleared first, so that the place shows again because of /ghost and not because of the
    // bounty.
    record(ghost).fame.bounty = 0;
    ghost.say("/ghost");
    EXPECT_THAT(seenBy(moderator), Contains("Location: [ Hall ]"));
}

TEST_F(RosterTest, TimesAreWordedInTheViewersLanguage) {
    startServer();
    Client alice = join("Alice");
    Client boris = joinInRussian("Boris");
    struct Case {
        int days;
        int minutes;
        std::string english;
        std::string russian;
    };
    // Times in the future count as zero. Russian picks the noun by the last digits: 1 and 21 take
    // one form, 22 another, and 0 and 112 a third, as 112 ends in 12 and not merely in 2.
    const Case cases[] = {
        {-3, -5, "0 days | Online: less than a minute", "0 дней"}, {1, 59, "1 day | Online: 59 min", "1 день"},
        {21, 120, "21 days | Online: 2 h 0 min", "21 день"},       {22, 61, "22 days | Online: 1 h 1 min", "22 дня"},
        {112, 1, "112 days | Online: 1 min", "112 дней"},
    };
    for (const auto& [days, minutes, english, russian] : cases) {
        record(alice).timestamps.creation = now() - days * 86400;
        record(alice).timestamps.lastLogin = now() - minutes * 60;
        EXPECT_THAT(seenBy(alice).at(3), EndsWith(": " + english));
        EXPECT_THAT(seenBy(boris).at(3), HasSubstr(": " + russian + " |"));
    }
}

TEST_F(RosterTest, StaffSeeTheLoadedCellsAndRegions) {
    startServer();
    Client admin = join("Admin", Rank::Admin);
    admin.say("/cells");
    EXPECT_EQ(admin.lastDialog().label, "0 loaded cells");

    enter(admin, "1, 1", {{"GetRegion", "coast"}, {"IsChangingRegion", true}});
    admin.say("/cells");
    EXPECT_EQ(admin.lastDialog().label, "1 loaded cell");
    EXPECT_EQ(admin.lastDialog().detail, "1, 1 (auth: 0, loaded by 1)");

    // The region reported now replaces coast, so one region is listed and not two.
    admin.report("OnPlayerCellChange", {{"GetRegion", "hills"}});
    admin.say("/regions");
    EXPECT_EQ(admin.lastDialog().label, "1 loaded region");
    EXPECT_EQ(admin.lastDialog().detail, "hills (auth: 0, loaded by 1)");
}

}  // namespace
}  // namespace drelkan
