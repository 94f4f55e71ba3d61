// Arriving, travelling and leaving.
#include <fmt/format.h>

#include "cell/base.h"
#include "chat/guiHelper.h"
#include "host/enumerations.h"
#include "instancing/questIndexStore.h"
#include "lib/patterns.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "player/base.h"
#include "simulation.h"
#include "standin/play.h"

namespace drelkan::simulation {

// A seat that is still connected leaves first, so one pid doesn't connect twice without a
// disconnect in between.
void Simulation::arrive() {
    if (seat->client.isConnected()) leave();
    // The pid is the index into the cast, so the cast needs an entry for the pid of each seat.
    const std::string& usualName = cast[static_cast<int>(seat->client.pid)];
    if (!words.oneIn(6)) return enterAs(usualName);
    const std::string oddName = words.oneIn(2) ? words.hostileWord() : words.fill("{oddName}");
    // The odds nest: one time in four the odd name, three in eight the usual name in capitals,
    // three in eight a name from the cast, which can be that of another seat or the seat's own.
    enterAs(words.oneIn(4) ? oddName : words.oneIn(2) ? toUpper(usualName) : words.pick(cast));
}

// Plays one visit from the connection to the first journey. The seat is first reset to its bare
// client, so that nothing of an earlier visit, such as its loaded cells or its dialog, is carried
// over. Each early return leaves a visitor who stopped halfway: before answering, before being
// logged in, or before travelling.
void Simulation::enterAs(const std::string& name, bool createsCharacter) {
    const Value pid = valueOf(seat->client.pid);
    // Each call is a new draw, so a visitor may stop at one point and not at another. Before the
    // founding the short circuit makes this false without drawing, so founding visits go through.
    const auto dawdles = [this] { return isFounded && words.oneIn(15); };
    *seat = {seat->client};
    // During the founding each seat has one plain address. Later it may show the same address in
    // its IPv4-mapped IPv6 form, or a word that need not be its own address.
    const std::string address =
        words.fill(isFounded ? "{10.0.1.{self}|::ffff:10.0.1.{self}|{address}|{ip}}" : "10.0.1.{self}");
    lastAddresses[static_cast<int>(seat->client.pid)] = address;
    // The seat was reset above, so a dialog found after this send was opened by this connection.
    send({.name = "OnPlayerConnect",
          .args = {pid},
          .player = {{"GetName", name},
                     {"GetIP", address},
                     {"GetLanguage", words.fill("{EN|RU}")},
                     {"GetAvgPing", words.below(200)},
                     {"GetRace", words.fill("{dark elf|argonian|nord}")},
                     {"GetIsMale", words.below(2)},
                     {"IsClassDefault", words.below(2)},
                     {"GetLevel", words.pick(std::array{1, 8, 30})}}});
    if (!seat->dialog || dawdles()) return;
    // A wrong answer may close the dialog or open another, which is why the dialog is tested again
    // and its id read anew before the real password is sent.
    if (dawdles()) answer(seat->dialog->id, words.hostileWord());
    // From somebody else's address, an answer to the registration for an account that exists.
    if (isFounded && words.oneIn(25)) return answer(static_cast<int>(GuiHelper::REGISTER), std::string(usualPassword));
    if (seat->dialog) answer(seat->dialog->id, std::string(usualPassword));

    const BasePlayer* player = playerAt(*seat);
    if (!player) return;
    // An account that is new ends its character creation here, unless the caller asked for none or
    // the visitor dawdles. In both cases the journey below still takes place, with the creation
    // left open.
    if (player->isNewlyRegistered && createsCharacter && !dawdles()) send({"OnPlayerEndCharGen", {pid}});
    travel();
}

// Nothing here resets the seat; enterAs does that when the next visit begins.
void Simulation::leave() {
    send({"OnPlayerDisconnect", {valueOf(seat->client.pid)}});
}

// Loads the destination before it unloads what lies behind, then reports the change of cell.
void Simulation::travelTo(std::string destination) {
    // A copy, because loadCell and unloadCell change the seat's own set while the loop below runs.
    const std::set<std::string> behind = seat->loadedCells;
    loadCell(destination);
    // Whoever walks keeps the cells nearby.
    for (const std::string& description : behind) {
        // The destination may have been loaded before and must not be dropped on arrival. Each
        // other cell goes three times in four.
        if (description != destination && !words.oneIn(4)) unloadCell(description);
    }
    // The calls above leave the current cell at the last one they handled. From Hall to Tavern it
    // goes Tavern, Hall, and must be Tavern again before the next packet. The seat's own copy is
    // what dropForTwo later reads as the place where the seat stands.
    cell = seat->cell = destination;
    sendPacket("OnPlayerCellChange",
               {{"GetCell", destination}, {"IsInExterior", patterns::exteriorCell(destination).has_value()}});
}

void Simulation::loadCell(const std::string& description) {
    // The packets below get no cell as an argument, so the current one has to be set before they
    // are sent.
    cell = description;
    seat->loadedCells.insert(description);
    sendPacket("OnCellLoad");

    // Looks the cell up again at each call, since a packet sent in between may have changed what
    // is loaded. An empty request equals no pid, and one request in ten stays unanswered.
    const auto isAsked = [&](std::optional<Pid> BaseCell::*request) {
        const BaseCell* loaded = game().loadedCells.find(description);
        return loaded && loaded->*request == seat->client.pid && !words.oneIn(10);
    };
    if (isAsked(&BaseCell::actorListRequestPid)) sendPacket("OnActorList");
    if (isAsked(&BaseCell::containerRequestPid)) {
        sendPacket("OnContainer",
                   {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                    {"GetObjectListAction", static_cast<int>(ContainerAction::SET)},
                    {"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::REPLY_TO_REQUEST)}});
    }
}

// Leaves the current cell at the one just unloaded, so a caller that goes on elsewhere has to set
// it again.
void Simulation::unloadCell(const std::string& description) {
    cell = description;
    seat->loadedCells.erase(description);
    sendPacket("OnCellUnload");
}

// The host does so at its leisure, and a player may come back before.
void Simulation::dropDesertedCells() {
    if (!words.oneIn(10)) return;
    // The names are copied before the first deletion is sent, because handling one may change the
    // very store that the loop walks.
    Strings deserted;
    for (const BaseCell* loaded : game().loadedCells.all()) {
        if (loaded->visitors.empty()) deserted.push_back(loaded->description);
    }
    for (const std::string& description : deserted) send({"OnCellDeletion", {description}});
}

// A hostile client sends a list longer than the server keeps, under its true length or a huge one.
void Simulation::uploadQuestIndex() {
    Strings entries{questItem};
    // A friendly client keeps its single entry. A hostile one adds twice the limit, so with a
    // limit of 100 it would send 201.
    for (int count = 0; words.isHostile && count < mostQuestIndexEntries * 2; ++count) {
        entries.push_back(fmt::format("$drelk_quest_item_{}", count));
    }
    // The hash covers the whole list in its order, whatever count is claimed. A single entry is
    // counted truly, a longer list half the time.
    const Table sure{
        {"GetQuestIndexHash", QuestIndexStore::Hash(join(entries, "\n"))},
        {"GetQuestIndexEntryCount", entries.size() == 1 || words.oneIn(2) ? std::ssize(entries) : 2000000000}};
    // Each packet starts from a copy of the sure fields, so hash and count go along with all three
    // stages.
    const auto send = [&](int stage, Strings chunk) {
        Table packet = sure;
        packet.set("GetQuestIndexStage", stage);
        packet.set("GetQuestIndexChunkSize", std::ssize(chunk));
        Table list;
        for (std::string& entry : chunk) list.append(std::move(entry));
        packet.set("GetQuestIndexChunkEntry", std::move(list));
        sendPacket("OnPlayerQuestIndex", packet);
    };
    send(1, {});
    // Chunks of three, the last one cut to what is left: seven entries go as 3, 3 and 1.
    for (std::size_t first = 0; first < entries.size(); first += 3) {
        send(2, Strings(entries.begin() + first, entries.begin() + std::min(first + 3, entries.size())));
    }
    send(3, {});
}

// A client names its cell so that what follows a line feed seems to be one more line of a list.
void Simulation::travel() {
    travelTo(words.oneIn(30) ? words.fill("{Tavern|Hall\r}\n") + forgedEntry : words.fill("{cell}"));
}

// A client reaches into somebody's private copy under some spelling of its name, or into a cell that others have
// loaded and it has not, and does there what a visitor would.
void Simulation::intrude() {
    const BasePlayer* owner = playerAt(seats[words.below(seats.size())]);
    std::vector<std::string> elsewhere;
    for (const BaseCell* loaded : game().loadedCells.all()) {
        if (!loaded->hasVisitor(seat->client.pid)) elsewhere.push_back(loaded->description);
    }
    // Without an owner there is no private copy to name, and without a foreign cell the copy is
    // the one choice. If both are lacking, the current cell stays as it was.
    if (owner && (elsewhere.empty() || words.oneIn(2))) {
        static constexpr std::array<const char*, 3> bases = {
            "Balmora, Caius Cosades' House", "Balmora. Caius Cosades' House", "balmora, caius cosades' house"};
        // The empty ending stands twice, so half of the copies end exactly in the account name.
        static constexpr std::array<const char*, 4> ends = {"", "", ".", " "};
        const std::string copy =
            std::string(words.pick(bases)) + " - Instance for " + owner->accountName + words.pick(ends);
        // Half the time the copy is loaded like a visited cell, otherwise the packet merely names
        // it.
        if (words.oneIn(2)) loadCell(copy);
        cell = copy;
    } else if (!elsewhere.empty()) {
        cell = words.pick(elsewhere);
    }
    // Or into a cell that nobody has loaded, under the origin of a script.
    if (words.oneIn(3)) cell = words.fill("{Hall|Tavern|Cellar|0, 0|1, 0|-3, -2}");
    static constexpr std::array<const char*, 8> packets = {"OnContainer",    "OnContainer",      "OnObjectPlace",
                                                           "OnObjectDelete", "OnObjectLock",     "OnClientScriptLocal",
                                                           "OnActorDeath",   "OnActorCellChange"};
    const char* packet = words.pick(packets);
    if (!words.oneIn(3)) return sendPacket(packet);
    sendPacket(packet,
               {{"GetObjectListOrigin", words.pick(std::array{static_cast<int>(PacketOrigin::CLIENT_SCRIPT_LOCAL),
                                                              static_cast<int>(PacketOrigin::CLIENT_SCRIPT_GLOBAL)})}});
}

// Two clients reach for one item that somebody dropped, and each deletes it once it is theirs. Where no two stand by
// something dropped, one drops what it carries and another comes to its cell.
void Simulation::grabDropped() {
    // Keeps the cells where two or more seats stand by something dropped, each with its visitors.
    // Nothing is sent until one is picked, so the pointers hold that long.
    std::vector<std::pair<const BaseCell*, std::vector<Seat*>>> crowded;
    for (const BaseCell* loaded : game().loadedCells.all()) {
        std::vector<Seat*> near;
        for (Seat& each : seats) {
            if (loaded->hasVisitor(each.client.pid)) near.push_back(&each);
        }
        const bool hasDropped = std::ranges::any_of(
            loaded->data.objectData, [](const auto& entry) { return isDropped(entry.first, entry.second); });
        if (near.size() > 1 && hasDropped) crowded.emplace_back(loaded, std::move(near));
    }
    if (crowded.empty() || words.oneIn(3)) return dropForTwo();
    const auto& [loaded, near] = words.pick(crowded);
    std::vector<std::pair<UniqueIndex, std::string>> dropped;
    for (const auto& [uniqueIndex, object] : loaded->data.objectData) {
        // The refId is dereferenced, so isDropped may accept just objects that have one.
        if (isDropped(uniqueIndex, object)) dropped.emplace_back(uniqueIndex, *object.refId);
    }
    const auto [uniqueIndex, refId] = words.pick(dropped);
    grab(loaded->description, uniqueIndex, refId, near);
}

void Simulation::dropForTwo() {
    // Remembered because the current seat changes to the other player further down.
    Seat* const dropper = seat;
    std::vector<Seat*> others;
    for (Seat& other : seats) {
        if (&other != dropper && playerAt(other)) others.push_back(&other);
    }
    if (!playerAt(*dropper) || others.empty()) return sendPacket("OnObjectPlace");
    const std::string where = dropper->cell;
    // Drawn once and used for both the drop and the grab, so that all packets mean the same
    // object.
    const std::int64_t mpNum = parseInteger(words.fill("{fresh}")).value_or(0);
    const std::string refId = words.fill("{owned}");
    cell = where;
    sendPacket("OnObjectPlace", {{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                                 {"GetObjectListSize", 1},
                                 {"GetObjectRefId", refId},
                                 {"GetObjectRefNum", 0},
                                 {"GetObjectMpNum", mpNum},
                                 {"GetObjectCount", 1},
                                 {"IsObjectDroppedByPlayer", 1},
                                 {"DoesObjectHaveContainer", 0}});
    Seat* const other = words.pick(others);
    // travelTo acts for the current seat, so the other one has to take over before it.
    seat = other;
    if (!other->loadedCells.contains(where)) travelTo(where);
    grab(where, {0, mpNum}, refId, {dropper, other});
}

void Simulation::grab(const std::string& where, UniqueIndex uniqueIndex, const std::string& refId,
                      const std::vector<Seat*>& takers) {
    const Table item{{"GetObjectListOrigin", static_cast<int>(PacketOrigin::CLIENT_GAMEPLAY)},
                     {"GetObjectListSize", 1},
                     {"GetObjectRefId", refId},
                     {"GetObjectRefNum", uniqueIndex.refNum},
                     {"GetObjectMpNum", uniqueIndex.mpNum},
                     {"IsObjectPlayer", 0},
                     {"DoesObjectHavePlayerActivating", 1},
                     {"GetObjectActivatingPid", phrase("{self}")}};
    // Both takers activate before either deletes: first, second, first, second. Of more than two
    // takers the first two act, and the list must not be empty, since its size is the divisor. The
    // second taker stays the current seat.
    for (const char* step : {"OnObjectActivate", "OnObjectDelete"}) {
        for (int times = 0; times < 2; ++times) {
            seat = takers[times % takers.size()];
            cell = where;
            sendPacket(step, item);
        }
    }
}

}  // namespace drelkan::simulation
