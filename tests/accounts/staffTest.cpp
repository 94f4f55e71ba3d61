/*
 * Checks what staff may do to other players: bans, teleports, the console right and the
 * confiscation of items. The first three call LogicHandler directly inside inEvent(), while a
 * confiscation goes the way a client takes it. The command /confiscate immobilizes the target and
 * shows its inventory as a list, and the OnGUIAction reply names a line, which takes that stack
 * and frees the target. Two pieces of state must agree meanwhile: the open list of the staff
 * member and the flag isConfiscationTarget in the target's account, which outlives a disconnect.
 */
#include "accounts/fixture.h"
#include "core/config.h"
#include "host/enumerations.h"
#include "player/base.h"
#include "standin/play.h"

namespace drelkan {
namespace {

// Adds the two steps of a confiscation, which have to be called in this order: a pick without an
// open list takes nothing.
class Staff : public AccountTest {
protected:
    static void beginConfiscation(const Client& staffMember, const Client& target) {
        staffMember.say(fmt::format("/confiscate {}", static_cast<int>(target.pid)));
    }

    // The line counts from 0, although the list shown to the staff member counts from 1. It is a
    // Value so that tests can also send text that is no number.
    void pick(const Client& staffMember, const Value& line) {
        staffMember.send("OnGUIAction", {game().config.customMenuIds.confiscate, line});
    }
};

TEST_F(Staff, ABanCoversEveryAddressOfTheAccountUntilItIsLifted) {
    // The account is stored with a comma where the player's name has a dot. The ban list holds
    // that stored form in lower case, "dr, no", so both spellings used below meet the same entry.
    storeAccount("Dr, No", R"({"ipAddresses": ["1.1.1.1", "2.2.2.2"]})");
    startServer();
    Client admin = join("Admin", Rank::Admin);
    connect("Dr. No");

    inEvent([&](LogicHandler& logic) {
        // The three names stand for the three outcomes: a new ban, a name banned already under
        // other capitals, and a name without an account. The messages repeat the name as the staff
        // member typed it.
        for (const char* name : {"Dr. No", "DR. NO", "Nobody"}) logic.BanPlayer(admin.pid, name);
    });
    EXPECT_EQ(readJson("banlist.json")["playerNames"], Table::array({"dr, no"}));
    EXPECT_THAT(calls("BanAddress"), ElementsAre(Values{"1.1.1.1"}, Values{"2.2.2.2"}));

    inEvent([&](LogicHandler& logic) {
        for (const char* name : {"Dr. No", "Dr. No"}) logic.UnbanPlayer(admin.pid, name);
    });
    EXPECT_EQ(readJson("banlist.json")["playerNames"], Table());
    // Lifting the ban releases the same addresses in the same order, and the second attempt adds
    // no further calls.
    EXPECT_EQ(calls("UnbanAddress"), calls("BanAddress"));
    EXPECT_THAT(admin.chat(),
                ElementsAre("All IP addresses stored for Dr. No are now banned.\n", "DR. NO was already banned.\n",
                            "Nobody does not have an account on this server.\n",
                            "All IP addresses stored for Dr. No are now unbanned.\n", "Dr. No is not banned.\n"));
}

TEST_F(Staff, ATeleportNeedsTwoDifferentPlayersWhoAreLoggedIn) {
    startServer();
    Client alice = join("Alice");
    Client bob = join("Bob");
    connect("Waiting");
    bob.set({{"GetCell", "Hall"}, {"GetPosX", 1.5}, {"GetPosY", -2}, {"GetPosZ", 3}, {"GetRotZ", 1}});
    forget();

    inEvent([&](LogicHandler& logic) {
        // Alice has pid 0, Bob 1 and Waiting 2. "Bob" is no number, -1 and 1e30 match no player, 2
        // is connected but not logged in, 0 is Alice herself, and 1 alone succeeds.
        for (const char* target : {"Bob", "-1", "2", "1e30", "0", "1"}) logic.TeleportToPlayer(alice.pid, "0", target);
        // Asked after the teleport, Alice's position is Bob's [1.5 -2 3], so the move really
        // reached the host.
        logic.PrintPlayerPosition(bob.pid, "0");
    });
    const std::string absent = "That player is not logged in!\n";
    EXPECT_THAT(alice.chat(), ElementsAre("Please specify the player ID.\n", absent, absent, absent,
                                          "You can't teleport to yourself.\n",
                                          "You have been teleported to Bob's location. (Hall)\n"));
    EXPECT_THAT(bob.chat(),
                ElementsAre("Teleporting Alice to your location.\n", "Alice (0) is in Hall at [1.5 -2 3]\n"));
}

TEST_F(Staff, TheConsoleRightFollowsRankThenAccountThenServer) {
    startServer();
    Client admin = join("Admin", Rank::Admin);
    Client alice = join("Alice", Rank::Moderator);
    Client waiting = connect("Waiting");
    const LogicHandler& logic = game().logicHandler;
    // An explicit refusal on the account does not bind an admin, whose rank is looked at first.
    // Waiting is refused in both rounds because nobody is logged in there.
    live(admin).SetConsoleAllowed(false);
    for (const bool serverAllows : {false, true}) {
        game().config.allowConsole = serverAllows;
        EXPECT_TRUE(logic.IsPlayerAllowedConsole(admin.pid));
        EXPECT_FALSE(logic.IsPlayerAllowedConsole(waiting.pid));
        // With no value of her own, Alice follows the server's setting. With one, it wins over the
        // server, which is why the opposite of that setting is tested next.
        live(alice).SetConsoleAllowed(std::nullopt);
        EXPECT_EQ(logic.IsPlayerAllowedConsole(alice.pid), serverAllows);
        live(alice).SetConsoleAllowed(!serverAllows);
        EXPECT_EQ(logic.IsPlayerAllowedConsole(alice.pid), !serverAllows);
    }
}

TEST_F(Staff, AConfiscatedItemChangesHandsWithItsRecordButWithoutItsPoison) {
    writeText("recordstore/weapon.json", R"({"generatedRecords": {"$drelk_weapon_1": {"baseId": "axe"}},
                                             "recordLinks": {"$drelk_weapon_1": {"players": ["Bob"]}}})");
    storeAccount("Bob", R"({"inventory": [{"refId": "bread", "count": 1},
                                          {"refId": "$drelk_weapon_1", "count": 1, "poisonId": "bane"}],
                            "equipment": {"16": {"refId": "$drelk_weapon_1"}}})");
    startServer();
    Client admin = join("Admin", Rank::Admin);
    Client bob = returning("Bob");
    beginConfiscation(admin, bob);
    forget();

    pick(admin, 1);
    // The first pick closed the list, so this second one must not take the bread, which is still
    // in Bob's inventory below.
    pick(admin, 0);
    // The record has to arrive before the item that refers to it, or the client would be given an
    // item it does not know.
    EXPECT_THAT(admin.inbox().order, ElementsAre("SendRecordDynamic", "SendInventoryChanges", "SendMessage"));
    EXPECT_EQ(admin.chatText(), "You've confiscated $drelk_weapon_1 from Bob\n");
    EXPECT_THAT(bob.entries("SendInventoryChanges"), SizeIs(1));
    EXPECT_EQ(bob.lastDialog().label, "You are free to move again");
    EXPECT_THAT(account(bob), Holds(json(R"({"inventory": [{"refId": "bread"}], "equipment": {}})")));
    EXPECT_THAT(readText("player/Admin.json"), AllOf(HasSubstr("$drelk_weapon_1"), Not(HasSubstr("bane"))));
    // Admin is added to the players linked to the record, and Bob's link stays in place.
    EXPECT_THAT(readJson("recordstore/weapon.json")["recordLinks"]["$drelk_weapon_1"],
                Holds(json(R"({"players": ["Bob", "Admin"]})")));
}

