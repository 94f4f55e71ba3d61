// The tables of the features. Apart from the rank colours and the dialog ids, what is missing or of the wrong type
// leaves the feature its own fallback. Their numbers may be written as texts, except where a feature counts a text as
// not a number: map markers, profiles, training, death recovery, `denyQuietSeconds`, `intervalHours`, the values of
// forced globals, and the top-level keys of the quest index.
#include <fmt/core.h>

#include <cmath>

#include "core/configSetting.h"

namespace drelkan {
namespace {

// Each entry counts as the whole number at or below it, and only above 0.
void readDelays(const Setting& list, std::vector<int>& delays) {
    // Replaces the whole list of delays or none of it: a value of the wrong shape leaves `delays`
    // as it was, while single bad entries are dropped from an otherwise good list.
    const Table* entries = list.whole().table();
    // Length and size agree for a plain list. A table with named members fails the test and is
    // refused as a whole.
    if (!entries || entries->length() != entries->size()) {
        if (!list.value().isNil()) list.reportWrongType("a list of milliseconds", "400, 1200, 3000");
        return;
    }
    // Cleared only once the list is accepted. An empty list passes the test above and so leaves no
    // delays at all, unlike a missing one, which keeps the defaults.
    delays.clear();
    for (const auto& [position, written] : *entries) {
        const Setting entry = list[position];
        const std::optional<double> number = written.toNumber();
        // The test is on the rounded number, so 0.5 is left out just as 0 is. From 400.7, 0.5 and
        // 3000 the result is 400 and 3000.
        if (!number || std::floor(*number) <= 0) {
            entry.reportLeftOut("a number of milliseconds above 0");
            continue;
        }
        entry.reportCut(*number, std::floor(*number));
        // A plain cast of a double that does not fit an int is undefined behaviour, hence the
        // saturating one.
        delays.push_back(saturate<int>(std::floor(*number)));
    }
}

// The `read` overloads are told apart by the type of the second argument. Each one fills a struct
// that already holds its defaults, and `prefer` leaves a field alone when the file has nothing
// usable for it. DRELKAN_KEY supplies both the key and the field, so renaming such a field also
// renames its key in the settings file.
void read(const Setting& table, Config::PositionSafety& safety) {
    table.prefer(DRELKAN_KEY(safety, enabled));
    table.prefer(DRELKAN_KEY(safety, autosaveSeconds), 1);
    table.prefer(DRELKAN_KEY(safety, loginGuardEnabled));
    // Goes through its own function, as each entry has to be checked and rounded, not just the
    // list.
    readDelays(table["loginGuardDelaysMs"], safety.loginGuardDelaysMs);
    table.prefer(DRELKAN_KEY(safety, loginGuardFallThreshold), 4);
    table.prefer(DRELKAN_KEY(safety, loginGuardMoveCancelDistance), 16);
    table.prefer(DRELKAN_KEY(safety, maxAbsCoordinate), 100000);
}

void read(const Setting& table, Config::PrivateCell& cell) {
    table.prefer(DRELKAN_KEY(cell, enabled));
    const Setting base = table["baseCellDescription"];
    // An empty text counts as no name: without a base cell the definition has nothing to make an
    // instance of.
    if (const std::string* text = base.value().text(); text && !text->empty()) {
        cell.baseCellDescription = *text;
    } else {
        base.reportLeftOut("the name of a cell", "the definition");
        // Overrides the `enabled` read above, so it has to come after it. The entry stays in the
        // map, switched off, and the rest of its fields are still read.
        cell.enabled = false;
    }
    // An empty suffix is not taken over, so the one already in the struct stays.
    table.preferNonEmpty(DRELKAN_KEY(cell, instanceSuffix));
    table.prefer(DRELKAN_KEY(cell, neverReset));
    table.prefer(DRELKAN_KEY(cell, noticeKey));
    table.prefer(DRELKAN_KEY(cell, noticeEveryEntry));
}

void read(const Setting& table, std::map<std::string, Config::PrivateCell>& cells) {
    if (!table.isTableOrMissing()) return;
    for (const auto& [name, definition] : *table.value().table()) {
        // operator[] creates the entry if there is none. If the map already holds one of that
        // name, the file changes just the fields that it mentions and the others stay.
        if (const Setting member = table[name]; member.isTableOrMissing()) read(member, cells[name.toString()]);
    }
}

void read(const Setting& table, Config::ChatNameColors& colors) {
    table.prefer(DRELKAN_KEY(colors, enabled));
    table.prefer(DRELKAN_KEY(colors, assignOnFirstLogin));
    table.prefer(DRELKAN_KEY(colors, escapeUserColorCodes));
}

void read(const Setting& table, Config::RankColors& colors) {
    // Stops here if there is no table, so that a single missing table does not lead to a further
    // report for each of its members.
    if (!table.isRequiredTable()) return;
    table.require(DRELKAN_KEY(colors, serverOwner));
    table.require(DRELKAN_KEY(colors, admin));
    table.require(DRELKAN_KEY(colors, moderator));
}

// Most of these ids have to be in the file, as `require` reads them. The profile dialogs at the
// end use `prefer`, so a settings file without them still works with the ids in the struct.
void read(const Setting& table, Config::CustomMenuIds& ids) {
    if (!table.isRequiredTable()) return;
    table.require(DRELKAN_KEY(ids, confiscate));
    table.require(DRELKAN_KEY(ids, menuHelper));
    table.require(DRELKAN_KEY(ids, recordPrint));
    table.require(DRELKAN_KEY(ids, questPlayerJournal));
    table.require(DRELKAN_KEY(ids, questPlayerList));
    table.require(DRELKAN_KEY(ids, questEditorMain));
    table.require(DRELKAN_KEY(ids, questEditorList));
    table.require(DRELKAN_KEY(ids, questEditorDetail));
    table.require(DRELKAN_KEY(ids, questEditorInput));
    table.require(DRELKAN_KEY(ids, questEditorGiver));
    table.require(DRELKAN_KEY(ids, questEditorStageFlags));
    table.require(DRELKAN_KEY(ids, questEditorTopics));
    table.require(DRELKAN_KEY(ids, questEditorTopicList));
    table.require(DRELKAN_KEY(ids, questEditorTopicDetail));
    table.require(DRELKAN_KEY(ids, questEditorOffer));
    table.require(DRELKAN_KEY(ids, questEditorChoices));
    table.require(DRELKAN_KEY(ids, questEditorChoiceList));
    table.require(DRELKAN_KEY(ids, questEditorChoiceDetail));
    table.require(DRELKAN_KEY(ids, questEditorStages));
    table.require(DRELKAN_KEY(ids, questEditorStageList));
    table.require(DRELKAN_KEY(ids, questEditorStageDetail));
    table.require(DRELKAN_KEY(ids, questEditorRequirements));
    table.require(DRELKAN_KEY(ids, questEditorRequirementList));
    table.require(DRELKAN_KEY(ids, questEditorRewards));
    table.require(DRELKAN_KEY(ids, questEditorRewardList));
    table.require(DRELKAN_KEY(ids, questEditorTransitions));
    table.require(DRELKAN_KEY(ids, questEditorTransitionList));
    table.prefer(DRELKAN_KEY(ids, profileMain));
    table.prefer(DRELKAN_KEY(ids, profileReturns));
    table.prefer(DRELKAN_KEY(ids, profileDeletePassword));
    table.prefer(DRELKAN_KEY(ids, profileDeleteConfirm));
}

void read(const Setting& table, Config::GroupSystem& groups) {
    // The keys of this table are phrases with spaces and not field names, so each is spelt out
    // beside its field. A renamed field leaves the settings file valid here.
    table.prefer("invite lifetime seconds", groups.inviteLifetimeSeconds);
    table.prefer("xp signal lifetime seconds", groups.xpSignalLifetimeSeconds);
    table.prefer("max client kill xp signal", groups.maxClientKillXpSignal);
    table.prefer("max client quest xp signal", groups.maxClientQuestXpSignal);
    table.onUnlessFalse("summon protection", groups.summonProtection);
    table.prefer("summon check interval ms", groups.summonCheckIntervalMs);
    table.onUnlessFalse("summon stopcombat", groups.summonStopcombat);
    table.onUnlessFalse("summon legacy stopcombat tick", groups.summonLegacyStopcombatTick);
    table.onUnlessFalse("invite popups", groups.invitePopups);
    table.onUnlessFalse("native allies", groups.nativeAllies);
    table.onUnlessFalse("summon kill xp", groups.summonKillXp);
    table.prefer("summon xp event lifetime seconds", groups.summonXpEventLifetimeSeconds);
    table.prefer("chat notifications", groups.chatNotifications);
    table.prefer("xp share chat messages", groups.xpShareChatMessages);
}

void read(const Setting& table, Config::MapMarkerSystem& markers) {
    // With 1 as the lower limit, 0 cannot be used to switch the markers off.
    table.prefer("max personal markers", markers.maxPersonalMarkers, 1);
    table.prefer("max group markers", markers.maxGroupMarkers, 1);
}

void read(const Setting& table, Config::ProfileSystem& profile) {
    table.prefer("return unlock level", profile.returnUnlockLevel);
    table.prefer("return cooldown seconds", profile.returnCooldownSeconds);
}

void read(const Setting& table, Config::AlchemySystem& alchemy) {
    table.offUnlessTrue("require bottle", alchemy.requireBottle);
    table.prefer("bottle refid tokens", alchemy.bottleRefidTokens);
    table.prefer("bottle refids", alchemy.bottleRefids);
    table.offUnlessTrue("log rejections", alchemy.logRejections);
}

void read(const Setting& table, Config::TrainingLimit& limit) {
    table.prefer("per npc per restart", limit.perNpcPerRestart, 1);
    table.prefer("forget after seconds", limit.forgetAfterSeconds, 1);
    table.prefer("most trainers per player", limit.mostTrainersPerPlayer, 1);
}

void read(const Setting& table, Config::DeathRecovery& recovery) {
    // Two limits make a closed range, here a quarter of a second to 2 seconds. A call with one
    // limit sets the lower one and leaves the top open.
    table.prefer("xp tick seconds", recovery.xpTickSeconds, 0.25, 2);
    table.prefer("xp decay seconds", recovery.xpDecaySeconds, 3, 30);
    table.prefer("revive lockout seconds", recovery.reviveLockoutSeconds, 0);
    table.prefer("ally revive distance", recovery.allyReviveDistance, 96, 768);
    // At least one potion is required and the step is at least one level, but the extra potions
    // per step may be 0, which keeps the price the same at every level.
    table.prefer("base potions required", recovery.basePotionsRequired, 1);
    table.prefer("levels per extra potion", recovery.levelsPerExtraPotion, 1);
    table.prefer("extra potions per step", recovery.extraPotionsPerStep, 0);
    // The fractions run from 0.01 to 1, so 0 is ruled out and 1 stands for the whole. The same
    // limits apply to the two below.
    table.prefer("potion revive health fraction", recovery.potionReviveHealthFraction, 0.01, 1);
    table.prefer("touch revive health fraction", recovery.touchReviveHealthFraction, 0.01, 1);
    table.prefer("unknown potion revive health fraction", recovery.unknownPotionReviveHealthFraction, 0.01, 1);
    table.prefer("validate potion refIds", recovery.validatePotionRefIds);
    table.prefer("restore health refId patterns", recovery.restoreHealthRefIdPatterns);
}

void read(const Setting& table, Config::EmbeddedRestart& restart) {
    table.prefer(DRELKAN_KEY(restart, enabled));
    // The rest of this table accepts a number written as a text, but the interval does not. Its
    // lower limit of 0.25 hours is 15 minutes.
    table.refusingNumericTexts().prefer(DRELKAN_KEY(restart, intervalHours), 0.25);
    table.prefer(DRELKAN_KEY(restart, countdownSeconds), 5);
    table.prefer(DRELKAN_KEY(restart, exitCode));
    const Setting name = table["commandName"];
    if (name.value().text()) {
        restart.commandName = *name.value().text();
    } else if (!name.value().isNil()) {
        // A value that is set but is not a text, such as a number, is turned into text and used,
        // and still reported. The report comes after the assignment, as it names the command in
        // effect.
        if (name.value().isSet()) restart.commandName = name.value().toString();
        name.reportWrongType("a text", fmt::format("\"{}\"", restart.commandName));
    }
    // The rank takes a detour through an int, since the limit of 0 and the reading work on
    // numbers. It starts from the current rank, so a missing key changes nothing.
    int rank = static_cast<int>(restart.requiredRank);
    table.prefer("requiredRank", rank, 0);
    restart.requiredRank = static_cast<Rank>(rank);
}

void read(const Setting& table, Config::ObjectGrabPermissions& grab) {
    table.prefer(DRELKAN_KEY(grab, enabled));
    table.prefer(DRELKAN_KEY(grab, moderatorBypass));
    table.prefer(DRELKAN_KEY(grab, allowPlayerDropped));
    // The sole number in this table, and the sole member for which a text such as "5" does not
    // count.
    table.refusingNumericTexts().prefer(DRELKAN_KEY(grab, denyQuietSeconds));
}

void read(const Setting& table, Config::ActorLootRepair& repair) {
    table.prefer(DRELKAN_KEY(repair, enabled));
    table.prefer(DRELKAN_KEY(repair, requireEquipmentMatch));
}

// A value that is not a number is 0, even a text that holds one.
void read(const Setting& list, std::vector<Config::ForcedGlobal>& globals) {
    // A missing list leaves `globals` alone without a report. Entries are added to what is there;
    // nothing is cleared first, unlike in readDelays.
    if (!list.value().table()) {
        if (!list.value().isNil()) list.reportWrongType("a list", "none");
        return;
    }
    for (const auto& [position, written] : *list.value().table()) {
        // Makes the rule above hold for this entry whatever the caller's view accepts:
        // readFeatureSettings passes one that takes numeric texts.
        const Setting definition = list[position].refusingNumericTexts();
        // Checked before anything is added, so the result never holds a global without an id.
        if (!definition["id"].value().text()) {
            definition["id"].reportLeftOut("a text", "the entry");
            definition.whole();
            continue;
        }
        // The reference is good until the next emplace_back, which may move the elements, so it is
        // taken afresh for each entry.
        Config::ForcedGlobal& global = globals.emplace_back();
        global.id = *definition["id"].value().text();
        const Setting type = definition["type"];
        if (type.value() == Value("float")) global.type = VariableType::FLOAT;
        if (type.value() == Value("long")) global.type = VariableType::LONG;
        // An unknown type is reported but does not drop the entry: it goes on as a short, the type
        // that neither line above has changed. The comparison is exact, so "Float" is unknown too.
        if (!type.value().isNil() && type.value() != Value("float") && type.value() != Value("long") &&
            type.value() != Value("short")) {
            type.reportWrongType("\"short\", \"long\" or \"float\"", "\"short\"");
        }
        definition.prefer(DRELKAN_KEY(global, value));
        // Short and long hold whole numbers. The type has to be settled before this point, as a
        // float keeps its fraction.
        if (global.type != VariableType::FLOAT) {
            // Reported before the assignment below, while the uncut number is still there. floor
            // rounds down and not towards zero: 2.7 becomes 2 and -1.5 becomes -2.
            definition["value"].reportCut(global.value, std::floor(global.value));
            global.value = std::floor(global.value);
        }
    }
}

void read(const Setting& table, Config::MfrCompatibility& mfr) {
    // The presence of the table is what switches the feature on, whatever the struct held before.
    // The next line then lets an explicit `enabled = false` switch it off, so the order matters.
    mfr.enabled = table.value().table() != nullptr;
    table.prefer(DRELKAN_KEY(mfr, enabled));
    table.prefer(DRELKAN_KEY(mfr, dataFile));
    table.prefer(DRELKAN_KEY(mfr, disabledScripts));
    table.prefer(DRELKAN_KEY(mfr, disableWaterMist));
    table.prefer(DRELKAN_KEY(mfr, disableOptionMenu));
    table.prefer(DRELKAN_KEY(mfr, synchronizedScripts));
    table.prefer(DRELKAN_KEY(mfr, playerStartupScripts));
    table.prefer(DRELKAN_KEY(mfr, privateQuestCells));
    table.prefer(DRELKAN_KEY(mfr, privateQuestInstances));
    table.prefer(DRELKAN_KEY(mfr, forceFullContent));
    // A nested list, handled by the overload for forced globals above. It is read even if the
    // feature is off.
    read(table["fullContentGlobals"], mfr.fullContentGlobals);
}

void read(const Setting& table, Config::ServerQuests& quests) {
    table.prefer(DRELKAN_KEY(quests, enabled));
    table.prefer(DRELKAN_KEY(quests, moderatorsCanPublish));
    table.prefer(DRELKAN_KEY(quests, journalUpdatePopup));
    table.prefer(DRELKAN_KEY(quests, chatNotificationsEnabled));
    table.prefer(DRELKAN_KEY(quests, chatProgressMessages));
    table.prefer(DRELKAN_KEY(quests, chatRewardMessages));
    table.prefer(DRELKAN_KEY(quests, chatRuntimeErrors));
}

// Every bound here has a lower limit of 1, so none can be set to 0 to mean "no limit" or
// "nothing". The keys are phrases that can differ from the field, such as "most reward keys" for
// mostXpRewardKeys.
void read(const Setting& table, Config::PacketBounds& bounds) {
    table.prefer("most map tiles per packet", bounds.mostMapTilesPerPacket, 1);
    table.prefer("most records per packet", bounds.mostRecordsPerPacket, 1);
    table.prefer("most quest item claims per account", bounds.mostQuestItemClaimsPerAccount, 1);
    table.prefer("most records per account", bounds.mostRecordsPerAccount, 1);
    table.prefer("most kill kinds in the world", bounds.mostKillKindsInWorld, 1);
    table.prefer("most unvisited regions", bounds.mostUnvisitedRegions, 1);
    table.prefer("most topics", bounds.mostTopics, 1);
    table.prefer("most journal entries", bounds.mostJournalEntries, 1);
    table.prefer("most books", bounds.mostBooks, 1);
    table.prefer("most spells in a spellbook", bounds.mostSpells, 1);
    table.prefer("most client globals", bounds.mostClientGlobals, 1);
    table.prefer("most client script locals", bounds.mostClientScriptLocals, 1);
    table.prefer("most reward keys", bounds.mostXpRewardKeys, 1);
    table.prefer("most explored cells", bounds.mostExploredCells, 1);
    table.prefer("most factions", bounds.mostFactions, 1);
    table.prefer("most cooldowns", bounds.mostCooldowns, 1);
    table.prefer("most quick key slots", bounds.mostQuickKeySlots, 1);
    table.prefer("most inventory stacks", bounds.mostInventoryStacks, 1);
    table.prefer("most active spells", bounds.mostActiveSpells, 1);
    table.prefer("most effects per spell", bounds.mostEffectsPerSpell, 1);
    table.prefer("most objects per packet", bounds.mostObjectsPerPacket, 1);
    table.prefer("most objects in a cell", bounds.mostObjectsInCell, 1);
    table.prefer("most container stacks per packet", bounds.mostContainerStacksPerPacket, 1);
    table.prefer("most stacks in a container", bounds.mostContainerStacks, 1);
    table.prefer("most script locals per object", bounds.mostScriptLocalsPerObject, 1);
    table.prefer("most cells per generated record", bounds.mostCellsPerGeneratedRecord, 1);
    table.prefer("most cells loaded per player", bounds.mostCellsLoaded, 1);
    table.prefer("most bytes of a record id", bounds.mostRecordIdBytes, 1);
    table.prefer("most bytes of a name", bounds.mostNameBytes, 1);
    table.prefer("most bytes of a file path", bounds.mostFilePathBytes, 1);
    table.prefer("most bytes of a line", bounds.mostLineBytes, 1);
    table.prefer("most bytes of a long text", bounds.mostLongTextBytes, 1);
    table.prefer("most bytes of a cell file", bounds.mostCellFileBytes, 1);
    table.prefer("most bytes of an account file", bounds.mostAccountFileBytes, 1);
    table.prefer("most bytes of the world file", bounds.mostWorldFileBytes, 1);
    table.prefer("most bytes of a record store", bounds.mostRecordStoreBytes, 1);
}

// These keys stand at the top level of the settings file and not in a table of their own, so this
// takes the whole config and has a name instead of being one more `read`.
void readQuestIndex(const Setting& file, Config& config) {
    file.prefer(DRELKAN_KEY(config, questIndexRequireQuorum));
    // At least one confirmation is needed, while the number of entries on the next line may be 0.
    file.prefer(DRELKAN_KEY(config, questIndexRequiredConfirmations), 1);
    file.prefer(DRELKAN_KEY(config, questIndexMaxEntries), 0);
    file.prefer(DRELKAN_KEY(config, questIndexVerifyOnLogin));
    file.prefer(DRELKAN_KEY(config, questIndexRefreshOnServerStart));
    file.prefer(DRELKAN_KEY(config, questIndexAutoGenerate));
}

}  // namespace

void readFeatureSettings(const Setting& document, Config& config) {
    // A second view of the same settings. Which of the two a feature is given below decides
    // whether "10" counts as a number for it, so a swap changes which settings files work.
    const Setting file = document.acceptingNumericTexts();
    // Tables with the wrong type are named here once, before their members are read.
    // privateCellInstances, rankColors and customMenuIds are not in the list, because their own
    // `read` makes the check. A new feature table belongs in this list as well as in the calls
    // below.
    for (const std::string_view table :
         {"positionSafety", "chatNameColors", "groupSystem", "mapMarkerSystem", "profileSystem", "alchemySystem",
          "trainingLimit", "deathRecovery", "embeddedRestart", "objectGrabPermissions", "actorLootRepair",
          "mfrCompatibility", "serverQuests", "packetBounds"}) {
        // Called for what it reports; the result is not needed, as the reading below goes on
        // either way and leaves the defaults in place.
        file[table].isTableOrMissing();
    }
    // The type of the config field picks the overload, so the key and the field on each of these
    // lines have to belong together; the compiler checks the field but not the key.
    read(file["positionSafety"], config.positionSafety);
    read(file["privateCellInstances"], config.privateCellInstances);
    read(file["chatNameColors"], config.chatNameColors);
    read(file["rankColors"], config.rankColors);
    read(file["customMenuIds"], config.customMenuIds);
    read(file["groupSystem"], config.groupSystem);
    // A text is not a number in these, not even "10".
    read(document["mapMarkerSystem"], config.mapMarkerSystem);
    read(document["profileSystem"], config.profileSystem);
    read(file["alchemySystem"], config.alchemySystem);
    read(document["trainingLimit"], config.trainingLimit);
    read(document["deathRecovery"], config.deathRecovery);
    read(file["embeddedRestart"], config.embeddedRestart);
    read(file["objectGrabPermissions"], config.objectGrabPermissions);
    read(file["actorLootRepair"], config.actorLootRepair);
    read(file["mfrCompatibility"], config.mfrCompatibility);
    read(file["packetBounds"], config.packetBounds);
    read(file["serverQuests"], config.serverQuests);
    // Given the strict view, so the numbers of the quest index have to be written as numbers.
    readQuestIndex(document, config);
    file.prefer(DRELKAN_KEY(config, serverQuestVanillaJournalWhitelist));
}

}  // namespace drelkan
