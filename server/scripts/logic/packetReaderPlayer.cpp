// A client's reports about its own character. A number that is not finite gives way to the stored value or to a
// harmless one, and an entry that names a slot or a kind that does not exist is left out.
#include <cmath>

#include "host/vantor.h"
#include "lib/finite.h"
#include "logic/game.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

constexpr int majorAttributeCount = 2;
// Used for the major and the minor skills alike.
constexpr int classSkillCount = 5;
// Stands in for an enchantment charge that is not finite.
constexpr double fullCharge = -1;
// Held as 64 bits because std::min and std::clamp need both sides to have the type of the counts
// they limit.
constexpr std::int64_t largestCount = largestItemCount;

// Gives a copy of the part of the player's stats that Stats names, for use as fallback values. If
// the pid has no player, the copy holds the defaults of Stats, so callers need no check of their
// own.
template <typename Stats>
Stats storedStats(const Game& game, Pid pid) {
    const BasePlayer* player = game.players.find(pid);
    return player ? static_cast<const Stats&>(player->data.stats) : Stats();
}

// Two steps for each position: idAt gives the id that the client chose there, and nameOf turns
// that id into a name. Two picks named A and B come back as the single text "A, B".
std::string readClassList(Vantor& vantor, Pid pid, int size, int (Vantor::*idAt)(Pid, int),
                          std::string (Vantor::*nameOf)(int)) {
    Strings names;
    for (int index = 0; index < size; ++index) names.push_back((vantor.*nameOf)((vantor.*idAt)(pid, index)));
    return join(names, ", ");
}

// Rounded up, so that a fraction above a cap still counts as above it.
int wholeModifier(double modifier) {
    // Against a cap of 100, a modifier of 100.2 becomes 101 and is seen to exceed it; cutting off
    // the fraction would give 100 and hide the excess.
    return saturate<int>(std::ceil(modifier));
}

// Fills one of two sets of fields: pid and account name for a player, or unique index and refId
// for any other caster. The name comes from the server's own list of players, not from the packet.
Agent readCaster(const Game& game, Pid pid, int spell) {
    Vantor& vantor = game.vantor;
    Agent caster;
    if (vantor.DoesSpellsActiveHavePlayerCaster(pid, spell)) {
        caster.pid = vantor.GetSpellsActiveCasterPid(pid, spell);
        caster.playerName = game.players.accountNameOf(*caster.pid);
    } else {
        caster.uniqueIndex = {vantor.GetSpellsActiveCasterRefNum(pid, spell),
                              vantor.GetSpellsActiveCasterMpNum(pid, spell)};
        caster.refId = vantor.GetSpellsActiveCasterRefId(pid, spell);
    }
    return caster;
}

std::vector<ActiveEffect> readEffects(Vantor& vantor, Pid pid, int spell) {
    std::vector<ActiveEffect> effects;
    for (int index = 0, count = vantor.GetSpellsActiveEffectCount(pid, spell); index < count; ++index) {
        ActiveEffect& effect = effects.emplace_back();
        effect.id = vantor.GetSpellsActiveEffectId(pid, spell, index);
        // As they came: the packet goes on to the others whole or not at all (events/characterEvents.cpp).
        effect.magnitude = vantor.GetSpellsActiveEffectMagnitude(pid, spell, index);
        effect.duration = vantor.GetSpellsActiveEffectDuration(pid, spell, index);
        effect.timeLeft = vantor.GetSpellsActiveEffectTimeLeft(pid, spell, index);
        effect.arg = vantor.GetSpellsActiveEffectArg(pid, spell, index);
    }
    return effects;
}

}  // namespace

