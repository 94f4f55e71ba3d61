// The settings, as `config.toml` gives them and explains them. Aliases, bounds and fallbacks are applied when the file
// is read, so a member is used as it stands. A member's initial value is what a file gets that may leave it out.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/roster.h"
#include "host/enumerations.h"
#include "lib/utils.h"
#include "records/item.h"
#include "records/worldTime.h"

namespace drelkan {

enum class FriendlyFireMode { Disabled, Enabled, Group };

// Knows every alias ("off", "party"), in any case.
std::optional<FriendlyFireMode> parseFriendlyFireMode(std::string_view text);
// "disabled", "enabled" or "group", as the host and the clients spell it.
std::string_view friendlyFireModeName(FriendlyFireMode mode);

// A setting of the game client that the server decides, with its value as the text that is sent.
struct GameSetting {
    std::string name;
    // None for a derived setting that the file leaves out: the entry keeps its place, and the client its own value.
    std::optional<std::string> value;

    bool operator==(const GameSetting&) const = default;
};

struct Config {
    struct Greeting {
        std::optional<std::string> login;
        // The key is "register".
        std::optional<std::string> registration;
    };

    struct Place {
        // Empty leaves the character where it is. Never empty in `instancedSpawn`.
        std::string cellDescription;
        // These two count only together. The rotation is around the x and the z axis.
        std::optional<std::array<double, 3>> position;
        std::optional<std::array<double, 2>> rotation;
    };

    struct SpawnPoint : Place {
        std::optional<std::string> text;
        Inventory items;
    };

    // The members that the server reads itself; the clients get the whole table through `gameSettings`.
    struct XpLeveling {
        // Always the bounded `drelkXpRateMultiplier`.
        double xpGainMultiplier = 1;
        double zeroXpDeathCooldownPerLevel = 0;
    };

    struct PositionSafety {
        bool enabled = true;
        double autosaveSeconds = 10;
        bool loginGuardEnabled = true;
        // Each above 0.
        std::vector<int> loginGuardDelaysMs{400, 1200, 3000};
        double loginGuardFallThreshold = 24;
        double loginGuardMoveCancelDistance = 96;
        double maxAbsCoordinate = 100000000;
    };

    struct PrivateCell {
        // False also for a definition without a base cell.
        bool enabled = true;
        std::string baseCellDescription;
        // Never empty.
        std::string instanceSuffix = " - Instance for ";
        bool neverReset = false;
        std::string noticeKey = "private_cell_notice";
        bool noticeEveryEntry = false;
    };

    struct ChatNameColors {
        bool enabled = true;
        bool assignOnFirstLogin = true;
        bool escapeUserColorCodes = true;
    };

    struct RankColors {
        std::string serverOwner;
        std::string admin;
        std::string moderator;
    };

    struct CustomMenuIds {
        int confiscate = 0;
        int menuHelper = 0;
        int recordPrint = 0;
        int questPlayerJournal = 0;
        int questPlayerList = 0;
        int questEditorMain = 0;
        int questEditorList = 0;
        int questEditorDetail = 0;
        int questEditorInput = 0;
        int questEditorGiver = 0;
        int questEditorStageFlags = 0;
        int questEditorTopics = 0;
        int questEditorTopicList = 0;
        int questEditorTopicDetail = 0;
        int questEditorOffer = 0;
        int questEditorChoices = 0;
        int questEditorChoiceList = 0;
        int questEditorChoiceDetail = 0;
        int questEditorStages = 0;
        int questEditorStageList = 0;
        int questEditorStageDetail = 0;
        int questEditorRequirements = 0;
        int questEditorRequirementList = 0;
        int questEditorRewards = 0;
        int questEditorRewardList = 0;
        int questEditorTransitions = 0;
        int questEditorTransitionList = 0;
        int profileMain = 9040;
        int profileReturns = 9041;
        int profileDeletePassword = 9042;
        int profileDeleteConfirm = 9043;
    };

