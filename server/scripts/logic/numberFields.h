// What becomes of a number that a client sends and that is no number: NaN or an infinity. No file can hold one, and a
// client that receives one may fail, so every getter that answers a floating-point number has its row here, and a test
// fails on one without it. Where a number is stored, the one check is `finiteOr` (lib/finite.h); where the server
// relays the packet as it came, the packet is refused whole.
#pragma once

#include <string_view>

namespace drelkan {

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

struct NumberField {
    std::string_view getter;
    NonNumber nonNumber;
    std::string_view why;
};

// clang-format off
inline constexpr NumberField numberFields[] = {
    {"GetHealthBase", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetHealthCurrent", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetMagickaBase", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetMagickaCurrent", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetFatigueBase", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetFatigueCurrent", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetExperience", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetXpAttributeProgress", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetPreviousCellPosX", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetPreviousCellPosY", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetPreviousCellPosZ", NonNumber::KeepsStored, "the sender's own record keeps what it held"},
    {"GetAttributeDamage", NonNumber::Fallback, "read as 0; a modifier is a whole number, which NaN gives as 0"},
    {"GetAttributeModifier", NonNumber::Fallback, "read as 0; a modifier is a whole number, which NaN gives as 0"},
    {"GetSkillDamage", NonNumber::Fallback, "read as 0; a modifier is a whole number, which NaN gives as 0"},
    {"GetSkillProgress", NonNumber::Fallback, "read as 0; a modifier is a whole number, which NaN gives as 0"},
    {"GetSkillModifier", NonNumber::Fallback, "read as 0; a modifier is a whole number, which NaN gives as 0"},
    {"GetCooldownStartHour", NonNumber::Fallback, "read as 0; a modifier is a whole number, which NaN gives as 0"},
    {"GetScale", NonNumber::Fallback, "read as 1, and an infinity as the largest scale"},
    {"GetPosX", NonNumber::Fallback, "read as 0 where it is stored or sent on (a cell change, a teleport to the player, an object made at the player); elsewhere only compared, and a comparison with NaN fails"},
    {"GetPosY", NonNumber::Fallback, "read as 0 where it is stored or sent on (a cell change, a teleport to the player, an object made at the player); elsewhere only compared, and a comparison with NaN fails"},
    {"GetPosZ", NonNumber::Fallback, "read as 0 where it is stored or sent on (a cell change, a teleport to the player, an object made at the player); elsewhere only compared, and a comparison with NaN fails"},
    {"GetRotX", NonNumber::Fallback, "read as 0 where it is stored or sent on (a cell change, a teleport to the player, an object made at the player); elsewhere only compared, and a comparison with NaN fails"},
    {"GetRotZ", NonNumber::Fallback, "read as 0 where it is stored or sent on (a cell change, a teleport to the player, an object made at the player); elsewhere only compared, and a comparison with NaN fails"},
    {"GetEquipmentItemEnchantmentCharge", NonNumber::Fallback, "read as -1, a full charge"},
    {"GetInventoryItemEnchantmentCharge", NonNumber::Fallback, "read as -1, a full charge"},
    {"GetActorEquipmentItemEnchantmentCharge", NonNumber::Fallback, "read as -1, a full charge"},
    {"GetObjectEnchantmentCharge", NonNumber::Fallback, "read as -1, a full charge"},
    {"GetContainerItemEnchantmentCharge", NonNumber::Fallback, "read as absent, which is a full charge"},
    {"GetActorPosX", NonNumber::DropsEntry, "a place that is not complete is not taken, and the actor keeps the one it had"},
    {"GetActorPosY", NonNumber::DropsEntry, "a place that is not complete is not taken, and the actor keeps the one it had"},
    {"GetActorPosZ", NonNumber::DropsEntry, "a place that is not complete is not taken, and the actor keeps the one it had"},
    {"GetActorRotX", NonNumber::DropsEntry, "a place that is not complete is not taken, and the actor keeps the one it had"},
    {"GetActorRotY", NonNumber::DropsEntry, "a place that is not complete is not taken, and the actor keeps the one it had"},
    {"GetActorRotZ", NonNumber::DropsEntry, "a place that is not complete is not taken, and the actor keeps the one it had"},
    {"GetActorHealthBase", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorHealthCurrent", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorHealthModified", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorMagickaBase", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorMagickaCurrent", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorMagickaModified", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorFatigueBase", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorFatigueCurrent", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorFatigueModified", NonNumber::KeepsStored, "the cell keeps what the actor had"},
    {"GetActorSpellsActiveEffectMagnitude", NonNumber::Fallback, "read as 0: the cell keeps them, and the host passes the packet on itself"},
    {"GetActorSpellsActiveEffectDuration", NonNumber::Fallback, "read as 0: the cell keeps them, and the host passes the packet on itself"},
    {"GetActorSpellsActiveEffectTimeLeft", NonNumber::Fallback, "read as 0: the cell keeps them, and the host passes the packet on itself"},
    {"GetActorAICoordinateX", NonNumber::RefusesPacket, "the server relays the AI packet as it came"},
    {"GetActorAICoordinateY", NonNumber::RefusesPacket, "the server relays the AI packet as it came"},
    {"GetActorAICoordinateZ", NonNumber::RefusesPacket, "the server relays the AI packet as it came"},
    {"GetObjectPosX", NonNumber::DropsEntry, "a place, move or turn to nowhere is left out, and the object keeps its place"},
    {"GetObjectPosY", NonNumber::DropsEntry, "a place, move or turn to nowhere is left out, and the object keeps its place"},
    {"GetObjectPosZ", NonNumber::DropsEntry, "a place, move or turn to nowhere is left out, and the object keeps its place"},
    {"GetObjectRotX", NonNumber::DropsEntry, "a place, move or turn to nowhere is left out, and the object keeps its place"},
    {"GetObjectRotY", NonNumber::DropsEntry, "a place, move or turn to nowhere is left out, and the object keeps its place"},
    {"GetObjectRotZ", NonNumber::DropsEntry, "a place, move or turn to nowhere is left out, and the object keeps its place"},
    {"GetObjectScale", NonNumber::RefusesPacket, "a scale that is no number is above every maximum"},
    {"GetObjectLastGoldRestockHour", NonNumber::Fallback, "read as 0"},
    {"GetObjectHitDamage", NonNumber::Fallback, "read as 0"},
    {"GetObjectSummonDuration", NonNumber::Fallback, "read as 0"},
    {"GetRecordWeight", NonNumber::Fallback, "read as 0"},
    {"GetWeatherTransitionFactor", NonNumber::Fallback, "read as 0"},
    {"GetClientLocalFloatValue", NonNumber::LeftOut, "the variable keeps what it held, in the cell and in the account"},
    {"GetSpellsActiveEffectMagnitude", NonNumber::RefusesPacket, "the server relays the packet as it came"},
    {"GetSpellsActiveEffectDuration", NonNumber::RefusesPacket, "the server relays the packet as it came"},
    {"GetSpellsActiveEffectTimeLeft", NonNumber::RefusesPacket, "the server relays the packet as it came"},
    {"GetMarkPosX", NonNumber::KeepsStored, "the Mark stays where it was"},
    {"GetMarkPosY", NonNumber::KeepsStored, "the Mark stays where it was"},
    {"GetMarkPosZ", NonNumber::KeepsStored, "the Mark stays where it was"},
    {"GetMarkRotX", NonNumber::KeepsStored, "the Mark stays where it was"},
    {"GetMarkRotZ", NonNumber::KeepsStored, "the Mark stays where it was"},
    {"GetClientGlobalFloatValue", NonNumber::RefusesPacket, "the server relays the packet as it came"},
};
// clang-format on

}  // namespace drelkan