// A default class is stored by its name alone and customClass stays empty; a custom one goes by
// the fixed name "custom", with its details in customClass.
void PacketReader::read(Pid pid, ClassPacket& packet) const {
    Vantor& vantor = game.vantor;
    if (vantor.IsClassDefault(pid) == 1) {
        packet.class_ = vantor.GetDefaultClass(pid);
        return;
    }
    packet.class_ = "custom";
    CustomClass& custom = packet.customClass.emplace();
    custom.name = vantor.GetClassName(pid);
    custom.description = replaceAll(vantor.GetClassDesc(pid), "\n", "\\n");
    custom.specialization = vantor.GetClassSpecialization(pid);
    custom.majorAttributes =
        readClassList(vantor, pid, majorAttributeCount, &Vantor::GetClassMajorAttribute, &Vantor::GetAttributeName);
    custom.majorSkills =
        readClassList(vantor, pid, classSkillCount, &Vantor::GetClassMajorSkill, &Vantor::GetSkillName);
    custom.minorSkills =
        readClassList(vantor, pid, classSkillCount, &Vantor::GetClassMinorSkill, &Vantor::GetSkillName);
}

void PacketReader::read(Pid pid, StatsDynamicPacket& packet) const {
    Vantor& vantor = game.vantor;
    // Each stat falls back by itself: if healthCurrent arrives as NaN, the stored healthCurrent is
    // kept while the other five still come from the packet.
    const auto stored = storedStats<DynamicStats>(game, pid);
    packet.stats = {
        .healthBase = finiteOr(vantor.GetHealthBase(pid), stored.healthBase),
        .healthCurrent = finiteOr(vantor.GetHealthCurrent(pid), stored.healthCurrent),
        .magickaBase = finiteOr(vantor.GetMagickaBase(pid), stored.magickaBase),
        .magickaCurrent = finiteOr(vantor.GetMagickaCurrent(pid), stored.magickaCurrent),
        .fatigueBase = finiteOr(vantor.GetFatigueBase(pid), stored.fatigueBase),
        .fatigueCurrent = finiteOr(vantor.GetFatigueCurrent(pid), stored.fatigueCurrent),
    };
}

// Entries are keyed by the host's name for the attribute, not by its id. Damage that is not finite
// takes finiteOr's default here, not the stored value as in the dynamic stats.
void PacketReader::read(Pid pid, AttributePacket& packet) const {
    Vantor& vantor = game.vantor;
    for (int id = 0, count = vantor.GetAttributeCount(); id < count; ++id) {
        Attribute& attribute = packet.attributes[vantor.GetAttributeName(id)];
        attribute.base = vantor.GetAttributeBase(pid, id);
        attribute.damage = finiteOr(vantor.GetAttributeDamage(pid, id));
        attribute.skillIncrease = vantor.GetSkillIncrease(pid, id);
        attribute.modifier = wholeModifier(vantor.GetAttributeModifier(pid, id));
    }
}

void PacketReader::read(Pid pid, SkillPacket& packet) const {
    Vantor& vantor = game.vantor;
    for (int id = 0, count = vantor.GetSkillCount(); id < count; ++id) {
        Skill& skill = packet.skills[vantor.GetSkillName(id)];
        skill.base = vantor.GetSkillBase(pid, id);
        skill.damage = finiteOr(vantor.GetSkillDamage(pid, id));
        // Progress, like damage, is replaced by finiteOr's default when it is not finite, so the
        // stored progress is not consulted.
        skill.progress = finiteOr(vantor.GetSkillProgress(pid, id));
        skill.modifier = wholeModifier(vantor.GetSkillModifier(pid, id));
    }
}

