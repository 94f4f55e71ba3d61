// The message-box editor's screens about what is said: the topics, the offer, and the player's answers.
#include <fmt/format.h>

#include "quests/arguments.h"
#include "quests/boxScreens.h"
#include "quests/edits.h"
#include "quests/lists.h"
#include "quests/text.h"

namespace drelkan::quests::box {

// Topics.

namespace {

constexpr std::size_t topicsInMenu = 8;

// Looks the topic up by its id on each call instead of keeping a pointer. It returns null both
// when nothing is selected and when the selected id is no longer in the quest. The pointer leads
// into the quest's own list, so use it before that list changes.
Topic* selectedTopic(Turn& turn) {
    const std::optional<std::string>& id = turn.record().topicId;
    return id ? findBy(turn.quest().topics, &Topic::id, *id) : nullptr;
}

// The subject check of topicDetail. It runs before the menu's text and its buttons, which is why
// topicText and toggleTopic may dereference selectedTopic without asking.
bool hasTopic(Turn& turn) {
    return selectedTopic(turn) != nullptr;
}

// A topic without a text would show nothing by which to tell it.
std::string topicLabel(const Topic& topic) {
    return (topic.enabled ? "" : "[off] ") + std::string(orElse(topic.text, topic.id));
}

// The count covers the whole list even when the lines are cut. With nine topics this gives "Count:
// 9", eight numbered lines and then "...".
std::string topicsText(Turn& turn) {
    const Strings labels = linesOf(&turn.quest().topics, topicLabel);
    return "Green dialogue topics\n" + preview(labels, topicsInMenu) + (labels.size() > topicsInMenu ? "\n..." : "");
}

// The label is for reading and the id is the key. Turn::show and Turn::answer work with the key,
// so rewording a topic does not alter what the list is compared by.
Lines topicLines(Turn& turn) {
    return keyedLinesOf(
        &turn.quest().topics, [](const Topic& topic) { return fmt::format("{} ({})", topicLabel(topic), topic.id); },
        [](const Topic& topic) { return topic.id; });
}

// The line is an index into the same topics, in the same order, that topicLines listed.
// Turn::answer compares the keys before it calls this, so the index fits the list as it is now.
void selectTopic(Turn& turn, std::size_t line) {
    turn.record().topicId = turn.quest().topics[line].id;
    turn.go(&topicDetail);
}

std::string topicText(Turn& turn) {
    const Topic& topic = *selectedTopic(turn);
    return fmt::format("{}\nID: {}\nEnabled: {}\nColor: green", topic.text, topic.id, topic.enabled);
}

// "rumors | Latest rumors" gives the id and the text. Without the second field parts.text(2) reads
// as an empty string and the input is refused. The normalized id is only used for the check;
// putTopic receives it as typed.
void addTopic(Turn& turn, const std::string& typed) {
    const Strings fields = splitPipe(typed);
    const Arguments parts(fields);
    if (!validId(normalizeId(parts.text(1))) || parts.text(2).empty()) return turn.notify("Invalid topic input");
    putTopic(turn.quest(), parts.text(1), parts.text(2));
    turn.saveAndSync("topic added from editor v2");
}

// An answer to a prompt does not pass the menu's subject check, so the topic may have gone while
// the staff member was typing. Blank input leaves the text as it was, without a notice. Trimming
// serves the test only, and the text is stored as typed.
void rewordTopic(Turn& turn, const std::string& typed) {
    Topic* topic = selectedTopic(turn);
    if (!topic || trim(typed).empty()) return;
    topic->text = typed;
    turn.saveAndSync("topic text edited");
}

// A button's function has to open the next screen itself, unlike a prompt's, which has its next
// step beside it.
void toggleTopic(Turn& turn) {
    Topic& topic = *selectedTopic(turn);
    topic.enabled = !topic.enabled;
    turn.saveAndSync("topic enabled toggled");
    turn.go(&topicDetail);
}

// Compares addresses, not ids, so exactly the selected entry goes even if another one has the same
// id. With nothing selected the pointer is null and matches no entry. The selection is cleared
// afterwards so that it does not name a topic that is gone.
void deleteTopic(Turn& turn) {
    const Topic* topic = selectedTopic(turn);
    std::erase_if(turn.quest().topics, [&](const Topic& other) { return &other == topic; });
    turn.record().topicId.reset();
    turn.saveAndSync("topic deleted");
    turn.go(&topicsMenu);
}

// The last field is the step that Turn::answerPrompt takes after the function, whether the input
// was accepted or refused.
const Prompt newTopicPrompt{"Add green topic", "Enter: topic_id | Display text", addTopic, &topicsMenu};
const Prompt topicTextPrompt{"Edit green topic", "Enter new display text", rewordTopic, &topicDetail};

}  // namespace

const Menu topicsMenu{
    .id = &Ids::questEditorTopics,
    .text = topicsText,
    .buttons = {{"Add", &newTopicPrompt}, {"Select/Edit", &topicList}, {"Back", &questDetails}},
    .withoutQuest = WithoutQuest::OpensMainMenu,
};

const List topicList{
    .id = &Ids::questEditorTopicList,
    .title = "Select green topic",
    .lines = topicLines,
    .pick = selectTopic,
    .emptyNotice = "Quest has no topics",
    .whenEmpty = &topicsMenu,
};

// Since its buttons act on the topic, an answer is checked for one before anything else is done
// with it, and leads to topicsMenu if it has gone.
const Menu topicDetail{
    .id = &Ids::questEditorTopicDetail,
    .text = topicText,
    .buttons = {{"Edit text", &topicTextPrompt},
                {"Toggle enabled", toggleTopic},
                {"Delete", deleteTopic},
                {"Back", &topicsMenu}},
    .hasSubject = hasTopic,
    .fallback = &topicsMenu,
    .actsOnSubject = true,
};

// The offer. A quest without one is shown an empty one, and gets it only when something is put into it.

namespace {

std::string offerText(Turn& turn) {
    const Offer offer = turn.quest().offer.value_or(Offer());
    return fmt::format("Quest offer\n\nNPC text:\n{}\n\nChoices: {}", orElse(offer.dialogue, "<not set>"),
                       offer.choices.size());
}

// Empty input is stored too, and offerText then shows "<not set>".
void setOfferDialogue(Turn& turn, const std::string& typed) {
    ensureOffer(turn.quest()).dialogue = typed;
    turn.saveAndSync("offer dialogue edited");
}

// An empty source has no stage and so stands for the offer.
void openOfferChoices(Turn& turn) {
    openChoices(turn, {});
}

const Prompt offerPrompt{"Quest offer dialogue", "Enter NPC offer text", setOfferDialogue, &offerEditor};

}  // namespace

const Menu offerEditor{
    .id = &Ids::questEditorOffer,
    .text = offerText,
    .buttons = {{"Edit dialogue", &offerPrompt}, {"Choices", openOfferChoices}, {"Back", &questDetails}},
};

// The answers, of the offer or of a stage.

namespace {

// The offer counts as a source even while the quest has none, so that a first answer can be added
// to it. A stage counts only as long as it exists.
bool hasChoiceSource(Turn& turn) {
    const auto source = turn.record().choiceSource;
    return source && (source->isOffer() || findStage(turn.quest(), source->stage));
}

bool hasChoice(Turn& turn) {
    return turn.choice() != nullptr;
}

// The source may be dereferenced because hasChoiceSource has run first. The list may still be
// null, for an offer not yet made, and counts as 0.
std::string choicesText(Turn& turn) {
    const ChoiceSource source = *turn.record().choiceSource;
    const Choices* choices = turn.choices();
    return fmt::format("Choices for {}\nCount: {}\n\nOnly choices whose requirements pass are sent to the client.",
                       source.isOffer() ? "offer" : formatNumber(*source.stage), choices ? choices->size() : 0);
}

void returnFromChoices(Turn& turn) {
    const auto source = turn.record().choiceSource;
    turn.go(source && source->isOffer() ? &offerEditor : &stageDetail);
}

std::string formatChoice(const Choice& choice) {
    const std::string target = choice.targetStage ? " -> " + formatNumber(*choice.targetStage) : "";
    return fmt::format("[{}{}] {}", choice.action, target, orElse(choice.text, choice.id));
}

Lines choiceLines(Turn& turn) {
    return keyedLinesOf(turn.choices(), formatChoice, [](const Choice& choice) { return choice.id; });
}

// Keeps the id, not the position, so the selection still names the same choice after others are
// added or deleted.
void selectChoice(Turn& turn, std::size_t line) {
    turn.record().choiceId = (*turn.choices())[line].id;
    turn.go(&choiceDetail);
}

std::string choiceText(Turn& turn) {
    const Choice& choice = *turn.choice();
    return fmt::format("{}\n\nID: {}\nAction: {}\nTarget stage: {}\nRequirements: {}", choice.text, choice.id,
                       choice.action, choice.targetStage ? formatNumber(*choice.targetStage) : "-",
                       choice.requirements.size());
}

// Needs a choiceSource, which acceptChoice has checked. The id is copied before the choice is
// moved into the list.
void appendChoice(Turn& turn, Choice choice) {
    Choices& choices = *ensureChoices(turn.quest(), *turn.record().choiceSource);
    turn.record().choiceId = choice.id;
    choices.push_back(std::move(choice));
}

// The typed line holds neither the requirements nor the unknown fields, so they are carried over
// from the old choice; without that, every edit would drop them.
void replaceChoice(Turn& turn, Choice choice) {
    Choice* old = turn.choice();
    if (!old) return;
    choice.requirements = std::move(old->requirements);
    choice.unknown = std::move(old->unknown);
    *old = std::move(choice);
    // The edit may give it another id.
    turn.record().choiceId = old->id;
}

// Adding and editing share the parsing and the checks and differ only in put. As a template
// argument it leaves a plain function of the kind that a Prompt takes.
template <void (*put)(Turn&, Choice)>
void acceptChoice(Turn& turn, const std::string& typed) {
    const Strings fields = splitPipe(typed);
    const Arguments parts(fields);
    Choice choice = makeChoice(parts.text(1), parts.text(2), parts.text(3), parts.text(4));
    // The source is tested first of all because appendChoice dereferences it, and it may have gone
    // while the prompt was open.
    if (!hasChoiceSource(turn) || !validId(choice.id) || choice.text.empty() || !validChoiceAction(choice.action)) {
        return turn.notify("Invalid choice format");
    }
    put(turn, std::move(choice));
    turn.saveAndSync("choice added/edited from editor v2");
}

void openChoiceRequirements(Turn& turn) {
    openRequirements(turn, RequirementOwner::Choice);
}

// Erases by address, as deleteTopic does, and skips the erasing when the source no longer has a
// list.
void deleteChoice(Turn& turn) {
    const Choice* choice = turn.choice();
    if (Choices* choices = turn.choices()) {
        std::erase_if(*choices, [&](const Choice& other) { return &other == choice; });
    }
    turn.record().choiceId.reset();
    turn.saveAndSync("choice deleted");
    turn.go(&choicesMenu);
}

constexpr std::string_view choiceNote = "Enter: choice_id | start/advance/none | targetStage/- | Text";
// After an addition choiceDetail shows the new choice, since appendChoice has selected it. After a
// refusal with none selected it falls back to choicesMenu.
const Prompt newChoicePrompt{"Add dialogue choice", choiceNote, acceptChoice<appendChoice>, &choiceDetail};
const Prompt editChoicePrompt{"Edit dialogue choice", choiceNote, acceptChoice<replaceChoice>, &choiceDetail};

}  // namespace

// The old choiceId is dropped because it would otherwise be looked up among the answers of the new
// source. Both are set before go, as choicesMenu reads them at once.
void openChoices(Turn& turn, ChoiceSource source) {
    turn.record().choiceSource = source;
    turn.record().choiceId.reset();
    turn.go(&choicesMenu);
}

const Menu choicesMenu{
    .id = &Ids::questEditorChoices,
    .text = choicesText,
    .buttons = {{"Add", &newChoicePrompt}, {"Select/Edit", &choiceList}, {"Back", returnFromChoices}},
    .hasSubject = hasChoiceSource,
    .fallback = &questDetails,
};

const List choiceList{
    .id = &Ids::questEditorChoiceList,
    .title = "Select choice",
    .lines = choiceLines,
    .pick = selectChoice,
    .emptyNotice = "No choices yet",
    .whenEmpty = &choicesMenu,
};

const Menu choiceDetail{
    .id = &Ids::questEditorChoiceDetail,
    .text = choiceText,
    .buttons = {{"Edit", &editChoicePrompt},
                {"Requirements", openChoiceRequirements},
                {"Delete", deleteChoice},
                {"Back", &choicesMenu}},
    .hasSubject = hasChoice,
    .fallback = &choicesMenu,
    .actsOnSubject = true,
};

}  // namespace drelkan::quests::box
