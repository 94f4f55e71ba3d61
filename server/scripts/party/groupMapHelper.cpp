/*
 * Keeps the map markers of single players and of groups, changes them on a player's command and
 * sends them out as control lines. Personal lists live in each player's profile; group lists live
 * in memory, filled from one file at server post-init and written back after a change. A command's
 * words are read in a fixed order by a cursor, turned into a marker or a place, and applied to a
 * MarkerList. The answer of that step decides what follows: only on true is the list saved and
 * sent again, to the player alone or to the group's online members.
 */
#include "party/groupMapHelper.h"

#include <algorithm>

#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "lib/codec.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/players.h"
#include "party/groupHelper.h"
#include "party/partyText.h"
#include "player/base.h"

namespace drelkan {
namespace {

constexpr std::size_t longestCell = 128;
constexpr std::size_t longestText = 160;

// Hands out the words after the command's name; a missing one is empty.
class Arguments {
public:
    explicit Arguments(const Strings& words) : words(words) {}

    std::string word() { return position < words.size() ? words[position++] : ""; }
    bool flag() { return word() == "1"; }
    std::optional<double> number() { return parseNumber(word()); }
    std::string freeText(std::size_t maxBytes) { return decodeFreeText(word(), maxBytes); }

private:
    // A reference, so the word list has to outlive this object; both users build it on the stack
    // for the length of one command.
    const Strings& words;
    // Index 0 holds the command's own name, so for "mapmark add 1" the first word() gives "add".
    std::size_t position = 1;
};

// Both numbers are read before either is judged, so the cursor moves on by two words even when x
// is bad. False tells the caller to drop the marker, whose bad value is then 0.
bool readPosition(Arguments& arguments, MapMarker& marker) {
    const std::optional<double> x = arguments.number();
    const std::optional<double> y = arguments.number();
    marker.x = x.value_or(0);
    marker.y = y.value_or(0);
    return x && y;
}

// The words come as paged flag, cell, x, y. Initializers in braces run from left to right, so the
// order of the fields is the order in which words are taken.
std::optional<MapMarker> readPlace(Arguments& arguments) {
    MapMarker place{.paged = arguments.flag(), .cell = arguments.freeText(longestCell)};
    return readPosition(arguments, place) ? std::optional(place) : std::nullopt;
}

// A marker without an owner is a personal one, whose command has one more word.
std::optional<MapMarker> readMarker(Arguments& arguments, const std::optional<std::string>& owner) {
    // The words come as paged flag, cell, cellX, cellY, x, y, kind, color, the group flag if the
    // marker is personal, then text. Moving a field here or a line below shifts the words after
    // it. A bad cellX or cellY becomes 0, while a bad x or y or an empty cell refuses the marker.
    MapMarker marker{.paged = arguments.flag(),
                     .cell = arguments.freeText(longestCell),
                     .cellX = arguments.number().value_or(0),
                     .cellY = arguments.number().value_or(0),
                     .owner = owner};
    if (!readPosition(arguments, marker) || marker.cell.empty()) return std::nullopt;
    marker.kind = arguments.word();
    marker.color = arguments.word();
    if (!owner) marker.group = arguments.flag();
    marker.text = arguments.freeText(longestText);
    return marker;
}

// The search runs from the back, so of several matches the last in the list goes. A reverse
// iterator's base() lies one past its element: for a match at index 1 of 3, base() is at index 2
// and std::prev steps back to 1.
bool removeNewest(MarkerList& list, const std::function<bool(const MapMarker&)>& matches) {
    const auto found = std::find_if(list.markers.rbegin(), list.markers.rend(), matches);
    if (found == list.markers.rend()) return false;
    list.markers.erase(std::prev(found.base()));
    return true;
}

bool asksForList(const Strings& words) {
    return words.size() < 2 || ciEqual(words[1], "sync");
}

bool changePersonalList(MarkerList& list, const Strings& words, int limit) {
    Arguments arguments(words);
    const std::string action = toLower(arguments.word());
    if (action == "add") {
        const std::optional<MapMarker> marker = readMarker(arguments, std::nullopt);
        if (marker) list.put(*marker, limit);
        return marker.has_value();
    }
    // Any other action leaves the place empty and so ends in false, as does a place that can't be
    // read.
    const std::optional<MapMarker> place = action == "deleteat" ? readPlace(arguments) : std::nullopt;
    return place && removeNewest(list, [&](const MapMarker& marker) { return atSamePlace(marker, *place); });
}

}  // namespace

GroupMapHelper::GroupMapHelper(Game& game, GroupHelper& groupHelper)
    : game(game),
      groupHelper(groupHelper),
      settings(game.config.mapMarkerSystem),
      file(game.dknCore, "custom/groupMapMarkers.json") {
    CustomCommandHooks& commands = game.customCommandHooks;
    // The handlers capture this, so the object has to live as long as the hooks can call them.
    commands.registerCommand("mapmark", [this](Pid pid, const Strings& words) { runPersonalCommand(pid, words); });
    for (const char* name : {"groupmark", "gmark"}) {
        commands.registerCommand(name, [this](Pid pid, const Strings& words) { runGroupCommand(pid, words); });
    }
    game.customEventHooks.OnServerPostInit.registerHandler([this](EventStatus&) {
        file.load(codec::toValue(GroupMarkers()), [&](const Value& in) { stored = codec::decode<GroupMarkers>(in); });
    });
    game.customEventHooks.OnPlayerAuthentified.registerHandler([this](EventStatus& status, Pid pid) {
        if (status.validDefaultHandler) Sync(pid);
    });
}

void GroupMapHelper::SyncPersonal(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    player->Message(ControlLine("PMARK").text("CLEAR").line());
    for (const MapMarker& marker : player->data.ensureProfile().mapMarkers) player->Message(personalLine(marker));
}

void GroupMapHelper::SyncGroup(Pid pid) {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    player->Message(ControlLine("GMARK").text("CLEAR").line());
    if (const std::optional<std::string> groupId = groupHelper.GetPlayerGroupId(pid)) {
        // operator[] makes an empty list for a group that has no markers yet, so a new group needs
        // no entry beforehand.
        for (const MapMarker& marker : stored.groups[*groupId].markers) player->Message(groupLine(marker));
    }
}

void GroupMapHelper::Sync(Pid pid) {
    SyncPersonal(pid);
    SyncGroup(pid);
}

void GroupMapHelper::BroadcastGroup(const std::string& groupId) {
    for (const Pid pid : game.players.pids()) {
        // An empty optional equals no string, so players without a group are passed over.
        if (groupHelper.GetPlayerGroupId(pid) == groupId) SyncGroup(pid);
    }
}

void GroupMapHelper::DeleteGroup(const std::string& groupId) {
    if (stored.groups.erase(groupId) > 0) save();
}

void GroupMapHelper::disown(const std::string& accountName) {
    Strings changedGroups;
    for (auto& [groupId, list] : stored.groups) {
        for (MapMarker& marker : list.markers) {
            if (!marker.owner || !ciEqual(*marker.owner, accountName)) continue;
            // An empty string, not an empty optional: the marker still counts as owned, unlike a
            // personal one, but no account name matches it in changeGroupList.
            marker.owner = "";
            tableHelper::insertValueIfMissing(changedGroups, groupId);
        }
    }
    // One save covers all the groups touched, and each of them is broadcast once, however many
    // markers it had from this account.
    if (!changedGroups.empty()) save();
    for (const std::string& groupId : changedGroups) BroadcastGroup(groupId);
}

void GroupMapHelper::save() {
    file.save(codec::toValue(stored));
}

void GroupMapHelper::runPersonalCommand(Pid pid, const Strings& words) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    if (!asksForList(words)) {
        Profile& profile = player->data.ensureProfile();
        // The change is made on a copy of the profile's list, so a refused command leaves the
        // profile as it was. The next id has to go back together with the markers.
        MarkerList list{.nextId = profile.nextMapMarkerId, .markers = profile.mapMarkers};
        if (!changePersonalList(list, words, settings.maxPersonalMarkers)) return;
        profile.nextMapMarkerId = list.nextId;
        profile.mapMarkers = std::move(list.markers);
        player->QuicksaveToDrive();
    }
    SyncPersonal(pid);
}