    struct GroupSystem {
        double inviteLifetimeSeconds = 120;
        double xpSignalLifetimeSeconds = 8;
        double maxClientKillXpSignal = 25000;
        double maxClientQuestXpSignal = 25000;
        bool summonProtection = true;
        int summonCheckIntervalMs = 2000;
        bool summonStopcombat = false;
        bool summonLegacyStopcombatTick = false;
        bool invitePopups = true;
        bool nativeAllies = true;
        bool summonKillXp = true;
        double summonXpEventLifetimeSeconds = 20;
        bool chatNotifications = true;
        bool xpShareChatMessages = false;
    };

    struct MapMarkerSystem {
        int maxPersonalMarkers = 128;
        int maxGroupMarkers = 64;
    };

    struct ProfileSystem {
        int returnUnlockLevel = 25;
        double returnCooldownSeconds = 20;
    };

    struct AlchemySystem {
        bool requireBottle = true;
        Strings bottleRefidTokens{"bottle", "flask", "vial"};
        Strings bottleRefids;
        bool logRejections = true;
    };

    struct TrainingLimit {
        int perNpcPerRestart = 3;
        double forgetAfterSeconds = 43200;
        int mostTrainersPerPlayer = 256;
    };

    struct DeathRecovery {
        double xpTickSeconds = 1;
        double xpDecaySeconds = 30;
        double reviveLockoutSeconds = 60;
        double allyReviveDistance = 256;
        int basePotionsRequired = 1;
        int levelsPerExtraPotion = 5;
        int extraPotionsPerStep = 1;
        double potionReviveHealthFraction = 0.25;
        double touchReviveHealthFraction = 0.10;
        double unknownPotionReviveHealthFraction = 0.05;
        bool validatePotionRefIds = true;
        Strings restoreHealthRefIdPatterns;
    };

    struct EmbeddedRestart {
        bool enabled = true;
        double intervalHours = 12;
        int countdownSeconds = 30;
        int exitCode = 42;
        std::string commandName = "shutdown";
        // May lie above `Rank::Owner`, which leaves the command to nobody.
        Rank requiredRank = Rank::Admin;
    };

    struct ObjectGrabPermissions {
        bool enabled = true;
        bool moderatorBypass = true;
        bool allowPlayerDropped = true;
        double denyQuietSeconds = 4;
    };

    struct ActorLootRepair {
        bool enabled = true;
        bool requireEquipmentMatch = true;
    };

    struct ForcedGlobal {
        std::string id;
        // SHORT, LONG or FLOAT.
        VariableType type = VariableType::SHORT;
        // Whole unless the type is FLOAT.
        double value = 0;
    };

    // What one packet may bring and one account may keep; beyond them a packet is refused (core/packetBounds.h).
    struct PacketBounds {
        int mostMapTilesPerPacket = 256;
        int mostRecordsPerPacket = 50;
        int mostQuestItemClaimsPerAccount = 10000;
        int mostRecordsPerAccount = 5000;
        int mostKillKindsInWorld = 20000;
        int mostUnvisitedRegions = 1000;
        int mostTopics = 20000;
        int mostJournalEntries = 50000;
        int mostBooks = 10000;
        int mostSpells = 5000;
        int mostClientGlobals = 20000;
        int mostClientScriptLocals = 20000;
        int mostXpRewardKeys = 20000;
        int mostExploredCells = 50000;
        int mostFactions = 5000;
        int mostCooldowns = 10000;
        int mostQuickKeySlots = 100;
        int mostInventoryStacks = 10000;
        int mostActiveSpells = 200;
        int mostEffectsPerSpell = 8;
        int mostObjectsPerPacket = 3000;
        int mostObjectsInCell = 30000;
        int mostContainerStacksPerPacket = 20000;
        int mostContainerStacks = 5000;
        int mostScriptLocalsPerObject = 1000;
        int mostCellsPerGeneratedRecord = 1000;
        int mostCellsLoaded = 200;
        int mostRecordIdBytes = 256;
        int mostNameBytes = 256;
        int mostFilePathBytes = 512;
        int mostLineBytes = 8192;
        int mostLongTextBytes = 65536;
        int mostCellFileBytes = 5'000'000;
        int mostAccountFileBytes = 4'000'000;
        int mostWorldFileBytes = 4'000'000;
        int mostRecordStoreBytes = 16'000'000;
    };

