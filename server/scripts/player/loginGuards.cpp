// Just after its login a client may still report the blank character that it had before. Such a packet is dropped and
// answered with the stored section.
#include <cmath>

#include "core/config.h"
#include "core/log.h"
#include "logic/game.h"
#include "player/base.h"

namespace drelkan {

namespace {

// Only more than this counts as progress, so a remainder of 0.0005 passes for none.
constexpr double leastProgress = 0.001;
// A base reported as 100.004 matches a stored 100, but one reported as 100.02 does not.
constexpr double baseTolerance = 0.01;

// Ties a section to its name in the log and to the method that sends its stored state again, so
// that one template can serve all guarded sections.
struct GuardedSection {
    ProfileSection section;
    std::string_view name;
    void (BasePlayer::*load)();
};

constexpr GuardedSection attributeSection{ProfileSection::PlayerAttribute, "PlayerAttribute",
                                          &BasePlayer::LoadAttributes};
constexpr GuardedSection skillSection{ProfileSection::PlayerSkill, "PlayerSkill", &BasePlayer::LoadSkills};
constexpr GuardedSection statsSection{ProfileSection::PlayerStatsDynamic, "PlayerStatsDynamic",
                                      &BasePlayer::LoadStatsDynamic};
constexpr GuardedSection equipmentSection{ProfileSection::PlayerEquipment, "PlayerEquipment",
                                          &BasePlayer::LoadEquipment};
constexpr GuardedSection profileGuardSections[] = {attributeSection, skillSection, statsSection, equipmentSection};

bool hasProgress(const LevelStats& stats) {
    return stats.experience > leastProgress || stats.skillPoints > 0 ||
           std::ranges::any_of(stats.xpAttributeProgress, [](double progress) { return progress > leastProgress; });
}

// Looks only at the bases that were reported. A statistic left out of the packet is no mismatch,
// but one that is not stored is.
template <typename Statistics>
bool basesMatch(const Statistics& stored, const Statistics& reported) {
    return std::ranges::all_of(reported, [&](const auto& report) {
        const auto statistic = stored.find(report.first);
        return statistic != stored.end() && statistic->second.base == report.second.base;
    });
}

// Returns true if the packet is to be dropped. The first matching report ends the guard of its
// section, so that later changes, such as a raised attribute, get through. A mismatch sends the
// stored section again and leaves the guard up for the next packet.
template <typename Packet>
bool rejectIfStale(BasePlayer& player, const Log& log, const GuardedSection& guarded, const Packet& packet) {
    if (!player.IsProfileLoginGuardActive(guarded.section)) return false;
    if (player.ProfilePacketMatchesStored(packet)) {
        player.EndProfileLoginGuard(guarded.section);
        return false;
    }
    log.appendInfo("[Profile] Ignored stale {} during login sync for {}", guarded.name, player.chatName());
    (player.*guarded.load)();
    return true;
}

}  // namespace

bool BasePlayer::HasPersistentXpProgress() const {
    return hasProgress(data.stats);
}

// All three must hold: the guard time still runs, the stored character has progress, and the
// report has none. A report with even one skill point is not stale.
bool BasePlayer::IsStaleEmptyXpPacket(const LevelPacket& packet) const {
    return game.clock.now() <= xpLoginGuardUntil && HasPersistentXpProgress() && !hasProgress(packet.stats);
}

// Puts all four sections on guard. With the clock at 1000 and 10 configured, the guard holds up to
// and including 1010. FinishLogin calls this after it has sent the stored sections.
void BasePlayer::BeginProfileLoginGuard() {
    profileLoginGuardUntil = game.clock.now() + saturate<int>(game.config.profileLoginGuardSeconds);
    for (const GuardedSection& guarded : profileGuardSections) profileLoginGuardPending.insert(guarded.section);
}

// Asking also tidies up: the first question after the deadline forgets every pending section.
// Without a section the answer depends on the time alone, so EndProfileLoginGuard sets the
// deadline to 0 once nothing is pending.
bool BasePlayer::IsProfileLoginGuardActive(std::optional<ProfileSection> section) {
    if (game.clock.now() > profileLoginGuardUntil) {
        profileLoginGuardPending.clear();
        return false;
    }
    return !section || profileLoginGuardPending.contains(*section);
}

void BasePlayer::EndProfileLoginGuard(std::optional<ProfileSection> section) {
    if (section) {
        profileLoginGuardPending.erase(*section);
    } else {
        profileLoginGuardPending.clear();
    }
    if (profileLoginGuardPending.empty()) profileLoginGuardUntil = 0;
}

bool BasePlayer::ProfilePacketMatchesStored(const AttributePacket& packet) const {
    return basesMatch(data.attributes, packet.attributes);
}

bool BasePlayer::ProfilePacketMatchesStored(const SkillPacket& packet) const {
    return basesMatch(data.skills, packet.skills);
}

bool BasePlayer::ProfilePacketMatchesStored(const StatsDynamicPacket& packet) const {
    const auto matches = [&](double DynamicStats::*base) {
        return std::abs(data.stats.*base - packet.stats.*base) < baseTolerance;
    };
    return matches(&DynamicStats::healthBase) && matches(&DynamicStats::magickaBase) &&
           matches(&DynamicStats::fatigueBase);
}

bool BasePlayer::ProfilePacketMatchesStored(const EquipmentPacket& packet) const {
    // A packet lists only the slots that changed, so an empty one proves nothing.
    return !packet.equipment.empty() && std::ranges::all_of(packet.equipment, [&](const auto& change) {
        // A slot with no stored entry matches only a report that it is empty. One differing slot
        // is enough to make the whole packet stale.
        const auto worn = data.equipment.find(change.first);
        return worn == data.equipment.end() ? change.second.refId.empty() : worn->second.refId == change.second.refId;
    });
}

bool BasePlayer::RejectStaleProfilePacket(const AttributePacket& packet) {
    return rejectIfStale(*this, game.log, attributeSection, packet);
}

bool BasePlayer::RejectStaleProfilePacket(const SkillPacket& packet) {
    return rejectIfStale(*this, game.log, skillSection, packet);
}

bool BasePlayer::RejectStaleProfilePacket(const StatsDynamicPacket& packet) {
    return rejectIfStale(*this, game.log, statsSection, packet);
}

bool BasePlayer::RejectStaleProfilePacket(const EquipmentPacket& packet) {
    return rejectIfStale(*this, game.log, equipmentSection, packet);
}

}  // namespace drelkan