void GroupMapHelper::runGroupCommand(Pid pid, const Strings& words) {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    const std::optional<std::string> groupId = groupHelper.GetPlayerGroupId(pid);
    // The notice comes first, and a request for the list is still answered: with an empty one.
    if (!groupId) {
        player->Message(player->language == Language::RU ? "Групповые метки карты доступны только в группе.\n"
                                                         : "Group map markers require a group.\n");
    }
    if (asksForList(words)) {
        SyncGroup(pid);
    } else if (groupId && changeGroupList(stored.groups[*groupId], *player, words)) {
        save();
        BroadcastGroup(*groupId);
    }
}

bool GroupMapHelper::changeGroupList(MarkerList& list, const BasePlayer& player, const Strings& words) const {
    const bool isLeader = groupHelper.IsLeader(player.pid);
    const auto mayDelete = [&](const MapMarker& marker) {
        return isLeader || (marker.owner && ciEqual(*marker.owner, player.accountName));
    };

    Arguments arguments(words);
    const std::string action = toLower(arguments.word());
    if (action == "add") {
        const std::optional<MapMarker> marker = readMarker(arguments, player.accountName);
        if (marker) list.put(*marker, settings.maxGroupMarkers);
        return marker.has_value();
    }
    if (action == "deleteat") {
        const std::optional<MapMarker> place = readPlace(arguments);
        // Permission is part of the match, so a marker the player may not delete is passed over
        // and an earlier one at the same place is tried. If a member's own marker is followed by
        // another's on the same spot, the member removes the first and a leader the second.
        return place &&
               removeNewest(list, [&](const MapMarker& each) { return atSamePlace(each, *place) && mayDelete(each); });
    }
    if (action == "delete") {
        const std::string id = arguments.word();
        return removeNewest(list, [&](const MapMarker& each) { return each.id == id && mayDelete(each); });
    }
    // Only a leader can clear. It counts as a change even when the list was already empty.
    if (action != "clear" || !isLeader) return false;
    list.markers.clear();
    return true;
}

}  // namespace drelkan
