// What an account file holds. The `readJson` functions accept the layouts of older files.
#pragma once

#include <boost/describe/class.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/enumerations.h"
#include "lib/clock.h"
#include "records/item.h"
#include "records/mapMarker.h"
#include "records/progress.h"
#include "records/questClaims.h"
#include "records/rank.h"
#include "records/spells.h"

namespace drelkan {

class JsonWriter;

struct Login {
    std::string name;
    std::string passwordSalt;
    std::string passwordHash;
    // The plain password of an old file, until the load has converted it.
    std::optional<std::string> password;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Login, (), (name, passwordSalt, passwordHash, password))

struct Timestamps {
    Timestamp creation = 0;
    Timestamp lastLogin = 0;
    Timestamp lastDisconnect = 0;
    Timestamp lastFixMe = 0;
    std::int64_t lastSessionDuration = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Timestamps, (), (creation, lastLogin, lastDisconnect, lastFixMe, lastSessionDuration))

// An absent override follows the server's setting and is stored as "default".
struct PlayerSettings {
    Rank staffRank = Rank::Player;
    std::optional<double> difficulty;
    std::optional<bool> consoleAllowed;
    std::optional<bool> bedRestAllowed;
    std::optional<bool> wildernessRestAllowed;
    std::optional<bool> waitAllowed;
    std::optional<double> enforcedLogLevel;
    std::optional<double> physicsFramerate;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(PlayerSettings, (),
                      (staffRank, difficulty, consoleAllowed, bedRestAllowed, wildernessRestAllowed, waitAllowed,
                       enforcedLogLevel, physicsFramerate))
void writeJson(JsonWriter& out, const PlayerSettings& settings);
void readJson(const Value& in, PlayerSettings& settings);

struct Character {
    std::string race;
    std::string head;
    std::string hair;
    // 1 male, 0 female.
    int gender = 1;
    // The id of one of the game's classes, or "custom". Stored as "class".
    std::string class_;
    std::string birthsign;
    std::optional<std::string> modelOverride;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Character, (), (race, head, hair, gender, class_, birthsign, modelOverride))

// The lists are names joined by ", ".
struct CustomClass {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<int> specialization;
    std::optional<std::string> majorAttributes;
    std::optional<std::string> majorSkills;
    std::optional<std::string> minorSkills;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(CustomClass, (), (name, description, specialization, majorAttributes, majorSkills, minorSkills))

// Where a character stands and which way it faces.
struct Place {
    std::string cell;
    double posX = 0;
    double posY = 0;
    double posZ = 0;
    double rotX = 0;
    double rotZ = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Place, (), (cell, posX, posY, posZ, rotX, rotZ))

struct PlayerLocation : Place {
    // In lower case.
    std::string regionName;

    // False when the file lacked one of the values: the client then keeps its own.
    bool hasPosition = true;
    bool hasRotation = true;
};
BOOST_DESCRIBE_STRUCT(PlayerLocation, (Place), (regionName))
void writeJson(JsonWriter& out, const PlayerLocation& location);
void readJson(const Value& in, PlayerLocation& location);

struct LevelStats {
    int level = 1;
    double levelProgress = 0;
    double experience = 0;
    double skillPoints = 0;
    // In the host's order of attributes.
    std::vector<double> xpAttributeProgress = std::vector<double>(8);
    // The experience rewards that were already collected.
    Strings xpRewardKeys;
};
BOOST_DESCRIBE_STRUCT(LevelStats, (),
                      (level, levelProgress, experience, skillPoints, xpAttributeProgress, xpRewardKeys))

struct DynamicStats {
    double healthBase = 1;
    double healthCurrent = 1;
    double magickaBase = 1;
    double magickaCurrent = 1;
    double fatigueBase = 1;
    double fatigueCurrent = 1;
};
BOOST_DESCRIBE_STRUCT(DynamicStats, (),
                      (healthBase, healthCurrent, magickaBase, magickaCurrent, fatigueBase, fatigueCurrent))

struct PlayerStats : LevelStats, DynamicStats {
    // Where old files kept `fame.bounty`.
    std::optional<int> bounty;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(PlayerStats, (LevelStats, DynamicStats), (bounty))

struct Miscellaneous {
    Place markLocation;
    std::string selectedSpell;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Miscellaneous, (), (markLocation, selectedSpell))

struct Attribute {
    int base = 1;
    double damage = 0;
    int skillIncrease = 0;
    Table unknown;

