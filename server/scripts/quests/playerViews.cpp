/*
 * Builds the lists and texts that a player sees about their own quests and hands them to the
 * output as dialogs. Progress comes from `QuestState`, read from the player, and names come from
 * `Definitions`. The journal and the help both end in `showText`, so they share one menu id.
 */
#include "quests/playerViews.h"

#include "core/config.h"
#include "core/output.h"
#include "logic/game.h"
#include "player/base.h"
#include "quests/definitions.h"
#include "quests/messages.h"
#include "quests/questState.h"

namespace drelkan::quests {
namespace {

// Written out by hand, so a change to the commands needs the same change here. The raw string
// keeps its line breaks as typed.
constexpr std::string_view HELP_TEXT = R"(Drelkan Server Quest Studio

Moderator/Admin editor:
/quest | /quest studio    - open the real Quest Studio window (staffRank >= 1)
/quests resync             - force a client topic/journal resync
/quests caius              - show built-in Caius test quest state and resync
/quest legacy             - open the old message-box editor (fallback)
/quest list               - list definitions
/quest new ID Name        - create draft
/quest giver ID REFID [CELL]
/quest topic ID TOPIC_ID TEXT
/quest stage ID INDEX JOURNAL_TEXT
/quest offer ID DIALOGUE_TEXT
/quest choice ID offer|STAGE CHOICE_ID start|advance|none TARGET|- TEXT
/quest dialogue ID INDEX TEXT
/quest next ID FROM TO
/quest require ID STAGE level >= 5
/quest require ID STAGE item ring_ref >= 1
/quest require ID STAGE questStage other_quest >= 20
/quest reward ID STAGE gold AMOUNT
/quest reward ID STAGE xp AMOUNT
/quest reward ID STAGE item REFID COUNT
/quest reward ID STAGE takeItem REFID COUNT
/quest complete ID STAGE true|false
/quest validate ID
/quest publish ID
/quest disable ID
/quest start ID [PID]
/quest advance ID STAGE [PID]
/quest reset ID [PID]
/quest rewardresolve ID [PID] skip|retry  (admin)
/quest reload

Player:
/quest my
/quest journal [ID]

Only moderator/admin accounts can create or edit definitions.)";

}  // namespace

void PlayerViews::showPlayerQuests(BasePlayer& player) {
    Strings lines;
    for (const QuestState& state : QuestState::allOf(player)) {
        // A state without a stage is shown as stage 0.
        lines.push_back(
            fmt::format("[{}] {} - stage {}", state.word(), nameOf(state), formatNumber(state.stage().value_or(0))));
    }
    if (lines.empty()) return send(player, "You have no server quests");
    // Sorts whole lines as text, so quests are grouped by the word for their state and then by
    // name; in a tie "stage 10" comes before "stage 5".
    std::ranges::sort(lines);
    game.output.ListBox(player.pid, game.config.customMenuIds.questPlayerList, "Server quests", join(lines, "\n"));
}

void PlayerViews::showJournal(BasePlayer& player, std::string_view questId) {
    // A given id is made into a state without asking whether the player has that quest; the
    // `isStarted` test below drops it if not.
    const auto states = questId.empty() ? QuestState::allOf(player) : std::vector{QuestState(player, questId)};
    Strings lines;
    for (const QuestState& state : states) {
        if (!state.isStarted()) continue;
        // A started quest gets its heading even without entries, so the fallback text appears only
        // when nothing was started.
        lines.push_back(fmt::format("{} [{}]", nameOf(state), state.word()));
        for (const JournalEntry& entry : state.journal())
            lines.push_back(fmt::format("  #{}  {}", formatNumber(entry.stage), entry.text));
    }
    showText(player, lines.empty() ? "No server quest journal entries yet." : join(lines, "\n"));
}

void PlayerViews::showHelp(const BasePlayer& player) {
    showText(player, HELP_TEXT);
}

void PlayerViews::showText(const BasePlayer& player, std::string_view text) {
    game.output.CustomMessageBox(player.pid, game.config.customMenuIds.questPlayerJournal, text, "Ok");
}

// The name is the definition's current one, so renaming a quest changes how old progress is
// listed.
ClientText PlayerViews::nameOf(const QuestState& state) const {
    const Quest* quest = definitions.find(state.questId());
    return ClientText(quest ? quest->name : state.questId());
}

}  // namespace drelkan::quests