TEST_F(Staff, AConfiscatedStackTellsTheStaffMemberOfNoMoreThanTheirStackHolds) {
    // The stack is 47 below 2147483647, the largest 32-bit signed number. Of Bob's 100 gold the
    // staff member's client is told of 47, and the stored stack ends exactly at the limit instead
    // of overflowing.
    storeAccount("Admin",
                 R"({"settings": {"staffRank": 2}, "inventory": [{"refId": "gold_001", "count": 2147483600}]})");
    storeAccount("Bob", R"({"inventory": [{"refId": "gold_001", "count": 100}]})");
    startServer();
    Client admin = returning("Admin");
    Client bob = returning("Bob");
    beginConfiscation(admin, bob);
    forget();

    pick(admin, 0);
    EXPECT_THAT(admin.entries("SendInventoryChanges"), ElementsAre(Holds({{"refId", "gold_001"}, {"count", 47}})));
    admin.disconnect();
    EXPECT_THAT(account(admin)["inventory"], Holds(json(R"([{"refId": "gold_001", "count": 2147483647}])")));
}

TEST_F(Staff, APickThatNamesNoItemTakesNothingAndFreesTheTarget) {
    storeAccount("Bob", R"({"inventory": [{"refId": "bread", "count": 1}]})");
    startServer();
    Client admin = join("Admin", Rank::Admin);
    Client bob = returning("Bob");
    // With one item in the list, 0 is the only valid line. The others are past the end, negative,
    // a fraction, no number, or too large for a signed 64-bit index, and each of them must free
    // the target.
    for (const char* line : {"1", "-1", "0.5", "first", "", "18446744073709551615"}) {
        beginConfiscation(admin, bob);
        pick(admin, line);
        EXPECT_EQ(admin.chat().back(), "Invalid item index\n") << line;
        EXPECT_EQ(bob.lastDialog().label, "You are free to move again");
    }

    beginConfiscation(admin, bob);
    // The target is offline and its account file is gone by the time of the pick. The refusal must
    // not create the file anew.
    bob.disconnect();
    removeFile("player/Bob.json");
    pick(admin, 0);
    EXPECT_EQ(admin.chat().back(), "Invalid item index\n");
    EXPECT_FALSE(hasFile("player/Bob.json"));
}

