// What the screens of the message-box editor are made of. Each is a constant that says what it shows and where its
// answers lead; `Turn` puts it on the screen.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/config.h"
#include "quests/editorRecord.h"
#include "quests/lists.h"
#include "quests/outcome.h"

namespace drelkan {
class BasePlayer;
class ServerQuestSystem;
struct Game;
}  // namespace drelkan

namespace drelkan::quests::box {

class Turn;
struct Menu;
struct List;
struct Prompt;

using Ids = Config::CustomMenuIds;
using DialogId = int Ids::*;

// Nothing, a screen to open, or something to do.
using Step = std::variant<std::monostate, const Menu*, const List*, const Prompt*, void (*)(Turn&)>;

// What becomes of an answer while no quest is selected, as after a reload that dropped it.
enum class WithoutQuest { Ignored, OpensMainMenu, Taken };

struct Button {
    std::string_view label;
    Step step = {};
    std::string_view labelWhenPublished = {};
};

// A message box.
struct Menu {
    DialogId id;
    std::string (*text)(Turn&);
    std::initializer_list<Button> buttons;
    // For a menu about a part of the quest: whether that part exists, and what opens in its place when it does not.
    bool (*hasSubject)(Turn&) = nullptr;
    const Menu* fallback = nullptr;
    // Its buttons act on that part, so it must also exist when one is pressed.
    bool actsOnSubject = false;
    WithoutQuest withoutQuest = WithoutQuest::Ignored;
};

// One line of a list box, and what it stands for: an id, or the entry as stored.
struct Line {
    std::string text;
    std::string key;
};
using Lines = std::vector<Line>;

// A list box.
struct List {
    DialogId id;
    std::string_view title;
    Lines (*lines)(Turn&);
    // The line counts from 0, and the entry there is still the one that the box showed.
    void (*pick)(Turn&, std::size_t line);
    std::string_view emptyNotice;
    Step whenEmpty = {};
    // After any answer, whether it named a line or not.
    Step then = {};
    WithoutQuest withoutQuest = WithoutQuest::Ignored;
};

// An input dialog. They all share one id, so the editor record remembers which one is open.
struct Prompt {
    std::string_view label;
    std::string_view note;
    void (*accept)(Turn&, const std::string& typed);
    // After the text was accepted or refused.
    Step then = {};
    WithoutQuest withoutQuest = WithoutQuest::OpensMainMenu;
};

// The editor's reply to one command or answer of one moderator.
class Turn {
public:
    Turn(Game& game, ServerQuestSystem& system, BasePlayer& staff) : game(game), system(system), staff(staff) {}

    void go(const Step& step);
    void answer(const Menu& menu, std::optional<std::size_t> button);
    void answer(const List& list, std::optional<std::size_t> line);
    void answerPrompt(const std::string& typed);

    EditorRecord& record();
    bool hasQuest();
    // Only for screens that need a quest: they are not reached without one.
    Quest& quest();
    // The selected ones, or null. They are good until the next save.
    Stage* stage();
    Choices* choices();
    Choice* choice();

    // Records an edit, and tells the moderator when it could not be written and so was undone: then it answers false.
    bool save(std::string_view action);
    // The same, and the players get the change once it is saved.
    void saveAndSync(std::string_view action);
    void notify(std::string_view notice);
    void notifyIfFailed(const Outcome& outcome);
    // A box whose only button leads nowhere.
    void inform(std::string_view text);

    Game& game;
    ServerQuestSystem& system;
    BasePlayer& staff;

private:
    void show(const Menu& menu);
    void show(const List& list);
    void show(const Prompt& prompt);
    bool admitsAnswer(WithoutQuest rule);
    // What a box of the editor shows now, and where the server keeps what it showed.
    Strings labelsOf(const Menu& menu);
    std::string selection();
    std::string placeOf(DialogId id) const;
    // An answer to a box that no longer shows what it showed: it is told, and the box comes again as it is now.
    template <class Screen>
    void showAgain(const Screen& screen);
};

template <class Item, class Format>
Strings linesOf(const std::vector<Item>* items, Format format) {
    Strings lines;
    if (!items) return lines;
    for (const Item& item : *items) lines.push_back(format(item));
    return lines;
}

template <class Item, class Format, class Key>
Lines keyedLinesOf(const std::vector<Item>* items, Format format, Key key) {
    Lines lines;
    if (!items) return lines;
    for (const Item& item : *items) lines.push_back({format(item), key(item)});
    return lines;
}

// The count, and then the first few lines with their numbers.
std::string preview(const Strings& lines, std::size_t most);
std::string_view orElse(std::string_view text, std::string_view placeholder);
bool hasStage(Turn& turn);

// These two menus each serve two owners.
void openChoices(Turn& turn, ChoiceSource source);
void openRequirements(Turn& turn, RequirementOwner owner);

extern const Menu mainMenu, questDetails, giverEditor;
extern const List questList;

extern const Menu topicsMenu, topicDetail, offerEditor, choicesMenu, choiceDetail;
extern const List topicList, choiceList;

extern const Menu stagesMenu, stageDetail, stageFlags, transitionsMenu;
extern const List stageList, transitionList;

extern const Menu requirementsMenu, rewardsMenu;
extern const List requirementList, rewardList;

}  // namespace drelkan::quests::box
