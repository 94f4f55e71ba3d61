/*
 * Keeps the world's clock, calendar, kill counts, client globals and bounty, and passes them on to
 * the clients. Each step of the clock moves a fine counter; when that enters a new whole hour, the
 * hour is stored, the time scale is chosen again and the time is sent to everyone. Midnight also
 * moves the calendar. Kill counts from a client are checked as a whole before the first of them is
 * stored.
 */
#include "world/base.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "core/config.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "records/playerPackets.h"

namespace drelkan {

namespace {

// February has 28 days in every year; there are no leap years.
constexpr std::array monthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int monthsPerYear = monthLengths.size();
constexpr int longestMonth = std::ranges::max(monthLengths);
constexpr int hoursPerDay = 24;
// At the default time scale.
constexpr double hoursPerSecond = 0.0083;

// Staff and hand-edited files can put any number into the calendar.
int successorOf(int number) {
    // Added as a double, so the largest int does not overflow but stays where it is.
    return saturate<int>(number + 1.0);
}

int wholeHourOf(double hour) {
    // Rounds down below zero too: -0.5 gives -1, where a plain conversion would give 0.
    return saturate<int>(std::floor(hour));
}

}  // namespace

BaseWorld::BaseWorld(Game& game) : StateHelper(game) {}

bool BaseWorld::isReservedKey(std::string_view key) {
    // The owner's name alone: every other right lives in the player records' settings, which no variable reaches.
    return ciEqual(trim(key), ownerKey);
}

std::optional<std::string> BaseWorld::ownerName() const {
    const std::string* name = data.customVariables[ownerKey].text();
    // An empty name means no owner; otherwise `isOwner` would match an empty account name.
    return name && !name->empty() ? std::optional(*name) : std::nullopt;
}

bool BaseWorld::isOwner(std::string_view accountName) const {
    const std::optional<std::string> owner = ownerName();
    return owner && ciEqual(*owner, accountName);
}

BaseWorld::~BaseWorld() = default;

void BaseWorld::SetCurrentMpNum(std::int64_t currentMpNum) {
    coreVariables.currentMpNum = currentMpNum;
    QuicksaveCoreVariablesToDrive();
}

std::optional<int> BaseWorld::monthLength(int month) {
    if (month < 1 || month > monthsPerYear) return std::nullopt;
    return monthLengths[static_cast<std::size_t>(month - 1)];
}

// Day 28 of month 2 is followed by day 1 of month 3, and day 31 of month 12 by day 1 of month 1 in
// the next year. A day beyond the month's end, such as 40, also goes to 1.
void BaseWorld::IncrementDay() {
    WorldTime& time = data.time;
    time.daysPassed = successorOf(time.daysPassed);
    // A month that the calendar does not have runs to full length and is followed by the first.
    if (time.day < monthLength(time.month).value_or(longestMonth)) {
        ++time.day;
        return;
    }
    time.day = 1;
    if (time.month >= monthsPerYear) {
        time.month = 1;
        time.year = successorOf(time.year);
    } else {
        // Months below 1 come here as well: -4 would become -3 and is raised to 1, without a new
        // year.
        time.month = std::max(time.month + 1, 1);
    }
}

double BaseWorld::GetCurrentTimeScale() const {
    // The night spans midnight, hence "or": with a start of 20 and an end of 6, both 23 and 3 are
    // night, and so are 20 and 6 themselves.
    const bool isNight = data.time.hour >= game.config.nightStartHour || data.time.hour <= game.config.nightEndHour;
    return isNight ? data.time.nightTimeScale : data.time.dayTimeScale;
}

void BaseWorld::UpdateFrametimeMultiplier() {
    frametimeMultiplier = GetCurrentTimeScale() / defaultTimeScale;
}

void BaseWorld::LoadTime(Pid pid, bool forEveryone) {
    Vantor& vantor = game.vantor;
    vantor.SetHour(data.time.hour);
    vantor.SetDay(data.time.day);
    // The host counts months from 0, so 12 is sent as 11.
    vantor.SetMonth(saturate<int>(data.time.month - 1.0));
    vantor.SetYear(data.time.year);
    vantor.SetDaysPassed(data.time.daysPassed);
    vantor.SetTimeScale(GetCurrentTimeScale());
    vantor.SendWorldTime(pid, forEveryone, false);
}

void BaseWorld::setHour(double hour) {
    data.time.hour = hourCounter = hour;
    // After a step back the hours in between are new again; a step forward is announced by the next second.
    if (lastWholeHour) lastWholeHour = std::min(*lastWholeHour, wholeHourOf(hour));
    UpdateFrametimeMultiplier();
}

void BaseWorld::advanceClock() {
    if (!game.config.passTimeWhenEmpty && game.players.empty()) return;

    // With a multiplier of 1, a game hour takes 1 / 0.0083, or about 120, seconds.
    hourCounter += hoursPerSecond * frametimeMultiplier;
    if (!lastWholeHour) {
        // Remembering 24 would let midnight go by unnoticed.
        lastWholeHour = std::min(wholeHourOf(hourCounter), hoursPerDay - 1);
        return;
    }
    // Within an hour just the counter moves; `data.time.hour` keeps the value of the last
    // announcement.
    if (wholeHourOf(hourCounter) <= *lastWholeHour) return;

    if (hourCounter >= hoursPerDay) {
        // Keeps the fraction: 24.003 becomes 0.003. The day moves on by one, however far past 24
        // the counter was.
        hourCounter -= std::floor(hourCounter);
        game.log.info("The world time day has been incremented");
        IncrementDay();
    }
    lastWholeHour = wholeHourOf(hourCounter);
    game.log.info("The world time hour is now {}", *lastWholeHour);
    // Stores the counter as the hour and picks the day or night scale for the hours to come.
    setHour(hourCounter);
    if (const auto pid = game.players.anyPid()) LoadTime(*pid, true);
}

void BaseWorld::LoadKills(Pid pid, bool forEveryone) {
    // Totals left from an earlier packet would otherwise be sent along.
    game.vantor.ClearKillChanges();
    for (const auto& [refId, total] : data.kills) game.vantor.AddKill(refId, total);
    game.vantor.SendWorldKillCount(pid, forEveryone, false);
}

// Creates what is missing, so merely reading through it changes the world's data.
// `storedClientGlobals` answers null instead.
ClientGlobals& BaseWorld::clientGlobals() {
    WorldClientVariables& section = data.clientVariables ? *data.clientVariables : data.clientVariables.emplace();
    return section.globals ? *section.globals : section.globals.emplace();
}

const ClientGlobals* BaseWorld::storedClientGlobals() const {
    return data.clientVariables && data.clientVariables->globals ? &*data.clientVariables->globals : nullptr;
}

void BaseWorld::SpreadBounty(Pid senderPid) {
    const int bounty = data.fame.bounty;
    for (const Pid otherPid : game.players.pids()) {
        if (otherPid == senderPid) continue;
        game.vantor.SetBounty(otherPid, bounty);
        game.vantor.SendBounty(otherPid);
    }
}

// The numbers are totals that replace the stored ones, not increments. One bad entry refuses the
// whole packet, and nothing is stored before the last check has passed.
bool BaseWorld::SaveKills(Pid pid) {
    Vantor& vantor = game.vantor;
    vantor.ReadReceivedWorldstate();
    std::vector<std::pair<std::string, int>> totals;
    Strings refused;
    for (int index = 0, size = vantor.GetKillChangesSize(); index < size; ++index) {
        auto& [refId, total] = totals.emplace_back(vantor.GetKillRefId(index), vantor.GetKillNumber(index));
        if (refId.empty() || total < 0) refused.push_back(fmt::format("\"{}\" {}", refId, total));
    }
    // Every other player would be shown such a count, and it would stay in the world file.
    if (!refused.empty()) {
        game.log.warn("Rejected WorldKillCount from {} about {}", game.logicHandler.GetChatName(pid),
                      join(refused, ", "));
        return false;
    }
    // The views point into `totals`, which must stay unchanged while they are in use. A set, so
    // that a new refId sent twice counts once towards the limit.
    std::set<std::string_view> added;
    for (const auto& [refId, total] : totals) {
        if (!data.kills.contains(refId)) added.insert(refId);
    }
    const PacketBounds bounds(game.config, game.log);
    // A packet that merely updates known refIds adds nothing and skips the check of its bytes.
    if (!bounds.admitsHolding(Bound::KillKindsInWorld, game.logicHandler.GetChatName(pid), data.kills.size(),
                              added.size()) ||
        (!added.empty() && !admitsPacketBytes(game.logicHandler.GetChatName(pid)))) {
        return false;
    }
    // If a refId comes twice, its last total stands.
    for (auto& [refId, total] : totals) data.kills[std::move(refId)] = total;
    QuicksaveToDrive();
    return true;
}

void BaseWorld::SaveMapTiles(std::span<const MapTile> mapTiles) {
    for (const MapTile& tile : mapTiles) {
        // A tile carries its index in the packet, not the image; the host writes the image to the
        // path.
        game.vantor.SaveMapTileImageFile(tile.packetIndex, game.jsonInterface.fullPath("map/" + tile.filename));
    }
}

}  // namespace drelkan
