// The tables of the features. Apart from the rank colours and the dialog ids, what is missing or of the wrong type
// leaves the feature its own fallback. Their numbers may be written as texts, except those of death recovery and the
// top-level keys of the quest index.
#include <cmath>

#include "core/configSetting.h"

namespace drelkan {
namespace {

std::vector<int> positiveDelays(const Table& list) {
    std::vector<int> delays;
    for (const auto& [position, entry] : list) {
        const int delay = saturate<int>(entry.toNumber().value_or(0));
        if (delay > 0) delays.push_back(delay);
    }
    return delays;
}

void read(const Setting& table, Config::PositionSafety& safety) {
    table.prefer(DRELKAN_KEY(safety, enabled));
    table.prefer(DRELKAN_KEY(safety, autosaveSeconds), 1);
    table.prefer(DRELKAN_KEY(safety, loginGuardEnabled));
    if (const Table* delays = table["loginGuardDelaysMs"].whole().table()) {
        safety.loginGuardDelaysMs = positiveDelays(*delays);
    }
    table.prefer(DRELKAN_KEY(safety, loginGuardFallThreshold), 4);
    table.prefer(DRELKAN_KEY(safety, loginGuardMoveCancelDistance), 16);
    table.prefer(DRELKAN_KEY(safety, maxAbsCoordinate), 100000);
}

void read(const Setting& table, Config::PrivateCell& cell) {
    table.prefer(DRELKAN_KEY(cell, enabled));
    table.prefer(DRELKAN_KEY(cell, baseCellDescription));
    table.preferNonEmpty(DRELKAN_KEY(cell, instanceSuffix));
    table.prefer(DRELKAN_KEY(cell, neverReset));
    table.prefer(DRELKAN_KEY(cell, noticeKey));
    table.prefer(DRELKAN_KEY(cell, noticeEveryEntry));
    if (cell.baseCellDescription.empty()) cell.enabled = false;
}

void read(const Setting& table, std::map<std::string, Config::PrivateCell>& cells) {
    if (!table.isTableOrMissing()) return;
    for (const auto& [name, definition] : *table.value().table()) {
        if (const Setting member = table[name]; member.isTableOrMissing()) read(member, cells[name.toString()]);
    }
}

void read(const Setting& table, Config::ChatNameColors& colors) {
    table.prefer(DRELKAN_KEY(colors, enabled));
    table.prefer(DRELKAN_KEY(colors, assignOnFirstLogin));
    table.prefer(DRELKAN_KEY(colors, escapeUserColorCodes));
}

void read(const Setting& table, Config::RankColors& colors) {
    table.members();
    table.require(DRELKAN_KEY(colors, serverOwner));
    table.require(DRELKAN_KEY(colors, admin));
    table.require(DRELKAN_KEY(colors, moderator));
}

void read(const Setting& table, Config::CustomMenuIds& ids) {
    table.members();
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
    table.prefer("xp tick seconds", recovery.xpTickSeconds, 0.25, 2);
    table.prefer("xp decay seconds", recovery.xpDecaySeconds, 3, 30);
    table.prefer("revive lockout seconds", recovery.reviveLockoutSeconds, 0);
    table.prefer("ally revive distance", recovery.allyReviveDistance, 96, 768);
    table.prefer("base potions required", recovery.basePotionsRequired, 1);
    table.prefer("levels per extra potion", recovery.levelsPerExtraPotion, 1);
    table.prefer("extra potions per step", recovery.extraPotionsPerStep, 0);
    table.prefer("potion revive health fraction", recovery.potionReviveHealthFraction, 0.01, 1);
    table.prefer("touch revive health fraction", recovery.touchReviveHealthFraction, 0.01, 1);
    table.prefer("unknown potion revive health fraction", recovery.unknownPotionReviveHealthFraction, 0.01, 1);
    table.prefer("validate potion refIds", recovery.validatePotionRefIds);
    table.prefer("restore health refId patterns", recovery.restoreHealthRefIdPatterns);
}

void read(const Setting& table, Config::EmbeddedRestart& restart) {
    table.prefer(DRELKAN_KEY(restart, enabled));
    table.prefer(DRELKAN_KEY(restart, intervalHours), 0.25);
    table.prefer(DRELKAN_KEY(restart, countdownSeconds), 5);
    table.prefer(DRELKAN_KEY(restart, exitCode));
    if (const Value& name = table["commandName"].value(); name.isSet()) restart.commandName = name.toString();
    int rank = static_cast<int>(restart.requiredRank);
    table.prefer("requiredRank", rank, 0);
    restart.requiredRank = static_cast<Rank>(rank);
}

void read(const Setting& table, Config::ObjectGrabPermissions& grab) {
    table.prefer(DRELKAN_KEY(grab, enabled));
    table.prefer(DRELKAN_KEY(grab, moderatorBypass));
    table.prefer(DRELKAN_KEY(grab, allowPlayerDropped));
    table.prefer(DRELKAN_KEY(grab, denyQuietSeconds));
}

void read(const Setting& table, Config::ActorLootRepair& repair) {
    table.prefer(DRELKAN_KEY(repair, enabled));
    table.prefer(DRELKAN_KEY(repair, requireEquipmentMatch));
}

void read(const Setting& list, std::vector<Config::ForcedGlobal>& globals) {
    if (!list.value().table()) return;
    for (const auto& [position, written] : *list.value().table()) {
        const Setting definition = list[position];
        if (!definition["id"].value().text()) continue;
        Config::ForcedGlobal& global = globals.emplace_back();
        global.id = *definition["id"].value().text();
        const Value& type = definition["type"].value();
        if (type == Value("float")) global.type = VariableType::FLOAT;
        if (type == Value("long")) global.type = VariableType::LONG;
        definition.prefer(DRELKAN_KEY(global, value));
        if (global.type != VariableType::FLOAT) global.value = std::floor(global.value);
    }
}

void read(const Setting& table, Config::MfrCompatibility& mfr) {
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

void read(const Setting& table, Config::PacketBounds& bounds) {
    table.prefer("most map tiles per packet", bounds.mostMapTilesPerPacket, 1);
    table.prefer("most records per packet", bounds.mostRecordsPerPacket, 1);
    table.prefer("most quest item claims per account", bounds.mostQuestItemClaimsPerAccount, 1);
    table.prefer("most records per account", bounds.mostRecordsPerAccount, 1);
    table.prefer("most kill kinds in the world", bounds.mostKillKindsInWorld, 1);
    table.prefer("most topics", bounds.mostTopics, 1);
    table.prefer("most journal entries", bounds.mostJournalEntries, 1);
    table.prefer("most books", bounds.mostBooks, 1);
    table.prefer("most spells in a spellbook", bounds.mostSpells, 1);
    table.prefer("most client globals", bounds.mostClientGlobals, 1);
    table.prefer("most explored cells", bounds.mostExploredCells, 1);
    table.prefer("most cooldowns", bounds.mostCooldowns, 1);
    table.prefer("most quick key slots", bounds.mostQuickKeySlots, 1);
    table.prefer("most inventory stacks", bounds.mostInventoryStacks, 1);
    table.prefer("most active spells", bounds.mostActiveSpells, 1);
    table.prefer("most objects per packet", bounds.mostObjectsPerPacket, 1);
    table.prefer("most objects in a cell", bounds.mostObjectsInCell, 1);
    table.prefer("most container stacks per packet", bounds.mostContainerStacksPerPacket, 1);
    table.prefer("most stacks in a container", bounds.mostContainerStacks, 1);
}

void readQuestIndex(const Setting& file, Config& config) {
    file.prefer(DRELKAN_KEY(config, questIndexRequireQuorum));
    file.prefer(DRELKAN_KEY(config, questIndexRequiredConfirmations), 1);
    file.prefer(DRELKAN_KEY(config, questIndexMaxEntries), 0);
    file.prefer(DRELKAN_KEY(config, questIndexVerifyOnLogin));
    file.prefer(DRELKAN_KEY(config, questIndexRefreshOnServerStart));
    file.prefer(DRELKAN_KEY(config, questIndexAutoGenerate));
}

}  // namespace

void readFeatureSettings(const Setting& document, Config& config) {
    const Setting file = document.acceptingNumericTexts();
    for (const std::string_view table :
         {"positionSafety", "chatNameColors", "groupSystem", "mapMarkerSystem", "profileSystem", "alchemySystem",
          "trainingLimit", "deathRecovery", "embeddedRestart", "objectGrabPermissions", "actorLootRepair",
          "mfrCompatibility", "serverQuests"}) {
        file[table].isTableOrMissing();
    }
    read(file["positionSafety"], config.positionSafety);
    read(file["privateCellInstances"], config.privateCellInstances);
    read(file["chatNameColors"], config.chatNameColors);
    read(file["rankColors"], config.rankColors);
    read(file["customMenuIds"], config.customMenuIds);
    read(file["groupSystem"], config.groupSystem);
    read(file["mapMarkerSystem"], config.mapMarkerSystem);
    read(file["profileSystem"], config.profileSystem);
    read(file["alchemySystem"], config.alchemySystem);
    read(file["trainingLimit"], config.trainingLimit);
    // A text is not a number here, not even "10".
    read(document["deathRecovery"], config.deathRecovery);
    read(file["embeddedRestart"], config.embeddedRestart);
    read(file["objectGrabPermissions"], config.objectGrabPermissions);
    read(file["actorLootRepair"], config.actorLootRepair);
    read(file["mfrCompatibility"], config.mfrCompatibility);
    read(file["packetBounds"], config.packetBounds);
    read(file["serverQuests"], config.serverQuests);
    readQuestIndex(document, config);
    file.prefer(DRELKAN_KEY(config, serverQuestVanillaJournalWhitelist));
}

}  // namespace drelkan
