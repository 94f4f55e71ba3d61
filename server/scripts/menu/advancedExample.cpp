// Shows staff what a menu can read and call; a starting point for menus of one's own.
#include "core/color.h"
#include "menu/definition.h"
#include "menu/menuFiles.h"
#include "menu/menuHelper.h"

namespace drelkan::menu {
namespace {

using namespace buttons;
using namespace effects;
using namespace variables;

// Each sentence sets orange again, because the piece before it may be a highlighted value that
// switched to yellow.
Part sentence(std::string_view text) {
    return std::string(color::Orange).append(text);
}

Part highlighted(Variable variable) {
    // The empty delimiter is needed: with std::nullopt, `concatenation` would put a blank between
    // the colour code and the value.
    return concatenation("", {std::string(color::Yellow), std::move(variable)});
}

// The field "year" becomes the path "WorldInstance.data.time.year". Only the path is stored, so
// the text shows the date that holds when the menu is displayed.
Part calendar(const std::string& field) {
    return highlighted(globalVariable("WorldInstance", "data.time." + field));
}

// A button that does what a command does needs that command's rank.
Button run(const char* caption, Effects effects, Rank leastRank = Rank::Player) {
    // The target is absent, so no menu follows the effects. Without conditions this destination is
    // the fallback, and as the button's only one it is taken at every press.
    Button button{{caption}, {destinations::setDefault(std::nullopt, std::move(effects))}};
    if (leastRank != Rank::Player) button.displayConditions = {conditions::requireStaffRank(leastRank)};
    return button;
}

Menu origin() {
    return {{sentence("Welcome to the example menus, "), highlighted(currentPlayerVariable("data.login.name")),
             sentence("!\nThis is an example of an advanced menu. Use it as a starting point for your own.\n\n"
                      "Select the kind of functions that you want to run.")},
            {link("Player functions", "advanced example player"),
             link("World instance functions", "advanced example world"),
             link("logicHandler functions", "advanced example logichandler"),
             link("Global functions", "advanced example global"), close()}};
}

Menu playerFunctions() {
    return {
        {sentence("Select a function to run on this player.")},
        {run("Save()", {runPlayerFunction("Save")}),
         run("Message(\"This is a test\n\")", {runPlayerFunction("Message", {"This is a test\n"})}), back(), close()}};
}

Menu worldFunctions() {
    // The pid is a variable and keeps its type, while `true` is a literal and is passed on as a
    // text.
    const Effects nextDay = {runGlobalFunction("WorldInstance", "IncrementDay"),
                             runGlobalFunction("WorldInstance", "LoadTime", {currentPid(), true})};
    return {{sentence("The world's current year: "), calendar("year"), sentence("\nIts current month: "),
             calendar("month"), sentence("\nIts current day: "), calendar("day"),
             sentence("\n\nSelect a function to run on the world instance.")},
            {run("IncrementDay() and LoadTime(nil, true)", nextDay), back(), close()}};
}

// This is the one menu here that passes a rank to `run`, so its button has a display condition and
// those of the others have none.
Menu logicHandlerFunctions() {
    const Effect spawnRat = runGlobalFunction("logicHandler", "CreateObjectAtPlayer", {currentPid(), "rat", "spawn"});
    return {{sentence("Select a function to run on the logicHandler.")},
            {run(R"(CreateObjectAtPlayer(menuHelper.variables.currentPid(), "rat", "spawn"))", {spawnRat}, Rank::Admin),
             back(), close()}};
}

Menu globalFunctions() {
    // With no object name the call is stored as the bare "OnPlayerSendMessage", without a dot in
    // front.
    const Effect chat =
        runGlobalFunction(std::nullopt, "OnPlayerSendMessage", {currentPid(), "This is a test chat message"});
    return {{sentence("Select a global function to run.")},
            {run(R"(OnPlayerSendMessage(menuHelper.variables.currentPid(), "This is a test chat message"))", {chat}),
             back(), close()}};
}

}  // namespace

// The links in `origin` hold these names as plain strings, so a name changed here must be changed
// there too. The submenus do not name the origin: their back buttons go to the menu that led to
// them.
void advancedExample(MenuHelper& menuHelper, const Config&) {
    menuHelper.define("advanced example origin", origin());
    menuHelper.define("advanced example player", playerFunctions());
    menuHelper.define("advanced example world", worldFunctions());
    menuHelper.define("advanced example logichandler", logicHandlerFunctions());
    menuHelper.define("advanced example global", globalFunctions());
}

}  // namespace drelkan::menu