void PacketReader::read(Pid pid, LevelPacket& packet) const {
    Vantor& vantor = game.vantor;
    // The assignment comes first and the reference then binds to packet.stats, so the lines below
    // write straight into the packet. Starting from the stored stats gives experience and the
    // attribute progress something to fall back on.
    LevelStats& stats = packet.stats = storedStats<LevelStats>(game, pid);
    stats.level = vantor.GetLevel(pid);
    stats.levelProgress = vantor.GetLevelProgress(pid);
    stats.experience = finiteOr(vantor.GetExperience(pid), stats.experience);
    stats.skillPoints = vantor.GetSkillPoints(pid);

    // Sized before the loop so that there is one element for each attribute. Elements already
    // stored keep their values and serve as fallbacks; added ones start at 0.
    stats.xpAttributeProgress.resize(static_cast<std::size_t>(vantor.GetAttributeCount()));
    for (int id = 0; double& progress : stats.xpAttributeProgress) {
        progress = finiteOr(vantor.GetXpAttributeProgress(pid, id++), progress);
    }
    // The keys came along with the stored copy. Without this the client's list would be appended
    // to them, and the keys would pile up with each packet.
    stats.xpRewardKeys.clear();
    for (int index = 0, count = vantor.GetXpRewardKeyCount(pid); index < count; ++index) {
        stats.xpRewardKeys.push_back(vantor.GetXpRewardKey(pid, index));
    }
}

void PacketReader::read(Pid pid, ShapeshiftPacket& packet) const {
    // Whatever the scale is, it stays: the player's bounds correct it, on the client too.
    packet = {game.vantor.GetScale(pid), game.vantor.IsWerewolf(pid)};
}

// A coordinate or angle that is not finite takes finiteOr's default, not the last known position.
// The cell is passed on exactly as the client names it.
void PacketReader::read(Pid pid, CellChangePacket& packet) const {
    Vantor& vantor = game.vantor;
    Place& location = packet.location;
    location.cell = vantor.GetCell(pid);
    location.posX = finiteOr(vantor.GetPosX(pid));
    location.posY = finiteOr(vantor.GetPosY(pid));
    location.posZ = finiteOr(vantor.GetPosZ(pid));
    location.rotX = finiteOr(vantor.GetRotX(pid));
    location.rotZ = finiteOr(vantor.GetRotZ(pid));
}

void PacketReader::read(Pid pid, EquipmentPacket& packet) const {
    Vantor& vantor = game.vantor;
    for (int index = 0, size = vantor.GetEquipmentChangesSize(pid); index < size; ++index) {
        // The index leads to a slot, and the item is then looked up by that slot, not by the
        // index. A slot listed twice just fills the same entry again.
        const int slot = vantor.GetEquipmentChangesSlot(pid, index);
        // Checked before the slot is used as a key, so that a number outside the enumeration
        // leaves no entry behind.
        if (!enumerations::nameOf(EquipmentSlot{slot})) continue;

        Item& item = packet.equipment[slot];
        item.refId = vantor.GetEquipmentItemRefId(pid, slot);
        // Both ends are held: -3 becomes 0, and anything above largestCount becomes largestCount.
        // The inventory reader drops an item with a negative count instead.
        item.count = std::clamp<std::int64_t>(vantor.GetEquipmentItemCount(pid, slot), 0, largestCount);
        item.charge = vantor.GetEquipmentItemCharge(pid, slot);
        item.enchantmentCharge = finiteOr(vantor.GetEquipmentItemEnchantmentCharge(pid, slot), fullCharge);
        item.poisonId = vantor.GetEquipmentItemPoisonId(pid, slot);
        item.poisonCharges = vantor.GetEquipmentItemPoisonCharges(pid, slot);
    }
}

void PacketReader::read(Pid pid, InventoryPacket& packet) const {
    Vantor& vantor = game.vantor;
    packet.action = vantor.GetInventoryChangesAction(pid);
    for (int index = 0, size = vantor.GetInventoryChangesSize(pid); index < size; ++index) {
        // A negative count would turn a removal into a gift.
        const std::int64_t count = vantor.GetInventoryItemCount(pid, index);
        // Skipped before emplace_back, so no half-filled item stays in the list. A count of 0
        // passes, and only the upper limit is left to apply below.
        if (count < 0) continue;

        Item& item = packet.inventory.emplace_back();
        item.refId = vantor.GetInventoryItemRefId(pid, index);
        item.count = std::min(count, largestCount);
        item.charge = vantor.GetInventoryItemCharge(pid, index);
        item.enchantmentCharge = finiteOr(vantor.GetInventoryItemEnchantmentCharge(pid, index), fullCharge);
        item.soul = vantor.GetInventoryItemSoul(pid, index);
        item.poisonId = vantor.GetInventoryItemPoisonId(pid, index);
        item.poisonCharges = vantor.GetInventoryItemPoisonCharges(pid, index);
    }
}

