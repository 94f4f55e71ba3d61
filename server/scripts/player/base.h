// One connection, or one stored account that a command needs: its record, and the state that ends with the object.
// `Load...` sends a section of the record to the client and `Save...` takes it from a packet; only `...ToDrive` writes.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/questionDeadline.h"
#include "core/roster.h"
#include "logic/stateHelper.h"
#include "records/cellPackets.h"
#include "records/playerPackets.h"

namespace drelkan {

// The pid of an account that was read from storage while its owner is away.
inline constexpr Pid offlinePid{-1};

// The sections that a client may still report wrongly just after its login.
enum class ProfileSection { PlayerAttribute, PlayerSkill, PlayerStatsDynamic, PlayerEquipment };

// Holds a character in the place where it was saved, for the first seconds after its login.
struct LoginPositionGuard {
    PlayerLocation location;
    bool active = true;
    int remainingTimers = 0;
    bool sentOnce = false;
};

// A login into the account's own copy of a cell, until the client reports that it has arrived.
struct PrivateCellLoginRestore {
    PlayerLocation location;
    Timestamp startedAt = 0;
    int redirects = 0;
};

class BasePlayer : public StateHelper {
public:
    ~BasePlayer() override;

    // Storage. Nothing is written for an account that this object has neither loaded nor created.

    // Never replaces an account. When it fails, the player is told and kicked.
    virtual bool CreateAccount() = 0;
    // False when the account cannot be read; the host has then been asked to stop.
    virtual bool LoadFromDrive() = 0;
    // Readable and synced, at once. False when the write failed.
    virtual bool SaveToDrive() = 0;
    // Compact, at once: for a write that guards against paying twice.
    virtual bool quicksaveNow() = 0;
    // Looks again whether the account exists, which another connection may have changed, and updates `hasAccount`
    // and `IsAccountUnknown`.
    virtual bool probeAccount() = 0;
    // The storage could not tell whether the account exists: it is neither to be logged in nor to be registered.
    bool IsAccountUnknown() const { return isAccountUnknown; }
    bool Save() { return SaveToDrive(); }
    bool Load() { return LoadFromDrive(); }
    bool HasAccount() const { return hasAccount; }
    Progress& progress() override { return data; }
    ClientGlobals& clientGlobals() override { return data.clientVariables.globals; }
    const ClientGlobals* storedClientGlobals() const override { return &data.clientVariables.globals; }

    // The account.

    bool IsLoggedIn() const { return loggedIn; }
    bool IsServerStaff() const { return data.settings.staffRank > Rank::Player; }
    bool IsModerator() const { return data.settings.staffRank >= Rank::Moderator; }
    bool IsAdmin() const { return data.settings.staffRank >= Rank::Admin; }
    // As the world records it.
    bool IsServerOwner() const;
    // The rank that decides whom the account reaches and who reaches it: the world's owner has the owner's before a
    // login has put it in the account too.
    Rank reachRank() const { return IsServerOwner() ? Rank::Owner : data.settings.staffRank; }
    // "Alice (3)".
    std::string chatName() const;
    // The group that the account's preferences name.
    std::optional<std::string> groupId() const;

    void Message(std::string_view message) const;
    // Where the host says the connection comes from, in the canonical form of an address when it is one.
    std::string address() const;
    // Ends the login and its timer. The object writes nothing more.
    void Destroy();
    void Kick();
    // A new salt and the digest of the text followed by it. False, with an ERROR that names the host's function, when
    // the host's salt or digest is not what was asked for: the login is then as it was.
    bool GenerateSaltedHash(std::string_view inputString);
    // False also when the host's digest is malformed, or the account has no digest to compare with.
    bool isPasswordCorrect(std::string_view answer) const;
    // An old file's plain password, once the host's digests have turned it into what the client sends. Until then it
    // stays, so that the file keeps its only login.
    void ConvertPlaintextPassword();
    void AddLinkToRecord(RecordType storeType, const std::string& recordId);
    void RemoveLinkToRecord(RecordType storeType, const std::string& recordId);

    // Login and character creation.

    // False when the host could not make the password's digest: nothing has changed, and no account can follow.
    bool Register(std::string_view clientPasswordHash);
    void FinishLogin();
    // False when the account could not be created.
    bool EndCharGen();
    void SaveLogin();
    // The address of this login, which becomes the account's latest.
    void SaveIpAddress();
    // The address of a login that a ban refused: the account has been used from it, but its latest login stays.
    void SaveRefusedAddress();
    void stopLoginTimer();
    // After a refused login: the connection holds a blank record again and cannot write the account.
    void forgetRecord();
    // This player's own copy of the cell where new characters start, if the settings ask for one.
    std::optional<std::string> instancedSpawnCell() const;