    struct MfrCompatibility {
        // A file that has the table need not switch it on.
        bool enabled = false;
        std::string dataFile = "MFR.esm";
        Strings disabledScripts;
        bool disableWaterMist = true;
        bool disableOptionMenu = true;
        Strings synchronizedScripts;
        Strings playerStartupScripts;
        Strings privateQuestCells;
        bool privateQuestInstances = true;
        bool forceFullContent = true;
        std::vector<ForcedGlobal> fullContentGlobals;
    };

    struct ServerQuests {
        bool enabled = true;
        bool moderatorsCanPublish = true;
        bool journalUpdatePopup = true;
        bool chatNotificationsEnabled = true;
        bool chatProgressMessages = false;
        bool chatRewardMessages = false;
        bool chatRuntimeErrors = false;
    };

    // Field names by the type of the record.
    using RecordSettings = std::map<RecordType, Strings>;

    // Out of line, so that the many files that include this one do not each compile them.
    Config();
    Config(const Config&);
    Config(Config&&) noexcept;
    Config& operator=(const Config&);
    Config& operator=(Config&&) noexcept;
    ~Config();

    // Changes the entry of `gameSettings` with exactly this name, or appends one.
    void setGameSetting(std::string_view name, std::optional<std::string_view> value);
    // Keeps `friendlyFireMode` and its game setting in step.
    void setFriendlyFireMode(FriendlyFireMode mode);

    // Server, storage and language.

    // Nothing stands for "AUTO": each client's own language.
    std::optional<Language> serverLanguage;
    Language defaultLanguage = Language::EN;
    std::string dataPath;
    std::string gameMode;
    std::string databaseType = "json";
    std::string databasePath;
    Strings playerKeyOrder;
    Strings worldKeyOrder;
    Strings recordstoreKeyOrder;
    Strings cellKeyOrder;
    int rawConfigReloadInterval = 2;
    Strings customScripts;

    // Login and connections.

    double loginTime = 0;
    int maxClientsPerIP = 0;
    // Each at least 1.
    int wrongPasswordsPerConnection = 5;
    int wrongPasswordsPerAccount = 20;
    double wrongPasswordMemorySeconds = 3600;
    // Never empty.
    std::string startLocation = "default";
    std::map<Language, Greeting> startupMessage;
    std::optional<std::string> chatWindowInstructions;
    std::optional<std::string> chatWindowInstructionsEN;
    std::optional<std::string> startupScriptsInstructions;
    Strings disallowedNameStrings;

    // Rules pushed to clients.

    double difficulty = 0;
    bool allowConsole = false;
    bool allowBedRest = false;
    bool allowWildernessRest = false;
    bool allowWait = false;
    double enforcedLogLevel = 0;
    double physicsFramerate = 0;
    bool enforceDataFiles = false;
    bool ignoreScriptErrors = false;
    bool enablePlayerCollision = false;
    bool enableActorCollision = false;
    bool enablePlacedObjectCollision = false;
    bool useActorCollisionForPlacedObjects = false;
    bool shareJournal = false;
    bool shareTopics = false;
    bool shareFactionRanks = false;
    bool shareFactionExpulsion = false;
    bool shareFactionReputation = false;
    bool shareBounty = false;
    bool shareReputation = false;
    bool shareMapExploration = false;
    bool shareVideos = false;

    // World, spawn, death and player limits.

    WorldTime defaultTimeTable;
    double nightStartHour = 0;
    double nightEndHour = 0;
    bool passTimeWhenEmpty = false;
    Strings worldStartupScripts;
    Strings playerStartupScripts;
    bool useInstancedSpawn = false;
    std::optional<SpawnPoint> instancedSpawn;
    std::optional<SpawnPoint> noninstancedSpawn;
    Place defaultRespawn;
    bool respawnAtImperialShrine = false;
    bool respawnAtTribunalTemple = false;
    bool playersRespawn = false;
    double deathTime = 0;
    double deathPenaltyJailDays = 0;
    bool bountyDeathPenalty = false;
    bool bountyResetOnDeath = false;
    int maxAttributeValue = 0;
    int maxSpeedValue = 0;
    int maxSkillValue = 0;
    int maxAcrobaticsValue = 0;
    bool ignoreModifierWithMaxSkill = false;
    Strings bannedEquipmentItems;
    double profileLoginGuardSeconds = 10;

