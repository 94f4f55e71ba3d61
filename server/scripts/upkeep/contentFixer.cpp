/*
 * Applies corrections to cells, equipment and the corprus story for players who share a world. The
 * constructor hooks the story's part into the server's events: journal entries set flags in the
 * world's custom variables, and AdjustSharedCorprusState then brings a player's spellbook in line
 * with those flags. The flags are the only link between the two steps, so they must be set before
 * a player is adjusted. FixCell and UnequipDeadlyItems work on their own and are called from
 * elsewhere with a player's pid.
 */
#include "upkeep/contentFixer.h"

#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {
namespace {

// Objects by their refNum.
struct CellFix {
    std::string_view cell;
    std::vector<int> disable;
    std::vector<int> unlock;
};

// Looked up by exact cell name. A cell needs an entry only if something in it is to be disabled or
// unlocked.
const CellFix cellFixes[] = {
    // The boat on which a character arrives, with its guards.
    {"-1, -9", {268178, 297457, 297459, 297460, 299125}, {}},
    {"-2, -9", {172848, 172850, 172852, 289104, 297461, 397559}, {}},
    {"-2, -10", {297463, 297464, 297465, 297466}, {}},
    // The census papers, and two doors.
    {"Seyda Neen, Census and Excise Office", {172859}, {119513, 172860}},
};

constexpr std::string_view deadlyItems[] = {"keening", "sunder"};

constexpr const char* corprus = "corprus";
constexpr const char* corprusGained = "corprusGained";
constexpr const char* corprusCured = "corprusCured";
// The lowest journal index that counts. An entry at 49 is passed over, and one at 50 or above sets
// the quest's flag.
constexpr int corprusJournalIndex = 50;
// Each quest with the flag of the world that it sets.
constexpr std::pair<std::string_view, const char*> corprusQuests[] = {{"a2_2_6thhouse", corprusGained},
                                                                      {"a2_3_corpruscure", corprusCured}};

void sendSpellChange(Vantor& vantor, Pid pid, SpellbookAction action, const Strings& spellIds) {
    // The change list is emptied first, so that nothing from an earlier change goes out with this
    // one.
    vantor.ClearSpellbookChanges(pid);
    vantor.SetSpellbookChangesAction(pid, action);
    for (const std::string& spellId : spellIds) vantor.AddSpell(pid, spellId);
    vantor.SendSpellbookChanges(pid);
}

// Updates the server's record of the spellbook as well as the client. A spell that the record
// already holds is not added twice there, but it is still sent.
void grantSpells(Vantor& vantor, BasePlayer& player, const Strings& spellIds) {
    Strings& spellbook = player.data.spellbook;
    for (const std::string& spellId : spellIds) tableHelper::insertValueIfMissing(spellbook, spellId);
    sendSpellChange(vantor, player.pid, SpellbookAction::ADD, spellIds);
}

}  // namespace

// The handlers keep this pointer, so the fixer must live for as long as the hooks can fire.
ContentFixer::ContentFixer(Game& game, ConfigHotReload& configHotReload)
    : game(game), configHotReload(configHotReload) {
    CustomEventHooks& hooks = game.customEventHooks;
    hooks.OnServerPostInit.registerHandler([this](EventStatus&) { ConfigureMfrCompatibility(); });
    hooks.OnPlayerJournal.registerHandler([this, &game](EventStatus&, Pid pid, const JournalPacket& packet) {
        // With an unshared journal the first test ends the handler before the world's flags are
        // touched. Otherwise other players are adjusted only when the packet held an entry that
        // matters to the story.
        if (!game.config.shareJournal || !AdjustWorldCorprusVariables(packet.journal)) return;
        // The sender's own game has done it already.
        for (const Pid otherPid : game.players.pids()) {
            if (otherPid != pid) AdjustSharedCorprusState(otherPid);
        }
    });
    // Players who were away when the flags were set catch up at login.
    hooks.OnPlayerFinishLogin.registerHandler([this, &game](EventStatus&, Pid pid) {
        if (game.config.shareJournal) AdjustSharedCorprusState(pid);
    });
    // The flags are worked out again from the whole stored journal when the world is reloaded.
    hooks.OnWorldReload.registerHandler([this, &game](EventStatus&) {
        if (game.config.shareJournal) AdjustWorldCorprusVariables(game.worldInstance.data.journal);
    });
}

void ContentFixer::FixCell(Pid pid, const std::string& cellDescription) {
    const CellFix* fix = std::ranges::find(cellFixes, cellDescription, &CellFix::cell);
    if (fix == std::end(cellFixes)) return;

    PacketBuilder& builder = game.packetBuilder;
    builder.beginObjectList(pid, cellDescription);
    for (const int refNum : fix->disable) builder.AddObjectState({refNum, 0}, {.refId = "", .state = false});
    game.vantor.SendObjectState(false, false);

    // Disabling and unlocking travel in separate packets, so a second object list is begun only if
    // there is something to unlock.
    if (fix->unlock.empty()) return;
    builder.beginObjectList(pid, cellDescription);
    for (const int refNum : fix->unlock) builder.AddObjectLock({refNum, 0}, {.refId = "", .lockLevel = 0});
    game.vantor.SendObjectLock(false, false);
}

void ContentFixer::UnequipDeadlyItems(Pid pid) {
    BasePlayer* player = game.players.find(pid);
    const auto isDeadly = [](const auto& slot) { return std::ranges::count(deadlyItems, slot.second.refId) > 0; };
    // erase_if answers how many slots it emptied. With none, there is nothing to save and the
    // equipment is not loaded again.
    if (!player || std::erase_if(player->data.equipment, isDeadly) == 0) return;
    player->QuicksaveToDrive();
    player->LoadEquipment();
}

// Sets flags but never clears them. For example, an entry for a2_2_6thhouse at index 55 sets
// corprusGained. The answer is true for a matching entry even if its flag was set before.
bool ContentFixer::AdjustWorldCorprusVariables(std::span<const JournalItem> journal) {
    bool hasMatched = false;
    for (const JournalItem& item : journal) {
        for (const auto& [quest, flag] : corprusQuests) {
            if (item.quest != quest || item.index < corprusJournalIndex) continue;
            game.worldInstance.data.customVariables.set(flag, true);
            hasMatched = true;
        }
    }
    return hasMatched;
}

void ContentFixer::AdjustSharedCorprusState(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    const Table& flags = game.worldInstance.data.customVariables;
    Strings& spellbook = player->data.spellbook;

    // The cure is tested first, because a world that has been cured usually still carries the flag
    // of the infection.
    if (flags[corprusCured].boolean() == true) {
        // A player without corprus in the spellbook gets neither the immunities nor the message,
        // so repeated calls after the cure do nothing more.
        if (std::erase(spellbook, corprus) == 0) return;
        sendSpellChange(game.vantor, pid, SpellbookAction::REMOVE, {corprus});
        grantSpells(game.vantor, *player, {"common disease immunity", "blight disease immunity", "corprus immunity"});
        game.output.MessageBox(pid, Output::noticeId, "You have been cured of corprus.");
    } else if (flags[corprusGained].boolean() == true && std::ranges::count(spellbook, corprus) == 0) {
        // Reached only while the spellbook lacks corprus, so a repeated call does not send the
        // message again.
        grantSpells(game.vantor, *player, {corprus});
        game.output.MessageBox(pid, Output::noticeId, "You have been afflicted with corprus.");
    }
}

}  // namespace drelkan
