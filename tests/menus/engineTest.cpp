/*
 * Plays menus end to end: a definition goes into the running server's MenuHelper, is opened for a
 * connected client, and is judged by the dialogs, packets, log lines and saved files that follow.
 * Most tests go through show(), which redefines and opens one menu called "test", or through
 * run(), which puts effects behind a single button of that menu and presses it. Both act on alice,
 * whom SetUp joins to a started server. Further menus named X, Y and Z serve as places for buttons
 * to lead to.
 */
#include "core/script.h"
#include "menu/definition.h"
#include "menu/menuHelper.h"
#include "menus/fixture.h"

namespace drelkan::menu {
namespace {

using namespace buttons;
using namespace conditions;
using namespace destinations;
using namespace effects;
using namespace variables;

class MenuEngine : public MenuTest {
protected:
    void SetUp() override {
        startServer();
        alice = join("Alice");
        // Each menu is labelled with its own name, so the label of the next dialog tells a test
        // which destination was taken.
        for (const char* name : {"X", "Y", "Z"}) menus().define(name, {{name}, {back(), close()}});
    }

    MenuHelper& menus() { return game().modules.feature<MenuHelper>(); }

    ShownDialog show(Menu definition) {
        menus().define("test", std::move(definition));
        // This comes after define(), so errors logged by the definition are dropped as well. A
        // test of a faulty definition must therefore call define() itself.
        forget();
        menus().open(live(alice), "test");
        return alice.lastDialog();
    }

    // The destination names no menu, so pressing the button runs the effects without leading to X,
    // Y or Z. The button is the only one and has no condition, hence index 0.
    void run(Effects effects) {
        show({{}, {{{"Go"}, {setDefault({}, std::move(effects))}}}});
        alice.answer(0);
    }

