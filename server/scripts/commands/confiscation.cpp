#include "commands/confiscation.h"

#include "chat/guiHelper.h"
#include "commands/deeds.h"
#include "core/config.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "player/base.h"

namespace drelkan {

void releaseConfiscationTarget(Game& game, BasePlayer& staffMember) {
    if (!staffMember.confiscationTargetName) return;
    if (BasePlayer* target = game.logicHandler.GetPlayerByName(*staffMember.confiscationTargetName)) {
        target->SetConfiscationState(false);
        target->QuicksaveToDrive();
    }
    staffMember.confiscationTargetName.reset();
}

void deeds::confiscate(const CommandCall& call, BasePlayer& target) {
    if (&target == &call.issuer) return call.reply("You can't confiscate from yourself!\n");
    if (target.data.customVariables["isConfiscationTarget"].isSet()) {
        return call.reply("Someone is already confiscating from that player\n");
    }
    releaseConfiscationTarget(call.game, call.issuer);
    call.issuer.confiscationTargetName = target.accountName;
    target.SetConfiscationState(true);
    call.modules.guiHelper.ShowInventoryList(call.game.config.customMenuIds.confiscate, call.issuer.pid, target.pid);
}

}  // namespace drelkan