    // The character.

    void LoadCharacter();
    void SaveCharacter();
    void LoadClass();
    void SaveClass(const ClassPacket& packet);
    std::optional<int> GetAttributeBase(const std::string& attributeName) const;
    void RepairDerivedStats();
    void LoadStatsDynamic();
    void SaveStatsDynamic(const StatsDynamicPacket& packet);
    double GetHealthCurrent();
    double GetHealthBase();
    void SetHealthCurrent(double health);
    void SetHealthBase(double health);
    void LoadAttributes();
    void SaveAttributes(const AttributePacket& packet);
    void LoadSkills();
    void SaveSkills(const SkillPacket& packet);
    // For a skill or level packet: true, after sending both sections again, while the character is incapacitated.
    bool RejectRecoveryProgressPacket();
    void LoadLevel();
    // False when the packet was refused: the client is then sent the stored level.
    bool SaveLevel(const LevelPacket& packet);
    // Whether a level packet's reward keys, and the read books that they name, stay within their bounds; logged if not.
    bool admitsRewardKeys(const Strings& keys) const;
    void PersistXpProgress(bool force);
    void LoadShapeshift();
    void SaveShapeshift(const ShapeshiftPacket& packet);
    void LoadCell();
    void SaveCell(const CellChangePacket& packet);

    // Guards against what a client reports before it has applied the stored character.

    bool HasPersistentXpProgress() const;
    bool IsStaleEmptyXpPacket(const LevelPacket& packet) const;
    void BeginProfileLoginGuard();
    bool IsProfileLoginGuardActive(std::optional<ProfileSection> section = {});
    void EndProfileLoginGuard(std::optional<ProfileSection> section = {});
    bool ProfilePacketMatchesStored(const AttributePacket& packet) const;
    bool ProfilePacketMatchesStored(const SkillPacket& packet) const;
    bool ProfilePacketMatchesStored(const StatsDynamicPacket& packet) const;
    bool ProfilePacketMatchesStored(const EquipmentPacket& packet) const;
    bool RejectStaleProfilePacket(const AttributePacket& packet);
    bool RejectStaleProfilePacket(const SkillPacket& packet);
    bool RejectStaleProfilePacket(const StatsDynamicPacket& packet);
    bool RejectStaleProfilePacket(const EquipmentPacket& packet);

    // Items and spells.

    void LoadEquipment();
    void SaveEquipment(const EquipmentPacket& packet);
    void CleanInventory();
    // Tells the client only; the caller changes `data.inventory` itself.
    void LoadItemChanges(Inventory items, InventoryAction action);
    void LoadInventory();
    void SaveInventory(const InventoryPacket& packet);
    void CleanSpellbook();
    void LoadSpellbook();
    void SaveSpellbook(const SpellbookPacket& packet);
    void UpdateActiveSpellTimes();
    void LoadSpellsActive();
    // Answers whether the packet was taken; one that would take the account past its bound is not.
    bool SaveSpellsActive(const SpellsActivePacket& packet);
    void LoadCooldowns();
    void SaveCooldowns(const CooldownsPacket& packet);
    void LoadQuickKeys();
    void SaveQuickKeys(const QuickKeysPacket& packet);
    void LoadMarkLocation();
    void SaveMarkLocation();
    void LoadSelectedSpell();
    void SaveSelectedSpell();

    // The progress that is never shared.

    void LoadClientScriptLocals();
    void SaveClientScriptLocal(const std::string& scriptId, const ScriptVariables& variables);
    // Whether the character's locals may take these; logged if not.
    bool admitsClientScriptLocal(const std::string& scriptId, const ScriptVariables& variables) const;
    // Without an id, those of every script.
    void ClearClientScriptLocals(std::optional<std::string_view> scriptId = {});
    void LoadAllies();
    void LoadBooks();
    void AddBooks();

    // Death.

    // How the character died, as the packet of its death says; it is read before anything of the death is kept.
    std::string causeOfDeath() const;
    void ProcessDeath(const std::string& cause);
    void Resurrect();
    void stopResurrectTimer();
    void DeleteSummons();

    // The account's own settings; nothing stands for "default". They reach the client with `LoadSettings`.