TEST_F(Staff, AListThatIsNotPickedFromInTimeFreesTheTargetAndALatePickTakesNothing) {
    storeAccount("Bob", R"({"inventory": [{"refId": "bread", "count": 1}]})");
    startServer();
    Client admin = join("Admin", Rank::Admin);
    Client bob = returning("Bob");
    admin.say("/confiscate 1");
    EXPECT_THAT(bob.lastDialog().label, StartsWith("You are immobilized"));

    // The two waits check both sides of the deadline: 2 seconds before it Bob is still held, and 1
    // second after it he is free.
    wait(game().config.confiscationSeconds * 1000 - 2000);
    EXPECT_THAT(bob.lastDialog().label, StartsWith("You are immobilized")) << "freed before the deadline";
    wait(3000);
    EXPECT_EQ(bob.lastDialog().label, "You are free to move again");
    EXPECT_THAT(admin.chat(), Contains("Bob is free to move again: nothing was picked in time.\n"));
    EXPECT_THAT(account(bob)["customVariables"], Not(Holds(json(R"({"isConfiscationTarget": true})"))));
    forget();

    // The list has expired, so the pick is ignored without even a message, and the bread stays
    // with Bob.
    pick(admin, 0);
    EXPECT_THAT(admin.chat(), IsEmpty());
    EXPECT_THAT(bob.packets("SendInventoryChanges"), IsEmpty());
    EXPECT_THAT(account(bob)["inventory"], Holds(json(R"([{"refId": "bread", "count": 1}])")));
}

TEST_F(Staff, LeavingDoesNotEscapeAConfiscationUntilTheStaffMemberLeavesToo) {
    startServer();
    Client admin = join("Admin", Rank::Admin);
    Client bob = join("Bob");
    beginConfiscation(admin, bob);
    // The flag is saved with the account, so Bob is immobilized again at his next login while the
    // admin's list is still open.
    bob.disconnect();
    logIn(bob);
    EXPECT_THAT(bob.lastDialog().label, StartsWith("You are immobilized"));

    bob.disconnect();
    // The admin leaves while Bob is offline, which closes the list. Bob's flag can then be cleared
    // no earlier than his next login.
    admin.disconnect();
    logIn(bob);
    EXPECT_EQ(bob.lastDialog().label, "You are free to move again");
}

// A list does not outlive the server, so its target is saved free at exit. One that a killed server left flagged is
// freed at its next login, as nobody can pick from that list any more; a list that is open again still holds.
TEST_F(Staff, AConfiscationThatARestartInterruptedFreesItsTargetAndCanBeTakenUpAgain) {
    const Table flagged = json(R"({"isConfiscationTarget": true})");
    const auto isImmobilized = [](const ShownDialog& dialog) {
        return dialog.label.starts_with("You are immobilized");
    };
    startServer();
    Client admin = join("Admin", Rank::Admin);
    Client bob = join("Bob");
    admin.say("/confiscate 1");
    // An orderly restart saves Bob without the flag, so he is not immobilized for a moment at his
    // login either.
    restartServer();
    EXPECT_THAT(account(bob)["customVariables"], Not(Holds(flagged)));
    logIn(admin);
    logIn(bob);
    EXPECT_TRUE(std::ranges::none_of(bob.dialogs(), isImmobilized));
    forget();

    admin.say("/confiscate 1");
    EXPECT_THAT(bob.lastDialog().label, StartsWith("You are immobilized"));
    // A line of -1 ends the confiscation without taking anything, which closes the list before the
    // server is killed.
    pick(admin, -1);
    EXPECT_EQ(bob.lastDialog().label, "You are free to move again");

    killServer();
    // Writes the account as a killed server would leave it, with the flag set and no list open
    // anywhere.
    storeAccount("Bob", R"({"customVariables": {"isConfiscationTarget": true}})");
    startServer();
    logIn(admin);
    logIn(bob);
    EXPECT_EQ(bob.lastDialog().label, "You are free to move again");
    EXPECT_THAT(logLines(), Contains("Freeing Bob (1), whose confiscation list no staff member holds any more"));
    // The freeing must reach the saved account too, or Bob would have to be freed again at each
    // login.
    bob.disconnect();
    EXPECT_THAT(account(bob)["customVariables"], Not(Holds(flagged)));
}

