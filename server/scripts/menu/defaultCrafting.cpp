// An example of crafting: three recipes, each made in a small or a large batch.
#include <fmt/core.h>

#include "core/color.h"
#include "menu/definition.h"
#include "menu/menuFiles.h"
#include "menu/menuHelper.h"

namespace drelkan::menu {
namespace {

using namespace buttons;
using namespace destinations;

constexpr const char* origin = "default crafting origin";
constexpr const char* shortage = "lack of materials";
constexpr const char* rewardOfOne = "reward generic singular";
constexpr const char* rewardOfSeveral = "reward generic plural";

// What one press exchanges: {10, 5} takes ten materials and gives five products.
struct Batch {
    int materials;
    int products;
};

struct Recipe {
    std::string name;
    // Only shown to the player. The amounts come from the two batches, so a changed ratio must be
    // changed here as well.
    std::string yield;
    std::string menuName;
    RefIds materials;
    std::string product;
    Batch small;
    Batch large;
};

// clang-format off
std::vector<Recipe> recipes() {
    return {
        {"White pillow", "1 per 2 folded cloth", "default crafting pillow white",
         "misc_de_foldedcloth00", "misc_uni_pillow_01", {2, 1}, {10, 5}},
        {"Hammock pillow", "15 per 1 bolt of cloth", "default crafting pillow hammock",
         {"misc_clothbolt_01", "misc_clothbolt_02", "misc_clothbolt_03"}, "Misc_Uni_Pillow_02", {1, 15}, {4, 60}},
        {"Guarskin drum", "1 per 3 guar hides", "default crafting drum guarskin",
         "ingred_guar_hide_01", "misc_de_drum_02", {3, 1}, {15, 5}},
    };
}
// clang-format on

std::vector<Destination> givenMaterials(const Recipe& recipe, Batch batch, std::string targetMenu,
                                        std::optional<Effects> effects = {}) {
    // The count tested here is the one that `craft` removes. With 5 folded cloths the white
    // pillow's small batch (2) passes, while its large one (10) falls back to the shortage menu.
    const Condition hasMaterials = conditions::requireItem(recipe.materials, batch.materials);
    return {setDefault(shortage), setConditional(std::move(targetMenu), {hasMaterials}, std::move(effects))};
}

Button craft(const Recipe& recipe, Batch batch) {
    const Effects exchange = {effects::removeItem(recipe.materials, batch.materials),
                              effects::giveItem(recipe.product, batch.products)};
    // The small batch of white pillows gives 1 and gets the singular text; that of hammock pillows
    // gives 15 and gets the plural.
    const char* reward = batch.products == 1 ? rewardOfOne : rewardOfSeveral;
    return {{batch.products}, givenMaterials(recipe, batch, reward, exchange)};
}

}  // namespace

void defaultCrafting(MenuHelper& menuHelper, const Config&) {
    Menu choice{{fmt::format("{}What would you like to craft?", color::Orange)}};
    for (const Recipe& recipe : recipes()) {
        choice.text.push_back(fmt::format("\n{}{}{} - {}", color::Yellow, recipe.name, color::White, recipe.yield));
        // The small batch is the entry test: whoever cannot make even that goes to the shortage
        // menu. No effects are passed, so nothing is taken yet, and the recipe's own menu tests
        // again for the batch that is pressed.
        choice.buttons.push_back({{recipe.name}, givenMaterials(recipe, recipe.small, recipe.menuName)});
        // Back names the origin outright. After a return from the shortage or a reward menu,
        // `back()` would lead to that menu again, as it goes only one step.
        menuHelper.define(recipe.menuName,
                          {{"How many would you like to craft?"},
                           {craft(recipe, recipe.small), craft(recipe, recipe.large), link("Back", origin), close()}});
    }
    choice.buttons.push_back(close());
    menuHelper.define(origin, std::move(choice));

    // Both the origin and the recipe menus lead here, so a fixed target would be wrong for one of
    // them; `back()` suits both.
    menuHelper.define(shortage, {{"You lack the materials required."}, {back(), close("Ok")}});
    menuHelper.define(rewardOfOne, {{"Congratulations! The item is now yours"}, {back("Craft more"), close()}});
    menuHelper.define(rewardOfSeveral, {{"Congratulations! The items are now yours"}, {back("Craft more"), close()}});
}

}  // namespace drelkan::menu