    std::optional<double> GetDifficulty() const { return data.settings.difficulty; }
    std::optional<bool> GetConsoleAllowed() const { return data.settings.consoleAllowed; }
    std::optional<bool> GetBedRestAllowed() const { return data.settings.bedRestAllowed; }
    std::optional<bool> GetWildernessRestAllowed() const { return data.settings.wildernessRestAllowed; }
    std::optional<bool> GetWaitAllowed() const { return data.settings.waitAllowed; }
    std::optional<double> GetEnforcedLogLevel() const { return data.settings.enforcedLogLevel; }
    std::optional<double> GetPhysicsFramerate() const { return data.settings.physicsFramerate; }
    void SetDifficulty(std::optional<double> difficulty);
    void SetConsoleAllowed(std::optional<bool> state);
    void SetBedRestAllowed(std::optional<bool> state);
    void SetWildernessRestAllowed(std::optional<bool> state);
    void SetWaitAllowed(std::optional<bool> state);
    void SetEnforcedLogLevel(std::optional<double> enforcedLogLevel);
    void SetPhysicsFramerate(std::optional<double> physicsFramerate);
    void LoadSettings();

    // Special states.

    void SetWerewolfState(bool state);
    void SetScale(double scale);
    void SetConfiscationState(bool state);
    void LoadSpecialStates();
    void AddCellLoaded(const std::string& cellDescription);
    void RemoveCellLoaded(const std::string& cellDescription);
    // After the client has unloaded a cell that it visited. Only the latest few are kept.
    void rememberCellLeft(std::string_view cellDescription);
    // Whether the client has unloaded this cell, after a visit, lately in this connection.
    bool hasJustLeft(std::string_view cellDescription) const;
    void RunPlayerSpecificStartupScripts();

    PlayerRecord data;

    const Pid pid;
    // As the client gave it.
    std::string name;
    // The file-safe form of the name. Compare it ignoring case.
    std::string accountName;
    std::string ipAddress;
    Language language = Language::EN;

    bool hasAccount = false;
    bool isAccountUnknown = false;
    // The client was asked for the account's password, so an attempt to register it is an attack.
    bool hadAccountAtConnection = false;
    int wrongPasswords = 0;
    bool loggedIn = false;
    // Stays true after a kick, so that the disconnection still lets go of what the player held.
    bool hasLoggedIn = false;
    bool isNewlyRegistered = false;
    bool drelkJoinAnnounced = false;
    bool hasFinishedInitialTeleportation = false;
    std::optional<TimerId> loginTimerId;
    std::optional<TimerId> resurrectTimerId;

    Strings cellsLoaded;
    // The questions about containers that this client left unanswered until their deadline (cell/base.h).
    int containerQuestionsLapsed = 0;
    // The files of the cells that the client left lately, with the clock's milliseconds when it left each, the latest
    // last: what followed the character out of one, or what its hands did there, is reported after the door.
    std::deque<std::pair<std::string, std::int64_t>> cellsLeft;
    // The record id of each creature that this player has summoned, changed only through `Players`, which finds the
    // summoner of each.
    std::map<UniqueIndex, std::string> summons;
    std::unordered_set<std::string> generatedRecordsReceived;
    // From the client's id of an enchantment that it has just made to the server's.
    std::map<std::string, std::string> unresolvedEnchantments;
    Equipment previousEquipment;
    // The commands that the server has sent and whose echo it will accept.
    Strings consoleCommandsQueued;
    // How often the client has disabled each object again after the first time.
    std::map<UniqueIndex, int> stateSpam;
    // The account that this staff member is confiscating from.
    std::optional<std::string> confiscationTargetName;
    // When the target is freed if this staff member has not picked by then.
    QuestionDeadline confiscationDeadline;
    // What the latest object packets that named this character said of it: who activated or hit it, the sound it
    // made, its script locals. Each kind of packet writes its own fields again; none of this is saved.
    PacketObject asTarget;

    Timestamp xpLoginGuardUntil = 0;
    Timestamp xpLastQuicksaveTime = 0;
    Timestamp profileLoginGuardUntil = 0;
    std::set<ProfileSection> profileLoginGuardPending;
    Timestamp positionLastQuicksaveTime = 0;
    std::optional<LoginPositionGuard> loginPositionGuard;
    std::optional<PrivateCellLoginRestore> privateCellLoginRestore;
    bool deathRecoveryActive = false;

protected:
    BasePlayer(Game& game, Pid pid, const std::string& playerName);

    // Performs a waiting write; none follows.
    virtual void closeStorage() = 0;
    // Takes over a record that a back end has read, and brings one of an older layout up to date.
    void adopt(PlayerRecord record);
    void adoptRank();
    void adoptAddresses();
    // What follows a `CreateAccount` that failed.
    void abandonAccountCreation();
};

}  // namespace drelkan
