/*
 * Keeps the two sides of a confiscation in step: the staff member holds the target's account name
 * and a deadline, the target is immobilised, and the shown list is remembered under the staff
 * member's pid. The deed releases an earlier target before it takes a new one. The timeout and the
 * release of everybody both go through releaseConfiscationTarget, which undoes all of it together.
 */
#include "commands/confiscation.h"

#include "chat/guiHelper.h"
#include "commands/deeds.h"
#include "core/config.h"
#include "core/log.h"
#include "core/output.h"
#include "core/pendingQuestions.h"
#include "core/shownBoxes.h"
#include "lib/codec.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

BoxContent confiscationList(const BasePlayer& target) {
    BoxContent content{.subject = toLower(target.accountName)};
    for (const Item& item : target.data.inventory) content.lines.push_back(codec::encode(item));
    return content;
}

void showConfiscationList(Game& game, const GuiHelper& guiHelper, const BasePlayer& staffMember,
                          const BasePlayer& target) {
    game.shownBoxes.remember(staffMember.pid, BoxKind::Confiscation, confiscationList(target));
    guiHelper.ShowInventoryList(game.config.customMenuIds.confiscate, staffMember.pid, target.pid);
}

void releaseConfiscationTarget(Game& game, BasePlayer& staffMember) {
    if (!staffMember.confiscationTargetName) return;
    if (BasePlayer* target = game.logicHandler.GetPlayerByName(*staffMember.confiscationTargetName)) {
        target->SetConfiscationState(false);
        // Saved at once, since the target may be away and would otherwise be loaded as still
        // frozen.
        target->QuicksaveToDrive();
    }
    // Cleared even when no player was found under that name, so the staff member is free to start
    // anew.
    staffMember.confiscationTargetName.reset();
    game.shownBoxes.closeAll(staffMember.pid, BoxKind::Confiscation);
}

void releaseEveryConfiscationTarget(Game& game) {
    for (BasePlayer* staffMember : game.players.all()) releaseConfiscationTarget(game, *staffMember);
}

void lapseConfiscations(Game& game) {
    for (BasePlayer* staffMember : game.players.all()) {
        if (!staffMember->confiscationTargetName || !staffMember->confiscationDeadline.hasPassed(game)) continue;
        // A copy, because the release below resets the name that the message after it still needs.
        const std::string targetName = *staffMember->confiscationTargetName;
        game.log.warn("{} picked nothing from the confiscation list of {} in time; freeing them",
                      staffMember->chatName(), targetName);
        releaseConfiscationTarget(game, *staffMember);
        game.output.SendMessage(staffMember->pid, targetName + " is free to move again: nothing was picked in time.\n");
    }
}

void deeds::confiscate(const CommandCall& call, BasePlayer& target) {
    if (&target == &call.issuer) return call.reply("You can't confiscate from yourself!\n");
    // Checked before the earlier target is released, so a refused command leaves the issuer's
    // present confiscation as it was.
    if (call.game.players.confiscatorOf(target.accountName)) {
        return call.reply("Someone is already confiscating from that player\n");
    }
    releaseConfiscationTarget(call.game, call.issuer);
    call.issuer.confiscationTargetName = target.accountName;
    call.issuer.confiscationDeadline = QuestionDeadline(PendingQuestion::Confiscation, call.game);
    // Immobilising toggles the client's menus, so it must not happen twice.
    if (!target.data.customVariables["isConfiscationTarget"].isSet()) target.SetConfiscationState(true);
    showConfiscationList(call.game, call.modules.guiHelper, call.issuer, target);
}

}  // namespace drelkan
