// The words around quest content. The content itself is translated in each quest's definition.
#include "locales/builtInDictionaries.h"

namespace drelkan {
namespace {

// The first column is the key, followed by the English and the Russian, so neither wording serves
// as the key. Names in braces are the same in both languages and must stay so, though their order
// may differ. Placeholders that touch are joined without a space: op >= and value 5 make level
// >=5. The rows from requirement_unknown on are fragments without a full stop, fit to stand inside
// a longer line. Two of them consist of placeholders alone and so read the same in both languages.
constexpr KeyedText texts[] = {
    {"journal_updated", "Journal updated: {name}", "Дневник обновлён: {name}"},
    {"journal_line", "{name} - {text}", "{name} — {text}"},
    {"quest_started", "Started: {name} (stage {stage})", "Начато: {name} (этап {stage})"},
    {"quest_advanced", "{name} -> stage {stage}", "{name} -> этап {stage}"},
    {"quest_advanced_state", "{name} -> stage {stage} [{state}]", "{name} -> этап {stage} [{state}]"},
    {"quest_cannot_start", "Cannot start {name}: {reason}", "Нельзя начать {name}: {reason}"},
    {"requirement_failed", "Requirement not met - {reason}", "Не выполнено условие — {reason}"},
    {"requirement_unknown", "unknown requirement", "неизвестное условие"},
    {"requirement_item", "item \"{refId}\": need {need}, you have {have}",
     "предмет \"{refId}\": нужно {need}, у тебя {have}"},
    {"requirement_gold", "gold: need {op}{need}, you have {have}", "золото: нужно {op}{need}, у тебя {have}"},
    {"requirement_level", "level {op}{value}", "уровень {op}{value}"},
    {"requirement_stat", "{kind} {key} {op}{value}", "{kind} {key} {op}{value}"},
    {"requirement_faction", "faction {key} {op}{value}", "фракция {key} {op}{value}"},
    {"requirement_quest_completed", "finish quest {questId} first", "сначала заверши квест {questId}"},
    {"requirement_quest_stage", "quest {questId} {op}{value}", "квест {questId} {op}{value}"},
    {"requirement_generic", "{kind} {op}{value}", "{kind} {op}{value}"},
};

}  // namespace

// Builds a new dictionary on each call and returns it by value, so callers share nothing but the
// constant table.
Dictionary serverQuestsDictionary() {
    Dictionary dictionary;
    addTexts(dictionary, texts);
    return dictionary;
}

}  // namespace drelkan