    // Cells, actors and authority.

    Strings cellPacketTypes;
    double actorEquipmentSaveInterval = 5;
    double actorCellChangeSaveInterval = 5;
    // The seconds that a visitor has to report the containers it was asked about (cell/base.h).
    int containerRequestSeconds = 30;
    // The seconds that a staff member has to pick an item from a confiscation list, while its target is immobilised.
    int confiscationSeconds = 120;
    bool rememberActorHomes = false;
    double actorHomeReturnInterval = 1;
    double actorHomeReturnDelay = 0;
    int pingDifferenceRequiredForAuthority = 0;
    bool stableCellAuthority = false;
    bool allowOnContainerForUnloadedCells = false;
    bool enforceScriptAuthority = false;
    bool syncPlayerScriptLocals = true;
    Strings forbiddenCells;
    double maximumObjectScale = 0;
    Strings disallowedActivateRefIds;
    Strings disallowedCreateRefIds;
    Strings disallowedDeleteRefIds;
    Strings disallowedLockRefIds;
    Strings disallowedTrapRefIds;
    Strings disallowedStateRefIds;
    Strings disallowedDoorStateRefIds;

    // Records, commands, menus and chat.

    std::vector<std::vector<RecordType>> recordStoreLoadOrder;
    // Never empty.
    std::string generatedRecordIdPrefix;
    std::vector<RecordType> enchantableRecordTypes;
    RecordSettings validRecordSettings;
    Strings numericalRecordSettings;
    Strings minMaxRecordSettings;
    Strings rgbRecordSettings;
    Strings booleanRecordSettings;
    // Has a list for every type of `validRecordSettings`.
    RecordSettings requiredRecordSettings;
    RecordSettings mutuallyExclusiveRecordSettings;
    std::vector<RecordType> unplaceableRecordTypes;
    bool allowSuicideCommand = false;
    bool allowFixmeCommand = false;
    double fixmeInterval = 0;
    Strings menuHelperFiles;
    double localChatRadius = 5000;
    FriendlyFireMode friendlyFireMode = FriendlyFireMode::Group;

    // What the clients are told. The keys that begin with "drelk" and the category tables, which only the clients
    // read, are part of `gameSettings`.

    std::vector<GameSetting> gameSettings;
    std::vector<GameSetting> vrSettings;
    XpLeveling xpLeveling;
    Strings synchronizedClientScriptIds;
    Strings disabledClientScriptIds;
    Strings enforcedCollisionRefIds;

    // Features.

    PositionSafety positionSafety;
    std::map<std::string, PrivateCell> privateCellInstances;
    ChatNameColors chatNameColors;
    RankColors rankColors;
    CustomMenuIds customMenuIds;
    GroupSystem groupSystem;
    MapMarkerSystem mapMarkerSystem;
    ProfileSystem profileSystem;
    AlchemySystem alchemySystem;
    TrainingLimit trainingLimit;
    DeathRecovery deathRecovery;
    EmbeddedRestart embeddedRestart;
    ObjectGrabPermissions objectGrabPermissions;
    ActorLootRepair actorLootRepair;
    MfrCompatibility mfrCompatibility;
    PacketBounds packetBounds;
    ServerQuests serverQuests;
    bool questIndexRequireQuorum = false;
    int questIndexRequiredConfirmations = 2;
    int questIndexMaxEntries = 50000;
    bool questIndexVerifyOnLogin = false;
    bool questIndexRefreshOnServerStart = false;
    bool questIndexAutoGenerate = true;
    Strings serverQuestVanillaJournalWhitelist;
};

}  // namespace drelkan