// The ids keep the order of the report, and a repeated id stays repeated. Neither the action nor
// the ids are checked here.
void PacketReader::read(Pid pid, SpellbookPacket& packet) const {
    Vantor& vantor = game.vantor;
    packet.action = vantor.GetSpellbookChangesAction(pid);
    for (int index = 0, size = vantor.GetSpellbookChangesSize(pid); index < size; ++index) {
        packet.spellbook.push_back(vantor.GetSpellId(pid, index));
    }
}

void PacketReader::read(Pid pid, SpellsActivePacket& packet) const {
    Vantor& vantor = game.vantor;
    packet.action = vantor.GetSpellsActiveChangesAction(pid);
    for (int index = 0, size = vantor.GetSpellsActiveChangesSize(pid); index < size; ++index) {
        // Instances are grouped by spell id, so a spell reported twice gives two instances under
        // one id, in the order of the report.
        SpellInstance& instance = packet.spellsActive[vantor.GetSpellsActiveId(pid, index)].emplace_back();
        instance.displayName = vantor.GetSpellsActiveDisplayName(pid, index);
        instance.stackingState = vantor.GetSpellsActiveStackingState(pid, index);
        // The start is the moment of reading by the server's clock; the client's own time plays no
        // part.
        instance.startTime = game.clock.now();
        instance.caster = readCaster(game, pid, index);
        instance.effects = readEffects(vantor, pid, index);
    }
}

void PacketReader::read(Pid pid, CooldownsPacket& packet) const {
    Vantor& vantor = game.vantor;
    for (int index = 0, size = vantor.GetCooldownChangesSize(pid); index < size; ++index) {
        Cooldown& cooldown = packet.cooldowns.emplace_back();
        cooldown.spellId = vantor.GetCooldownSpellId(pid, index);
        cooldown.startDay = vantor.GetCooldownStartDay(pid, index);
        // The hour can arrive as NaN or infinite and then takes finiteOr's default; the spell id
        // and the day are kept as they came.
        cooldown.startHour = finiteOr(vantor.GetCooldownStartHour(pid, index));
    }
}

void PacketReader::read(Pid pid, QuickKeysPacket& packet) const {
    Vantor& vantor = game.vantor;
    for (int index = 0, size = vantor.GetQuickKeyChangesSize(pid); index < size; ++index) {
        // Keyed by slot, so when a packet names a slot twice the later entry overwrites the
        // earlier one.
        QuickKey& key = packet.quickKeys[vantor.GetQuickKeySlot(pid, index)];
        key.keyType = vantor.GetQuickKeyType(pid, index);
        key.itemId = vantor.GetQuickKeyItemId(pid, index);
    }
}

void PacketReader::read(Pid pid, JournalPacket& packet) const {
    Vantor& vantor = game.vantor;
    // Journal items are dated by the server's world time, read once, so all items of a packet
    // share the same day.
    const WorldTime& today = game.worldInstance.data.time;
    for (int index = 0, size = vantor.GetJournalChangesSize(pid); index < size; ++index) {
        const JournalItemType type = vantor.GetJournalItemType(pid, index);
        // An unknown type is dropped before anything is added to the journal.
        if (!enumerations::nameOf(type)) continue;

        JournalItem& item = packet.journal.emplace_back();
        item.type = type;
        item.index = vantor.GetJournalItemIndex(pid, index);
        item.quest = vantor.GetJournalItemQuest(pid, index);
        item.timestamp = {today.daysPassed, today.month, today.day, {}};
        // The actor is read for an ENTRY alone; an item of another type keeps the default
        // actorRefId.
        if (type == JournalItemType::ENTRY) item.actorRefId = vantor.GetJournalItemActorRefId(pid, index);
    }
}

}  // namespace drelkan
