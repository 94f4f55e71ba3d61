// The help on custom records: how one is made, and examples that can be typed just as they stand.
#include <fmt/core.h>

#include "core/color.h"
#include "core/config.h"
#include "menu/definition.h"
#include "menu/menuFiles.h"
#include "menu/menuHelper.h"

namespace drelkan::menu {
namespace {

using namespace buttons;

// Builds the help menus on custom records: an introduction, a page for each example in the table
// below, and a menu that links to those pages. The data runs from examples() through describe()
// and series(), which turn an example's steps into chat commands, to recordHelp(), which hands the
// finished menus to the MenuHelper. The text is put together while recordHelp() runs, so it shows
// the configuration of that moment. Nothing here stores or creates a record; the commands are only
// printed. The small text functions color a line by its purpose and end it with a line break.
struct Step {
    std::string_view setting;
    // Used in the first list of commands, which shows the general form. A variation leaves it
    // empty, because only its values are printed.
    std::string_view placeholder;
    // Goes into the command unchanged, so several arguments share one string, as in "iron battle
    // axe, 1" for an item and its count.
    std::string_view value;
};

// Filled by position in examples(), so a field put in between shifts those after it. The last two
// may be left out and are then empty, as for the miscellaneous item. The views point to string
// literals, which outlive the vector.
struct Example {
    std::string caption;
    // Only the end of the menu's name: "npc 1" becomes "help record example npc 1". It has to
    // differ between the examples, since the buttons find their pages by it.
    std::string menuName;
    std::string_view type;
    std::string_view purpose;
    std::vector<Step> steps;
    std::string_view note;
    // What changes for a second record.
    std::vector<Step> variation;
};

// The ids and file names are meant to be the base game's, but have not been checked against its files.
// clang-format off
std::vector<Example> examples() {
    // The order here is the order of the buttons. Each step is setting, placeholder, value. The
    // enchantment's effect, read against its placeholder, has range type 1 for touch, a duration
    // of 2, an area of 0, a minimum of 5 and a maximum of 10, with -1 for attribute and skill. A
    // doubled backslash is a single one on the page, which is what the player has to type.
    return {
        {"Create a new NPC entirely from scratch", "npc 1", "npc",
         "create a custom NPC record entirely from scratch",
         {
             {"name", "<name>", "Sedris Omalen"},
             {"gender", "male/female", "male"},
             {"race", "<race>", "dark elf"},
             {"head", "<bodyPartId>", "b_n_dark elf_m_head_03"},
             {"hair", "<bodyPartId>", "b_n_dark elf_m_hair_05"},
             {"class", "<class>", "scout"},
             {"level", "<level>", "7"},
             {"add item", "<refId>, <count>", "common_shirt_01, 1"},
         },
         "Add as many items as you like, one with each command."},
        {"Create a new NPC using another as a starting point", "npc 2", "npc",
         "create a custom NPC record that starts from an existing NPC",
         {
             {"baseId", "<refId>", "fargoth"},
             {"gender", "male/female", "female"},
             {"head", "<bodyPartId>", "b_n_wood elf_f_head_02"},
             {"hair", "<bodyPartId>", "b_n_wood elf_f_hair_03"},
         },
         "Store only what should differ from the original."},
        {"Replace an existing NPC with one created from scratch", "npc 3", "npc",
         "replace an existing NPC with one created from scratch",
         {
             {"id", "<refId>", "hrisskar flat-foot"},
             {"name", "<name>", "Ingrid Ice-Oar"},
             {"gender", "male/female", "female"},
             {"race", "<race>", "nord"},
             {"head", "<bodyPartId>", "b_n_nord_f_head_01"},
             {"hair", "<bodyPartId>", "b_n_nord_f_hair_02"},
             {"class", "<class>", "barbarian"},
             {"level", "<level>", "12"},
             {"add item", "<refId>, <count>", "iron battle axe, 1"},
         },
         "The replacement is permanent: it stays until you remove it from the record store file."},
        {"Replace an existing NPC with a modified version of itself", "npc 4", "npc",
         "replace an existing NPC with a modified version of itself",
         {
             {"id", "<refId>", "eldafire"},
             {"baseId", "<refId>", "eldafire"},
             {"class", "<class>", "guard"},
             {"inventoryBaseId", "<refId>", "imperial guard"},
         },
         "Give the same NPC in the first two settings, and then what should differ."},
        {"Replace an existing creature with another existing creature", "creature 1", "creature",
         "replace an existing creature with another one",
         {
             {"id", "<refId>", "kwama forager"},
             {"baseId", "<refId>", "scrib"},
         },
         "The first setting names the creature to replace, the second the one that takes its place."},
        {"Create a new enchantment entirely from scratch", "enchantment 1", "enchantment",
         "create a custom enchantment record entirely from scratch",
         {
             {"subtype", "<subtype>", "1"},
             {"cost", "<cost>", "8"},
             {"charge", "<charge>", "160"},
             {"add effect", "<id>, <rangeType>, <duration>, <area>, <min>, <max>, <attribute>, <skill>", "16, 1, 2, 0, 5, 10, -1, -1"},
         },
         "Subtypes: 0 cast once, 1 on strike, 2 on use, 3 constant. Range types: 0 self, 1 touch, 2 target. Give "
         "-1 where an effect needs no attribute or skill."},
        {"Create a new armor item entirely from scratch", "armor 1", "armor",
         "create a custom armor record entirely from scratch",
         {
             {"name", "<name>", "Ferryman's Helm"},
             {"model", "<model>", "a\\a_iron_helmet.nif"},
             {"icon", "<icon>", "a\\tx_iron_helmet.dds"},
             {"subtype", "<subtype>", "0"},
             {"add part", "<partType>, <malePart>, <femalePart>", "0, a_iron_helmet, a_iron_helmet"},
             {"weight", "<weight>", "5"},
             {"value", "<value>", "60"},
             {"health", "<health>", "150"},
             {"armorRating", "<rating>", "14"},
         },
         "Subtype 0 is a helmet and part type 0 the head."},
        {"Create a new book entirely from scratch", "book 1", "book",
         "create a custom book record entirely from scratch",
         {
             {"name", "<name>", "Ferry Timetable"},
             {"model", "<model>", "m\\text_scroll_01.nif"},
             {"icon", "<icon>", "m\\tx_scroll_01.dds"},
             {"text", "<text>", "The ferry leaves at dawn.<BR>"},
             {"scrollState", "true/false", "true"},
         },
         "The chat line limits what you can type, so edit longer texts in the record store file of books."},
        {"Create a new clothing item entirely from scratch", "clothing 1", "clothing",
         "create a custom clothing record entirely from scratch",
         {
             {"name", "<name>", "Porter's Shirt"},
             {"model", "<model>", "c\\c_m_shirt_common_1_gnd.nif"},
             {"icon", "<icon>", "c\\tx_shirtcommon01.dds"},
             {"subtype", "<subtype>", "2"},
             {"add part", "<partType>, <malePart>, <femalePart>", "3, c_m_shirt_common_1, c_f_shirt_common_1"},
             {"weight", "<weight>", "2"},
             {"value", "<value>", "45"},
             {"enchantmentId", "<id>", "feather_en"},
         },
         "Subtype 2 is a shirt and part type 3 the chest. The enchantment is optional, and may be one that you "
         "have created."},
        {"Create a new miscellaneous item entirely from scratch", "miscellaneous 1", "miscellaneous",
         "create a custom miscellaneous record entirely from scratch",
         {
             {"name", "<name>", "Ferry Token"},
             {"model", "<model>", "m\\misc_dwrv_coin00.nif"},
             {"icon", "<icon>", "m\\misc_dwrv_coin00.dds"},
             {"weight", "<weight>", "0.1"},
             {"value", "<value>", "5"},
         }},
        {"Create a new weapon entirely from scratch", "weapon 1", "weapon",
         "create a custom weapon record entirely from scratch",
         {
             {"name", "<name>", "Mooring Maul"},
             {"model", "<model>", "w\\w_warhammer_iron.nif"},
             {"icon", "<icon>", "w\\tx_iron_warhammer.dds"},
             {"subtype", "<subtype>", "4"},
             {"weight", "<weight>", "30"},
             {"value", "<value>", "120"},
             {"health", "<health>", "1400"},
             {"speed", "<speed>", "1"},
             {"reach", "<reach>", "1.5"},
             {"damageChop", "<min> <max>", "2 30"},
             {"damageSlash", "<min> <max>", "1 24"},
             {"damageThrust", "<min> <max>", "1 3"},
             {"enchantmentId", "<id>", "cruel flame_en"},
         },
         "Subtype 4 is a two-handed blunt weapon and 11 a thrown one. Stored values stay, so the second weapon "
         "needs only what differs.",
         {
             {"name", "", "Throwing Maul"},
             {"subtype", "", "11"},
         }},
    };
}
// clang-format on

std::string heading(std::string_view text) {
    return fmt::format("{}{}\n", color::Orange, text);
}

std::string typed(std::string_view text) {
    return fmt::format("{}{}\n", color::Yellow, text);
}

std::string explanation(std::string_view text) {
    return fmt::format("{}{}\n", color::White, text);
}

// Puts two colors on one line: the setting in the yellow of things to type, its meaning in the
// white of explanations. Without the second color the yellow would run on through the meaning.
std::string explainedSetting(std::string_view setting, std::string_view meaning) {
    return fmt::format("{}{}{} - {}\n", color::Yellow, setting, color::White, meaning);
}

// The last four lines go through the combinations of the two settings, and the examples "npc 1" to
// "npc 4" show them in the same order: neither, only baseId, only id, and both. The types are
// taken from the configuration, not from examples(), so one can be listed here that has no
// example.
Parts introduction(const Config& config) {
    Strings types;
    for (const auto& [type, settings] : config.validRecordSettings)
        types.emplace_back(enumerations::storeTypeName(type));
    return {
        heading("How a custom record is made:"),
        explanation("Store its values one by one. An invalid setting shows you the valid ones."),
        typed("/storerecord <type> <setting> <value>"),
        explanation("Look at the stored values, or clear them:"),
        typed("/storerecord <type> print"),
        typed("/storerecord <type> clear"),
        explanation("Then create the record from them:"),
        typed("/createrecord <type>"),
        explanation("These record types can be used:"),
        typed(join(types, ", ")),
        "\n",
        heading("Two settings decide what you get:"),
        explainedSetting("id", "the record to replace; leave it out, or give an unused one, for a new record"),
        explainedSetting("baseId", "the record to start from; leave it out to start from scratch"),
        explanation("With neither, you get a new record from scratch."),
        explanation("With only the second, a new copy of an existing record, with your changes."),
        explanation("With only the first, a record from scratch that replaces an existing one."),
        explanation("With both, which may be the same, a modified copy that replaces an existing record."),
    };
}

// The commands that store the steps, each with its placeholder or its value, and the one that creates the record.
std::string series(std::string_view type, const std::vector<Step>& steps, std::string_view Step::*argument) {
    // The pointer to member picks which half of a step is printed. With &Step::value the first
    // step of "creature 1" becomes "/storerecord creature id kwama forager"; with
    // &Step::placeholder the placeholder stands in the same spot.
    std::string text;
    for (const Step& step : steps)
        text += typed(fmt::format("/storerecord {} {} {}", type, step.setting, step.*argument));
    // This command is printed even when there are no steps, so a caller with an optional list has
    // to check for an empty one itself.
    return text + typed(fmt::format("/createrecord {}", type));
}

Parts describe(const Example& example) {
    Parts text = {
        heading(fmt::format("Use the following commands to {}:", example.purpose)),
        series(example.type, example.steps, &Step::placeholder),
        "\n",
        heading("An example series of commands:"),
        // What an earlier record has left would become part of this one.
        typed(fmt::format("/storerecord {} clear", example.type)),
        series(example.type, example.steps, &Step::value),
    };
    // No clear command comes before the variation, because it builds on what the series above has
    // stored. For the weapon it is three commands: the name Throwing Maul, the subtype 11, and the
    // creation. Weight, damage and the rest stay as they were.
    if (!example.variation.empty()) text.push_back(series(example.type, example.variation, &Step::value));
    // The blank line belongs to the note, so that a page without a note does not end in an empty
    // line.
    if (!example.note.empty()) text.push_back("\n" + explanation(example.note));
    return text;
}

}  // namespace

void recordHelp(MenuHelper& menuHelper, const Config& config) {
    // Buttons give their target by name, which lets this menu link to "help record examples"
    // although that one is defined last. The target "help admin page 1" is not defined here, and
    // only the link to it is given a rank.
    menuHelper.define("help record origin", {introduction(config),
                                             {link("Back to admin help", "help admin page 1", Rank::Admin),
                                              link("Examples of record creation", "help record examples"), close()}});

    // Begins with its text alone and gets its buttons from the loop, so a new entry in examples()
    // needs no change here.
    Menu choice{{fmt::format("{}Pick one of the following examples.", color::White)}};
    for (const Example& example : examples()) {
        const std::string menuName = "help record example " + example.menuName;
        choice.buttons.push_back(link(example.caption, menuName));
        menuHelper.define(menuName,
                          {describe(example), {link("Back to examples page", "help record examples"), close()}});
    }
    // Added after the loop, so that the two fixed buttons stay behind the examples: 11 examples
    // make 13 buttons.
    choice.buttons.push_back(link("Back to record introduction", "help record origin"));
    choice.buttons.push_back(close());
    // Comes last because the buttons are complete only now. The menu is moved away here, so choice
    // must not be used afterwards.
    menuHelper.define("help record examples", std::move(choice));
}

}  // namespace drelkan::menu
