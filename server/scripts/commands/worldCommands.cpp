// What all players share: the calendar, collision, kill counts, cells and where their doors lead.
#include <fmt/format.h>

#include "cell/base.h"
#include "chat/guiHelper.h"
#include "commands/deeds.h"
#include "commands/invalidChoice.h"
#include "core/config.h"
#include "host/vantor.h"
#include "lib/patterns.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "upkeep/resetHelrer.h"
#include "world/base.h"

namespace drelkan::deeds {

namespace {

constexpr double hoursPerDay = 24;
// What the clock gives a month that a hand-edited file made up.
constexpr int longestMonth = 31;

void publishTime(const CommandCall& call) {
    call.game.worldInstance.QuicksaveToDrive();
    call.game.worldInstance.LoadTime(call.issuer.pid, true);
}

void switchCollision(Vantor& vantor, ObjectCategory category, bool state, std::optional<bool> likeActors) {
    switch (category) {
        case ObjectCategory::PLAYER: return vantor.SetPlayerCollisionState(state);
        case ObjectCategory::ACTOR: return vantor.SetActorCollisionState(state);
        case ObjectCategory::PLACED_OBJECT:
            vantor.SetPlacedObjectCollisionState(state);
            if (likeActors) vantor.UseActorCollisionForPlacedObjects(*likeActors);
    }
}

}  // namespace

void setHour(const CommandCall& call) {
    const std::optional<double> hour = call.number(2);
    if (!hour) return;
    if (*hour < 0) return call.reply("Hours count from 0.\n");
    if (*hour > hoursPerDay) return call.reply("There aren't that many hours in a day.\n");
    call.game.worldInstance.setHour(*hour == hoursPerDay ? 0 : *hour);
    publishTime(call);
}

void setDay(const CommandCall& call) {
    if (!call.number(2)) return;
    WorldTime& time = call.game.worldInstance.data.time;
    const int length = BaseWorld::monthLength(time.month).value_or(longestMonth);
    const int day = parseInteger(call.word(2)).value_or(0);
    if (*call.number(2) < 1) return call.reply("Days count from 1.\n");
    if (day < 1 || day > length)
        return call.reply(fmt::format("There are only {} days in the current month.\n", length));
    time.day = day;
    publishTime(call);
}

void setMonth(const CommandCall& call) {
    if (!call.number(2)) return;
    const int month = parseInteger(call.word(2)).value_or(0);
    const std::optional<int> length = BaseWorld::monthLength(month);
    if (*call.number(2) < 1) return call.reply("Months count from 1.\n");
    if (!length) return call.reply("There are only 12 months in a year.\n");
    WorldTime& time = call.game.worldInstance.data.time;
    time.month = month;
    time.day = std::min(time.day, *length);
    publishTime(call);
}

void setTimeScale(const CommandCall& call) {
    const std::string period = toLower(call.word(2));
    const bool byDay = period == "day" || period == "both";
    const bool byNight = period == "night" || period == "both";
    const std::optional<double> scale = call.number(3);
    // The calendar cannot run backwards.
    if (!scale || *scale < 0 || (!byDay && !byNight)) {
        return call.reply("Invalid input! Please use /settimescale day/night/both <value>\n");
    }
    BaseWorld& world = call.game.worldInstance;
    if (byDay) world.data.time.dayTimeScale = *scale;
    if (byNight) world.data.time.nightTimeScale = *scale;
    world.UpdateFrametimeMultiplier();
    publishTime(call);
}

void setCollision(const CommandCall& call) {
    const std::optional<bool> state = call.onOrOff(3);
    if (!state) return call.replyUsage("/setcollision <category> on/off");
    const std::string name = toUpper(call.word(2));
    const auto category = enumerations::fromName<ObjectCategory>(name);
    if (!category) return call.reply(invalidChoice<ObjectCategory>(name, "object category"));

    switchCollision(call.game.vantor, *category, *state, call.onOrOff(4));
    call.game.vantor.SendWorldCollisionOverride(call.issuer.pid, true, false);
    call.reply(fmt::format("Collision for {} is now {} for all newly loaded cells.\n", name, call.word(3)));
}

void overrideCollision(const CommandCall& call) {
    const std::optional<bool> state = call.onOrOff(3);
    if (!state) return call.reply("Use /overridecollision <refId> on/off\n");
    const std::string& refId = call.word(2);
    Strings& enforced = call.game.config.enforcedCollisionRefIds;
    const bool hasChanged =
        *state ? tableHelper::insertValueIfMissing(enforced, refId) : std::erase(enforced, refId) > 0;
    call.game.logicHandler.SendConfigCollisionOverrides(call.issuer.pid, true);
    call.reply(fmt::format("A collision-enabling override is {} {} for {} in newly loaded cells\n",
                           hasChanged ? "now" : "already", call.word(3), refId));
}

void resetKills(const CommandCall& call) {
    BaseWorld& world = call.game.worldInstance;
    for (auto& [refId, count] : world.data.kills) count = 0;
    world.QuicksaveToDrive();
    world.LoadKills(call.issuer.pid, true);
    call.announce("All the kill counts for creatures and NPCs have been reset.\n");
}

void setAuthority(const CommandCall& call, BasePlayer& target) {
    const std::string description = call.unquotedTextFrom(3);
    const BaseCell* cell = call.game.loadedCells.find(description);
    if (!cell) return call.reply(fmt::format("Cell \"{}\" isn't loaded!\n", description));
    // Only a client that has the cell can simulate its actors.
    if (!tableHelper::containsValue(cell->visitors, target.pid)) {
        return call.reply(fmt::format("{} hasn't loaded the cell \"{}\"!\n", target.name, description));
    }
    call.game.logicHandler.SetCellAuthority(target.pid, description);
}

void resetCell(const CommandCall& call) {
    const std::string description = call.unquotedTextFrom(2);
    if (description.empty()) return call.reply("Invalid inputs! Use /resetcell \"Cell Name\"\n");
    // What /reset leaves alone, this leaves alone too.
    if (const auto refusal = call.modules.resetHelrer.commandRefusalFor(description)) return call.reply(*refusal);
    call.game.logicHandler.ResetCell(call.issuer.pid, description);
}

void overrideDestination(const CommandCall& call) {
    if (!call.has(3)) {
        return call.reply("Invalid inputs! Use /overridedestination all/<pid> \"Old Cell Name\" \"New Cell Name\"\n");
    }
    const bool isForAll = call.word(2) == "all";
    BasePlayer* target = isForAll ? nullptr : call.target({});
    if (!isForAll && !target) return;
    const Strings quoted = patterns::quoteSplit(call.textFrom(3).bytes());
    if (quoted.size() != 2) {
        return call.reply(
            "Invalid inputs! Please specify two different cells with their names between quotation marks.\n");
    }

    const std::string from = replaceAll(quoted[0], "\"", "");
    const std::string to = replaceAll(quoted[1], "\"", "");
    if (target) {
        target->data.destinationOverrides[from] = to;
        target->Save();
        target->LoadDestinationOverrides(target->pid);
    } else {
        BaseWorld& world = call.game.worldInstance;
        world.data.destinationOverrides[from] = to;
        world.Save();
        for (const BasePlayer* player : call.game.players.allLoggedIn()) world.LoadDestinationOverrides(player->pid);
    }
    call.reply(fmt::format("Doors and clientside commands leading to {} now lead to {} instead.\n", from, to));
}

void cells(const CommandCall& call) {
    call.modules.guiHelper.ShowCellList(call.issuer.pid);
}

void regions(const CommandCall& call) {
    call.modules.guiHelper.ShowRegionList(call.issuer.pid);
}

}  // namespace drelkan::deeds