    // Stands for no joined player until SetUp assigns the result of join() to it.
    Client alice{*this, {}, "Alice"};
};

TEST_F(MenuEngine, VariablesAreReadAtEachDisplay) {
    recordOf(alice).customVariables.set("guild", Table{{"dues", 2.5}});
    recordOf(alice).unknown.set("mood", "calm");
    // The stray dot and space in "customVariables.. guild.dues" are tolerated. A path or global
    // that leads nowhere reads as the text nil, and so does the password hash, which a menu thus
    // cannot display. In the last case the missing outer separator becomes a space, while the
    // inner "-" joins pid 0 and x to 0-x.
    const std::pair<Part, const char*> cases[] = {
        {currentChatName(), "Alice (0)"},
        {currentPlayerDataVariable("customVariables.. guild.dues"), "2.5"},
        {currentPlayerDataVariable("mood"), "calm"},
        {currentPlayerDataVariable("login.name.first"), "nil"},
        {currentPlayerDataVariable("login.passwordHash"), "nil"},
        {globalVariable(std::nullopt, "WorldInstance.data.time.year"), "427"},
        {globalVariable("Nobody", "data"), "nil"},
        {concatenation(std::nullopt, {5, true, concatenation("-", {currentPid(), "x"})}), "5 true 0-x"},
    };
    for (const auto& [part, text] : cases) EXPECT_EQ(show({{part}, {close()}}).label, text);
}

TEST_F(MenuEngine, ConditionsDecideWhichButtonsAreShown) {
    PlayerRecord& record = recordOf(alice);
    // The second stack of a, with its extra value 40, does not count towards a requirement: a, b
    // and c together make 1 + 3 = 4, so 4 is met and 5 is not, and a alone fails at 2.
    record.inventory = {{"a", 1}, {"c", 3}, {"a", 5, 40}};
    record.attributes["Luck"].base = 40;
    record.skills["Block"].base = 15;
    // The condition names the function without its "player." prefix, and the number 5 it passes
    // has to compare equal to the text "5".
    menus().names.functions.add("player.Is", [](BasePlayer&, MenuNames::Arguments given) { return given[0] == "5"; });
    // Thresholds are inclusive: a base of 40 meets 40 but not 41. Asking for 0 of b still fails,
    // because none is held.
    const std::pair<Condition, bool> cases[] = {
        {requireItem({"a", "b", "c"}, 4), true},
        {requireItem({"a", "b", "c"}, 5), false},
        {requireItem("a", 2), false},
        {requireItem("b", 0), false},
        {requireAttribute("Luck", 40), true},
        {requireAttribute("Luck", 41), false},
        {requireSkill("Block", 15), true},
        {requireSkill("Block", 16), false},
        {requirePlayerFunction("Is", {5}), true},
        {requirePlayerFunction("Is", {6}), false},
    };
    for (const auto& [condition, holds] : cases) {
        const Button guarded{{"A"}, {setDefault("X")}, {condition}};
        EXPECT_EQ(show({{}, {guarded, link("B", "Y")}}).detail, holds ? "A;B" : "B");
        // The index counts the buttons on display, not those defined: with A hidden, 0 means B and
        // leads to Y.
        EXPECT_EQ(pressIndex(alice, 0).label, holds ? "X" : "Y");
    }
}

TEST_F(MenuEngine, TheFirstConditionalDestinationThatHoldsWinsAndElseTheLastFallback) {
    // Alice does not hold the rank of Owner, so this condition fails for her.
    const Conditions never = {requireStaffRank(Rank::Owner)};
    // An empty condition list holds, so Y beats both the default before it and the conditional
    // after it. When no conditional holds, the last default wins, Z over X. An empty target means
    // that no dialog follows, whether there is no fallback or the fallback names an unknown menu.
    const std::pair<std::vector<Destination>, const char*> cases[] = {
        {{setDefault("X"), setConditional("Y", {}), setConditional("Z", {})}, "Y"},
        {{setConditional("Y", never), setDefault("X"), setDefault("Z")}, "Z"},
        {{setConditional("Y", never)}, ""},
        {{setDefault("nowhere")}, ""},
    };
    for (const auto& [destinations, target] : cases) {
        show({{}, {{{"Go"}, destinations}}});
        EXPECT_EQ(pressIndex(alice, 0).label, target);
    }
}

TEST_F(MenuEngine, BackIsOneLevelDeep) {
    show({{"first"}, {link("On", "X"), back()}});
    press(alice, "On");
    EXPECT_EQ(press(alice, "Back").label, "first");
    // Going back made X the previous menu, so a second Back returns to X: two menus alternate, and
    // no longer history is walked.
    EXPECT_EQ(press(alice, "Back").label, "X");
}

TEST_F(MenuEngine, AnAnswerReachesOnlyAButtonThatThisConnectionWasShown) {
    // The semicolon separates captions in the list sent to the client, so one inside a caption is
    // turned into a comma. Otherwise the client would show two buttons and its indexes would
    // shift.
    EXPECT_EQ(show({{}, {link("a;b", "X"), link("hidden", "Y", Rank::Admin)}}).detail, "a,b");
    // Just index 0 is on display. "1" is the place of the hidden button in the definition, and
    // fractions, empty text, words and huge numbers must not be rounded or defaulted to a valid
    // index.
    for (const char* answer : {"1", "-1", "0.5", "", "x", "1e30"}) EXPECT_EQ(pressIndex(alice, answer).function, "");

    const int id = alice.lastDialog().id;
    alice.disconnect();
    logIn(alice);
    alice.forget();
    // The id belongs to a dialog of the earlier connection, so even index 0, valid back then, must
    // bring no menu.
    alice.send("OnGUIAction", {id, "0"});
    EXPECT_THAT(alice.dialogs(), IsEmpty());
}

// A button that the menu would no longer show is not pressed: the menu comes again with the buttons that hold now.
TEST_F(MenuEngine, APressCountsOnlyWhileTheMenuWouldShowTheSameButtons) {
    PlayerRecord& record = recordOf(alice);
    record.inventory = {{"a", 1}};
    const Button guarded{{"A"}, {setDefault("X")}, {requireItem("a", 1)}};
    EXPECT_EQ(show({{"shop"}, {guarded, link("B", "Y")}}).detail, "A;B");
    record.inventory.clear();
    // Without the item, index 0 would now mean B. Taking the press at face value would lead to Y,
    // a choice Alice did not make.
    const ShownDialog again = pressIndex(alice, 0);
    EXPECT_EQ(again.label + "|" + again.detail, "shop|B");
    EXPECT_EQ(pressIndex(alice, 0).label, "Y");
}

TEST_F(MenuEngine, ItemEffectsChangeTheRecordAndTheClient) {
    recordOf(alice).inventory = {{"ring", 1, 10}, {"gem", 1}, {"ring", 3, 20}, {"coin", 2, -1, -1}};
    recordOf(alice).equipment[8] = {"ring", 1, 20};
    // Taking 2 rings uses up the stack of 1 and one of the 3, leaving 2. Asking for 9 of absent or
    // gem takes the single gem there is. The 5 coins join the stack of 2, whose explicit -1 values
    // do not set it apart, and make 7.
    run({removeItem("ring", 2), removeItem({"absent", "gem"}, 9), giveItem("coin", 5)});
    EXPECT_THAT(inventorySentTo(alice), ElementsAre("2 ring", "7 coin"));
    EXPECT_THAT(callOrder({"SendInventoryChanges", "SendEquipment"}),
                ElementsAre("SendInventoryChanges", "SendEquipment"));
    // The slot is emptied even though 2 rings with the same value 20 remain in the inventory.
    EXPECT_THAT(recordOf(alice).equipment, IsEmpty());
    // Lists count from 1 and the gem is gone, so the coins are the second entry.
    EXPECT_EQ(account(alice)["inventory"][2]["count"], 7);
}

TEST_F(MenuEngine, AGeneratedItemGivenOrTakenBringsItsRecordsAndItsLink) {
    const std::string dagger = "$drelk_weapon_1";
    // The record files are written while the server is down, so that the next start reads them.
    stopServer();
    writeText("recordstore/weapon.json", R"({"general": {"currentGeneratedNum": 1}, "permanentRecords": {},
        "generatedRecords": {"$drelk_weapon_1": {"baseId": "dagger", "enchantmentId": "$drelk_enchantment_1"}}})");
    writeText("recordstore/enchantment.json", R"({"general": {"currentGeneratedNum": 1}, "permanentRecords": {},
        "generatedRecords": {"$drelk_enchantment_1": {"subtype": 1}},
        "recordLinks": {"$drelk_enchantment_1": {"records": {"weapon": ["$drelk_weapon_1"]}}}})");
    startServer();
    logIn(alice);
    const auto recordsSent = [&] {
        Values ids;
        for (const Table& entry : alice.entries("SendRecordDynamic")) {
            if (entry["SetRecordId"].isSet()) ids.push_back(entry["SetRecordId"]);
        }
        return ids;
    };
    const auto weapons = [&] { return readJson("recordstore/weapon.json"); };

