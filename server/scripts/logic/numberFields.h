// What becomes of a number that a client sends and that is no number: NaN or an infinity. No file can hold one, and a
// client that receives one may fail, so every getter that answers a floating-point number has its row here, and a test
// fails on one without it. Where a number is stored, the one check is `finiteOr` (lib/finite.h); where the server
// relays the packet as it came, the packet is refused whole.
#pragma once

#include <string_view>

namespace drelkan {

// A value here only names an outcome; the code that reads the field brings it about. In
// logic/objectReader.cpp a Fallback is a call of finiteOr, a DropsEntry is `false` from
// EntryReader::read for a move or a turn, and LeftOut is a skipped assignment in readScriptLocals.
enum class NonNumber {
    // The record keeps what it held.
    KeepsStored,
    // Read as a harmless value, which the row names.
    Fallback,
    // The entry is left out of the packet.
    DropsEntry,
    // The variable is left out, and keeps what it held.
    LeftOut,
    // The packet is relayed as it came, so it is refused whole.
    RefusesPacket,
};

namespace why {
// Goes with rows about the player's own statistics and previous position. keptInCell says the same
// of actors.
inline constexpr std::string_view keptInRecord = "the sender's own record keeps what it held";
// Matches finiteOr called without a second argument, as for hit damage, summon duration and
// restock hour in logic/objectReader.cpp.
inline constexpr std::string_view readAsZero = "read as 0; a modifier is a whole number, which NaN gives as 0";
// Serves GetScale alone. GetObjectScale has the stricter RefusesPacket, with its own reason below.
inline constexpr std::string_view readAsOne = "read as 1, and an infinity as the largest scale";
// Covers the three coordinates and the X and Z angles of a player. Unlike an actor's place, each
// value is replaced by itself, so one bad coordinate does not discard the others.
inline constexpr std::string_view playerPlace =
    "read as 0 where it is stored or sent on: a cell change, a teleport to the player, an object made at the "
    "player; elsewhere only compared, where NaN fails, or sent back to the sender alone";
// The same -1 that chargeToSend in logic/packetBuilder.cpp gives for a missing charge, so a bad
// charge ends as full rather than as empty.
inline constexpr std::string_view fullCharge = "read as -1, a full charge";
// Differs from fullCharge only in what is stored: nothing instead of -1. chargeToSend turns the
// absent value into -1 when the container is sent, so clients see the same.
inline constexpr std::string_view noCharge = "read as absent, which is a full charge";
// The six values stand or fall together: one NaN angle is enough to discard three good
// coordinates.
inline constexpr std::string_view actorPlace =
    "a place that is not complete is not taken, and the actor keeps the one it had";
inline constexpr std::string_view keptInCell = "the cell keeps what the actor had";
// The same three values of a player's spell carry RefusesPacket instead; compare the
// GetSpellsActiveEffect rows.
inline constexpr std::string_view actorEffect =
    "read as 0: the cell keeps it, and the host passes the packet on itself";
// Replacing the number would change only the server's copy, while the other clients would still
// get what the sender wrote. Refusal is what remains.
inline constexpr std::string_view relayedAsItCame = "the server relays the packet as it came";
// Judged in groups of three: readPosition and readRotation each report failure if one of their
// values is not finite, and the entry is then skipped for a move or a turn.
inline constexpr std::string_view objectPlace =
    "a place, move or turn to nowhere is left out, and the object keeps its place";
// NaN makes `scale > maximum` false, so a plain comparison would let it through; it has to be
// counted as too large.
inline constexpr std::string_view scale = "a scale that is no number is above every maximum";
// Only the one variable is lost; the other locals of the same script are still taken.
inline constexpr std::string_view local = "the variable keeps what it held, in the cell and in the account";
inline constexpr std::string_view mark = "the Mark stays where it was";
}  // namespace why

// One row per getter. There is no packet column as in NamedField, so the outcome holds in every
// packet that carries the field.
struct NumberField {
    std::string_view getter;
    NonNumber nonNumber;
    std::string_view why;
};

// Similar names can differ in outcome: a NaN from GetPosX is read as 0, from GetActorPosX it drops
// the entry, and from GetPreviousCellPosX it leaves the record alone. Look up the full name, not
// the ending.
inline constexpr NumberField numberFields[] = {
    {"GetHealthBase", NonNumber::KeepsStored, why::keptInRecord},
    {"GetHealthCurrent", NonNumber::KeepsStored, why::keptInRecord},
    {"GetMagickaBase", NonNumber::KeepsStored, why::keptInRecord},
    {"GetMagickaCurrent", NonNumber::KeepsStored, why::keptInRecord},
    {"GetFatigueBase", NonNumber::KeepsStored, why::keptInRecord},
    {"GetFatigueCurrent", NonNumber::KeepsStored, why::keptInRecord},
    {"GetExperience", NonNumber::KeepsStored, why::keptInRecord},
    {"GetXpAttributeProgress", NonNumber::KeepsStored, why::keptInRecord},
    {"GetPreviousCellPosX", NonNumber::KeepsStored, why::keptInRecord},
    {"GetPreviousCellPosY", NonNumber::KeepsStored, why::keptInRecord},
    {"GetPreviousCellPosZ", NonNumber::KeepsStored, why::keptInRecord},
    {"GetAttributeDamage", NonNumber::Fallback, why::readAsZero},
    {"GetAttributeModifier", NonNumber::Fallback, why::readAsZero},
    {"GetSkillDamage", NonNumber::Fallback, why::readAsZero},
    {"GetSkillProgress", NonNumber::Fallback, why::readAsZero},
    {"GetSkillModifier", NonNumber::Fallback, why::readAsZero},
    {"GetCooldownStartHour", NonNumber::Fallback, why::readAsZero},
    {"GetObjectLastGoldRestockHour", NonNumber::Fallback, why::readAsZero},
    {"GetObjectHitDamage", NonNumber::Fallback, why::readAsZero},
    {"GetObjectSummonDuration", NonNumber::Fallback, why::readAsZero},
    {"GetRecordWeight", NonNumber::Fallback, why::readAsZero},
    {"GetWeatherTransitionFactor", NonNumber::Fallback, why::readAsZero},
    {"GetScale", NonNumber::Fallback, why::readAsOne},
    {"GetPosX", NonNumber::Fallback, why::playerPlace},
    {"GetPosY", NonNumber::Fallback, why::playerPlace},
    {"GetPosZ", NonNumber::Fallback, why::playerPlace},
    {"GetRotX", NonNumber::Fallback, why::playerPlace},
    {"GetRotZ", NonNumber::Fallback, why::playerPlace},
    {"GetEquipmentItemEnchantmentCharge", NonNumber::Fallback, why::fullCharge},
    {"GetInventoryItemEnchantmentCharge", NonNumber::Fallback, why::fullCharge},
    {"GetActorEquipmentItemEnchantmentCharge", NonNumber::Fallback, why::fullCharge},
    {"GetObjectEnchantmentCharge", NonNumber::Fallback, why::fullCharge},
    {"GetContainerItemEnchantmentCharge", NonNumber::Fallback, why::noCharge},
    {"GetActorPosX", NonNumber::DropsEntry, why::actorPlace},
    {"GetActorPosY", NonNumber::DropsEntry, why::actorPlace},
    {"GetActorPosZ", NonNumber::DropsEntry, why::actorPlace},
    {"GetActorRotX", NonNumber::DropsEntry, why::actorPlace},
    {"GetActorRotY", NonNumber::DropsEntry, why::actorPlace},
    {"GetActorRotZ", NonNumber::DropsEntry, why::actorPlace},
    {"GetActorHealthBase", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorHealthCurrent", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorHealthModified", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorMagickaBase", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorMagickaCurrent", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorMagickaModified", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorFatigueBase", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorFatigueCurrent", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorFatigueModified", NonNumber::KeepsStored, why::keptInCell},
    {"GetActorSpellsActiveEffectMagnitude", NonNumber::Fallback, why::actorEffect},
    {"GetActorSpellsActiveEffectDuration", NonNumber::Fallback, why::actorEffect},
    {"GetActorSpellsActiveEffectTimeLeft", NonNumber::Fallback, why::actorEffect},
    {"GetActorAICoordinateX", NonNumber::RefusesPacket, why::relayedAsItCame},
    {"GetActorAICoordinateY", NonNumber::RefusesPacket, why::relayedAsItCame},
    {"GetActorAICoordinateZ", NonNumber::RefusesPacket, why::relayedAsItCame},
    {"GetSpellsActiveEffectMagnitude", NonNumber::RefusesPacket, why::relayedAsItCame},
    {"GetSpellsActiveEffectDuration", NonNumber::RefusesPacket, why::relayedAsItCame},
    {"GetSpellsActiveEffectTimeLeft", NonNumber::RefusesPacket, why::relayedAsItCame},
    {"GetClientGlobalFloatValue", NonNumber::RefusesPacket, why::relayedAsItCame},
    {"GetObjectPosX", NonNumber::DropsEntry, why::objectPlace},
    {"GetObjectPosY", NonNumber::DropsEntry, why::objectPlace},
    {"GetObjectPosZ", NonNumber::DropsEntry, why::objectPlace},
    {"GetObjectRotX", NonNumber::DropsEntry, why::objectPlace},
    {"GetObjectRotY", NonNumber::DropsEntry, why::objectPlace},
    {"GetObjectRotZ", NonNumber::DropsEntry, why::objectPlace},
    {"GetObjectScale", NonNumber::RefusesPacket, why::scale},
    {"GetClientLocalFloatValue", NonNumber::LeftOut, why::local},
    {"GetMarkPosX", NonNumber::KeepsStored, why::mark},
    {"GetMarkPosY", NonNumber::KeepsStored, why::mark},
    {"GetMarkPosZ", NonNumber::KeepsStored, why::mark},
    {"GetMarkRotX", NonNumber::KeepsStored, why::mark},
    {"GetMarkRotZ", NonNumber::KeepsStored, why::mark},
};

}  // namespace drelkan
