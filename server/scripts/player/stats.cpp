// A character's numbers: health, magicka and fatigue, attributes, skills, level and experience.
#include <utility>

#include "core/config.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/finite.h"
#include "logic/game.h"
#include "player/base.h"

namespace drelkan {

namespace {

// Least time between two unforced writes in PersistXpProgress.
constexpr Timestamp xpWriteIntervalSeconds = 5;
constexpr Timestamp xpLoginGuardSeconds = 8;
// Base fatigue is the sum of these four base values.
constexpr const char* fatigueAttributes[] = {"Strength", "Willpower", "Agility", "Endurance"};

// How the attributes or the skills are held to their caps.
struct CapRules {
    // The highest value still allowed; only what lies above it is refused.
    int cap;
    // The one statistic that has a cap of its own.
    std::string_view specialName;
    int specialCap;
    bool countsModifier;

    // Pointers to members let one routine serve both attributes and skills, each with its own way
    // to reload, look up, clear and send.
    void (BasePlayer::*load)();
    int (Vantor::*idOf)(std::string_view);
    void (Vantor::*clearModifier)(Pid, int);
    void (Vantor::*send)(Pid);
};

// Takes over each reported statistic that keeps to its cap and corrects the client for the others,
// whose stored values stay untouched. Only names already in the record are taken, unless the
// record had none at all.
template <typename Statistic>
void storeWithinCaps(BasePlayer& player, Vantor& vantor, std::map<std::string, Statistic>& stored,
                     const std::map<std::string, Statistic>& reported, const CapRules& rules) {
    // An old file may lack the whole section.
    if (stored.empty()) {
        for (const auto& report : reported) stored.try_emplace(report.first);
    }

    Strings excessiveBases;
    Strings excessiveModifiers;
    for (auto& [name, statistic] : stored) {
        const auto report = reported.find(name);
        if (report == reported.end()) continue;

        const Statistic& value = report->second;
        const int cap = name == rules.specialName ? rules.specialCap : rules.cap;
        // The base is judged first, so a name lands in one list at most. With a cap of 100, a base
        // of 101 is excessive by itself, while a base of 90 with a modifier of 20 makes 110 and
        // loses only the modifier. The sum is taken in 64 bits, so that a huge modifier cannot
        // overflow it.
        if (value.base > cap) {
            excessiveBases.push_back(name);
        } else if (rules.countsModifier && std::int64_t{value.base} + value.modifier > cap) {
            excessiveModifiers.push_back(name);
        } else {
            // The assignment replaces the whole statistic, so the record's unknown fields are set
            // aside and put back. The modifier is stored as 0, which leaves temporary bonuses out
            // of the record.
            Table unknown = std::move(statistic.unknown);
            statistic = value;
            statistic.modifier = 0;
            statistic.unknown = std::move(unknown);
        }
    }

    // The corrections come last, so that they do not undo on the client what this packet has rightly changed.
    for (const std::string& name : excessiveBases) {
        (player.*rules.load)();
        player.Message(fmt::format(
            "Your base {} has exceeded the maximum allowed value and been reset to its last recorded one.\n", name));
    }
    for (const std::string& name : excessiveModifiers) {
        (vantor.*rules.clearModifier)(player.pid, (vantor.*rules.idOf)(name));
        (vantor.*rules.send)(player.pid);
        player.Message(
            fmt::format("Your {} fortification has exceeded the maximum allowed value and been removed.\n", name));
    }
}

}  // namespace

std::optional<int> BasePlayer::GetAttributeBase(const std::string& attributeName) const {
    const auto attribute = data.attributes.find(attributeName);
    if (attribute == data.attributes.end()) return std::nullopt;
    return attribute->second.base;
}

// Sets the base fatigue to the sum of its four attributes and keeps the filled share. With
// attributes of 40, 30, 50 and 40 the base becomes 160; a record of 50 out of 100 then turns into
// 80 out of 160. If one attribute is missing, nothing is changed.
void BasePlayer::RepairDerivedStats() {
    double derived = 0;
    for (const char* attributeName : fatigueAttributes) {
        const std::optional<int> base = GetAttributeBase(attributeName);
        if (!base) return;
        derived += *base;
    }
    DynamicStats& stats = data.stats;
    if (stats.fatigueBase == derived) return;

    // A base of 0 or less has no share to keep, so the character gets full fatigue; the test also
    // avoids a division by zero.
    const double ratio = stats.fatigueBase > 0 ? std::clamp(stats.fatigueCurrent / stats.fatigueBase, 0.0, 1.0) : 1;
    game.log.warn("Repairing base fatigue for {} from {} to {}", accountName, formatNumber(stats.fatigueBase),
                  formatNumber(derived));
    stats.fatigueBase = derived;
    stats.fatigueCurrent = derived * ratio;
}

// The repair runs first, so the client gets the corrected fatigue. A werewolf gets its own base
// health, or the ordinary one if none was recorded.
void BasePlayer::LoadStatsDynamic() {
    RepairDerivedStats();
    Vantor& vantor = game.vantor;
    const DynamicStats& stats = data.stats;
    const double werewolfHealthBase = data.shapeshift.werewolfHealthBase.value_or(stats.healthBase);
    vantor.SetHealthBase(pid, vantor.IsWerewolf(pid) ? werewolfHealthBase : stats.healthBase);
    vantor.SetMagickaBase(pid, stats.magickaBase);
    vantor.SetFatigueBase(pid, stats.fatigueBase);
    vantor.SetHealthCurrent(pid, stats.healthCurrent);
    vantor.SetMagickaCurrent(pid, stats.magickaCurrent);
    vantor.SetFatigueCurrent(pid, stats.fatigueCurrent);
    vantor.SendStatsDynamic(pid);
}

void BasePlayer::SaveStatsDynamic(const StatsDynamicPacket& packet) {
    DynamicStats& stored = data.stats;
    DynamicStats stats = packet.stats;
    const bool isWerewolf = game.vantor.IsWerewolf(pid);
    // Outside the werewolf form a packet cannot lower the base health: 55 reported against 60
    // stored keeps 60.
    if (!isWerewolf) stats.healthBase = std::max(stats.healthBase, stored.healthBase);
    // The placeholder values of a client that has no character yet.
    if (stats.healthBase <= 1) return;

    // The werewolf's base health goes to its own field, and the exchange puts the ordinary one
    // back before the stats are stored. With 60 stored and 300 reported, werewolfHealthBase
    // becomes 300 and healthBase stays 60.
    if (isWerewolf) data.shapeshift.werewolfHealthBase = std::exchange(stats.healthBase, stored.healthBase);
    stored = stats;
}

// Refreshes the record from the host as it reads; a value that is not finite leaves the recorded
// one in place.
double BasePlayer::GetHealthCurrent() {
    return data.stats.healthCurrent = finiteOr(game.vantor.GetHealthCurrent(pid), data.stats.healthCurrent);
}

double BasePlayer::GetHealthBase() {
    return data.stats.healthBase = finiteOr(game.vantor.GetHealthBase(pid), data.stats.healthBase);
}

// Changes the record and the host's value but sends nothing; LoadStatsDynamic shows the send that
// follows such calls.
void BasePlayer::SetHealthCurrent(double health) {
    data.stats.healthCurrent = health;
    game.vantor.SetHealthCurrent(pid, health);
}

void BasePlayer::SetHealthBase(double health) {
    data.stats.healthBase = health;
    game.vantor.SetHealthBase(pid, health);
}

void BasePlayer::LoadAttributes() {
    Vantor& vantor = game.vantor;
    for (const auto& [attributeName, attribute] : data.attributes) {
        const int id = vantor.GetAttributeId(attributeName);
        // A name that the host does not know is skipped, and the others are still sent.
        if (id < 0) continue;
        vantor.SetAttributeBase(pid, id, attribute.base);
        vantor.SetAttributeDamage(pid, id, attribute.damage);
        vantor.SetSkillIncrease(pid, id, attribute.skillIncrease);
    }
    vantor.SendAttributes(pid);
}

void BasePlayer::SaveAttributes(const AttributePacket& packet) {
    storeWithinCaps(*this, game.vantor, data.attributes, packet.attributes,
                    {
                        .cap = game.config.maxAttributeValue,
                        .specialName = "Speed",
                        .specialCap = game.config.maxSpeedValue,
                        .countsModifier = true,
                        .load = &BasePlayer::LoadAttributes,
                        .idOf = &Vantor::GetAttributeId,
                        .clearModifier = &Vantor::ClearAttributeModifier,
                        .send = &Vantor::SendAttributes,
                    });
}

void BasePlayer::LoadSkills() {
    Vantor& vantor = game.vantor;
    for (const auto& [skillName, skill] : data.skills) {
        const int id = vantor.GetSkillId(skillName);
        if (id < 0) continue;
        vantor.SetSkillBase(pid, id, skill.base);
        vantor.SetSkillDamage(pid, id, skill.damage);
        vantor.SetSkillProgress(pid, id, skill.progress);
    }
    vantor.SendSkills(pid);
}

void BasePlayer::SaveSkills(const SkillPacket& packet) {
    // Must come before the caps, as a packet during death recovery may not reach the record at
    // all.
    if (RejectRecoveryProgressPacket()) return;
    storeWithinCaps(*this, game.vantor, data.skills, packet.skills,
                    {
                        .cap = game.config.maxSkillValue,
                        .specialName = "Acrobatics",
                        .specialCap = game.config.maxAcrobaticsValue,
                        .countsModifier = !game.config.ignoreModifierWithMaxSkill,
                        .load = &BasePlayer::LoadSkills,
                        .idOf = &Vantor::GetSkillId,
                        .clearModifier = &Vantor::ClearSkillModifier,
                        .send = &Vantor::SendSkills,
                    });
}

// While a death recovery is active, answers a progress packet by sending the recorded skills and
// level back. True tells the caller to drop the packet.
bool BasePlayer::RejectRecoveryProgressPacket() {
    if (!deathRecoveryActive) return false;
    LoadSkills();
    LoadLevel();
    return true;
}

void BasePlayer::LoadLevel() {
    Vantor& vantor = game.vantor;
    const LevelStats& stats = data.stats;
    vantor.SetLevel(pid, stats.level);
    vantor.SetLevelProgress(pid, saturate<int>(stats.levelProgress));
    vantor.SetExperience(pid, stats.experience);
    vantor.SetSkillPoints(pid, saturate<int>(stats.skillPoints));

    // Works on a copy fitted to the host's number of attributes, so the ids below stay in range:
    // with 8 attributes and 3 stored values, the last five are sent as 0, and surplus values are
    // cut off.
    std::vector<double> progress = stats.xpAttributeProgress;
    progress.resize(static_cast<std::size_t>(vantor.GetAttributeCount()));
    for (int id = 0; const double value : progress) vantor.SetXpAttributeProgress(pid, id++, value);
    // Keys are added one by one, so the old ones have to go first or they would remain beside the
    // recorded ones.
    vantor.ClearXpRewardKeys(pid);
    for (const std::string& key : stats.xpRewardKeys) vantor.AddXpRewardKey(pid, key);

    xpLoginGuardUntil = game.clock.now() + xpLoginGuardSeconds;
    vantor.SendLevel(pid);
}

bool BasePlayer::SaveLevel(const LevelPacket& packet) {
    if (RejectRecoveryProgressPacket() || !admitsRewardKeys(packet.stats.xpRewardKeys)) return false;
    // An accepted level packet ends the window that LoadLevel opened; a refused one leaves it
    // running.
    xpLoginGuardUntil = 0;

    LevelStats& stats = data.stats;
    // Replaces the LevelStats part of the stats and keeps the old values for the comparison below.
    const LevelStats before = std::exchange(stats, packet.stats);
    // Negative numbers become 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails.
    stats.experience = std::max(0.0, stats.experience);
    stats.skillPoints = std::max(0.0, stats.skillPoints);
    PersistXpProgress(stats.level != before.level || stats.skillPoints != before.skillPoints);
    return true;
}

// A change of level or skill points is forced through at once; other progress waits for the
// interval. After a write at 100, a call at 104 is skipped and one at 105 writes. A skipped call
// leaves the time alone, so steady packets cannot put the write off forever.
void BasePlayer::PersistXpProgress(bool force) {
    const Timestamp now = game.clock.now();
    if (!hasAccount || (!force && now - xpLastQuicksaveTime < xpWriteIntervalSeconds)) return;
    QuicksaveToDrive();
    xpLastQuicksaveTime = now;
}

}  // namespace drelkan
