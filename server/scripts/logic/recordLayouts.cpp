/*
 * Holds a constant table that tells, for each record type, which fields go to the host, under
 * which key and through which setter. The field constants are building blocks that are copied into
 * arrays, where their position sets the order of sending. A layout joins such an array with an
 * optional sub list of effects, parts or items, and `layoutOf` finds it by using the record type
 * as an index. Layouts refer to the arrays and sub lists instead of copying them, so these must
 * stay at namespace scope, where they live as long as the program.
 */
#include "logic/recordLayouts.h"

#include <iterator>

#include "host/vantor.h"

namespace drelkan {

namespace {

// Works on a copy, so the shared constant stays an ordinary field: `floatVar` becomes a fallback
// in the game settings alone.
constexpr RecordField orElse(RecordField field) {
    field.isFallback = true;
    return field;
}

// The variant in `RecordField` picks its alternative from the parameters of the setter, so a
// `Vantor` method with a signature that is not listed there fails to compile here.
constexpr RecordField aiAlarm{"aiAlarm", &Vantor::SetRecordAIAlarm};
constexpr RecordField aiFight{"aiFight", &Vantor::SetRecordAIFight};
constexpr RecordField aiFlee{"aiFlee", &Vantor::SetRecordAIFlee};
constexpr RecordField aiServices{"aiServices", &Vantor::SetRecordAIServices};
constexpr RecordField armorRating{"armorRating", &Vantor::SetRecordArmorRating};
constexpr RecordField autoCalc{"autoCalc", &Vantor::SetRecordAutoCalc};
constexpr RecordField baseId{"baseId", &Vantor::SetRecordBaseId};
constexpr RecordField bloodType{"bloodType", &Vantor::SetRecordBloodType};
// The key in the record is `time`; only the constant has the longer name.
constexpr RecordField burnTime{"time", &Vantor::SetRecordTime};
constexpr RecordField charge{"charge", &Vantor::SetRecordCharge};
constexpr RecordField closeSound{"closeSound", &Vantor::SetRecordCloseSound};
constexpr RecordField cost{"cost", &Vantor::SetRecordCost};
constexpr RecordField damageChop{"damageChop", &Vantor::SetRecordDamageChop};
constexpr RecordField damageSlash{"damageSlash", &Vantor::SetRecordDamageSlash};
constexpr RecordField damageThrust{"damageThrust", &Vantor::SetRecordDamageThrust};
constexpr RecordField enchantmentCharge{"enchantmentCharge", &Vantor::SetRecordEnchantmentCharge};
constexpr RecordField enchantmentId{"enchantmentId", &Vantor::SetRecordEnchantmentId};
constexpr RecordField faction{"faction", &Vantor::SetRecordFaction};
constexpr RecordField fatigue{"fatigue", &Vantor::SetRecordFatigue};
constexpr RecordField flags{"flags", &Vantor::SetRecordFlags};
constexpr RecordField floatVar{"floatVar", &Vantor::SetRecordFloatVariable};
constexpr RecordField gender{"gender", &Vantor::SetRecordGender};
constexpr RecordField hair{"hair", &Vantor::SetRecordHair};
constexpr RecordField head{"head", &Vantor::SetRecordHead};
constexpr RecordField health{"health", &Vantor::SetRecordHealth};
constexpr RecordField icon{"icon", &Vantor::SetRecordIcon};
constexpr RecordField intVar{"intVar", &Vantor::SetRecordIntegerVariable};
constexpr RecordField inventoryBaseId{"inventoryBaseId", &Vantor::SetRecordInventoryBaseId};
constexpr RecordField keyState{"keyState", &Vantor::SetRecordKeyState};
constexpr RecordField level{"level", &Vantor::SetRecordLevel};
constexpr RecordField lightColor{"color", &Vantor::SetRecordColor};
constexpr RecordField magicka{"magicka", &Vantor::SetRecordMagicka};
constexpr RecordField maxRange{"maxRange", &Vantor::SetRecordMaxRange};
constexpr RecordField minRange{"minRange", &Vantor::SetRecordMinRange};
constexpr RecordField model{"model", &Vantor::SetRecordModel};
constexpr RecordField name{"name", &Vantor::SetRecordName};
// `class` is a keyword of C++, so the constant cannot have the name of its key.
constexpr RecordField npcClass{"class", &Vantor::SetRecordClass};
constexpr RecordField openSound{"openSound", &Vantor::SetRecordOpenSound};
constexpr RecordField part{"part", &Vantor::SetRecordBodyPartType};
constexpr RecordField quality{"quality", &Vantor::SetRecordQuality};
constexpr RecordField race{"race", &Vantor::SetRecordRace};
constexpr RecordField radius{"radius", &Vantor::SetRecordRadius};
constexpr RecordField reach{"reach", &Vantor::SetRecordReach};
constexpr RecordField scale{"scale", &Vantor::SetRecordScale};
constexpr RecordField script{"script", &Vantor::SetRecordScript};
constexpr RecordField scriptText{"scriptText", &Vantor::SetRecordScriptText};
constexpr RecordField scrollState{"scrollState", &Vantor::SetRecordScrollState};
constexpr RecordField skillId{"skillId", &Vantor::SetRecordSkillId};
constexpr RecordField soulValue{"soulValue", &Vantor::SetRecordSoulValue};
constexpr RecordField sound{"sound", &Vantor::SetRecordSound};
constexpr RecordField speed{"speed", &Vantor::SetRecordSpeed};
constexpr RecordField stringVar{"stringVar", &Vantor::SetRecordStringVariable};
constexpr RecordField subtype{"subtype", &Vantor::SetRecordSubtype};
constexpr RecordField text{"text", &Vantor::SetRecordText};
constexpr RecordField uses{"uses", &Vantor::SetRecordUses};
constexpr RecordField value{"value", &Vantor::SetRecordValue};
constexpr RecordField vampireState{"vampireState", &Vantor::SetRecordVampireState};
constexpr RecordField volume{"volume", &Vantor::SetRecordVolume};
constexpr RecordField weight{"weight", &Vantor::SetRecordWeight};

// `id` has to stay in front, because a sub list takes its first field as what identifies an entry;
// a new field belongs after it.
constexpr RecordField effectEntry[] = {
    {"id", &Vantor::SetRecordEffectId},
    {"attribute", &Vantor::SetRecordEffectAttribute},
    {"skill", &Vantor::SetRecordEffectSkill},
    {"rangeType", &Vantor::SetRecordEffectRangeType},
    {"area", &Vantor::SetRecordEffectArea},
    {"duration", &Vantor::SetRecordEffectDuration},
    {"magnitudeMin", &Vantor::SetRecordEffectMagnitudeMin},
    {"magnitudeMax", &Vantor::SetRecordEffectMagnitudeMax},
};
constexpr RecordField partEntry[] = {
    {"partType", &Vantor::SetRecordBodyPartType},
    {"malePart", &Vantor::SetRecordBodyPartIdForMale},
    {"femalePart", &Vantor::SetRecordBodyPartIdForFemale},
};
constexpr RecordField itemEntry[] = {
    {"id", &Vantor::SetRecordInventoryItemId},
    {"count", &Vantor::SetRecordInventoryItemCount},
};

// `slots` stays 0, so the number of effects is not fixed; enchantments, potions and spells use
// this one.
constexpr RecordSubList effects{"effects", effectEntry, &Vantor::AddRecordEffect};
// Has the same key and fields as `effects` but a fixed length: an ingredient with two effects goes
// out as two entries and two empty slots.
constexpr RecordSubList fourEffects{"effects", effectEntry, &Vantor::AddRecordEffect, 4};
constexpr RecordSubList parts{"parts", partEntry, &Vantor::AddRecordBodyPart};
constexpr RecordSubList items{"items", itemEntry, &Vantor::AddRecordInventoryItem};

// clang-format off
constexpr RecordField activatorFields[] = {baseId, name, model, script};
constexpr RecordField apparatusFields[] = {baseId, name, model, icon, subtype, weight, value, quality, script};
constexpr RecordField armorFields[] = {
    baseId, name, model, icon, subtype, weight, value, health, armorRating, enchantmentId, enchantmentCharge, script};
constexpr RecordField bodyPartFields[] = {baseId, subtype, part, model, race, vampireState, flags};
constexpr RecordField bookFields[] = {
    baseId, name, model, icon, text, weight, value, scrollState, skillId, enchantmentId, enchantmentCharge, script};
constexpr RecordField cellFields[] = {baseId};
constexpr RecordField clothingFields[] = {
    baseId, name, model, icon, subtype, weight, value, enchantmentId, enchantmentCharge, script};
constexpr RecordField containerFields[] = {baseId, name, model, weight, flags, script};
constexpr RecordField creatureFields[] = {
    baseId, name, model, subtype, scale, bloodType, level, health, magicka, fatigue, soulValue, damageChop, damageSlash,
    damageThrust, aiFight, aiServices, aiFlee, aiAlarm, flags, script};
constexpr RecordField doorFields[] = {baseId, name, model, openSound, closeSound, script};
// Both keys end in `SetRecordFlags`, so just one may be sent. A record with `flags` skips
// `autoCalc`, and one that has only `autoCalc` sends that value as its flags. The shared constant
// `autoCalc` would not do here, as it calls `SetRecordAutoCalc`.
constexpr RecordField enchantmentFields[] = {
    baseId, subtype, cost, charge, flags, orElse({"autoCalc", &Vantor::SetRecordFlags})};
// The first kind of value that is present wins. With `intVar` 5 and `floatVar` 2.5, only the 5 is
// sent; `stringVar` is sent when neither number is there. A fallback depends on the field before
// it, so no other field may come between these three.
constexpr RecordField gameSettingFields[] = {baseId, intVar, orElse(floatVar), orElse(stringVar)};
constexpr RecordField ingredientFields[] = {baseId, name, model, icon, weight, value, script};
constexpr RecordField lightFields[] = {
    baseId, name, model, icon, sound, weight, value, burnTime, radius, lightColor, flags, script};
// Shared by lockpicks, probes and repair tools, so a change here reaches all three types.
constexpr RecordField toolFields[] = {baseId, name, model, icon, weight, value, quality, uses, script};
constexpr RecordField miscellaneousFields[] = {baseId, name, model, icon, weight, value, keyState, script};
constexpr RecordField npcFields[] = {
    baseId, inventoryBaseId, name, gender, race, hair, head, npcClass, level, health, magicka, fatigue, aiFight, aiFlee,
    aiAlarm, aiServices, autoCalc, faction, script};
constexpr RecordField potionFields[] = {baseId, name, weight, value, autoCalc, icon, model, script};
constexpr RecordField scriptFields[] = {baseId, scriptText};
constexpr RecordField soundFields[] = {baseId, sound, volume, minRange, maxRange};
constexpr RecordField spellFields[] = {baseId, name, subtype, cost, flags};
constexpr RecordField staticFields[] = {baseId, model};
constexpr RecordField weaponFields[] = {
    baseId, name, model, icon, subtype, weight, value, health, speed, reach, damageChop, damageSlash, damageThrust,
    flags, enchantmentId, enchantmentCharge, script};

// In the order of `RecordType`.
constexpr RecordLayout layouts[] = {
    {activatorFields},
    {apparatusFields},
    {armorFields, &parts},
    {bodyPartFields},
    {bookFields},
    {cellFields},
    {clothingFields, &parts},
    {containerFields, &items},
    {creatureFields, &items},
    {doorFields},
    {enchantmentFields, &effects},
    {gameSettingFields},
    {ingredientFields, &fourEffects},
    {lightFields},
    {toolFields},  // lockpick
    {miscellaneousFields},
    {npcFields, &items},
    {potionFields, &effects},
    {toolFields},  // probe
    {toolFields},  // repair
    {scriptFields},
    {soundFields},
    {spellFields, &effects},
    {staticFields},
    {weaponFields},
};
// clang-format on
static_assert(std::size(layouts) == enumerations::values<RecordType>().size());

}  // namespace

// The name check comes before the index, since a number outside the enumeration would read past
// the table. The assertion above compares just the number of rows with the number of types: two
// swapped rows still compile, and each type would then get the other's fields. The pointer leads
// into constant data, so callers may keep it and must not free it.
const RecordLayout* layoutOf(RecordType type) {
    return enumerations::nameOf(type) ? &layouts[static_cast<std::size_t>(type)] : nullptr;
}

}  // namespace drelkan
