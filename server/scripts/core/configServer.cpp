// The top-level keys that the server itself reads.
#include <algorithm>
#include <utility>

#include "core/configSetting.h"

namespace drelkan {
namespace {

// Every other word leaves each client its own language; these say so on purpose.
constexpr std::pair<std::string_view, Language> serverLanguageAliases[] = {
    {"ru", Language::RU},      {"russian", Language::RU}, {"ru-ru", Language::RU}, {"en", Language::EN},
    {"english", Language::EN}, {"en-us", Language::EN},   {"en-gb", Language::EN},
};
// These words leave config.serverLanguage unset, as an unknown word does too, but without the
// warning that an unknown word gets.
constexpr std::string_view eachClientsLanguage[] = {"auto", "client", "clients", "detected"};

constexpr std::pair<std::string_view, Language> languageCodes[] = {{"EN", Language::EN}, {"RU", Language::RU}};

// Both keys may be missing, and then nothing is set or reported. They differ in what they take:
// serverLanguage knows every alias of the table above, while defaultLanguage knows "EN" and "RU"
// alone, so "russian" is accepted for the first and reported for the second.
void readLanguages(const Setting& file, Config& config) {
    const Setting serverLanguage = file["serverLanguage"];
    const std::string written = serverLanguage.value().toString();
    for (const auto& [alias, language] : serverLanguageAliases) {
        if (ciEqual(written, alias)) config.serverLanguage = language;
    }
    // Only a text can say "auto". A value of another type goes on to the warning below.
    const bool saysAuto = serverLanguage.value().text() &&
                          std::ranges::any_of(eachClientsLanguage, [&](auto word) { return ciEqual(written, word); });
    // "de", for example, matches no alias and none of the automatic words, so it is reported, and
    // the outcome is that of "AUTO". This test must stay after the loop, because a language that
    // was found shows only in config.serverLanguage.
    if (!config.serverLanguage && !serverLanguage.value().isNil() && !saysAuto) {
        serverLanguage.reportWrongType("\"EN\", \"RU\" or \"AUTO\"", "\"AUTO\"");
    }

    const Setting defaultLanguage = file["defaultLanguage"];
    if (ciEqual(defaultLanguage.value().toString(), "RU")) {
        config.defaultLanguage = Language::RU;
    } else if (!defaultLanguage.value().isNil() && !ciEqual(defaultLanguage.value().toString(), "EN")) {
        defaultLanguage.reportWrongType("\"EN\" or \"RU\"", "\"EN\"");
    }
}

// The messages lie one table down, as in config.startupMessage.EN.login. A missing or unusable
// block is skipped on its own, so one language can be left out or be wrong while the other is
// still read.
void readGreetings(const Setting& startupMessage, Config& config) {
    if (!startupMessage.isTableOrMissing()) return;
    for (const auto& [code, language] : languageCodes) {
        const Setting block = startupMessage[code];
        if (!block.isTableOrMissing()) continue;
        Config::Greeting& greeting = config.startupMessage[language];
        // The targets go in with their defaults, so a block that holds only one of the two
        // messages leaves the other as it was.
        block.prefer("login", greeting.login);
        // `register` is a reserved word in C++, so the field has another name than its key in the
        // file.
        block.prefer("register", greeting.registration);
    }
}

// databaseType has to be read before databasePath, because it decides whether the path is a must.
void readServerAndStorage(const Setting& file, Config& config) {
    file.allow(DRELKAN_KEY(config, dataPath));
    file.require(DRELKAN_KEY(config, gameMode));
    file.prefer(DRELKAN_KEY(config, databaseType));
    // Any other word taken for the files would bring back, on a folder that moved to the database, the counter of the
    // day of the move; a reload that took it would run on with a storage that is not the one in use.
    if (config.databaseType != "json" && config.databaseType != "sqlite3") {
        // The comparison is exact, so "JSON" is refused. `reject` only records the fault here; the
        // keys below are still read, and readConfig throws once everything has been gone through.
        file["databaseType"].reject(R"("json" or "sqlite3")");
    }
    file.prefer(DRELKAN_KEY(config, databasePath));
    // The same key is read a second time, more strictly. With "json" a missing path is no fault
    // and one of the wrong type costs a warning; with "sqlite3" either is a refusal.
    if (config.databaseType == "sqlite3") file.require(DRELKAN_KEY(config, databasePath));
    file.allow(DRELKAN_KEY(config, playerKeyOrder));
    file.allow(DRELKAN_KEY(config, worldKeyOrder));
    file.allow(DRELKAN_KEY(config, recordstoreKeyOrder));
    file.allow(DRELKAN_KEY(config, cellKeyOrder));
    // Held within 1 and 60 first, then rounded to a whole number: 90 becomes 60 and 2.6 becomes 3,
    // each with a warning.
    file.preferRounded(DRELKAN_KEY(config, rawConfigReloadInterval), 1, 60);
    file.require(DRELKAN_KEY(config, customScripts));
}

void readLogin(const Setting& file, Config& config) {
    file.require(DRELKAN_KEY(config, loginTime));
    file.require(DRELKAN_KEY(config, maxClientsPerIP));
    // The least of 1 holds for these three: a written 0 becomes 1 with a warning, so 0 cannot be
    // used to switch one of them off.
    file.prefer(DRELKAN_KEY(config, wrongPasswordsPerConnection), 1);
    file.prefer(DRELKAN_KEY(config, wrongPasswordsPerAccount), 1);
    file.prefer(DRELKAN_KEY(config, wrongPasswordMemorySeconds), 1);
    file.preferNonEmpty(DRELKAN_KEY(config, startLocation));
    readGreetings(file["startupMessage"], config);
    file.prefer(DRELKAN_KEY(config, chatWindowInstructions));
    file.prefer(DRELKAN_KEY(config, chatWindowInstructionsEN));
    file.prefer(DRELKAN_KEY(config, startupScriptsInstructions));
    file.prefer(DRELKAN_KEY(config, disallowedNameStrings));
}

// Four of these keys, difficulty, allowConsole, physicsFramerate and enforceDataFiles, were
// checked by reportIncompleteness before. If one is refused there, the second refusal under the
// same name is dropped by ConfigReport::refuse, so the error names it once.
void readClientRules(const Setting& file, Config& config) {
    file.require(DRELKAN_KEY(config, difficulty));
    file.require(DRELKAN_KEY(config, allowConsole));
    file.require(DRELKAN_KEY(config, allowBedRest));
    file.require(DRELKAN_KEY(config, allowWildernessRest));
    file.require(DRELKAN_KEY(config, allowWait));
    file.require(DRELKAN_KEY(config, enforcedLogLevel));
    file.require(DRELKAN_KEY(config, physicsFramerate));
    file.require(DRELKAN_KEY(config, enforceDataFiles));
    file.require(DRELKAN_KEY(config, ignoreScriptErrors));
    file.require(DRELKAN_KEY(config, enablePlayerCollision));
    file.require(DRELKAN_KEY(config, enableActorCollision));
    file.require(DRELKAN_KEY(config, enablePlacedObjectCollision));
    file.require(DRELKAN_KEY(config, useActorCollisionForPlacedObjects));
    // From here on a key may be missing, and the default in Config stands. A wrong type costs a
    // warning, where the keys above make the whole file unusable.
    file.prefer(DRELKAN_KEY(config, shareJournal));
    file.prefer(DRELKAN_KEY(config, shareTopics));
    file.prefer(DRELKAN_KEY(config, shareFactionRanks));
    file.prefer(DRELKAN_KEY(config, shareFactionExpulsion));
    file.prefer(DRELKAN_KEY(config, shareFactionReputation));
    file.prefer(DRELKAN_KEY(config, shareBounty));
    file.prefer(DRELKAN_KEY(config, shareReputation));
    file.prefer(DRELKAN_KEY(config, shareMapExploration));
    file.prefer(DRELKAN_KEY(config, shareVideos));
}

void readWorldAndSpawn(const Setting& file, Config& config) {
    file.require(DRELKAN_KEY(config, defaultTimeTable));
    file.require(DRELKAN_KEY(config, nightStartHour));
    file.require(DRELKAN_KEY(config, nightEndHour));
    // Written as the text "false" this stays on, with a warning: only the boolean turns it off.
    file.onUnlessFalse(DRELKAN_KEY(config, passTimeWhenEmpty));
    file.require(DRELKAN_KEY(config, worldStartupScripts));
    file.require(DRELKAN_KEY(config, playerStartupScripts));
    file.prefer(DRELKAN_KEY(config, useInstancedSpawn));
    file.allow(DRELKAN_KEY(config, instancedSpawn));
    file.allow(DRELKAN_KEY(config, noninstancedSpawn));
    // Reading a place does not insist on its cell, so the check is made here, after the table has
    // been read. It holds whenever the file gives an instancedSpawn, whatever useInstancedSpawn
    // says.
    if (config.instancedSpawn && config.instancedSpawn->cellDescription.empty()) {
        file["instancedSpawn"]["cellDescription"].reject("the name of a cell");
    }
}

void readDeathAndLimits(const Setting& file, Config& config) {
    file.require(DRELKAN_KEY(config, defaultRespawn));
    file.prefer(DRELKAN_KEY(config, respawnAtImperialShrine));
    file.prefer(DRELKAN_KEY(config, respawnAtTribunalTemple));
    file.onUnlessFalse(DRELKAN_KEY(config, playersRespawn));
    // The text "300" is no death time, as no number of the top level is a text.
    file.prefer(DRELKAN_KEY(config, deathTime), 0);
    file.require(DRELKAN_KEY(config, deathPenaltyJailDays));
    file.onUnlessFalse(DRELKAN_KEY(config, bountyDeathPenalty));
    file.onUnlessFalse(DRELKAN_KEY(config, bountyResetOnDeath));
    file.require(DRELKAN_KEY(config, maxAttributeValue));
    file.require(DRELKAN_KEY(config, maxSpeedValue));
    file.require(DRELKAN_KEY(config, maxSkillValue));
    file.require(DRELKAN_KEY(config, maxAcrobaticsValue));
    file.onUnlessFalse(DRELKAN_KEY(config, ignoreModifierWithMaxSkill));
    file.require(DRELKAN_KEY(config, bannedEquipmentItems));
    file.prefer(DRELKAN_KEY(config, profileLoginGuardSeconds));
}

void readCellsAndActors(const Setting& file, Config& config) {
    file.allow(DRELKAN_KEY(config, cellPacketTypes));
    file.prefer(DRELKAN_KEY(config, containerRequestSeconds), 1);
    file.prefer(DRELKAN_KEY(config, confiscationSeconds), 1);
    // Read before the two keys of the return, since it decides whether they are required. With the
    // switch off, a file without them is accepted.
    file.onUnlessFalse(DRELKAN_KEY(config, rememberActorHomes));
    if (config.rememberActorHomes) {
        file.require(DRELKAN_KEY(config, actorHomeReturnInterval));
        file.require(DRELKAN_KEY(config, actorHomeReturnDelay));
        // The report needs the number as it was read, so it must come before the assignment below;
        // after it, both arguments would be equal and nothing would be logged. An interval of 0.25
        // is reported and becomes 1.
        file["actorHomeReturnInterval"].reportBound(config.actorHomeReturnInterval,
                                                    std::max(config.actorHomeReturnInterval, 1.0));
        config.actorHomeReturnInterval = std::max(config.actorHomeReturnInterval, 1.0);
    } else {
        // Settings still, waiting for the switch.
        file["actorHomeReturnInterval"];
        // Looking a key up is what marks it as consulted. Without these two lookups,
        // ConfigReport::findUnknown would call both keys unknown while the switch is off.
        file["actorHomeReturnDelay"];
    }
    file.require(DRELKAN_KEY(config, pingDifferenceRequiredForAuthority));
    file.prefer(DRELKAN_KEY(config, stableCellAuthority));
    file.onUnlessFalse(DRELKAN_KEY(config, allowOnContainerForUnloadedCells));
    file.prefer(DRELKAN_KEY(config, enforceScriptAuthority));
    file.prefer(DRELKAN_KEY(config, syncPlayerScriptLocals));
    file.require(DRELKAN_KEY(config, forbiddenCells));
    file.require(DRELKAN_KEY(config, maximumObjectScale));
    file.require(DRELKAN_KEY(config, disallowedActivateRefIds));
    file.require(DRELKAN_KEY(config, disallowedCreateRefIds));
    file.require(DRELKAN_KEY(config, disallowedDeleteRefIds));
    file.require(DRELKAN_KEY(config, disallowedLockRefIds));
    file.require(DRELKAN_KEY(config, disallowedTrapRefIds));
    file.require(DRELKAN_KEY(config, disallowedStateRefIds));
    file.require(DRELKAN_KEY(config, disallowedDoorStateRefIds));
}

void readRecords(const Setting& file, Config& config) {
    file.require(DRELKAN_KEY(config, recordStoreLoadOrder));
    file.require(DRELKAN_KEY(config, generatedRecordIdPrefix));
    // Every id contains the empty text, and would pass for a generated one.
    if (config.generatedRecordIdPrefix.empty() && file.value()["generatedRecordIdPrefix"].text()) {
        // The test for a written text keeps this to an empty one. A prefix that is missing or of
        // another type has already been refused by `require` above.
        file["generatedRecordIdPrefix"].reject("a text that is not empty");
    }
    file.require(DRELKAN_KEY(config, enchantableRecordTypes));
    file.require(DRELKAN_KEY(config, validRecordSettings));
    file.require(DRELKAN_KEY(config, numericalRecordSettings));
    file.require(DRELKAN_KEY(config, minMaxRecordSettings));
    file.require(DRELKAN_KEY(config, rgbRecordSettings));
    file.require(DRELKAN_KEY(config, booleanRecordSettings));
    file.require(DRELKAN_KEY(config, requiredRecordSettings));
    file.require(DRELKAN_KEY(config, mutuallyExclusiveRecordSettings));
    file.require(DRELKAN_KEY(config, unplaceableRecordTypes));
    // Each type that validRecordSettings names must have an entry in requiredRecordSettings too,
    // so both tables must have been read by now. If "spell" is in the first and not in the second,
    // the refusal names config.requiredRecordSettings.spell. If the second table is itself
    // refused, that one line covers its members.
    for (const auto& [type, fields] : config.validRecordSettings) {
        file["requiredRecordSettings"].require(enumerations::storeTypeName(type), config.requiredRecordSettings[type]);
    }
}

void readCommandsAndChat(const Setting& file, Config& config) {
    file.prefer(DRELKAN_KEY(config, allowSuicideCommand));
    file.prefer(DRELKAN_KEY(config, allowFixmeCommand));
    file.require(DRELKAN_KEY(config, fixmeInterval));
    file.require(DRELKAN_KEY(config, menuHelperFiles));
    // A negative radius becomes 0, with a warning.
    file.prefer(DRELKAN_KEY(config, localChatRadius), 0);
}

}  // namespace

// Each group looks back only at fields that it has read itself, so the order here decides just the
// order of the lines in the report, and what is already recorded if a refusal outside a `require`
// throws and skips the groups after it.
void readServerSettings(const Setting& file, Config& config) {
    readLanguages(file, config);
    readServerAndStorage(file, config);
    readLogin(file, config);
    readClientRules(file, config);
    readWorldAndSpawn(file, config);
    readDeathAndLimits(file, config);
    readCellsAndActors(file, config);
    readRecords(file, config);
    readCommandsAndChat(file, config);
}

}  // namespace drelkan
