// A character's magic: the spells that it knows, those in effect on it, cooldowns, the Mark and the selected spell.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/log.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "recordstore/base.h"

namespace drelkan {

namespace {

// Takes the seconds since startTime off each effect and drops those that have run out: after 12
// seconds an effect with 30 left keeps 18, and one with 10 left is erased. startTime itself is not
// moved, so the same seconds count again unless a new start is stamped before the next call.
void age(SpellInstance& instance, Timestamp now) {
    // A clock that was set back gives no time back.
    const double elapsed = std::max(0.0, static_cast<double>(now) - static_cast<double>(instance.startTime));
    for (ActiveEffect& effect : instance.effects) effect.timeLeft -= elapsed;
    std::erase_if(instance.effects, [](const ActiveEffect& effect) { return effect.timeLeft <= 0; });
}

}  // namespace

// Drops generated spells whose record the spell store does not hold. Without a spell store no
// generated spell can be confirmed, so all of them go; other ids are kept in any case.
void BasePlayer::CleanSpellbook() {
    const BaseRecordStore* store = game.recordStores.find(RecordType::SPELL);
    std::erase_if(data.spellbook, [&](const std::string& spellId) {
        return game.logicHandler.IsGeneratedRecord(spellId) &&
               !(store && store->data.generatedRecords.contains(spellId));
    });
}

// The changes are cleared first, so that nothing queued earlier for this player goes out with the
// list. SET marks the list as the whole spellbook and not an addition to it.
void BasePlayer::LoadSpellbook() {
    game.vantor.ClearSpellbookChanges(pid);
    game.vantor.SetSpellbookChangesAction(pid, SpellbookAction::SET);
    for (const std::string& spellId : data.spellbook) game.vantor.AddSpell(pid, spellId);
    game.vantor.SendSpellbookChanges(pid);
}

// An action outside the enumeration changes nothing. SET and the adding action share the first
// half, which gathers the new names before it touches the spellbook; REMOVE takes the second half.
void BasePlayer::SaveSpellbook(const SpellbookPacket& packet) {
    if (!enumerations::nameOf(packet.action)) return;
    Strings& spellbook = data.spellbook;
    if (packet.action != SpellbookAction::REMOVE) {
        const bool isSet = packet.action == SpellbookAction::SET;
        std::unordered_set<std::string> known;
        // For SET this stays empty, so only repeats within the packet are dropped. With a and b
        // stored and b, c, c reported, adding appends c alone, while SET leaves b and c.
        if (!isSet) known.insert(spellbook.begin(), spellbook.end());
        Strings added;
        for (const std::string& spellId : packet.spellbook) {
            if (known.insert(spellId).second) added.push_back(spellId);
        }
        // Checked before the first change, so a refused packet leaves the spellbook whole, also
        // for SET, which counts from 0 because it replaces what is held.
        if (!admitsMore(Bound::Spells, pid, isSet ? 0 : spellbook.size(), added.size())) return;
        if (isSet) spellbook.clear();
        for (std::string& spellId : added) {
            game.log.info("Adding spellbook spell {} to {}", spellId, chatName());
            spellbook.push_back(std::move(spellId));
        }
        return;
    }
    // Each name takes the first copy that is left, as an older file may know a spell twice.
    std::unordered_map<std::string_view, std::size_t> copies;
    for (const std::string& spellId : spellbook) ++copies[spellId];
    // The keys view the packet's strings and not the spellbook's, because erase_if below moves the
    // spellbook's strings while it still looks names up here.
    std::unordered_map<std::string_view, std::size_t> taken;
    for (const std::string& spellId : packet.spellbook) {
        const auto known = copies.find(spellId);
        if (known == copies.end() || known->second == 0) continue;
        --known->second;
        ++taken[spellId];
        game.log.info("Removing spellbook spell {} from {}", spellId, chatName());
        if (game.logicHandler.IsGeneratedRecord(spellId)) RemoveLinkToRecord(RecordType::SPELL, spellId);
    }
    if (taken.empty()) return;
    // Erases as many copies from the front as were taken and keeps the order of the rest: a, b, a
    // with one a removed becomes b, a.
    std::erase_if(spellbook, [&](const std::string& spellId) {
        const auto entry = taken.find(spellId);
        if (entry == taken.end() || entry->second == 0) return false;
        --entry->second;
        return true;
    });
}

// Cleans up from the inside out: spent effects go first, then instances without effects, then
// spells without instances. That last step also clears entries that a removal in SaveSpellsActive
// has emptied.
void BasePlayer::UpdateActiveSpellTimes() {
    for (auto& [spellId, instances] : data.spellsActive) {
        for (SpellInstance& instance : instances) age(instance, game.clock.now());
        std::erase_if(instances, [](const SpellInstance& instance) { return instance.effects.empty(); });
    }
    std::erase_if(data.spellsActive, [](const auto& spell) { return spell.second.empty(); });
}

// Ageing has to come before this, since the new start wipes out the time that has passed. With 30
// seconds left at start 100, ageing at 112 leaves 18; stamped with 112 here, the next ageing at
// 120 takes 8 more and leaves 10.
void BasePlayer::LoadSpellsActive() {
    if (data.spellsActive.empty()) return;
    // The client counts the time that is left from now on, and so must the next ageing.
    for (auto& [spellId, instances] : data.spellsActive) {
        for (SpellInstance& instance : instances) instance.startTime = game.clock.now();
    }
    game.packetBuilder.AddPlayerSpellsActive(pid, data.spellsActive, SpellbookAction::SET);
    game.vantor.SendSpellsActiveChanges(pid, true, false);
}

// Every instance in the packet is checked for its number of effects before anything changes, so
// one oversized instance refuses the whole packet. False means that the stored spells are as they
// were.
bool BasePlayer::SaveSpellsActive(const SpellsActivePacket& packet) {
    if (!enumerations::nameOf(packet.action)) return false;
    const PacketBounds bounds(game.config, game.log);
    for (const auto& [spellId, instances] : packet.spellsActive) {
        for (const SpellInstance& instance : instances) {
            if (!bounds.admitsPacket(Bound::EffectsPerSpell, chatName(), instance.effects.size())) return false;
        }
    }
    if (packet.action != SpellbookAction::REMOVE) {
        // Instances are added to a copy, which replaces the spells only if the account may hold what they have become.
        const bool isSet = packet.action == SpellbookAction::SET;
        SpellsActive updated = isSet ? SpellsActive{} : data.spellsActive;
        for (const auto& [spellId, instances] : packet.spellsActive) {
            for (const SpellInstance& instance : instances) {
                game.log.info("Adding instance of active spell {} to {}", spellId, chatName());
                addSpellInstance(updated, spellId, instance, game.clock.now());
            }
        }
        const std::size_t held = isSet ? 0 : instanceCount(data.spellsActive);
        const std::size_t now = instanceCount(updated);
        // Only growth is put to the bound: going from 3 instances to 5 asks for 2 more. An update
        // that leaves the count equal or lower passes even if the account is already at its limit.
        if (now > held && !admitsMore(Bound::ActiveSpells, pid, held, now - held)) return false;
        data.spellsActive = std::move(updated);
        return true;
    }
    // Takes the first stored instance of each spell named, however many the packet lists for it. A
    // spell that is not stored is skipped, and the result is still true.
    for (const auto& [spellId, instances] : packet.spellsActive) {
        if (const auto stored = data.spellsActive.find(spellId); stored != data.spellsActive.end()) {
            game.log.info("Removing active spell {} from {}", spellId, chatName());
            if (!stored->second.empty()) stored->second.erase(stored->second.begin());
        }
    }
    return true;
}

void BasePlayer::LoadCooldowns() {
    if (data.cooldowns.empty()) return;
    game.vantor.ClearCooldownChanges(pid);
    for (const Cooldown& cooldown : data.cooldowns) {
        game.vantor.AddCooldownSpell(pid, cooldown.spellId, cooldown.startDay, cooldown.startHour);
    }
    game.vantor.SendCooldownChanges(pid);
}

// The packet is added whole or not at all. Entries are appended as they come, so one spell may
// appear more than once.
void BasePlayer::SaveCooldowns(const CooldownsPacket& packet) {
    if (!admitsMore(Bound::Cooldowns, pid, data.cooldowns.size(), packet.cooldowns.size())) return;
    data.cooldowns.insert(data.cooldowns.end(), packet.cooldowns.begin(), packet.cooldowns.end());
}

void BasePlayer::LoadMarkLocation() {
    const Place& mark = data.miscellaneous.markLocation;
    game.vantor.SetMarkCell(pid, mark.cell);
    game.vantor.SetMarkPos(pid, mark.posX, mark.posY, mark.posZ);
    game.vantor.SetMarkRot(pid, mark.rotX, mark.rotZ);
    game.vantor.SendMarkLocation(pid);
}

void BasePlayer::SaveMarkLocation() {
    Vantor& vantor = game.vantor;
    Place mark{.cell = vantor.GetMarkCell(pid),
               .posX = vantor.GetMarkPosX(pid),
               .posY = vantor.GetMarkPosY(pid),
               .posZ = vantor.GetMarkPosZ(pid),
               .rotX = vantor.GetMarkRotX(pid),
               .rotZ = vantor.GetMarkRotZ(pid)};
    // One number that is NaN or infinite rejects the whole mark, and the previous one stays in the
    // record.
    for (const double number : {mark.posX, mark.posY, mark.posZ, mark.rotX, mark.rotZ}) {
        if (!std::isfinite(number)) return;
    }
    data.miscellaneous.markLocation = std::move(mark);
}

void BasePlayer::LoadSelectedSpell() {
    game.vantor.SetSelectedSpellId(pid, data.miscellaneous.selectedSpell);
    game.vantor.SendSelectedSpell(pid);
}

void BasePlayer::SaveSelectedSpell() {
    data.miscellaneous.selectedSpell = game.vantor.GetSelectedSpellId(pid);
}

}  // namespace drelkan