    run({giveItem(dagger, 1)});
    // The dagger refers to the enchantment, so the client has to receive the enchantment first.
    EXPECT_THAT(recordsSent(), ElementsAre("$drelk_enchantment_1", dagger));
    const Strings& order = alice.inbox().order;
    // The client must know the record before an inventory names it.
    EXPECT_LT(std::ranges::find(order, "SendRecordDynamic"), std::ranges::find(order, "SendInventoryChanges"));
    // The link is kept on both sides: the record store lists the player, and the account lists the
    // record.
    EXPECT_THAT(weapons()["recordLinks"][dagger], Holds(json(R"({"players": ["Alice"]})")));
    EXPECT_EQ(account(alice)["recordLinks"]["weapon"], Table::array({dagger}));

    // The link keeps the record through the clean-up of an empty server, and the next login brings it again.
    alice.disconnect();
    restartServer();
    logIn(alice);
    EXPECT_THAT(recordsSent(), ElementsAre("$drelk_enchantment_1", dagger));

    run({removeItem({dagger}, 1)});
    EXPECT_EQ(account(alice)["recordLinks"]["weapon"], Table::array({}));
    alice.disconnect();
    // With its last link gone, the record is deleted once the last player has left.
    EXPECT_TRUE(weapons()["generatedRecords"][dagger].isNil());
}

TEST_F(MenuEngine, AnEffectThatDoesNotFitIsLoggedAndTheOthersRun) {
    // The second, third and fourth effects each log one error. The books come last to show that a
    // failure does not end the run.
    run({setDataVariable("mood", "calm"), setDataVariable("inventory", "full"), runFunction("Message"),
         runGlobalFunction("WorldInstance", "LoadTime", {7}), setDataVariable("books", Table::array({"saga"}))});
    EXPECT_THAT(account(alice), Holds({{"mood", "calm"}, {"books", Table::array({"saga"})}}));
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre(HasSubstr("inventory"), HasSubstr("player.Message"), HasSubstr("LoadTime")));
    EXPECT_THAT(alice.packets(), IsEmpty());
}

