// Chat lines, commands, control lines, the answers to dialogs and the quest transport.
#include <fmt/format.h>

#include "commands/command.h"
#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "logic/game.h"
#include "player/base.h"
#include "simulation.h"
#include "standin/play.h"

namespace drelkan::simulation {
namespace {

// clang-format off
constexpr std::string_view playerLines[] = {
    "{text}",
    "{/s|/w|/sh|//|///|////|/me|/do|/try|/rp|/local|/gt} {text}",
    "{|/s |///|/rp }{fragments}{fragments}",
    "/dknchat {default|local|global} {plain|me|do} {flag} {text}",
    "/{rp|popup|color|ghost|players|playerlistui|chathelp|owner|fix|fixme|suicide|help|craft}",
    "/chatcolor {state|menu|{number}}",
    "/msg {pid} {text}",
    "/{invite|join|leave} {pid}",
    "/{anim sit|anim {text}|speech hello {small}|speech}",
    "/group {create {text}|invite {name}|accept|decline|leave|kick {name}|leader {name}|disband|journal|topics|state}",
    "/mapmark {sync|add {flag} {cell} 0 0 {small} 5 {small} {small} {flag} note|deleteat {flag} Hall {small} 5}",
    "/groupmark {add 0 Hall 0 0 {small} 5 {small} {small} {text}|deleteat 0 Hall {small} 5|delete {small}|clear}",
    "/{profile|profileui} {show|returns|returns|state|delete}",
    "/{quests|quests sync|quests caius|quest my|quest journal|quest journal {quest}|quest help}",
    "@@DKN_REVIVE@@{SELF_POTION|ALLY_POTION\t{name}|TOUCH\t{name}}\t{p_restore_health_s|{item}}",
    "@@DKN_TRAIN@@{USE|QUERY}\t{trainer}",
    "@@DKN_PROFILE@@{ARREST|STATE}",
};

// command() draws one of these once turnToStaff() has chosen the speaker, and say() fills it. A
// pair of braces holds alternatives split by bars, or the name of a kind of word, and the two
// nest. An alternative may be empty: in the /quest require line the blank sits inside the braces
// with {item} or {quest}, so that leaving the word out leaves no double space before the operator.
constexpr std::string_view staffLines[] = {
    "/{addadmin|removeadmin|addmoderator|removemoderator} {pid}",
    "/{addadmin|addmoderator} {pid}",
    "/{tp|tpto|getpos|confiscate|confiscate|kick} {pid}",
    "/{{kick|kick|confiscate} {{staff}|{peer}}|setrace {peer} rat|setattr {peer} Luck {number}|ban ip {{ip}|{lastIp}}}",
    "/{kick {peer}|kick {peer}|kick {peer}|confiscate {peer}|setrace {peer} rat|setattr {peer} Luck {number}}",
    "/{setrace {superior} rat|setattr {superior} Luck {number}|confiscate {superior}|tp {superior}}",
    "/{ban ip {peerIp}|ban ip {lastIp}|ban ip {lastIp}|unban ip {lastIp}}",
    // Replies that repeat what was typed: a name that opens with bytes that become blanks, a forged line after a feed.
    "/{{ban|unban} name {hiddenWord}|storerecord {recordType} model {forgedLine}|setauthority {pid} \"{cell}{forgedLine}\"}",
    "/{tp all|cells|regions|resetkills|runstartup|advex|help|banlist names|banlist ips|ips {name}}",
    "/{ban {{pid}|name {name}|ip {{address}|{ip}|{lastIp}|{lastIp}}}|unban ip {address}|unban name {name}|unban name {name}}",
    "/overridedestination {all|{pid}} \"{cell}\" \"{cell}\"",
    "/{setrace|sethead|sethair|setmodel|disguise} {pid} {nord|rat}",
    "/{setattr {pid} {Luck|{small}}|setskill {pid} {Axe|{small}}|setscale {pid}} {number}",
    "/{setwerewolf|usecreaturename|setconsole|setbedrest|setwildrest|setwait} {pid} {switch}",
    "/{setdiff|setphysicsfps|setloglevel} {pid} {{number}|default}",
    "/{setmomentum {pid} {number}|setext} {number} {number}",
    "/{sethour|setday|setmonth|settimescale {day|night|both}} {number}",
    "/{setcollision {player|actor|placed_object} {switch}|overridecollision {item}} {switch}",
    "/setauthority {pid} \"{cell}\"",
    "/{resetcell {cell}|reset \"{cell}\"|resetthis|pushresets|resetall|resets|savecell|savecell|clean|clear|cleanuphomes}",
    "/{load {bouncer|{text}}|shutdown {cancel|status|{number}}}",
    "/{storeconsole {pid} tgm|runconsole {pid}|runconsole {pid} {small} {number}}",
    "/{placeat|spawnat} {pid} {item}",
    "/setai {uniqueIndex} {cancel|{activate|combat|escort|follow} {{pid}|{uniqueIndex}}}",
    "/setai {uniqueIndex} {travel {x} {y} {number}|wander {number} {number} true}",
    "/storerecord {recordType} {{baseId|id|enchantmentId} {item}|{name|model} {text}|{weight|level|damageChop} {number}}",
    "/storerecord {recordType} {baseId {item}|print|clear|add {effect|part} {small}, {small}|add item {item}, {small}}",
    "/createrecord {recordType}",
    "/quest {legacy|legacy|list|studio|reload}",
    "/quest {validate|publish|publish|publish|disable|delete} {quest}",
    "/quest {start {quest}|advance {quest} {stage}|reset {quest}} {pid}",
    "/quest rewardresolve {quest} {pid} {skip|retry}",
    "/quest {giver {quest} innkeeper|topic {quest} ring {text}|offer {quest} {text}|new {quest} {text}}",
    "/quest {{stage|dialogue} {quest} {stage} {text}|next {quest} {stage} {stage}|complete {quest} {stage} {true|false}}",
    "/quest choice {quest} {offer|{stage}} {choice} {start -|advance {stage}|none -} {text}",
    "/quest require {quest} {stage} {requirementKind} {|{item} |{quest} }{operator} {small}",
    "/quest reward {quest} {stage} {rewardKind} {{number}|{item} {small}|{cell}}",
    "/quest reward {quest} {stage} setServerVariable {drelkanServerOwner|DRELKANSERVEROWNER} {name}",
};

// editInStudio() puts EDITOR_CMD and a tab before one of these and sends it as the answer to a
// dialog, so there is no slash command here. Tabs part the fields and the place of a field tells
// its meaning, which is why an optional one such as {|{cell}} stays as an empty field: dropping it
// with its tab would shift the fields after it.
constexpr std::string_view studioEdits[] = {
    "{select|refresh|validate|publish|publish|publish|disable|delete|pick_giver}\t{quest}",
    "{new|clone\t{quest}}\t{quest}\t{text}",
    "overview\t{quest}\t{text}\t{personal|party|server}\tinnkeeper\t{|{cell}}\t{|{uniqueIndex}}\t{stage}",
    "{topic_upsert|topic_delete}\t{quest}\t{ring|}\t{ring|news}\t{text}\t{true|false}",
    "offer\t{quest}\t{text}",
    "{choice_upsert|choice_delete}\t{quest}\t{offer|stage}\t{stage}\t{choice}\t{choice}\t{start|advance|none}\t{stage}\t{text}",
    "{stage_upsert|stage_upsert|stage_delete}\t{quest}\t{0|{stage}}\t{stage}\t{text}\t{text}\t{flag}\t{flag}\t{flag}",
    "{next_add|next_delete}\t{quest}\t{stage}\t{stage}",
    "require_add\t{quest}\t{stage|offer|stageChoice}\t{stage}\t{choice}\t{requirementKind}\t{operator}\t{small}\t{item}",
    "require_delete\t{quest}\t{stage|offer|stageChoice}\t{stage}\t{choice}\t{small}",
    "reward_add\t{quest}\t{stage}\t{rewardKind}\t{{number}|{item}}\t{small}",
    "reward_delete\t{quest}\t{stage}\t{small}",
};

// Each follows "/quest", and @ is the id.
constexpr std::string_view wholeQuest[] = {
    "new @ A lost ring", "giver @ innkeeper", "topic @ ring a lost ring", "offer @ Will you look for it?",
    "choice @ offer accept start - I will.", "stage @ 10 I am looking.", "stage @ 20 I was paid.", "stage @ 30 Over.",
    "choice @ 10 give advance 20 Here.", "reward @ 20 {gold 50|xp 30|item arrow 2|takeItem arrow 1|teleport Hall}",
    "complete @ 20 true", "publish @",
};

// answerDialogs() draws from these for an InputDialog without looking at what the box asks, so a
// reply often has the wrong number of fields or the wrong kind of word. A bar with blanks around
// it outside the braces is part of the reply, while a bar inside braces parts alternatives.
constexpr std::string_view typedAnswers[] = {
    "{text}", "{quest}", "{number}", "{stage}", "{quest} | {text}", "{stage} | {text}", "{choice} | {text}",
    "{choice} | {start|advance|none} | {stage} | {text}", "{requirementKind} | {item} | {operator} | {small}",
    "{requirementKind} | {operator} | {small}", "{rewardKind} | {{number}|{item}} | {small}",
};
// clang-format on

}  // namespace

// The phrase is a template and is filled here, at each call. Text that has been filled already
// goes through send() instead, as in writeQuest() and editTogether(), or it would be filled a
// second time. The line is spoken by whoever seat points to, so callers must set seat first.
void Simulation::say(std::string_view phrase) {
    send({"OnPlayerSendMessage", {valueOf(seat->client.pid), words.fill(phrase)}});
}

// The dialog is forgotten before the reply goes out, because the server may show the next one
// while send() runs. Resetting afterwards would wipe that new dialog, and answerDialogs() and
// press() would lose the chain. The id need not belong to the dialog that is open, as
// forgeAnswer() shows; the open one is forgotten all the same.
void Simulation::answer(const Value& id, const std::string& reply) {
    seat->dialog.reset();
    send({"OnGUIAction", {valueOf(seat->client.pid), id, reply}});
}

// Now and then the one who tries is a mere player.
void Simulation::turnToStaff() {
    // Before the founding there is no such exception, and the rank looked for below is then Owner
    // without a draw.
    if (isFounded && words.oneIn(6)) return;
    // Once founded, the two draws give Owner 3 times in 9, Moderator 2 times and Admin 4 times.
    // This is a lowest rank and not an exact one: a seat of higher rank serves as well.
    const Rank wanted = !isFounded || words.oneIn(3) ? Rank::Owner : words.oneIn(3) ? Rank::Moderator : Rank::Admin;
    // The search goes round the ring from a random seat, so that the same member of staff is not
    // always found first. With five seats and first at 3 it looks at 3, 4, 0, 1, 2. If nobody has
    // the rank, seat stays as it was and the caller's command comes from whoever sits there.
    for (std::size_t first = words.below(seats.size()), step = 0; step < seats.size(); ++step) {
        Seat& candidate = seats[(first + step) % seats.size()];
        const BasePlayer* player = playerAt(candidate);
        if (!player || player->data.settings.staffRank < wanted) continue;
        seat = &candidate;
        return;
    }
}

void Simulation::chat() {
    say(words.pick(playerLines));
    // One time in four a box that the line opened is left unanswered, so that later steps run
    // while it is still open.
    if (!words.oneIn(4)) followDialogs();
}

void Simulation::command() {
    turnToStaff();
    say(words.pick(staffLines));
    if (!words.oneIn(4)) followDialogs();
}

// Any command that the server has, with words that were not made for it.
void Simulation::garbleCommand() {
    // The list is put together anew at each call, from the names hooked in by custom commands and
    // the names of the built-in ones, so a new command is tried without being added to a table
    // here.
    Strings names = game().customCommandHooks.names();
    for (const Command& builtIn : builtInCommands())
        names.insert(names.end(), builtIn.names.begin(), builtIn.names.end());
    turnToStaff();
    // This has to be set before say(), which fills the line. It is not set back here, and
    // answerDialogs() reads it too, so boxes answered while it holds may get hostile words as
    // well.
    words.isHostile = true;
    std::string line = "/" + words.pick(names);
    // From none to five arguments, added as unfilled placeholders; say() turns them into words.
    for (int count = words.below(6); count > 0; --count) line += " {anything}";
    say(line);
}

// An answer may bring up another dialog, so the loop goes on until none is open or the limit is
// spent. Without the limit, menus that lead back to each other could keep it going without end. A
// limit of zero answers nothing.
void Simulation::answerDialogs(int most) {
    for (; seat->dialog && most > 0; --most) {
        // A copy, because answer() empties seat->dialog and the server may put the next dialog in
        // its place.
        const ShownDialog dialog = *seat->dialog;
        // This comes before the kinds are told apart, so a list or a message box can also get free
        // text where the number of a choice is expected.
        if (words.isHostile && words.oneIn(5)) {
            answer(dialog.id, words.hostileWord());
        } else if (dialog.function == "PasswordDialog") {
            answer(dialog.id, std::string(usualPassword));
        } else if (dialog.function == "InputDialog") {
            answer(dialog.id, words.fill(words.pick(typedAnswers)));
        } else {
            // The last choice mostly leads out.
            const std::ptrdiff_t choices = std::ssize(dialog.choices()) - (words.oneIn(5) ? 0 : 1);
            // Replies count from 0. With four choices this gives 0 to 2, and one time in five 0 to
            // 3. With no choices the count would be -1, and with one it would mostly be 0, so it
            // is raised to 1 and the reply is 0.
            answer(dialog.id, std::to_string(words.below(std::max<std::ptrdiff_t>(choices, 1))));
        }
    }
}

// To a dialog that was never shown, or was shown to somebody else.
void Simulation::forgeAnswer() {
    const std::optional<ShownDialog>& shown = words.pick(seats).dialog;
    // If the drawn seat has a box open, its id is borrowed. Otherwise the id is 0 to 5 one time in
    // four, and else 9000 to 9044.
    const int id = shown ? shown->id : words.oneIn(4) ? words.below(6) : 9000 + words.below(45);
    answer(id, words.fill("{{small}|{anything}}"));
}

// A member of staff answers a box after what it showed has changed: the target of a confiscation drops the first thing
// that it carries, or the staff member walks to another cell before the box of backups is answered.
void Simulation::answerLate() {
    turnToStaff();
    // Kept apart because seat is moved to the target and back below, and the last answer must come
    // from the one who opened the box.
    Seat* const staffMember = seat;
    if (words.oneIn(3)) {
        // No followDialogs() after this: the box has to stay open while the staff member travels.
        say("/savecell");
        travel();
    } else {
        std::vector<Seat*> others;
        for (Seat& other : seats) {
            // A seat without a player has no inventory to change and no pid worth naming, so it is
            // passed over.
            if (&other != staffMember && playerAt(other)) others.push_back(&other);
        }
        // When nobody else is there, the staff member becomes the target too, and the steps below
        // still run.
        Seat* const target = others.empty() ? staffMember : words.pick(others);
        // Two things more to carry, so that another stands where the dropped one was listed.
        seat = target;
        for (int count = 0; count < 2; ++count) {
            sendPacket("OnPlayerInventory", {{"GetInventoryChangesAction", 1},
                                             {"GetInventoryChangesSize", 1},
                                             {"GetInventoryItemRefId", phrase("{arrow|bread|misc_bottle|cup}")},
                                             {"GetInventoryItemCount", 1}});
        }
        seat = staffMember;
        // Spoken by the staff member but naming the target's pid. The list in the box is made now,
        // before the drop.
        say(fmt::format("/confiscate {}", valueOf(target->client.pid).toString()));
        seat = target;
        // The box still shows the old list. Had it read A, B, C, then after A is dropped a reply
        // of 0 would point at B, if the list were read afresh.
        sendPacket("OnPlayerInventory", {{"GetInventoryChangesAction", 2},
                                         {"GetInventoryChangesSize", 1},
                                         {"GetInventoryItemRefId", phrase("{owned}")},
                                         {"GetInventoryItemCount", 1}});
    }
    seat = staffMember;
    // The command may have been refused and opened no box, hence the test. The first line is
    // favoured, since that is the one that changed.
    if (seat->dialog) answer(seat->dialog->id, words.fill("{0|0|1|2}"));
}

// Presses the button, or picks the line, that reads so, or failing that the first that holds the words.
bool Simulation::press(std::string_view label) {
    // False means that nothing was sent, so a caller that walks through menus can stop there. True
    // means that an answer went out, not that the server accepted it.
    if (!seat->dialog) return false;
    const Strings choices = seat->dialog->choices();
    // The exact text goes first because one label may lie within another: with "Delete selected"
    // listed before "Delete", a search by part alone would press the wrong one.
    auto found = std::ranges::find(choices, label);
    if (found == choices.end()) {
        // Matching a part lets a caller name a line by the piece that it knows, such as a quest's
        // id in round brackets, whatever title stands beside it.
        found = std::ranges::find_if(choices, [&](const std::string& choice) { return contains(choice, label); });
    }
    if (found == choices.end()) return false;
    answer(seat->dialog->id, std::to_string(found - choices.begin()));
    return true;
}

// Two members of staff open one stage's rewards, or one quest's topics, each in a box of their own. The second changes
// the list, and the first then answers the box that may no longer show what is there.
void Simulation::editTogether() {
    std::vector<Seat*> editors;
    for (Seat& candidate : seats) {
        const BasePlayer* player = playerAt(candidate);
        if (player && player->data.settings.staffRank >= Rank::Moderator) editors.push_back(&candidate);
    }
    // With fewer than two there is nobody to disagree with, so the step is spent on an ordinary
    // studio edit.
    if (editors.size() < 2) return editInStudio();
    Seat* const first = words.pick(editors);
    // Taken out so that the second draw cannot give the same seat; two editors in one seat would
    // share a single dialog.
    std::erase(editors, first);
    Seat* const second = words.pick(editors);
    // A quest of their own, so that its lists are short and no two lines read alike.
    const std::string quest = fmt::format("duet{}", duets++);
    const bool isAboutRewards = words.oneIn(2);
    Strings entries = isAboutRewards
                          ? Strings{"gold 50", "xp 100", "takeItem arrow 1", "item arrow 2", "gold 5", "xp 7"}
                          : Strings{"ring A lost ring", "news What is new", "rumour A rumour", "debt A debt"};
    seat = first;
    Strings edits = {"new @ A duet", "stage @ 20 Paid."};
    // Two or three entries. Both lists hold at least four, so the draw below never meets an empty
    // list.
    for (int count = 2 + words.below(2); count > 0; --count) {
        const auto entry = entries.begin() + words.below(entries.size());
        // Gives "reward @ 20 gold 50" or "topic @ ring A lost ring". The 20 is the stage written
        // above, which therefore has to be sent before any reward.
        edits.push_back(
            fmt::format("{} @ {}{}", isAboutRewards ? "reward" : "topic", isAboutRewards ? "20 " : "", *entry));
        // Drawn without putting back, so that no entry is listed twice and it shows which line was
        // hit.
        entries.erase(entry);
    }
    for (const std::string& edit : edits) {
        send({"OnPlayerSendMessage", {valueOf(seat->client.pid), "/quest " + replaceAll(edit, "@", quest)}});
    }
    // The labels to press from the first menu down to the list of rewards. The id is bracketed
    // because press() also matches parts: "duet1" would be found within "duet12", but "(duet1)" is
    // not within "(duet12)".
    const Strings rewardsPath = {"Quests",  fmt::format("({})", quest), "Stages", "Select/Edit", "#20",
                                 "Rewards", "Delete selected"};
    const Strings topicsPath = {"Quests", fmt::format("({})", quest), "Topics", "Select/Edit"};
    // A topic that is opened is then deleted, reworded or looked at.
    const auto actOnTopic = [&] {
        // For rewards there is nothing more to do, as the path ends in "Delete selected" and
        // picking a line is already the whole act. A topic opens a menu first.
        if (isAboutRewards || !press(words.fill("{Delete|Delete|Edit text|Back}"))) return;
        if (seat->dialog && seat->dialog->function == "InputDialog") answer(seat->dialog->id, words.fill("{text}"));
    };
    // Both walk all the way to the list before either changes it, so that both boxes show the same
    // lines.
    for (Seat* const editor : {first, second}) {
        seat = editor;
        say("/quest legacy");
        for (const std::string& label : isAboutRewards ? rewardsPath : topicsPath) {
            // A label that is not found ends the walk, and the editor keeps whatever box it had
            // reached.
            if (!press(label)) break;
        }
    }
    // The order is turned round: the second editor acts first, which makes the first one's box out
    // of date. If the second takes away a line, the first may then pick the same number and meet
    // the line that moved up.
    for (Seat* const editor : {second, first}) {
        seat = editor;
        // Passes over an editor who has no box, or whose walk ended in a box of another kind.
        if (!seat->dialog || seat->dialog->function != "ListBox") continue;
        answer(seat->dialog->id, words.fill("{0|1|1|2}"));
        actOnTopic();
    }
}

// A member of staff opens a confiscation list and its target leaves. The server may then die without a warning, so that
// nothing frees the target before it comes back; otherwise it comes back while the list is still open, which holds it
// again.
void Simulation::breakOffConfiscation() {
    turnToStaff();
    Seat* const staffMember = seat;
    // May be null, when turnToStaff() found nobody and the seat is empty. The loop then gathers no
    // targets and the step falls back to command().
    const BasePlayer* self = playerAt(*staffMember);
    std::vector<Seat*> others;
    for (Seat& other : seats) {
        const BasePlayer* player = playerAt(other);
        // The target must rank strictly below the staff member; equals are left out, as is the
        // staff member.
        if (self && player && player != self && player->data.settings.staffRank < self->data.settings.staffRank) {
            others.push_back(&other);
        }
    }
    if (others.empty()) return command();
    Seat* const target = words.pick(others);
    // Copied now, because the player is gone after leave() and the name is needed to enter again
    // as the same account.
    const std::string name = playerAt(*target)->accountName;
    // The box is left open on purpose; answering it here would end the confiscation before the
    // target leaves.
    say(fmt::format("/confiscate {}", valueOf(target->client.pid).toString()));
    // Leaving stores the target's flag.
    seat = target;
    leave();
    // Half the time. Without the restart, the target returns while the staff member's box is still
    // open.
    if (words.oneIn(2)) restart(RestartWay::Unwarned);
    // Set again because restart() comes between, and enterAs() must act for the target's seat.
    seat = target;
    enterAs(name);
    seat = staffMember;
    // The box may be gone after a restart, and then there is nothing to answer.
    if (seat->dialog) answer(seat->dialog->id, words.fill("{0|1}"));
}

void Simulation::editInStudio() {
    turnToStaff();
    // This goes out whether or not the seat was shown such a dialog. Filled, it reads for example
    // EDITOR_CMD, publish and a quest's id, with tabs between them.
    answer(questTransportGuiId, "EDITOR_CMD\t" + words.fill(words.pick(studioEdits)));
}

void Simulation::writeQuest() {
    turnToStaff();
    // Before the founding the id is fixed, so that a quest called ring is written first. Later ids
    // can repeat, and the edits then meet a quest that is already there.
    const std::string id = isFounded ? words.fill("{ring|errand|tale{small}}") : "ring";
    // The order of the table matters: the quest is made before its parts, stages 10 and 20 before
    // the choice that leads from one to the other, and publishing comes last.
    for (const std::string_view edit : wholeQuest) {
        send({"OnPlayerSendMessage", {valueOf(seat->client.pid), "/quest " + replaceAll(words.fill(edit), "@", id)}});
    }
}

void Simulation::playQuest() {
    // The id may name a quest that was never written or published, so the tokens below can also
    // reach the server for nothing.
    const std::string id = words.fill("{{quest}|tale{small}}");
    // The order is that of play: open the topic, accept the offer, then hand over at stage 10,
    // which leads to stage 20 and its reward. The names match those in wholeQuest. The id's place
    // is marked with # here, because the tokens themselves begin with @.
    for (const char* token :
         {"@DrelkQuest:#:ring", "@DrelkQuestChoice:#:ring:accept", "@DrelkQuestChoice:#:ring:give"}) {
        // Sent from the current seat without turnToStaff(), since playing a quest needs no rank.
        // The innkeeper is the giver that writeQuest() sets.
        sendPacket("OnObjectDialogueChoice", {{"GetObjectListSize", 1},
                                              {"GetObjectRefId", "innkeeper"},
                                              {"GetObjectRefNum", 7},
                                              {"GetObjectMpNum", 0},
                                              {"GetObjectDialogueChoiceType", 0},
                                              {"GetObjectDialogueChoiceTopic", replaceAll(token, "#", id)}});
    }
}

}  // namespace drelkan::simulation
