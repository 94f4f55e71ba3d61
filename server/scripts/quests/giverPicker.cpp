/*
 * Watches activated objects and, for a moderator with an armed pick, writes the first named one
 * into the selected quest, saves it and reports to the chat and to Quest Studio.
 */
#include "quests/giverPicker.h"

#include "core/clientText.h"
#include "core/controlLine.h"
#include "player/base.h"
#include "quests/edits.h"
#include "quests/messages.h"
#include "quests/studio.h"
#include "records/cellPackets.h"

namespace drelkan::quests {
namespace {

const PacketObject* firstNamedObject(const ObjectPacket& packet) {
    for (const auto& [uniqueIndex, object] : packet.objects) {
        if (object.refId && !trim(*object.refId).empty()) return &object;
    }
    return nullptr;
}

}  // namespace

void GiverPicker::onObjectActivateQuestPicker(const BasePlayer& staff, const std::string& cellDescription,
                                              const ObjectPacket& packet) {
    // Comes before `editorState`, which would otherwise make a record for every ordinary player
    // who activates something.
    if (!staff.IsModerator()) return;
    bool& isArmed = edits.editorState(staff.pid).pickGiver;
    if (!isArmed) return;
    Quest* quest = edits.getCurrentQuest(staff.pid);
    const PacketObject* picked = firstNamedObject(packet);
    // `isArmed` refers to the record itself, so this is the disarming. The pick stays armed only
    // if a quest is selected and no object was found; a found object uses it up even if the save
    // then fails.
    isArmed = quest && !picked;
    if (!quest || !picked) return;

    Giver& giver = quest->giver;
    giver.refId = trim(*picked->refId);
    giver.cell = trim(cellDescription);
    giver.uniqueIndex = picked->uniqueIndex.text();
    const Outcome saved = edits.markEdited(staff, *quest, "giver picked in game");

    send(staff, saved.reasonOr(fmt::format("Quest giver selected: {} @ {} [{}]", ClientText(giver.refId).line(),
                                           ClientText(giver.cell).line(), *giver.uniqueIndex)));
    studio.SyncEditor(staff, quest->id, saved.reasonOr("Giver selected in game: " + giver.refId));
}

}  // namespace drelkan::quests
