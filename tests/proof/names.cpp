// Who may speak for whom. A packet names killers, summoners, hitters, targets and regions, and a client may name
// anybody. What a name may do is written out here again, from what the events said and what the server told the
// clients, so that the server's own rule is judged and not consulted.
#include <fmt/format.h>

#include <cmath>

#include "host/enumerations.h"
#include "invariants.h"
#include "lib/fileHelper.h"
#include "lib/patterns.h"
#include "logic/game.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "recordstore/base.h"
#include "standin/watchedFiles.h"

namespace drelkan::simulation {
namespace {

// A blow holds its giver and its taker for so long, and an attack its target.
constexpr double blowSeconds = 10;
constexpr double attackSeconds = 15;
// Of a kill's pending shares, as many as one player may have waiting.
constexpr std::size_t mostKillsKept = 100;
// A pickup is one client's for so long after its activation went out, unless the item is deleted first.
constexpr double pickupSeconds = 1;
constexpr double cellWidth = 8192;
constexpr std::string_view xpLine = "@@DKN_XP@@";
constexpr std::string_view fixRefusals[] = {"unavailable in combat", "недоступны в бою"};
// What a player is told once the end of its character's creation is taken; a packet refused whole makes no character.
constexpr std::string_view registrations[] = {"You have successfully registered.", "Вы успешно зарегистрировались."};

// As the host answers a getter to the server: true as 1, and what is no number as 0.
double hostNumber(const Value& answer) {
    return answer.toNumber().value_or(answer.boolean().value_or(false) ? 1 : 0);
}

// Any number but 0 is true, however small.
bool isTrue(const HostEvent& event, const char* getter, int index) {
    const Value& answer = answerTo(event, getter, {index});
    return hostNumber(answer) != 0 || (answer.text() && *answer.text() == "true");
}

// With the fraction cut.
std::optional<Pid> pidAt(const HostEvent& event, const char* getter, int index) {
    const int whole = saturate<int>(hostNumber(answerTo(event, getter, {index})));
    return whole < 0 ? std::nullopt : std::optional(static_cast<Pid>(whole));
}

// Whether a float variable of the packet, a client script's local or global, is no number.
bool holdsNonFiniteFloat(const HostEvent& event) {
    const auto isFloat = [&](const char* getter, std::initializer_list<int> indexes) {
        return wholeAnswer(event, getter, indexes) == static_cast<int>(VariableType::FLOAT);
    };
    const auto isNonFinite = [&](const char* getter, std::initializer_list<int> indexes) {
        const std::optional<double> number = answerTo(event, getter, indexes).number();
        return number && !std::isfinite(*number);
    };
    for (int index = 0; index < wholeAnswer(event, "GetClientGlobalsSize"); ++index) {
        if (isFloat("GetClientGlobalVariableType", {index}) && isNonFinite("GetClientGlobalFloatValue", {index})) {
            return true;
        }
    }
    for (int index = 0; index < wholeAnswer(event, "GetObjectListSize"); ++index) {
        for (int local = 0; local < wholeAnswer(event, "GetClientLocalsSize", {index}); ++local) {
            if (isFloat("GetClientLocalVariableType", {index, local}) &&
                isNonFinite("GetClientLocalFloatValue", {index, local})) {
                return true;
            }
        }
    }
    return false;
}

bool isNear(const std::string& loaded, const std::string& named) {
    if (fileHelper::fileKey(loaded) == fileHelper::fileKey(named)) return true;
    const auto one = patterns::exteriorCell(loaded);
    const auto other = patterns::exteriorCell(named);
    return one && other && std::abs(std::int64_t{one->x} - other->x) <= 1 &&
           std::abs(std::int64_t{one->y} - other->y) <= 1;
}

// The record that staff made of a thing, if they made one, or gave the game's own id: whether it is of a kind that a
// player carries.
std::optional<bool> isMadeToCarry(const Game& game, const std::string& refId) {
    constexpr RecordType carried[] = {RecordType::ARMOR,         RecordType::BOOK,   RecordType::CLOTHING,
                                      RecordType::MISCELLANEOUS, RecordType::POTION, RecordType::WEAPON};
    for (const BaseRecordStore* store : game.recordStores.all()) {
        if (store->data.generatedRecords.contains(refId) || store->data.permanentRecords.contains(refId)) {
            return std::ranges::find(carried, store->storeType) != std::end(carried);
        }
    }
    return std::nullopt;
}

bool isInside(const std::string& cell, std::pair<double, double> position) {
    const auto grid = patterns::exteriorCell(cell);
    if (!grid) return true;
    const auto within = [](double coordinate, double corner) {
        return coordinate >= corner * cellWidth && coordinate <= (corner + 1) * cellWidth;
    };
    return within(position.first, grid->x) && within(position.second, grid->y);
}

}  // namespace

// At every depth: a connection begins and ends inside a kick as well.
void Invariants::followNames(Game& current, const HostEvent& next) {
    // A pickup is held while its cell is loaded, and for one who is there.
    const auto releasePickups = [&](const std::optional<std::string>& cell, std::optional<Pid> taker) {
        std::erase_if(activated, [&](const auto& entry) {
            return (!cell || entry.first.first == cellKey(Value(*cell))) && (!taker || entry.second.first == *taker);
        });
    };
    if (next.name == "OnCellDeletion" && !next.args.empty()) releasePickups(next.args[0].toString(), std::nullopt);
    const std::optional<Pid> pid = next.pid();
    if (!pid) return;
    if (next.name == "OnCellUnload") releasePickups(next.cell(), *pid);
    if (next.name == "OnPlayerConnect" || next.name == "OnPlayerDisconnect") {
        releasePickups(std::nullopt, *pid);
        cellsLoaded.erase(*pid);
        standsIn.erase(*pid);
        blowsUntil.erase(*pid);
        attacksUntil.erase(*pid);
        fallen.erase(*pid);
        settingsSent.erase(*pid);
        confiscationsShown.erase(*pid);
        backupBoxesShown.erase(*pid);
        std::erase_if(regionAuthorities, [&](const auto& entry) { return entry.second == *pid; });
        return;
    }
    if (next.player.contains("GetCell")) standsIn[*pid] = next.player["GetCell"].toString();
    if (!current.players.findLoggedIn(*pid)) return;
    if (next.name == "OnCellLoad") cellsLoaded[*pid].insert(next.cell());
    if (next.name == "OnCellUnload") cellsLoaded[*pid].erase(next.cell());
    if (next.name == "OnPlayerDeath") fallen.insert(*pid);
}

bool Invariants::maySpeakFor(Pid named, const std::string& cell) const {
    if (event.pid() == named) return true;
    const auto loaded = cellsLoaded.find(named);
    return loaded != cellsLoaded.end() &&
           std::ranges::any_of(loaded->second, [&](const std::string& each) { return isNear(each, cell); });
}

void Invariants::openNames(const BasePlayer* sender) {
    deletedThisEvent.clear();
    isToldRegistered = false;
    isListCopied = false;
    regionsOfSender.clear();
    if (!sender) return;
    for (const auto& [region, authority] : regionAuthorities) {
        if (authority == event.pid()) regionsOfSender.insert(region);
    }
    if (event.name == "OnObjectSpawn") bookSummons();
    if (event.name == "OnActorDeath") bookKills();
    if (event.name == "OnObjectHit" || event.name == "OnActorAI") bookBlows();
}

// The killer is named by its pid, or by the creature that it summoned itself.
void Invariants::bookKills() {
    const std::string cell = event.cell();
    for (int index = 0; index < wholeAnswer(event, "GetActorListSize"); ++index) {
        std::optional<Pid> killer;
        if (isTrue(event, "DoesActorHavePlayerKiller", index)) {
            killer = pidAt(event, "GetActorKillerPid", index);
            if (killer && !maySpeakFor(*killer, cell)) continue;
        } else {
            const UniqueIndex creature{wholeAnswer(event, "GetActorKillerRefNum", {index}),
                                       wholeAnswer(event, "GetActorKillerMpNum", {index})};
            const auto summoned = summoners.find({cellKey(Value(cell)), creature});
            if (summoned != summoners.end()) killer = summoned->second;
        }
        if (!killer) continue;
        Kill kill{cell, {*killer}, now, eventsSeen};
        for (const auto& [pid, standing] : standsIn) {
            if (standing == cell) kill.sharers.insert(pid);
        }
        std::deque<Kill>& own = kills[*killer];
        own.push_back(std::move(kill));
        if (own.size() > mostKillsKept) own.pop_front();
    }
}

void Invariants::bookSummons() {
    for (int index = 0; index < wholeAnswer(event, "GetObjectListSize"); ++index) {
        if (!isTrue(event, "DoesObjectHavePlayerSummoner", index)) continue;
        if (pidAt(event, "GetObjectSummonerPid", index) != event.pid()) continue;
        const UniqueIndex creature{wholeAnswer(event, "GetObjectRefNum", {index}),
                                   wholeAnswer(event, "GetObjectMpNum", {index})};
        summoners[{cellKey(event.args[1]), creature}] = *event.pid();
    }
}

// A blow names its giver and, where a player takes it, its taker; an attack names its target.
void Invariants::bookBlows() {
    const std::string cell = event.cell();
    const auto mark = [&](std::map<Pid, double>& book, std::optional<Pid> named, double seconds) {
        if (named && maySpeakFor(*named, cell)) book[*named] = elapsed + seconds;
    };
    if (event.name == "OnActorAI") {
        for (int index = 0; index < wholeAnswer(event, "GetActorListSize"); ++index) {
            if (wholeAnswer(event, "GetActorAIAction", {index}) != static_cast<int>(AiAction::COMBAT)) continue;
            mark(attacksUntil, pidAt(event, "GetActorAITargetPid", index), attackSeconds);
        }
        return;
    }
    for (int index = 0; index < wholeAnswer(event, "GetObjectListSize"); ++index) {
        if (isTrue(event, "DoesObjectHavePlayerHitting", index)) {
            mark(blowsUntil, pidAt(event, "GetObjectHittingPid", index), blowSeconds);
        }
        if (isTrue(event, "IsObjectPlayer", index)) mark(blowsUntil, pidAt(event, "GetObjectPid", index), blowSeconds);
    }
}

void Invariants::checkNamedCall(const HostCall& call) {
    for (const Value& argument : call.args) {
        const std::optional<double> number = argument.number();
        if (number && !std::isfinite(*number)) {
            breach =
                breach.value_or(fmt::format("{} went out with the number {} in {}", call.name, *number, event.name));
        }
    }
    followListedObjects(call);
    // A list that the server copies from the packet holds what the client wrote into it.
    if (call.name == "CopyReceivedObjectListToStore" || call.name == "CopyReceivedWorldstateToStore") {
        isListCopied = true;
    }
    if (call.name == "ClearObjectList") isListCopied = false;
    if (isListCopied && call.name.starts_with("Send") && holdsNonFiniteFloat(event)) {
        breach = breach.value_or(
            fmt::format("{} relayed a variable of pid {} that is no number", call.name, event.pid().value_or(Pid{-1})));
    }
    if (call.name == "SetGameSettingValue" && !call.args.empty()) {
        if (const std::optional<Pid> pid = pidIn(call.args[0])) settingsSent.insert(*pid);
    } else if (call.name == "Resurrect" && !call.args.empty()) {
        if (const std::optional<Pid> pid = pidIn(call.args[0])) fallen.erase(*pid);
    } else if ((call.name == "SetCell" || call.name == "SetExterior") && call.args.size() > 1) {
        // The server moves a player itself as well, and the host then answers the new cell.
        if (const std::optional<Pid> pid = pidIn(call.args[0])) {
            const auto whole = [&](std::size_t index) {
                return index < call.args.size() ? saturate<std::int64_t>(call.args[index].toNumber().value_or(0)) : 0;
            };
            standsIn[*pid] = call.name == "SetCell" ? call.text(1) : fmt::format("{}, {}", whole(1), whole(2));
        }
    } else if (call.name == "AddCellToReset") {
        // A reset brings the cell back as its backup or the game's files hold it: what was deleted there may be again.
        const std::string reset = cellKey(Value(call.text(0)));
        const auto isThere = [&](const auto& item) { return item.first == reset; };
        std::erase_if(deletedItems, isThere);
        std::erase_if(goneObjects, isThere);
    } else if (call.name == "SetAuthorityRegion") {
        authorityRegion = toLower(call.text(0));
    } else if (call.name == "SendWorldRegionAuthority" && !call.args.empty()) {
        if (const std::optional<Pid> pid = pidIn(call.args[0])) regionAuthorities[authorityRegion] = *pid;
    } else if (call.name == "SetWeatherRegion") {
        weatherRegion = toLower(call.text(0));
    } else if (call.name == "SendWorldWeather" && event.name == "OnWorldWeather") {
        // A sender who leaves while its packet is handled hands the authority on, but its packet came from it.
        const auto authority = regionAuthorities.find(weatherRegion);
        if (!regionsOfSender.contains(weatherRegion) &&
            (authority == regionAuthorities.end() || authority->second != event.pid())) {
            breach =
                breach.value_or(fmt::format("the weather of \"{}\" from pid {}, who is not its authority, went out",
                                            weatherRegion, event.pid().value_or(Pid{-1})));
        }
    } else if (call.isLog() && event.name == "OnObjectSpawn" && contains(call.message(), "summoned by player ")) {
        const std::string own = fmt::format("({})", event.pid().value_or(Pid{-1}));
        if (!trim(call.message()).ends_with(own)) {
            breach = breach.value_or(
                fmt::format("pid {} made another a summoner: {}", event.pid().value_or(Pid{-1}), trim(call.message())));
        }
    } else if (call.name == "SendMessage") {
        if (event.name == "OnPlayerEndCharGen" && event.pid() && call.to &&
            std::ranges::find(*call.to, *event.pid()) != call.to->end() &&
            std::ranges::any_of(registrations, [&](std::string_view told) { return contains(call.message(), told); })) {
            isToldRegistered = true;
        }
        checkXp(call);
        checkFix(call);
    } else if (call.name.starts_with("SendObject")) {
        checkRelayedObjects(call.name);
    }
}

// Each kill that counts pays a share to each of those who stood in its cell, once, within the lifetime that the
// simulation set: from a level packet, the kills of its sender; from a death, the kills that it reported.
void Invariants::checkXp(const HostCall& call) {
    const std::string line = call.message();
    if (!line.starts_with(xpLine) || !call.to) return;
    const Strings fields = splitFields(trim(line.substr(xpLine.size())), '\t');
    if (fields.size() < 3 || fields[2] != "kill") return;
    for (const Pid reader : *call.to) {
        const auto pays = [&](Kill& kill) {
            const bool isLive = kill.time + xpLifetimeSeconds + 1 >= now;
            return isLive && (event.name != "OnActorDeath" || kill.event == eventsSeen) && kill.sharers.erase(reader);
        };
        const auto paysAny = [&](std::deque<Kill>& own) { return std::ranges::any_of(own, pays); };
        bool isOwed = false;
        if (event.name == "OnPlayerLevel") {
            const auto own = kills.find(event.pid().value_or(Pid{-1}));
            isOwed = own != kills.end() && paysAny(own->second);
        } else {
            isOwed = std::ranges::any_of(kills, [&](auto& entry) { return paysAny(entry.second); });
        }
        if (!isOwed) {
            breach =
                breach.value_or(fmt::format("pid {} was paid for a kill that nobody who may name it reported "
                                            "in {} from pid {}",
                                            reader, event.name, event.pid().value_or(Pid{-1})));
        }
    }
}

void Invariants::checkFix(const HostCall& call) {
    if (event.name != "OnPlayerSendMessage" || !event.pid() || !call.to) return;
    const std::string typed = toLower(trim(event.args.size() > 1 ? event.args[1].toString() : ""));
    if (typed != "/fix" && typed != "/fixme") return;
    const std::string line = call.message();
    if (std::ranges::none_of(fixRefusals, [&](std::string_view refusal) { return contains(line, refusal); })) return;
    const Pid pid = *event.pid();
    const auto holds = [&](const std::map<Pid, double>& book) {
        const auto until = book.find(pid);
        return until != book.end() && until->second >= elapsed;
    };
    if (fallen.contains(pid) || holds(blowsUntil) || holds(attacksUntil)) return;
    breach = breach.value_or(
        fmt::format("pid {} was kept from {} by a fight that nobody who may name it reported", pid, typed));
}

// The entries of the object list that the server builds.
void Invariants::followListedObjects(const HostCall& call) {
    if (call.name == "ClearObjectList") {
        listed.clear();
        listing = {};
    } else if (call.name == "SetObjectRefNum" && !call.args.empty()) {
        listing.uniqueIndex.refNum = saturate<std::int64_t>(call.args[0].toNumber().value_or(0));
    } else if (call.name == "SetObjectMpNum" && !call.args.empty()) {
        listing.uniqueIndex.mpNum = saturate<std::int64_t>(call.args[0].toNumber().value_or(0));
    } else if (call.name == "SetObjectRefId") {
        listing.refId = toLower(call.text(0));
    } else if (call.name == "SetObjectDroppedByPlayerState" && !call.args.empty()) {
        listing.isDropped = call.args[0].boolean().value_or(call.args[0].toNumber().value_or(0) != 0);
    } else if (call.name == "SetObjectPosition" && call.args.size() > 1) {
        listing.position = {call.args[0].toNumber().value_or(0), call.args[1].toNumber().value_or(0)};
    } else if (call.name == "AddObject") {
        listed.push_back(std::exchange(listing, {}));
    }
}

// What a client places or moves goes out only inside its cell's square, as it does when the cell is loaded again; a
// placed item is activated for one client at a time and deleted once. Of what was never placed or spawned, such as an
// index that a client made up, the cell keeps the move wherever it goes, and clients and file agree.
void Invariants::checkRelayedObjects(std::string_view relay) {
    const std::string cell = objectList.cell;
    const bool isClientsPlace =
        event.name == "OnObjectPlace" || event.name == "OnObjectMove" || event.name == "OnCellLoad";
    if (isClientsPlace && (relay == "SendObjectMove" || relay == "SendObjectPlace")) {
        for (const Listed& entry : listed) {
            const std::pair object{cellKey(Value(cell)), entry.uniqueIndex.mpNum};
            if (entry.uniqueIndex.mpNum == 0 || !entry.position || isInside(cell, *entry.position) ||
                goneObjects.contains(object) || !keptByPlace.contains(object)) {
                continue;
            }
            breach = breach.value_or(fmt::format("{} sent {} of \"{}\" to {}, {}", relay, entry.uniqueIndex, cell,
                                                 entry.position->first, entry.position->second));
        }
    }
    // What the server sends as placed is a placed item from then on, and one to pick up where it goes out as dropped
    // by a player or is made to be carried; placed again, it may be taken again. A spell that a client claims to have
    // dropped is none, and of a thing of the game's own that staff placed, only the server's record could say what it
    // is.
    if (relay == "SendObjectPlace" || relay == "SendObjectSpawn") {
        for (const Listed& entry : listed) {
            goneObjects.erase({cellKey(Value(cell)), entry.uniqueIndex.mpNum});
            keptByPlace.insert({cellKey(Value(cell)), entry.uniqueIndex.mpNum});
        }
    }
    if (relay == "SendObjectDelete" && event.name == "OnObjectDelete") {
        for (const Listed& entry : listed) {
            if (entry.uniqueIndex.mpNum != 0) goneObjects.insert({cellKey(Value(cell)), entry.uniqueIndex.mpNum});
        }
    }
    if (relay == "SendObjectPlace") {
        for (const Listed& entry : listed) {
            const std::pair item{cellKey(Value(cell)), entry.uniqueIndex.mpNum};
            if (entry.uniqueIndex.mpNum == 0 || entry.uniqueIndex.refNum != 0) continue;
            placedItems.insert(item);
            if (isMadeToCarry(*game, entry.refId).value_or(entry.isDropped)) {
                carriedItems.insert(item);
            } else {
                carriedItems.erase(item);
            }
            // Sent to one who loads the cell, it is there again, as after a reset that restored the cell's backup.
            if (event.name == "OnObjectPlace" || event.name == "OnCellLoad") deletedItems.erase(item);
        }
    }
    if (relay == "SendObjectActivate" && event.name == "OnObjectActivate" && event.pid()) {
        for (int index = 0; index < wholeAnswer(event, "GetObjectListSize"); ++index) {
            // Placed items have no number of the game's files: one that has is another object.
            const std::int64_t mpNum = wholeAnswer(event, "GetObjectMpNum", {index});
            if (wholeAnswer(event, "GetObjectRefNum", {index}) != 0 ||
                !carriedItems.contains({cellKey(event.args[1]), mpNum})) {
                continue;
            }
            const auto [taken, isFirst] = activated.try_emplace({cellKey(event.args[1]), mpNum}, *event.pid(), elapsed);
            if (!isFirst && taken->second.first != *event.pid() && elapsed - taken->second.second < pickupSeconds) {
                breach =
                    breach.value_or(fmt::format("the activation of item {} in \"{}\" went out for pid {} and "
                                                "then for pid {}",
                                                mpNum, event.cell(), taken->second.first, *event.pid()));
            }
            taken->second = {*event.pid(), elapsed};
        }
    }
    if (relay == "SendObjectDelete" && event.name == "OnObjectDelete") {
        for (const Listed& entry : listed) {
            const std::pair item{cellKey(Value(cell)), entry.uniqueIndex.mpNum};
            if (entry.uniqueIndex.refNum != 0 || entry.refId == questItem || !placedItems.contains(item)) continue;
            // Whatever a client names by that index later is another thing, until it is placed again.
            activated.erase(item);
            carriedItems.erase(item);
            if (!deletedItems.insert(item).second && !deletedThisEvent.contains(item)) {
                breach = breach.value_or(
                    fmt::format("the delete of item {} in \"{}\" went out twice", entry.uniqueIndex.mpNum, cell));
            }
            deletedThisEvent.insert(item);
        }
    }
}

// A creation that is refused, as for a text past its bound, makes nothing to judge.
void Invariants::checkNames(Game& current) {
    if (event.name != "OnPlayerEndCharGen" || !event.pid() || !current.players.findLoggedIn(*event.pid())) return;
    if (!isToldRegistered || settingsSent.contains(*event.pid())) return;
    throw std::runtime_error(
        fmt::format("pid {} made a character and plays without the game's settings", *event.pid()));
}

}  // namespace drelkan::simulation
