/*
 * Keeps each player's quest progress as one record per quest inside the player's custom variables,
 * and reads and changes it through short-lived views. Reading goes through `record()`, which adds
 * nothing to the account, and writing through `changeRecord()`, which makes the map and the record
 * where they are absent. Both find a record with `storedKey()`, so reader and writer agree on the
 * spelling of its key. A quest counts as started as soon as its record is a table, so a stray
 * write to a quest that was never started would make it look started.
 */
#include "quests/questState.h"

#include "player/base.h"
#include "quests/text.h"

namespace drelkan::quests {
namespace {

constexpr const char* statesKey = "serverQuests";

const Value& lookUp(const Value& map, const std::string& name) {
    return map.table() ? map[storedKey(*map.table(), name)] : map[name];
}

std::optional<std::int64_t> wholeNumber(const Value& value) {
    const auto number = value.toNumber();
    return number ? std::optional(saturate<std::int64_t>(*number)) : std::nullopt;
}

}  // namespace

// The text key wins when the table holds both forms. With only the number 1 stored, "1" finds it,
// while "01" parses to the same number but does not format back to "01" and stays a text key.
Key storedKey(const Table& table, const std::string& name) {
    if (table.contains(name)) return name;
    const auto number = parseNumber(name);
    return number && table.contains(*number) && formatNumber(*number) == name ? Key(*number) : Key(name);
}

void ensurePlayerData(BasePlayer& player) {
    player.data.customVariables.subtable(statesKey);
    playerVariables(player);
}

Table& playerVariables(BasePlayer& player) {
    return player.data.customVariables.subtable("serverQuestVariables");
}

// The view keeps a pointer into the player's data, so it must not outlive the player.
QuestState::QuestState(BasePlayer& player, std::string_view questId)
    : customVariables(&player.data.customVariables), id(normalizeId(questId)) {}

std::vector<QuestState> QuestState::allOf(BasePlayer& player) {
    std::vector<QuestState> states;
    // Reading leaves the record as it was: an overview of somebody else's quests must not change what is saved.
    const Table* stored = player.data.customVariables[statesKey].table();
    if (!stored) return states;
    for (const auto& [key, record] : *stored) {
        // The constructor normalises the key, and the state then looks its record up afresh.
        // Entries that are not tables are dropped by `isStarted()`.
        QuestState state(player, key.toString());
        if (state.isStarted()) states.push_back(std::move(state));
    }
    return states;
}

const Value& QuestState::record() const {
    return lookUp((*customVariables)[statesKey], id);
}

Table& QuestState::changeRecord() {
    Table& states = customVariables->subtable(statesKey);
    return states.subtable(storedKey(states, id));
}

// A record without a readable state still belongs to a started quest and counts as active.
std::string QuestState::word() const {
    if (!isStarted()) return std::string(stateWord::notStarted);
    const std::string* stored = record()["state"].text();
    return stored ? *stored : std::string(stateWord::active);
}

std::vector<JournalEntry> QuestState::journal() const {
    std::vector<JournalEntry> entries;
    const Table* stored = record()["journal"].table();
    if (!stored) return entries;
    for (const auto& [position, entry] : *stored) {
        if (!entry.table()) continue;
        entries.push_back({entry["stage"].toNumber().value_or(0), toText(entry["text"]), wholeNumber(entry["time"]),
                           wholeNumber(entry["vanillaAnchor"])});
    }
    return entries;
}

// Assigning the whole record also drops `stage`, `completedAt`, a pending reward stage and any
// reward error. With `rewardedStages` empty, a repeated quest can pay its stages again. There is
// no stage until `moveTo()` sets one.
void QuestState::start(Timestamp now) {
    changeRecord() = {{"state", stateWord::active},
                      {"startedAt", now},
                      {"variables", Table()},
                      {"journal", Table()},
                      {"rewardedStages", Table()}};
}

void QuestState::moveTo(const Quest& quest, StageIndex stage, Timestamp now) {
    Table& state = changeRecord();
    state.set("stage", stage);
    state.set("updatedAt", now);
    state.set("definitionVersion", quest.version);
}

void QuestState::settle(const Stage& stage, Timestamp now) {
    Table& state = changeRecord();
    // Completion wins when a stage has both flags.
    state.set("state", stage.complete ? stateWord::completed : stage.fail ? stateWord::failed : stateWord::active);
    // A failure is stamped too, so a cooldown also runs after a failed quest.
    if (stage.complete || stage.fail) state.set("completedAt", now);
}

void QuestState::erase() {
    // Without this test, `subtable()` would create the map merely to erase from it.
    if (!(*customVariables)[statesKey].table()) return;
    Table& states = customVariables->subtable(statesKey);
    states.erase(storedKey(states, id));
}

void QuestState::appendJournal(const JournalEntry& entry) {
    Table stored{{"stage", entry.stage}, {"text", entry.text}};
    if (entry.time) stored.set("time", *entry.time);
    if (entry.vanillaAnchor) stored.set("vanillaAnchor", *entry.vanillaAnchor);
    changeRecord().subtable("journal").append(std::move(stored));
}

bool QuestState::anchorJournal(std::int64_t anchor) {
    // Asking `record()` first keeps a quest without a journal from gaining an empty one.
    if (!record()["journal"].table()) return false;
    Table& entries = changeRecord().subtable("journal");
    bool changed = false;
    for (const auto& [position, entry] : entries) {
        if (!entry.table() || !entry["vanillaAnchor"].isNil()) continue;
        entries.subtable(position).set("vanillaAnchor", anchor);
        changed = true;
    }
    return changed;
}

bool QuestState::isRewarded(StageIndex stage) const {
    return lookUp(record()["rewardedStages"], formatNumber(stage)).isSet();
}

void QuestState::setPendingRewardStage(std::optional<StageIndex> stage) {
    changeRecord().set("pendingRewardStage", stage ? Value(*stage) : Value());
}

void QuestState::closePendingRewards() {
    const auto pending = pendingRewardStage();
    if (!pending) return;
    Table& rewarded = changeRecord().subtable("rewardedStages");
    // The stage is marked as rewarded before the pending mark goes. The key is looked up as
    // `isRewarded()` does it, so stage 2 is found under "2" or under the number 2.
    rewarded.set(storedKey(rewarded, formatNumber(*pending)), true);
    setPendingRewardStage(std::nullopt);
}

void QuestState::setRewardError(std::optional<std::string_view> reason) {
    changeRecord().set("rewardError", reason ? Value(*reason) : Value());
}

}  // namespace drelkan::quests