TEST_F(MenuEngine, AnEffectMayReplaceItsOwnMenuAndKickThePlayer) {
    menus().names.functions.add("player.Banish", [&](BasePlayer& player, MenuNames::Arguments) {
        // Replaces the very definition whose button is being pressed, while a later effect of that
        // button is still waiting to run.
        menus().define("test", {});
        menus().open(player, "Z");
        player.Kick();
        return Value();
    });
    run({runFunction("Banish"), giveItem("coin", 1)});
    EXPECT_FALSE(alice.isConnected());
    // The effect after the kick must send nothing, since its player has gone.
    EXPECT_THAT(calls("SendInventoryChanges"), IsEmpty());
}

TEST_F(MenuEngine, AFaultyDefinitionIsLoggedAndLeavesTheEarlierOne) {
    // Faults are found at definition time, in a button's own conditions, in those of a destination
    // and in effects. Attribute names are case-sensitive: "luck" is refused although "Luck"
    // exists.
    const std::pair<Button, const char*> cases[] = {
        {{}, "no caption"},
        {{{"A"}, {}, {requireAttribute("luck", 1)}}, "no attribute 'luck'"},
        {{{"A"}, {setConditional("X", {requireSkill("Juggling", 1)})}}, "no skill 'Juggling'"},
        {{{"A"}, {setDefault("X", Effects{runFunction("Fly")})}}, "no function 'player.Fly'"},
        {{{"A"}, {setDefault("X", Effects{giveItem("coin", -1)})}}, "gives -1 of 'coin'"},
    };
    show({{"sound"}, {close()}});
    for (const auto& [button, fault] : cases) {
        forget();
        menus().define("test", {{"faulty"}, {button}});
        EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(AllOf(HasSubstr("'test'"), HasSubstr(fault))));
    }
    menus().open(live(alice), "test");
    EXPECT_EQ(alice.lastDialog().label, "sound");
}

TEST_F(MenuTest, ACustomScriptReplacesAMenuUnlessItsLoadFails) {
    // The motto enters the label twice, once as fixed text and once through the registered value,
    // so the label shows whether the menu and the value come from the same script.
    const auto replaceHelp = [](Game& game, const char* motto) {
        auto& menus = game.modules.feature<MenuHelper>();
        menus.names.values.add("guild", [motto](BasePlayer&) { return Table{{"motto", motto}}; });
        menus.define("help player", {{motto, ": ", globalVariable("guild", "motto")}, {close()}});
    };
    addCustomScript("sound", script([&](Game& game) { replaceHelp(game, "sound"); }));
    modules["broken"] = script([&](Game& game) {
        replaceHelp(game, "broken");
        // Thrown after both replacements were made, so the failed load has to undo the menu and
        // the value alike.
        throw std::runtime_error("no guild");
    });
    startServer();
    const Client admin = join("Alice", Rank::Admin);
    admin.say("/load broken");
    admin.say("/help");
    EXPECT_EQ(admin.lastDialog().label, "sound: sound");
}

// A menu acts on another player only as far as a command of its chooser could.
TEST_F(MenuEngine, AnActionOnAPlayerOutOfTheChoosersReachFails) {
    const Client ann = join("Ann", Rank::Admin);
    enter(ann, "Hall");
    run({runGlobalFunction("logicHandler", "CreateObjectAtPlayer", {"1", "rat", "spawn"})});
    // Pid 1 is Ann, as Alice has 0. Speaking as Ann would lend Alice an admin's rank to raise her
    // own Luck.
    run({runGlobalFunction(std::nullopt, "OnPlayerSendMessage", {"1", "/setattr 0 Luck 100"})});
    run({runGlobalFunction("WorldInstance", "LoadTime", {"1", true})});
    EXPECT_THAT(logLines(LogLevel::ERROR), Each(HasSubstr("out of the chooser's reach")));
    EXPECT_THAT(ann.packets(), IsEmpty());
    EXPECT_EQ(recordOf(alice).attributes["Luck"].base, 1);
}

}  // namespace
}  // namespace drelkan::menu
