/*
 * Runs the quest commands typed in chat and answers the issuer with notices. A registered hook
 * finds the logged-in player and passes on the words after the command's name. `/quest` first
 * serves what any player may ask, then turns away everyone below moderator, and only then looks up
 * the quest and hands the remaining words to runOnQuest, whose returned text is sent as the reply.
 * Changes to a definition are recorded through system.edits, while changes to a player's progress
 * go through system.runtime after findTarget has settled whom they concern.
 */
#include "quests/chatCommands.h"

#include "commands/command.h"
#include "core/customCommandHooks.h"
#include "core/dknCore.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "quests/messages.h"
#include "quests/serverQuestSystem.h"

namespace drelkan::quests {
namespace {

constexpr const char* targetOffline = "Target player is not online";
constexpr const char* outOfReach = "Target player is out of your reach";
constexpr const char* testQuestId = "drelk_caius_drink";

bool meansStudio(std::string_view subCommand) {
    return subCommand == "studio" || subCommand == "editor";
}

}  // namespace

void ChatCommands::registerCommands() {
    const auto add = [this](std::string_view name, auto run) {
        // The handler is copied into the hook because it is called long after this function has
        // returned. The hook also keeps `this`, so the object must live as long as commands can
        // arrive. Word 1 is the command's own name and is dropped, which makes the sub-command
        // word 1 for the handlers.
        game.customCommandHooks.registerCommand(name, [this, run](Pid pid, const Strings& words) {
            if (BasePlayer* issuer = game.players.findLoggedIn(pid)) run(*issuer, Arguments(words).after(1));
        });
    };
    add("quest", [this](BasePlayer& issuer, const Arguments& words) { processCommand(issuer, words); });
    add("quests", [this](BasePlayer& issuer, const Arguments& words) { processPlayerCommand(issuer, words); });
    add("queststudio", [this](BasePlayer& issuer, const Arguments&) { openStudio(issuer); });
}

// The order of the tests sets who may do what. For "/quest start some_id 3" the words are "start",
// "some_id" and "3": word 2 finds the quest, and runOnQuest gets just "3".
void ChatCommands::processCommand(BasePlayer& issuer, const Arguments& words) {
    const std::string subCommand = toLower(words.text(1));
    if (subCommand.empty() || meansStudio(subCommand)) return openStudio(issuer);
    if (subCommand == "help") return system.playerViews.showHelp(issuer);
    if (subCommand == "my") return system.playerViews.showPlayerQuests(issuer);
    if (subCommand == "journal") return system.playerViews.showJournal(issuer, words.text(2));

    // Everything below this line is for staff. The branches above are open to any player, except
    // that openStudio checks the rank itself.
    if (!issuer.IsModerator()) return send(issuer, "Only moderators and administrators can edit quests");
    if (subCommand == "legacy") return system.boxEditor.showMain(issuer);
    if (subCommand == "list") return system.boxEditor.showQuestList(issuer);
    if (subCommand == "reload") return reload(issuer);
    // This must come before the look-up below, since the id of a quest yet to be created would be
    // answered as unknown.
    if (subCommand == "new") return create(issuer, words.after(1));

    // The quest is looked up before the sub-command is recognised, so a mistyped sub-command
    // without a known id is answered with "Unknown quest".
    Quest* quest = system.definitions.find(words.text(2));
    if (!quest) return send(issuer, "Unknown quest");
    if (subCommand == "validate") return showValidation(issuer, *quest);
    send(issuer, runOnQuest(issuer, *quest, subCommand, words.after(2)));
}

// Any word it does not know, or none at all, shows the player's own quests.
void ChatCommands::processPlayerCommand(BasePlayer& issuer, const Arguments& words) {
    const std::string subCommand = toLower(words.text(1));
    if (subCommand == "sync" || subCommand == "resync") return resync(issuer);
    if (meansStudio(subCommand)) return openStudio(issuer);
    if (subCommand == "caius" || subCommand == "caiusdebug") return showTestQuest(issuer);
    system.playerViews.showPlayerQuests(issuer);
}

// Checks the rank here because several ways lead to it without an earlier check: `/queststudio`,
// `/quests studio` and `/quest` with no sub-command.
void ChatCommands::openStudio(const BasePlayer& issuer) {
    const int rank = static_cast<int>(issuer.data.settings.staffRank);
    if (!issuer.IsModerator()) {
        return send(issuer,
                    fmt::format("Quest Studio requires Moderator/Admin (staffRank >= 1). Your staffRank={}. "
                                "Server owner can use /addmoderator {}. Use /quests to view your player quests.",
                                rank, issuer.pid));
    }
    game.dknCore.LogInfo(fmt::format("Opening Quest Studio for pid {} (staffRank {})", issuer.pid, rank));
    send(issuer, "Opening Quest Studio...");
    system.studio.SyncEditor(issuer);
}

void ChatCommands::reload(const BasePlayer& issuer) {
    if (!system.definitions.LoadAll()) {
        return send(issuer, "The quest index cannot be read now; the quests stay as they were. Try again later.");
    }
    send(issuer, "Quest definitions reloaded from disk");
}

// newQuest takes one text with its fields parted by a pipe, so "/quest new my_id My Title" is
// passed on as "my_id | My Title". On success the notice takes the id from the issuer's editor
// state, not from the typed word.
void ChatCommands::create(const BasePlayer& issuer, const Arguments& words) {
    const Outcome created = system.edits.newQuest(issuer, words.text(1) + " | " + words.textFrom(2));
    send(issuer, created ? "Created draft " + system.edits.editorState(issuer.pid).questId : created.reason);
}

// Validates the definition as it stands in memory, so a draft can be checked without publishing
// it.
void ChatCommands::showValidation(const BasePlayer& issuer, const Quest& quest) {
    system.playerViews.showText(issuer, validationReport(quest, ValidateQuest(quest, game.config)));
}

void ChatCommands::resync(BasePlayer& issuer) {
    system.runtime.SyncPlayer(issuer);
    send(issuer, "Server quest topics resynced. Reopen the NPC dialogue if it was already closed.");
}

// Reports the issuer's own state in the test quest and sends them their quest data again at the
// end. Any player can reach it through `/quests`.
void ChatCommands::showTestQuest(BasePlayer& issuer) {
    const Quest* quest = system.definitions.find(testQuestId);
    if (!quest) return send(issuer, "Caius test quest definition is not loaded");

    const QuestState state(issuer, quest->id);
    // The stage is named only for a started quest. A 0 can also mean that the quest is started but
    // has no stage recorded.
    const std::string stage = state.isStarted() ? " stage=" + formatNumber(state.stage().value_or(0)) : "";
    const Strings& errors = system.definitions.validationOf(*quest).errors;
    send(issuer, fmt::format("Caius test quest: status={}, state={}{}, definition={}. "
                             "If completed/failed, staff can use /quest reset {} {}",
                             quest->status, state.word(), stage,
                             errors.empty() ? "valid" : "invalid: " + join(errors, "; "), quest->id, issuer.pid));
    system.runtime.SyncPlayer(issuer);
}

std::string ChatCommands::runOnQuest(BasePlayer& issuer, Quest& quest, const std::string& subCommand,
                                     const Arguments& words) {
    // The edit has already changed the quest in memory when apply returns. An action means that
    // there is something to record, and if markEdited fails its reason replaces the notice. A
    // refusal carries no action, so nothing is recorded and its notice is returned as it is.
    if (const ChatEdit* edit = findChatEdit(subCommand)) {
        const auto [notice, action] = edit->apply(quest, words);
        return action ? system.edits.markEdited(issuer, quest, *action).reasonOr(notice) : notice;
    }
    if (subCommand == "publish") return publish(issuer, quest);
    if (subCommand == "disable")
        return system.edits.disable(issuer, quest, "disabled").reasonOr("Disabled " + quest.name);
    if (subCommand == "delete") return softDelete(issuer, quest);
    if (subCommand == "start") return start(issuer, quest, words);
    if (subCommand == "advance") return advance(issuer, quest, words);
    if (subCommand == "reset") return reset(issuer, quest, words);
    if (subCommand == "rewardresolve") return resolveRewards(issuer, quest, words);
    return "Unknown subcommand. Use /quest help";
}

std::string ChatCommands::publish(const BasePlayer& issuer, Quest& quest) {
    using Result = Publication::Result;
    const Publication publication = system.edits.publish(issuer, quest, "published");
    const Strings& errors = publication.validation.errors;
    switch (publication.result) {
        case Result::Published: return publishedNotice(quest, publication.validation);
        // Only the number of errors is told here; `/quest validate` shows the report itself.
        case Result::Invalid: return fmt::format("Cannot publish: {} validation error(s)", errors.size());
        case Result::NeedsAdministrator: return "Administrator approval is required to publish";
        // Leaves the switch for the return below, where the publication's own reason is the
        // notice.
        case Result::Refused: break;
    }
    return publication.reason;
}

std::string ChatCommands::softDelete(const BasePlayer& issuer, Quest& quest) {
    if (!issuer.IsAdmin()) return "Only an administrator can delete quest definitions";
    // The mark is set before the call so that what disable records of the quest already carries
    // it.
    quest.deleted = true;
    return system.edits.disable(issuer, quest, "soft-deleted").reasonOr("Quest soft-deleted (file retained for audit)");
}

// Without a pid the quest starts for the issuer.
std::string ChatCommands::start(BasePlayer& issuer, const Quest& quest, const Arguments& words) {
    const auto [target, refusal] = findTarget(issuer, words.text(1));
    // The refusal must be tested first: a player out of reach also comes back as null, and would
    // otherwise be reported as offline.
    if (refusal) return *refusal;
    // findTarget returns a connection, and one can exist before its player has logged in.
    if (!target || !target->IsLoggedIn()) return targetOffline;
    if (const Outcome allowed = Edits::mayForce(issuer, quest); !allowed) return allowed.reason;
    return system.runtime.StartQuest(*target, quest.id, {.force = true}).reasonOr("Test quest started");
}

// The stage comes before the pid here: "/quest advance ID 20 3" moves the player with pid 3 to
// stage 20, and without the 3 it moves the issuer. A pid that nobody has gets the usage line, as a
// missing stage does.
std::string ChatCommands::advance(BasePlayer& issuer, const Quest& quest, const Arguments& words) {
    const auto stage = words.number(1);
    const auto [target, refusal] = findTarget(issuer, words.text(2));
    if (refusal) return *refusal;
    if (!stage || !target) return "Usage: /quest advance ID STAGE [PID]";
    if (const Outcome allowed = Edits::mayForce(issuer, quest); !allowed) return allowed.reason;
    return system.runtime.AdvanceQuest(*target, quest.id, *stage, {.force = true}).reasonOr("Quest advanced");
}

std::string ChatCommands::reset(BasePlayer& issuer, const Quest& quest, const Arguments& words) {
    const auto [target, refusal] = findTarget(issuer, words.text(1));
    if (refusal) return *refusal;
    if (!target || !target->IsLoggedIn()) return targetOffline;
    // Pointers are compared, so a moderator who types their own pid may still reset themselves.
    if (target != &issuer && !issuer.IsAdmin()) return "Only an administrator can reset another player";
    system.runtime.resetQuest(*target, quest);
    // The reset changes the state on the server; the sync then brings the player's client in line
    // with it.
    system.runtime.SyncPlayer(*target);
    return "Quest state reset for " + game.logicHandler.GetChatName(target->pid);
}

std::string ChatCommands::resolveRewards(BasePlayer& issuer, const Quest& quest, const Arguments& words) {
    if (!issuer.IsAdmin()) return "Only an administrator can resolve interrupted rewards";
    const auto [target, refusal] = findTarget(issuer, words.text(1));
    if (refusal) return *refusal;
    if (!target) return targetOffline;

    const bool hasPid = words.number(1).has_value();
    // The mode is word 2 after a pid and otherwise starts at word 1. "3 retry" gives pid 3 and
    // "retry"; "retry" alone concerns the issuer. Without a pid all the remaining words are taken,
    // so "skip bob" does not pass for "skip" and settle the issuer's own reward.
    const std::string mode = toLower(hasPid ? words.text(2) : words.textFrom(1));
    // Neither mode can be undone, so a mistyped mode, or a name typed for the pid, settles nothing.
    if (!mode.empty() && mode != "skip" && mode != "retry") return "Usage: /quest rewardresolve ID [PID] skip|retry";
    if (mode == "retry") return system.runtime.retryPendingRewards(*target, quest).reasonOr("Pending reward retried");
    // An empty mode ends up here too, so leaving the mode out means skip.
    return system.runtime.skipPendingRewards(*target, quest).reasonOr("Pending reward marked resolved without retry");
}

ChatCommands::Target ChatCommands::findTarget(BasePlayer& issuer, std::string_view word) const {
    if (!parseNumber(word)) return {&issuer};
    // The word is known to be a number by now. If it is not a whole one, the result is null and
    // not the issuer, so a mistyped pid never turns the command on the person who typed it.
    const auto pid = parseInteger(word);
    BasePlayer* target = pid ? game.players.find(Pid{*pid}) : nullptr;
    // Someone who is not connected is not a refusal: the caller gets null and words its own
    // notice.
    if (target && isOutOfReach(issuer, *target, Reach::UpToIssuer)) return {nullptr, outOfReach};
    return {target};
}

}  // namespace drelkan::quests
