// What a character is and where it stands: appearance, class, shape and location.
#include <cmath>

#include "core/config.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/patterns.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "player/base.h"
#include "player/placement.h"
#include "world/base.h"

namespace drelkan {

namespace {

// Both bounds are inclusive, and every scale that this file stores or hands to the host has passed
// through `boundedScale`.
constexpr double smallestScale = 0.85;
constexpr double largestScale = 1.08;

// NaN is tested first because it compares false with both bounds, so the clamp would let it
// through. 0.5 becomes 0.85, 2 becomes 1.08, and NaN becomes the neutral 1.
double boundedScale(double scale) {
    return std::isnan(scale) ? 1 : std::clamp(scale, smallestScale, largestScale);
}

// Works for attributes and skills alike: the caller passes the host's lookup for the names and the
// setter that takes the resulting id.
void setClassList(Vantor& vantor, Pid pid, const std::optional<std::string>& names,
                  int (Vantor::*idOf)(std::string_view), void (Vantor::*set)(Pid, int, int)) {
    for (int index = 0; const std::string& name : patterns::commaSplit(names.value_or(""))) {
        if (const int id = (vantor.*idOf)(name); id >= 0) (vantor.*set)(pid, index, id);
        // Counts names that the host does not know as well, so each later name keeps its own slot:
        // with an unknown second name of three, slots 0 and 2 are set and slot 1 is skipped.
        ++index;
    }
}

// A part that the record lacks is not passed to the host at all. Nothing is sent from here;
// `LoadClass` does that once every part is set.
void setCustomClass(Vantor& vantor, Pid pid, const CustomClass& custom) {
    if (custom.name) vantor.SetClassName(pid, *custom.name);
    if (custom.specialization) vantor.SetClassSpecialization(pid, *custom.specialization);
    if (custom.description) vantor.SetClassDesc(pid, *custom.description);
    setClassList(vantor, pid, custom.majorAttributes, &Vantor::GetAttributeId, &Vantor::SetClassMajorAttribute);
    setClassList(vantor, pid, custom.majorSkills, &Vantor::GetSkillId, &Vantor::SetClassMajorSkill);
    setClassList(vantor, pid, custom.minorSkills, &Vantor::GetSkillId, &Vantor::SetClassMinorSkill);
}

}  // namespace

void BasePlayer::LoadCharacter() {
    Vantor& vantor = game.vantor;
    const Character& character = data.character;
    vantor.SetRace(pid, character.race);
    vantor.SetHead(pid, character.head);
    vantor.SetHair(pid, character.hair);
    vantor.SetIsMale(pid, character.gender);
    if (character.modelOverride) vantor.SetModel(pid, *character.modelOverride);
    vantor.SetBirthsign(pid, character.birthsign);
    vantor.SendBaseInfo(pid);
}

void BasePlayer::SaveCharacter() {
    Vantor& vantor = game.vantor;
    Character& character = data.character;
    character.race = vantor.GetRace(pid);
    character.head = vantor.GetHead(pid);
    character.hair = vantor.GetHair(pid);
    // Whatever the host returns is reduced to 0 or 1.
    character.gender = vantor.GetIsMale(pid) != 0 ? 1 : 0;
    character.modelOverride = vantor.GetModel(pid);
    character.birthsign = vantor.GetBirthsign(pid);
}

void BasePlayer::LoadClass() {
    if (data.character.class_ == "custom") {
        setCustomClass(game.vantor, pid, data.customClass);
    } else {
        game.vantor.SetDefaultClass(pid, data.character.class_);
    }
    game.vantor.SendClass(pid);
}

// A packet without a custom class leaves the stored one in place, where it has no effect unless
// `class_` is "custom".
void BasePlayer::SaveClass(const ClassPacket& packet) {
    data.character.class_ = packet.class_;
    if (!packet.customClass) return;
    // Taken out before the assignment below, which replaces the whole struct and would lose it.
    Table unknown = std::move(data.customClass.unknown);
    data.customClass = *packet.customClass;
    data.customClass.unknown = std::move(unknown);
}

void BasePlayer::LoadShapeshift() {
    Vantor& vantor = game.vantor;
    Shapeshift& shape = data.shapeshift;
    // Written back to the record too, so a stored scale that is out of range is corrected there as
    // well.
    shape.scale = boundedScale(shape.scale);
    vantor.SetScale(pid, shape.scale);
    vantor.SetWerewolfState(pid, shape.isWerewolf);
    vantor.SetCreatureRefId(pid, shape.creatureRefId);
    vantor.SetCreatureNameDisplayState(pid, shape.displayCreatureName);
    vantor.SendShapeshift(pid);
}

void BasePlayer::SaveShapeshift(const ShapeshiftPacket& packet) {
    Shapeshift& shape = data.shapeshift;
    const double scale = boundedScale(packet.scale);
    // Compares bounded values, before the old one is overwritten: a packet with 3 logs nothing if
    // the scale is already 1.08.
    if (scale != shape.scale) game.log.info("Player {} has changed their scale to {}", chatName(), formatNumber(scale));
    shape.scale = scale;
    shape.isWerewolf = packet.isWerewolf;
    // Equal means that bounding changed nothing, so the client needs no correction. NaN equals
    // nothing and therefore goes on to be corrected.
    if (scale == packet.scale) return;

    // The scale must be set first, since `SetWerewolfState` sends the shapeshift. A reported 1.5
    // is answered with 1.08.
    game.vantor.SetScale(pid, scale);
    SetWerewolfState(shape.isWerewolf);
}

void BasePlayer::SetWerewolfState(bool state) {
    data.shapeshift.isWerewolf = state;
    game.vantor.SetWerewolfState(pid, state);
    game.vantor.SendShapeshift(pid);
}

void BasePlayer::SetScale(double scale) {
    data.shapeshift.scale = boundedScale(scale);
    game.vantor.SetScale(pid, data.shapeshift.scale);
    game.vantor.SendShapeshift(pid);
}

void BasePlayer::LoadCell() {
    Vantor& vantor = game.vantor;
    const PlayerLocation& location = data.location;
    // Without a stored cell nothing is sent, and the client stays where it is.
    if (location.cell.empty()) return;

    vantor.SetCell(pid, location.cell);
    if (location.hasPosition) vantor.SetPos(pid, location.posX, location.posY, location.posZ);
    if (location.hasRotation) vantor.SetRot(pid, location.rotX, location.rotZ);
    vantor.SendCell(pid);
    vantor.SendPos(pid);
    if (!location.regionName.empty()) game.logicHandler.LoadRegionForPlayer(pid, location.regionName, true);
}

// The location is updated even when a shared map does not admit the cell, because that check only
// decides about the exploration.
void BasePlayer::SaveCell(const CellChangePacket& packet) {
    data.location.cell = packet.location.cell;
    storeTransform(data.location, packet.location);
    positionLastQuicksaveTime = game.clock.now();
    // A shared map takes the cell into both lists or, where either is full, into neither; `enterCell` adds the world's.
    if (!game.config.shareMapExploration || game.worldInstance.AdmitsExploredCell(pid)) SaveMapExploration(pid);
}

}  // namespace drelkan
