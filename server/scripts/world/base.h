// The state that all players share: the object counter, the calendar, kills, shared progress, and the weather regions.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/stateHelper.h"
#include "records/worldRecord.h"

namespace drelkan {

class BasePlayer;
struct MapTile;
enum class JsonLayout;

struct RegionWeather {
    Weather currentWeather = Weather::CLEAR;
    Weather nextWeather = Weather::CLEAR;
    Weather queuedWeather = Weather::CLEAR;
    double transitionFactor = 0;
};

struct Region {
    std::vector<Pid> visitors;
    // Those who must get the region's next weather at once.
    std::vector<Pid> forcedWeatherUpdatePids;
    // Whose client reports the weather.
    std::optional<Pid> authority;
    std::optional<RegionWeather> weather;
    // When its last visitor left, for a region that has none.
    double leftAt = 0;
};

// What an account gained from the journal and topics of a time when they were shared.
struct LegacyMigration {
    bool journalChanged = false;
    bool topicsChanged = false;
};

class BaseWorld : public StateHelper {
public:
    // In `customVariables`: the account name of the server's owner. It alone decides who the owner is; rank 3 in an
    // account only follows it.
    static constexpr const char* ownerKey = "drelkanServerOwner";
    // Whether the server reads a right from that key of `customVariables`, in any letter case. Such a key is written
    // by the server alone: every writer on behalf of a script, a quest or a client asks this first.
    static bool isReservedKey(std::string_view key);

    static constexpr double defaultTimeScale = 30;

    ~BaseWorld() override;

    // Storage. Nothing is written for a world that was neither loaded nor created.

    virtual bool HasEntry() const = 0;
    // These two answer false when something stored cannot be read; the host has then been asked to stop.
    virtual bool CreateEntry() = 0;
    virtual bool LoadFromDrive() = 0;
    // Readable and synced, at once. False when a write failed.
    virtual bool SaveToDrive() = 0;
    virtual void QuicksaveCoreVariablesToDrive() = 0;
    bool Save() { return SaveToDrive(); }
    bool Load() { return LoadFromDrive(); }

    // Nothing while no owner is recorded.
    std::optional<std::string> ownerName() const;
    // Without regard to letter case.
    bool isOwner(std::string_view accountName) const;
    Progress& progress() override { return data; }
    ClientGlobals& clientGlobals() override;
    const ClientGlobals* storedClientGlobals() const override;
    // Gives the account what it lacks of the journal and the topics that are shared no longer.
    LegacyMigration MigrateLegacySharedProgressToPlayer(BasePlayer& player);

    bool HasRunStartupScripts() const { return coreVariables.hasRunStartupScripts; }
    // Whether the world keeps a map of client globals: the stored world held one, or they have been loaded or saved
    // since.
    bool HasClientGlobals() const { return storedClientGlobals() != nullptr; }
    std::int64_t GetCurrentMpNum() const { return coreVariables.currentMpNum; }
    void SetCurrentMpNum(std::int64_t currentMpNum);

    // The calendar.

    // Of a month from 1 to 12; there are no leap years.
    static std::optional<int> monthLength(int month);
    void IncrementDay();
    double GetCurrentTimeScale() const;
    void UpdateFrametimeMultiplier();
    void LoadTime(Pid pid, bool forEveryone);
    // Moves the clock to that hour of the same day. Saves and sends nothing.
    void setHour(double hour);
    // One second of the clock, which stands still on an empty server unless the settings say otherwise. Tells the
    // players of each new hour.
    void advanceClock();

    // Gives every other connected character the bounty that the world keeps for all of them, one bounty packet each:
    // a bounty packet changes only the character that it is about.
    void SpreadBounty(Pid senderPid);

    // Kills and the map.

    void LoadKills(Pid pid, bool forEveryone = false);
    // False, with nothing stored, when the packet names no actor or gives a negative total.
    bool SaveKills(Pid pid);
    void SaveMapTiles(std::span<const MapTile> mapTiles);

    // Regions, by their lower-case names.

    int GetRegionVisitorCount(const std::string& regionName) const;
    void AddRegionVisitor(Pid pid, const std::string& regionName);
    void RemoveRegionVisitor(Pid pid, const std::string& regionName);
    void AddForcedWeatherUpdatePid(Pid pid, const std::string& regionName);
    void RemoveForcedWeatherUpdatePid(Pid pid, const std::string& regionName);
    bool IsForcedWeatherUpdatePid(Pid pid, const std::string& regionName) const;
    std::optional<Pid> GetRegionAuthority(const std::string& regionName) const;
    void SetRegionAuthority(Pid pid, const std::string& regionName);
    void LoadRegionWeather(const std::string& regionName, Pid pid, bool forEveryone, bool forceState);
    void LoadWeather(Pid pid, bool forEveryone, bool forceState = false);
    void SaveRegionWeather(const std::string& regionName);

    CoreVariables coreVariables;
    WorldRecord data;

    // Never saved. A client names any region, so one that nobody visits is kept only for its weather, and of those
    // only the most recently left, up to a bound.
    std::map<std::string, Region> storedRegions;
    double frametimeMultiplier = 1;
    // The running hour; the record follows it at every full hour.
    double hourCounter = 0;

protected:
    explicit BaseWorld(Game& game);

    // The stored form, whichever back end keeps it.

    // These two bring an older layout up to date and throw `JsonError`. The record comes first.
    void adoptRecord(const Value& document);
    void adoptCoreVariables(const Value& document);
    // After a load: moves the sections that are shared no longer to the backup. True when the stored record held one.
    bool retireUnsharedProgress(const Value& document);
    // Leaves out the sections that are shared no longer, once the backup holds them.
    std::string GetPersistedData(JsonLayout layout, std::span<const std::string> keyOrder = {});
    std::string encodeCoreVariables(JsonLayout layout) const;

private:
    struct LegacyBackup {
        LegacySharedProgress progress;
        bool isUnreadable = false;
        bool isStale = false;
    };

    LegacyBackup& LoadLegacySharedProgress();
    // True when the stored backup holds everything that is shared no longer.
    bool BackupLegacySharedProgress();

    std::optional<LegacyBackup> legacyBackup;
    std::optional<int> lastWholeHour;
};

}  // namespace drelkan