    // Only in packets.
    int modifier = 0;
};
BOOST_DESCRIBE_STRUCT(Attribute, (), (base, damage, skillIncrease))
void readJson(const Value& in, Attribute& attribute);

struct Skill {
    int base = 1;
    double damage = 0;
    double progress = 0;
    Table unknown;

    // Only in packets.
    int modifier = 0;
};
BOOST_DESCRIBE_STRUCT(Skill, (), (base, damage, progress))
void readJson(const Value& in, Skill& skill);

// Spell ids.
struct Spellbook : Strings {};
void readJson(const Value& in, Spellbook& spellbook);

struct Cooldown {
    std::string spellId;
    int startDay = 0;
    double startHour = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Cooldown, (), (spellId, startDay, startHour))

struct QuickKey {
    int keyType = 0;
    std::string itemId;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(QuickKey, (), (keyType, itemId))

struct Shapeshift {
    double scale = 1;
    bool isWerewolf = false;
    std::string creatureRefId;
    bool displayCreatureName = false;
    std::optional<double> werewolfHealthBase;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Shapeshift, (), (scale, isWerewolf, creatureRefId, displayCreatureName, werewolfHealthBase))

// By "A", "B" and "C". Each names a cell.
struct ReturnSlots : std::map<std::string, Place> {};
void readJson(const Value& in, ReturnSlots& places);

// Reading it never fails: a member that makes no sense has its default.
struct Profile {
    // Of the connections that have ended.
    std::int64_t playSeconds = 0;
    int deaths = 0;
    int arrests = 0;
    ReturnSlots returnSlots;
    Timestamp lastReturn = 0;
    bool returnUnlocked = false;
    std::optional<Timestamp> lastArrestSignal;
    MapMarkers mapMarkers;
    std::int64_t nextMapMarkerId = 1;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Profile, (),
                      (playSeconds, deaths, arrests, returnSlots, lastReturn, returnUnlocked, lastArrestSignal,
                       mapMarkers, nextMapMarkerId))
void readJson(const Value& in, Profile& profile);

struct PlayerRecord : Progress {
    Login login;
    Timestamps timestamps;
    PlayerSettings settings;
    Character character;
    CustomClass customClass;
    PlayerLocation location;
    PlayerStats stats;
    Miscellaneous miscellaneous;
    // Both by the host's names.
    std::map<std::string, Attribute> attributes;
    std::map<std::string, Skill> skills;
    Equipment equipment;
    Inventory inventory;
    Spellbook spellbook;
    SpellsActive spellsActive;
    std::vector<Cooldown> cooldowns;
    std::map<int, QuickKey> quickKeys;
    Shapeshift shapeshift;
    Strings books;
    // Absent only in a file that some other program wrote.
    std::optional<Strings> ipAddresses;
    // The generated records that the account holds, by store type.
    std::map<std::string, Strings> recordLinks;
    // Account names.
    Strings alliedPlayers;
    std::optional<Profile> profile;
    std::optional<QuestClaims> questItemPhasing;
    ClientVariables clientVariables;
    Table unknown;

    Profile& ensureProfile() { return profile ? *profile : profile.emplace(); }
};
BOOST_DESCRIBE_STRUCT(PlayerRecord, (Progress),
                      (login, timestamps, settings, character, customClass, location, stats, miscellaneous, attributes,
                       skills, equipment, inventory, spellbook, spellsActive, cooldowns, quickKeys, shapeshift, books,
                       ipAddresses, recordLinks, alliedPlayers, profile, questItemPhasing, clientVariables))

}  // namespace drelkan
