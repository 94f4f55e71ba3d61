/*
 * Walks whole trees of menus by pressing every button, then checks the pages found: their
 * commands, their settings, their Russian text and their example series. explore() maps each route
 * of button indexes to the box it ends at, and Colored splits a box's label so that yellow text,
 * mostly commands, can be judged apart from the prose around it.
 */
#include <map>
#include <set>

#include "core/color.h"
#include "menus/fixture.h"

namespace drelkan {
namespace {

using testing::AnyOf;

// A text taken apart by its colours.
struct Colored {
    // Text before the first # has no colour and counts as prose. Every later run opens with six
    // colour digits, which are cut off: "FFFF0016" leaves 16. A run shorter than six characters
    // would make substr throw, so a label must not use # for anything else.
    explicit Colored(std::string_view text) {
        const Strings runs = splitFields(text, '#');
        prose = runs.front();
        // The added newline keeps neighbouring runs from merging into one word.
        for (const std::string& run : std::span(runs).subspan(1)) {
            (run.starts_with(color::Yellow.substr(1)) ? yellow : prose) += run.substr(6) + "\n";
        }
    }

    std::string yellow;
    std::string prose;
};

// Bytes outside the Latin letters become spaces, so Cyrillic text in UTF-8 yields no words. The
// byte is taken as unsigned because isalpha is undefined for negative values. The names erased
// below may stay Latin in a translation.
Strings latinWordsOf(std::string text) {
    std::ranges::replace_if(
        text, [](unsigned char byte) { return !std::isalpha(byte); }, ' ');
    Strings words = split(text, " ");
    for (const char* name : {"IP", "NPC", "OOC", "RP", "logicHandler"}) std::erase(words, name);
    return words;
}

class Help : public MenuTest {
protected:
    // Every box that the command leads to, by the buttons that were pressed on the way.
    std::map<std::vector<int>, ShownDialog> explore(const Client& player, std::string_view command) {
        std::map<std::vector<int>, ShownDialog> found;
        std::set<std::string> seen;
        std::vector<std::vector<int>> routes = {{}};
        // A breadth-first search, so a box is recorded under one of its shortest routes. The list
        // grows inside the loop, hence the index and the copied route: references could dangle
        // after push_back.
        for (std::size_t next = 0; next < routes.size(); ++next) {
            std::vector<int> route = routes[next];
            player.forget();
            // Refilled for every route, because crafting on an earlier one uses the materials up.
            recordOf(player).inventory = {
                {"misc_de_foldedcloth00", 10}, {"misc_clothbolt_01", 1}, {"ingred_guar_hide_01", 3}};
            player.say(command);
            ShownDialog box = player.lastDialog();
            // Each route is replayed from the command, since a box can only be reached by pressing
            // the buttons before it.
            for (const int button : route) box = pressIndex(player, button);
            // An empty function means that no box followed. Skipping a label and button list
            // already seen ends the loops that Back would otherwise make.
            if (box.function.empty() || !seen.insert(box.label + box.detail).second) continue;

            found[route] = box;
            // Queues one longer route for each button of this box: from {2}, a box with three
            // buttons gives {2,0}, {2,1} and {2,2}.
            for (route.push_back(0); route.back() < std::ssize(box.choices()); ++route.back()) routes.push_back(route);
        }
        return found;
    }
};

TEST_F(Help, EachRankReachesItsOwnPagesAndMayUseEveryCommandOnThem) {
    const std::tuple<Rank, std::size_t, const char*> cases[] = {
        {Rank::Player, 1, "Exit"},
        {Rank::Moderator, 3, "Moderator help;Exit"},
        {Rank::Admin, 18, "Admin help;Moderator help;Exit"},
    };
    startServer();
    for (const auto& [rank, pageCount, firstButtons] : cases) {
        const Client reader = join("Reader" + std::to_string(pageCount), rank);
        const auto pages = explore(reader, "/help");
        ASSERT_EQ(pages.size(), pageCount);
        // The empty route sorts first in the map, so begin() is the page that the command itself
        // opens.
        EXPECT_EQ(pages.begin()->second.detail, firstButtons);

        std::set<std::string> commands;
        for (const auto& [route, page] : pages) {
            for (const std::string& word : split(Colored(page.label).yellow, " ,\n")) {
                if (word.starts_with('/')) commands.insert(word);
            }
        }
        // It would hide the answers.
        EXPECT_EQ(commands.erase("/rp"), 1u);
        for (const std::string& command : commands) {
            reader.forget();
            // No reader has pid 99. The arguments need not make sense, as the test only asks that
            // the command is known and the rank suffices.
            reader.say(command + " 99 x");
            EXPECT_THAT(reader.chatText(), Not(AnyOf(HasSubstr("Unknown command"), HasSubstr("You need to be"))))
                << command;
        }
    }
}

TEST_F(Help, ThePlayerPageFollowsTheSettings) {
    setSetting("allowSuicideCommand", false);
    setSetting("fixmeInterval", 45);
    startServer();
    const Client alice = join("Alice");
    alice.say("/help");
    EXPECT_THAT(alice.lastDialog().label, AllOf(Not(HasSubstr("/suicide")), HasSubstr("/fixme"), EndsWith(" 45\n")));
}

TEST_F(Help, ARussianReaderGetsEveryMenuInRussianAndEveryCommandUnchanged) {
    startServer();
    const Client alice = join("Alice", Rank::Admin);
    const Client boris = join("Boris", Rank::Admin, {{"GetLanguage", "RU"}});
    enter(boris, "Hall");
    for (const auto& [command, menuCount] : {std::pair{"/help", 18u}, {"/craft", 6u}, {"/advex", 5u}}) {
        auto pages = explore(boris, command);
        // The world's page differs after its own button has been pressed.
        EXPECT_GE(pages.size(), menuCount);
        for (const auto& [route, page] : pages) {
            // On the crafting pages the yellow text must be translated too. Elsewhere it holds
            // commands and values, which stay as they are.
            const std::string prose = command == std::string("/craft") ? Colored(page.label).yellow : "";
            EXPECT_THAT(latinWordsOf(prose + Colored(page.label).prose), IsEmpty()) << page.label;
            for (const std::string& caption : page.choices()) {
                // A caption that ends in a parenthesis counts as code, which is left untranslated.
                const bool isCode = caption.ends_with(')');
                EXPECT_TRUE(isCode || latinWordsOf(caption).empty()) << caption;
            }
        }
    }

    const auto russian = explore(boris, "/help");
    // Both languages must offer the same routes, as at() throws for a missing one.
    for (const auto& [route, page] : explore(alice, "/help"))
        EXPECT_EQ(Colored(russian.at(route).label).yellow, Colored(page.label).yellow);
}

TEST_F(Help, EveryExampleSeriesCreatesItsRecord) {
    startServer();
    const Client admin = join("Alice", Rank::Admin);
    const Client bob = join("Bob");
    int seriesCount = 0;
    for (const auto& [route, page] : explore(admin, "/help")) {
        const std::size_t start = page.label.find("An example series");
        if (start == std::string::npos) continue;
        ++seriesCount;
        // The yellow lines after the heading are typed in order, since each /createrecord uses
        // what the lines before it stored.
        for (const std::string& line : split(Colored(page.label.substr(start)).yellow, "\n")) {
            SCOPED_TRACE(line);
            // Clears earlier chat and packets, so the one record Bob must receive can only come
            // from this line.
            forget();
            admin.say(line);
            if (line.starts_with("/createrecord")) {
                EXPECT_THAT(admin.chatText(), HasSubstr("Your record has now been saved"));
                EXPECT_THAT(bob.entries("SendRecordDynamic"), SizeIs(1));
            } else {
                EXPECT_THAT(admin.chatText(),
                            AnyOf(StartsWith("Storing"), StartsWith("Added"), StartsWith("Clearing")));
            }
        }
    }
    // Guards against a changed heading, which would let the loop skip every page and pass without
    // checking anything.
    EXPECT_EQ(seriesCount, 11);

    // The three examples that replace something, none with what the series before it had stored.
    const Value replaced = readJson("recordstore/npc.json")["permanentRecords"];
    EXPECT_THAT(replaced["hrisskar flat-foot"], Holds({{"gender", 0}, {"race", "nord"}}));
    EXPECT_THAT(replaced["eldafire"], Holds({{"baseId", "eldafire"}, {"class", "guard"}}));
    EXPECT_TRUE(replaced["eldafire"]["race"].isNil());
    EXPECT_EQ(readJson("recordstore/creature.json")["permanentRecords"]["kwama forager"]["baseId"], "scrib");
}

}  // namespace
}  // namespace drelkan