TEST_F(Staff, ATeleportAndAPositionAreToldInRussian) {
    startServer();
    Client boris = joinInRussian("Boris");
    Client bob = join("Bob");
    bob.set({{"GetCell", "Hall"}, {"GetPosX", 1.5}, {"GetPosY", 0}, {"GetPosZ", 0}});
    forget();

    // Boris is pid 0 and Bob pid 1. The calls cover the message to the one who teleports, the
    // message to the one teleported to, and the position report.
    inEvent([&](LogicHandler& logic) {
        logic.TeleportToPlayer(boris.pid, "0", "1");
        logic.TeleportToPlayer(boris.pid, "1", "0");
        logic.PrintPlayerPosition(boris.pid, "1");
    });
    EXPECT_THAT(boris.chat(),
                ElementsAre("Вы телепортированы к игроку Bob. (Hall)\n", "Игрок Bob телепортируется к вам.\n",
                            "Bob (1) находится в Hall, координаты [1.5 0 0]\n"));
}

// Boris's list for Cara shows the dagger first. When her client then reports the dagger dropped, the first line no
// longer stands for it: the pick takes nothing and the list comes again. It does not take the longsword in its place.
TEST_F(Staff, APickTakesTheStackThatTheListShowedOrNothingAndTheListComesAgain) {
    storeAccount("Cara", R"({"inventory": [{"refId": "iron_dagger", "count": 1},
                                           {"refId": "steel_longsword", "count": 1}]})");
    startServer();
    Client boris = join("Boris", Rank::Admin);
    Client cara = returning("Cara");
    beginConfiscation(boris, cara);
    EXPECT_EQ(boris.lastDialog().detail, "1: iron_dagger (count: 1)\n2: steel_longsword (count: 1)");
    forget();

    // Cara's client reports one iron_dagger removed, and the server accepts it although a
    // confiscation is open. The list on Boris's screen is now out of date.
    cara.send(
        "OnPlayerInventory", {},
        listOf("GetInventoryChangesSize", {{{"GetInventoryItemRefId", "iron_dagger"}, {"GetInventoryItemCount", 1}}},
               {{"GetInventoryChangesAction", static_cast<int>(InventoryAction::REMOVE)}}));
    EXPECT_THAT(account(cara)["inventory"], Holds(json(R"([{"refId": "steel_longsword"}])")));
    pick(boris, 0);
    EXPECT_EQ(boris.chatText(), "Invalid item index\n");
    EXPECT_EQ(boris.lastDialog().detail, "1: steel_longsword (count: 1)");
    EXPECT_THAT(account(cara)["inventory"], Holds(json(R"([{"refId": "steel_longsword"}])")));
    // The same line number now stands for the longsword, because the list was shown again after
    // the refusal.
    pick(boris, 0);
    EXPECT_EQ(boris.chat().back(), "You've confiscated steel_longsword from Cara\n");
    EXPECT_THAT(account(cara)["inventory"], Holds(json("[]")));

    cara.disconnect();
    storeAccount("Cara", R"({"inventory": [{"refId": "iron_dagger", "count": 1},
                                           {"refId": "steel_longsword", "count": 1}]})");
    logIn(cara);
    beginConfiscation(boris, cara);
    // This time the inventory changes directly, without an event from Cara's client. The pick must
    // compare the list with the inventory itself and not rely on being told of changes.
    inEvent([&](LogicHandler&) { live(cara).data.inventory.erase(live(cara).data.inventory.begin()); });
    forget();
    pick(boris, 0);
    EXPECT_EQ(boris.chatText(), "Invalid item index\n");
    EXPECT_EQ(boris.lastDialog().detail, "1: steel_longsword (count: 1)");
    // Unlike a line that never existed, an outdated one keeps the target held, since the new list
    // is open and can still be picked from.
    EXPECT_THAT(cara.dialogs(), IsEmpty()) << "still held while the list is open";

    pick(boris, 0);
    EXPECT_EQ(boris.chat().back(), "You've confiscated steel_longsword from Cara\n");
    EXPECT_EQ(cara.lastDialog().label, "You are free to move again");
}

}  // namespace
}  // namespace drelkan
