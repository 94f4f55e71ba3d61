/*
 * Normalises, searches and translates quest definitions. The searches normalise the id they are
 * asked for but compare it with the ids as stored, so they rely on `normalizeQuest` or
 * `normalizeChoice` having run on the entries. `translate` lays the texts of one language over a
 * copy, matching them by id and stage index.
 */
#include "quests/quest.h"

#include <utility>

#include "lib/tableHelper.h"
#include "quests/lists.h"
#include "quests/text.h"

namespace drelkan::quests {
namespace {

void normalizeDialogue(std::string& dialogue, Choices& choices) {
    dialogue = trim(dialogue);
    for (Choice& choice : choices) normalizeChoice(choice);
}

void normalizeLanguages(Quest& quest) {
    // Anything but EN, in whatever case, becomes RU.
    quest.sourceLanguage = ciEqual(quest.sourceLanguage, "EN") ? "EN" : "RU";
    if (!quest.translations.table()) return;
    Table blocks;
    for (const auto& [language, block] : *quest.translations.table()) {
        // A block that is not a table is dropped. The keys are upper-cased into a new table, so
        // "en" ends up as "EN".
        if (block.table()) blocks.set(toUpper(language.toString()), block);
    }
    quest.translations = std::move(blocks);
}

void overlay(std::string& text, const Value& translation) {
    // A missing or empty translation leaves the quest's own text in place.
    if (translation.text() && !translation.text()->empty()) text = *translation.text();
}

void overlayDialogue(std::string& dialogue, Choices& choices, const Value& block) {
    overlay(dialogue, block["dialogue"]);
    // Keyed by the answer's id: once that is changed, the old translation no longer reaches it.
    for (Choice& choice : choices) overlay(choice.text, block["choices"][choice.id]);
}

}  // namespace

bool validChoiceAction(std::string_view word) {
    return word == action::none || word == action::start || word == action::advance;
}

bool validProgressMode(std::string_view word) {
    return word == "personal" || word == "party" || word == "server";
}

bool Stage::mayLeadTo(StageIndex target) const {
    // A `next` of 20 and 30 allows 20 and refuses 40.
    return next.empty() || tableHelper::containsValue(next, target);
}

const Stage* findStage(const Quest& quest, std::optional<StageIndex> index) {
    return index ? findBy(quest.stages, &Stage::index, *index) : nullptr;
}

Stage* findStage(Quest& quest, std::optional<StageIndex> index) {
    return index ? findBy(quest.stages, &Stage::index, *index) : nullptr;
}

const Topic* findTopic(const Quest& quest, std::string_view id) {
    return findBy(quest.topics, &Topic::id, normalizeId(id));
}

Topic* findTopic(Quest& quest, std::string_view id) {
    return findBy(quest.topics, &Topic::id, normalizeId(id));
}

const Choice* findChoice(const Choices& choices, std::string_view id) {
    return findBy(choices, &Choice::id, normalizeId(id));
}

Choice* findChoice(Choices& choices, std::string_view id) {
    return findBy(choices, &Choice::id, normalizeId(id));
}

void normalizeChoice(Choice& choice) {
    choice.id = normalizeId(choice.id);
    choice.text = trim(choice.text);
    choice.action = toLower(choice.action);
}

void normalizeQuest(Quest& quest) {
    quest.id = normalizeId(quest.id);
    for (std::string* text : {&quest.name, &quest.author, &quest.giver.refId, &quest.giver.cell}) *text = trim(*text);
    normalizeLanguages(quest);
    if (quest.offer) normalizeDialogue(quest.offer->dialogue, quest.offer->choices);
    for (Topic& topic : quest.topics) {
        topic.id = normalizeId(topic.id);
        topic.text = trim(topic.text);
        // Set whatever the file said.
        topic.green = true;
    }
    // Stable, so that of two stages with the same index the one that came first stays first, and
    // `findStage` goes on finding it.
    std::ranges::stable_sort(quest.stages, {}, &Stage::index);
    for (Stage& stage : quest.stages) {
        stage.journal = trim(stage.journal);
        normalizeDialogue(stage.dialogue, stage.choices);
    }
}

void appendAudit(Quest& quest, Timestamp now, std::string_view actor, std::string_view action) {
    quest.audit.emplace_back(Table{{"time", now}, {"by", actor}, {"action", action}});
    // At 65 entries this drops the oldest one and keeps 64. The size test is needed because with
    // fewer entries `end() - MAX_AUDIT` would lie before the beginning.
    if (quest.audit.size() > MAX_AUDIT) quest.audit.erase(quest.audit.begin(), quest.audit.end() - MAX_AUDIT);
}

Quest translate(const Quest& quest, const Value& block) {
    Quest view = quest;
    overlay(view.name, block["name"]);
    if (view.offer) overlayDialogue(view.offer->dialogue, view.offer->choices, block["offer"]);
    for (Topic& topic : view.topics) overlay(topic.text, block["topics"][topic.id]);
    for (Stage& stage : view.stages) {
        // The block may key a stage by its index as text or as a number, so both are looked up.
        const Value& texts = either(block["stages"][formatNumber(stage.index)], block["stages"][stage.index]);
        overlay(stage.journal, texts["journal"]);
        overlayDialogue(stage.dialogue, stage.choices, texts);
    }
    return view;
}

}  // namespace drelkan::quests
