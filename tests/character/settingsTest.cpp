/*
 * Checks what a client is told about its settings and state at login, where values come from the
 * server's settings, the player's own account or the variables kept in it. The player's setters
 * change only the record; LoadSettings() sends the result. setSetting() is called before the
 * server starts, and accounts are edited while the player is away, so that the next start or login
 * picks the change up.
 */
#include "core/config.h"
#include "fixture.h"

namespace drelkan {
namespace {

class PlayerStates : public CharacterTest {
protected:
    static Values consoleCommands(const Client& player) {
        Values commands;
        for (const SentPacket& packet : player.packets("SendConsoleCommand")) {
            commands.push_back(packet.fields["SetObjectListConsoleCommand"]);
        }
        return commands;
    }
};

TEST_F(PlayerStates, AnAccountsOwnSettingsOverruleTheServers) {
    setSetting("difficulty", 20);
    setSetting("allowWait", true);
    setSetting("allowBedRest", true);
    Client alice =
        returning(json(R"({"settings": {"difficulty": 50, "waitAllowed": false, "bedRestAllowed": "default"}})"));
    // The server's settings come first, at the connection, and the console right last.
    EXPECT_THAT(alice.packets("SendSettings").at(1).fields,
                Holds({{"SetDifficulty", 50}, {"SetWaitAllowed", false}, {"SetBedRestAllowed", true}}));
    EXPECT_THAT(logLines(), Contains("Set difficulty to 50 for Alice (0)"));

    alice.forget();
    // An empty value gives up her own difficulty: the file gets the word default, and the next
    // load sends the server's 20.
    live(alice).SetDifficulty({});
    live(alice).SetPhysicsFramerate(30);
    EXPECT_THAT(alice.packets(), IsEmpty());
    live(alice).LoadSettings();
    EXPECT_THAT(alice.lastPacket("SendSettings").fields, Holds({{"SetDifficulty", 20}, {"SetPhysicsFramerate", 30}}));
    EXPECT_THAT(accountAfterLeaving(alice)["settings"],
                Holds({{"difficulty", "default"}, {"physicsFramerate", 30}, {"waitAllowed", false}}));
}

TEST_F(PlayerStates, RulesKeepTheirFractionsAndTheHostGetsThemRounded) {
    setSetting("difficulty", 150.5);
    setSetting("enforcedLogLevel", 1.4);
    setSetting("deathPenaltyJailDays", 0.5);
    Client alice = returning({});
    EXPECT_THAT(alice.packets("SendSettings").at(1).fields,
                Holds({{"SetDifficulty", 151}, {"SetEnforcedLogLevel", 1}}));

    forget();
    // Rules go out when the server starts, hence the cleared calls and the restart. Here 150.5
    // stays exact, although the client was sent 151.
    restartServer();
    Table rules;
    for (const Values& rule : calls("SetRuleValue")) rules.set(rule[0].toString(), rule[1]);
    EXPECT_THAT(rules, Holds({{"difficulty", 150.5}, {"enforcedLogLevel", 1.4}, {"deathPenaltyJailDays", 0.5}}));
}

TEST_F(PlayerStates, AGameSettingLeftOutOfTheFileKeepsItsPlaceAndIsNotSent) {
    const auto sentNames = [&] {
        Strings names;
        for (const Values& call : calls("SetGameSettingValue")) names.push_back(call[1].toString());
        return names;
    };
    setSetting("drelkNpcGiveWay", Value());
    Client alice = returning({});
    EXPECT_THAT(sentNames(), AllOf(Contains("NPCs avoid collisions"), Not(Contains("NPCs give way"))));

    // A later value takes the place of the setting, not the end of the list.
    forget();
    game().config.setGameSetting("NPCs give way", "false");
    live(alice).LoadSettings();
    // Kept in a variable because the iterator found below points into it; sentNames() builds a new
    // list at each call.
    const Strings names = sentNames();
    const auto giveWay = std::ranges::find(names, "NPCs give way");
    ASSERT_NE(giveWay, names.end());
    EXPECT_EQ(*(giveWay - 1), "NPCs avoid collisions");
}

TEST_F(PlayerStates, AConfiscationOutlivesADisconnectionAndSoDoesItsEnd) {
    Client alice = newcomer();
    live(join("Admin", Rank::Admin)).confiscationTargetName = alice.name;
    live(alice).SetConfiscationState(true);
    alice.disconnect();
    logIn(alice);
    EXPECT_THAT(consoleCommands(alice), IsSupersetOf({"tm", "disableplayercontrols"}));
    EXPECT_EQ(alice.lastDialog().label, "You are immobilized while an item is being confiscated from you");

    Table stored = *accountAfterLeaving(alice).table();
    // False is not the same as absent: it is a release still to be delivered. The login answers it
    // with enableplayercontrols, and the variable is gone afterwards.
    stored.subtable("customVariables").set("isConfiscationTarget", false);
    writeJson("player/Alice.json", stored);
    logIn(alice);
    EXPECT_THAT(consoleCommands(alice), IsSupersetOf({"tm", "enableplayercontrols"}));
    EXPECT_TRUE(accountAfterLeaving(alice)["customVariables"]["isConfiscationTarget"].isNil());
}

TEST_F(PlayerStates, StartUpScriptsRunAtEveryLogin) {
    setSetting("playerStartupScripts", Table::array({"Greeter"}));
    // returning() logs her in twice but clears the records in between, so Times(1) means one start
    // for one login.
    EXPECT_THAT(consoleCommands(returning({})), Contains("startscript Greeter").Times(1));
}

}  // namespace
}  // namespace drelkan
