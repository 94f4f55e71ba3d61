/*
 * Plays the menus behind /craft and /advex as a client would and checks what reaches the
 * inventory, other players and the saved files. Buttons are pressed by caption or index through
 * the helpers of MenuTest, each press starting from the dialog shown last. The final test covers
 * the setting that names the menu files to load.
 */
#include "menus/fixture.h"

namespace drelkan {
namespace {

TEST_F(MenuTest, EveryRecipeTakesItsMaterialsAndGivesItsProduct) {
    // Materials are exact: a White pillow takes 2 cloths, so 5 take 10, and a drum takes 3 hides.
    // One bolt makes 15 Hammock pillows, and bolts of different kinds count together: 1 + 3 = 4
    // bolts make 60.
    const struct {
        const char* recipe;
        const char* quantity;
        Inventory materials;
        std::string product;
    } cases[] = {
        {"White pillow", "1", {{"misc_de_foldedcloth00", 2}}, "1 misc_uni_pillow_01"},
        {"White pillow", "5", {{"misc_de_foldedcloth00", 10}}, "5 misc_uni_pillow_01"},
        {"Hammock pillow", "15", {{"misc_clothbolt_01", 1}}, "15 Misc_Uni_Pillow_02"},
        {"Hammock pillow", "60", {{"misc_clothbolt_02", 1}, {"misc_clothbolt_03", 3}}, "60 Misc_Uni_Pillow_02"},
        {"Guarskin drum", "1", {{"ingred_guar_hide_01", 3}}, "1 misc_de_drum_02"},
        {"Guarskin drum", "5", {{"ingred_guar_hide_01", 15}}, "5 misc_de_drum_02"},
    };
    startServer();
    const Client alice = join("Alice");
    for (const auto& [recipe, quantity, materials, product] : cases) {
        SCOPED_TRACE(product);
        recordOf(alice).inventory = materials;
        alice.say("/craft");
        const ShownDialog quantities = press(alice, recipe);
        // The trailing space matters: "15 ..." also starts with 1 but needs the plural.
        EXPECT_THAT(press(alice, quantity).label, HasSubstr(product.starts_with("1 ") ? "item is" : "items are"));
        // Alice held exactly the materials, so a list of the product alone proves that they were
        // all taken.
        EXPECT_THAT(inventorySentTo(alice), ElementsAre(product));
        EXPECT_EQ(press(alice, "Craft more").detail, quantities.detail);

        Inventory tooFew = materials;
        // One short is enough to fail: 15 hides become 14. The refusal must then leave the
        // inventory untouched.
        --tooFew.back().count;
        recordOf(alice).inventory = tooFew;
        EXPECT_EQ(press(alice, quantity).label, "You lack the materials required.");
        EXPECT_EQ(recordOf(alice).inventory, tooFew);
        EXPECT_EQ(press(alice, "Back").detail, quantities.detail);
    }
}

TEST_F(MenuTest, TheAdvancedExampleCallsWhatItsButtonsSay) {
    startServer();
    const Client alice = join("Alice", Rank::Admin);
    const Client bob = join("Bob");
    enter(alice, "Hall");
    enter(bob, "Hall");
    // Returns the page's label as it stood before the button was pressed, so the effect of a press
    // on that text shows in the next run. The button must open no further box and log no error.
    const auto run = [&](std::string_view kind, int button) {
        forget();
        alice.say("/advex");
        EXPECT_THAT(alice.lastDialog().label, HasSubstr("Alice"));
        const ShownDialog page = press(alice, kind);
        EXPECT_EQ(pressIndex(alice, button).function, "");
        EXPECT_THAT(logLines(LogLevel::ERROR), IsEmpty());
        return page.label;
    };

    // Set in memory only, so finding it in the account file shows that the button saved the
    // record.
    recordOf(alice).books = {"saga"};
    run("Player functions", 0);
    EXPECT_EQ(account(alice)["books"][1], "saga");
    run("Player functions", 1);
    EXPECT_EQ(alice.chatText(), "This is a test\n");

    EXPECT_THAT(run("World instance functions", 0), AllOf(HasSubstr("427"), HasSubstr("day: #FFFF0016")));
    EXPECT_THAT(bob.packets("SendWorldTime"), SizeIs(1));
    // The first press moved the day from 16 to 17.
    EXPECT_THAT(run("World instance functions", 0), HasSubstr("day: #FFFF0017"));

    run("logicHandler functions", 0);
    EXPECT_THAT(bob.entries("SendObjectSpawn"), ElementsAre(Holds({{"SetObjectRefId", "rat"}})));
    run("Global functions", 0);
    EXPECT_THAT(bob.chatText(), HasSubstr("This is a test chat message"));
}

// Spawning is for admins, in a menu as much as in a command.
TEST_F(MenuTest, AModeratorSpawnsNothingThroughTheAdvancedExample) {
    startServer();
    const Client mod = join("Mod", Rank::Moderator);
    enter(mod, "Hall");
    for (int press = 0; press < 3; ++press) {
        mod.say("/advex");
        // A moderator's page offers no spawn button, only the two for leaving.
        EXPECT_EQ(pressIndex(mod, 2).detail, "Back;Exit");
        mod.answer(0);
    }
    EXPECT_THAT(mod.entries("SendObjectSpawn"), IsEmpty());

    restartServer();
    EXPECT_FALSE(hasFile("cell/Hall.json")) << "the hall holds nothing";
}

TEST_F(MenuTest, OnlyTheListedMenuFilesLoad) {
    // The entry that points outside the folder is refused with one error, and the next one still
    // loads. The help menu is not listed, so /help opens nothing.
    setSetting("menuHelperFiles", Table::array({"../secrets", "defaultCrafting"}));
    startServer();
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(HasSubstr("../secrets")));
    const Client alice = join("Alice");
    alice.say("/help");
    EXPECT_THAT(alice.dialogs(), IsEmpty());
    alice.say("/craft");
    // Alice holds no cloth, so the recipe leads to a box without quantities.
    EXPECT_EQ(press(alice, "White pillow").detail, "Back;Ok");
}

}  // namespace
}  // namespace drelkan
