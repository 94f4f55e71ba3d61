// Party groups: membership that outlives restarts, the allies, journal, topics and experience that members share, and
// the protection of their summons. Account names are matched ignoring case, and every operation does nothing for a pid
// that is not logged in.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/config.h"
#include "core/questionDeadline.h"
#include "host/ids.h"
#include "party/groupRegistry.h"
#include "party/membership.h"
#include "party/partyFile.h"

namespace drelkan {

struct BoxContent;

class BasePlayer;
class GroupMapHelper;
struct ActorPacket;
struct Game;
struct JournalPacket;
struct LevelPacket;
struct ObjectPacket;

class GroupHelper {
public:
    GroupHelper(Game& game, GroupMapHelper& groupMapHelper);
    GroupHelper(const GroupHelper&) = delete;

    // Membership.

    std::optional<std::string> GetPlayerGroupId(Pid pid);
    // Good until the group ends.
    const Group* GetPlayerGroup(Pid pid);
    bool ArePlayersInSameGroup(Pid first, Pid second);
    // Whether the two are allies because they share a group, which makes them allies again at its next change.
    bool HoldsAlliance(Pid first, Pid second);
    bool IsLeader(Pid pid);
    // Those online, the player included, in order of pid.
    std::vector<Pid> GetGroupMembers(Pid pid, bool sameCellOnly = false);
    // For an account that has been deleted, whether its player is still here or not: it leaves its group and loses its
    // invitation and the ownership of its group markers, so that the next holder of the name inherits nothing.
    void forgetAccount(const std::string& accountName);

    // The line that fills the client's group panel.
    void SendState(Pid pid);
    void SyncJournalChanges(Pid pid, const JournalPacket& packet);
    void SyncTopics(Pid pid);

    // Experience. A client's signal is paid only against a kill or a journal entry that the server has seen itself.

    // Moves the signals from the packet's reward keys into the player's queue, and answers whether there were any.
    bool PreprocessPlayerLevel(Pid pid, LevelPacket& packet);
    bool RebuildOutgoingXpKeysIfNeeded(Pid pid);
    void ProcessPendingXp(Pid pid);
    // The sender is whichever client reported the deaths; the killers are credited.
    void RecordKillEvents(Pid sender, const std::string& cellDescription, const ActorPacket& packet);
    void RecordJournalEvents(Pid pid, const JournalPacket& packet);
    // Splits the amount among the members in the player's cell. False unless it is finite and above 0.
    bool AwardServerQuestXp(Pid pid, double amount, std::string_view reason = "Quest reward");
    // For that player alone; the amount may be negative.
    bool SendXpAdjustment(Pid pid, double amount, std::string_view kind = "system");

    // Summons.

    std::optional<Pid> GetActorOwnerPid(const std::string& cellDescription, UniqueIndex uniqueIndex);
    bool AreFriendly(std::optional<Pid> first, std::optional<Pid> second);
    bool IsFriendlySummon(Pid pid, const std::string& cellDescription, UniqueIndex uniqueIndex);

    // The box that asks an invited player, and the one that tells the inviter the answer.
    static constexpr int invitationGuiId = 20560001;
    static constexpr int inviterNoticeGuiId = 20560002;

private:
    static constexpr const char* sweepEntryPoint = "GroupHelper_SummonTick";

    struct Outcome {
        bool succeeded = false;
        // May be empty.
        std::string message;
    };

    struct Invitation {
        std::string groupId;
        std::string groupName;
        std::string inviterAccount;
        std::string inviterName;
        QuestionDeadline deadline;
    };

    // The quest and its index count only for the kind "quest".
    struct XpCause {
        std::string kind;
        std::string quest;
        double index = 0;
    };

    struct XpSignal {
        XpCause cause;
        double amount = 0;
        Timestamp time = 0;
    };

    // A share may wait longer than its player stays, and the pid then passes to somebody else.
    struct Recipient {
        Pid pid;
        std::string accountName;
    };

    struct XpEvent {
        XpCause cause;
        Timestamp time = 0;
        bool viaSummon = false;
        std::vector<Recipient> recipients;
    };

