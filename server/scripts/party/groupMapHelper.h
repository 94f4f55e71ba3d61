// Personal and group map markers. The server holds the only true lists, and answers every change with a whole list.
#pragma once

#include <string>

#include "core/config.h"
#include "host/ids.h"
#include "party/mapMarkers.h"
#include "party/partyFile.h"

namespace drelkan {

class BasePlayer;
class GroupHelper;
struct Game;

class GroupMapHelper {
public:
    GroupMapHelper(Game& game, GroupHelper& groupHelper);
    GroupMapHelper(const GroupMapHelper&) = delete;

    void SyncPersonal(Pid pid);
    // For a player in no group the list is empty.
    void SyncGroup(Pid pid);
    void Sync(Pid pid);
    void BroadcastGroup(const std::string& groupId);
    void DeleteGroup(const std::string& groupId);
    // The account's group markers stay, and from now on only a leader can delete them.
    void disown(const std::string& accountName);

private:
    void runPersonalCommand(Pid pid, const Strings& words);
    void runGroupCommand(Pid pid, const Strings& words);
    // Answers whether the list has changed.
    bool changeGroupList(MarkerList& list, const BasePlayer& player, const Strings& words) const;
    void save();

    Game& game;
    GroupHelper& groupHelper;
    // As they were at the start.
    const Config::MapMarkerSystem settings;
    PartyFile file;
    GroupMarkers stored;
};

}  // namespace drelkan