    struct XpQueues {
        std::vector<XpSignal> signals;
        // Those that have not paid a signal yet.
        std::vector<XpEvent> events;
        // The host's list of reward keys still holds signals.
        bool stripped = false;
    };

    // groupHelper.cpp
    void registerHooks();
    void start();
    void saveRegistry();
    Group* groupOf(BasePlayer& player);
    std::vector<BasePlayer*> onlineMembers(const Group& group) const;
    void reconcileAtLogin(BasePlayer& player);
    void afterDisconnection(Pid pid);
    void runCommand(BasePlayer& player, const Strings& words);
    Outcome runAction(BasePlayer& player, std::string_view action, const std::string& argument);
    // Runs an action that may change the registry, and tells its outcome.
    void conclude(BasePlayer& player, const std::function<Outcome()>& action);

    // groupOperations.cpp
    Outcome createGroup(BasePlayer& player, std::string_view requestedName);
    Outcome invitePlayer(BasePlayer& player, std::string_view targetName);
    Outcome acceptInvite(BasePlayer& player);
    Outcome declineInvite(BasePlayer& player);
    Outcome leaveGroup(BasePlayer& player);
    Outcome disbandGroup(BasePlayer& player);
    Outcome kickMember(BasePlayer& player, std::string_view targetName);
    Outcome transferLeader(BasePlayer& player, std::string_view targetName);
    Outcome toggleSync(BasePlayer& player, Sharing sharing);
    void admit(Group& group, BasePlayer& player);
    void depart(Group& group, const std::string& accountName);
    const Invitation* pendingInvitation(const BasePlayer& player);
    BasePlayer* findByTypedName(std::string_view typedName) const;

    // groupPanel.cpp
    void notify(const BasePlayer& player, const Outcome& outcome) const;
    void broadcast(const Group& group);
    void showInvitation(const BasePlayer& player, const Invitation& invitation) const;
    // What the invitation's box asks about.
    static BoxContent invitationBox(const Invitation& invitation);
    void tellInviter(const Invitation& invitation, const BasePlayer& invited, bool accepted) const;
    std::vector<Strings> memberRecords(const Group& group, const std::string& viewersCell) const;
    std::vector<Strings> rosterRecords(const BasePlayer& viewer, const Group* group, const std::string& viewersCell);

    // groupSharing.cpp
    void mirrorAllies(const Group& group) const;
    void setGroupAllies(BasePlayer& player, Strings accountNames) const;
    std::vector<BasePlayer*> participants(const Group& group, Sharing sharing) const;
    std::vector<BasePlayer*> partnersOf(Pid pid, Sharing sharing);
    void reconcile(const Group& group, Sharing sharing) const;

    // groupXp.cpp
    std::optional<XpSignal> parseSignal(std::string_view key) const;
    void forgetStaleXp(XpQueues& queues) const;
    std::vector<Recipient> recipientsIn(const std::string& cellDescription, BasePlayer& player);
    void pay(const std::vector<Recipient>& recipients, double amount, bool scaled, std::string_view kind,
             std::string_view reason) const;

    // groupSummons.cpp
    bool refuseFriendlyHit(Pid pid, const std::string& cellDescription, const ObjectPacket& packet);
    void stopCombat(const std::string& cellDescription, UniqueIndex summon, Pid pid);
    bool isSweepOn() const;
    void armSweep() const;
    void sweepSummons();

    Game& game;
    GroupMapHelper& groupMapHelper;
    // As they were at the start; only the two switches for chat notices follow a reload.
    const Config::GroupSystem settings;

    PartyFile file;
    GroupRegistry registry;
    // By the invited account.
    std::map<std::string, Invitation, CiLess> invitations;
    // The handlers of a disconnection can no longer ask the player.
    std::map<Pid, std::string> groupIdsOfDeparting;
    std::map<Pid, XpQueues> xpQueues;
    // When each player was last told to stop each summon.
    std::map<std::tuple<std::string, UniqueIndex, Pid>, Timestamp> stopCombatTimes;
};

}  // namespace drelkan
